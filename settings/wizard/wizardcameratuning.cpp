// Camera page: next camera and the one-key exposure read-back.
#include "settings/wizard/wizardcameratuning.h"

#include <QJsonObject>
#include <algorithm>

#include "core/params/sysparam.h"

int WizardCameraTuning::NextCamera(int camera, int cameraCount)
{
    if (cameraCount <= 1)
        return camera;
    const int next = camera + 1;
    return next >= cameraCount || next < 0 ? 0 : next;
}

void WizardCameraTuning::ReadBack(const QJsonObject &settled, SysParam &work, int camera)
{
    if (camera < 0 || camera >= 8)
        return;
    // The field shows the value clamped, and that shown value is what the record keeps.
    if (settled.contains(QStringLiteral("ExposureTime"))) {
        const int ms = static_cast<int>(settled.value(QStringLiteral("ExposureTime")).toDouble() / 1000.0);
        work.slot[Slot::Exposure0 + camera] = std::clamp(ms, ExposureMin, ExposureMax);
    }
    if (settled.contains(QStringLiteral("Gain")))
        work.slot[Slot::Gain0 + camera] = std::clamp(settled.value(QStringLiteral("Gain")).toInt(), GainMin, GainMax);
}
