// The decisions of the wizard's camera page: which camera comes next and what the one-key exposure's
// read-back writes into the working record. A plain class, tested without a screen or a camera.
#pragma once

class QJsonObject;
class SysParam;

class WizardCameraTuning
{
public:
    static constexpr int AutoExposureMs = 2000;
    static constexpr int ExposureMin = 1;
    static constexpr int ExposureMax = 100;
    static constexpr int GainMin = 0;
    static constexpr int GainMax = 64;

    // The camera after `camera`, wrapping; with at most one camera in use it stays.
    static int NextCamera(int camera, int cameraCount);
    // The camera's settled values into slots `camera` (microseconds to whole milliseconds) and 8 + camera,
    // each kept inside its field's range; a missing key leaves its slot as it was.
    static void ReadBack(const QJsonObject &settled, SysParam &work, int camera);
};
