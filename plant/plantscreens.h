// What the running plant needs of the screens: the report tables that show a verdict, the warning boxes, the
// backlight, the editor and the settings wizard, and the NG view. The main window implements it; the
// cameras themselves are the plant's stations.
#pragma once

#include <QList>
#include <QString>

#include "results/camerareportitem.h"

class PlantScreens
{
public:
    virtual ~PlantScreens() = default;

    // A camera panel's report table.
    virtual void SetReportItems(int camera, const CameraReportItems &items) = 0;

    // The shared warning box, shown without blocking, and a warning box the operator closes; the backlight.
    virtual void ShowWarning(const QString &text) = 0;
    virtual void HideWarning() = 0;
    virtual void WarnModal(const QString &text) = 0;
    virtual bool BacklightOff() const = 0;
    virtual void WakeScreen() = 0;

    // The editor column, the settings wizard and the NG view, as CycleHost describes them.
    virtual bool SettingsWizardShown() const = 0;
    virtual bool EditorColumnShown() const = 0;
    virtual void HideSettingsWizard() = 0;
    virtual bool ImageSourceLiveOrUnset() const = 0;
    virtual void EnterNgView() = 0;
    virtual void LeaveNgView() = 0;
    virtual void ReCheckShown() = 0;
    virtual int CheckPermission() = 0;
    virtual void OpenEditorForCheck() = 0;
    virtual bool EditorHold() const = 0;
    virtual void SetEditorHold(bool hold) = 0;
    virtual void Repaint() = 0;
    // The detection state changed: the start/stop button shows it at once.
    virtual void DetectionStateChanged() = 0;

};
