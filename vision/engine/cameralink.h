// A camera view's hold on its camera: whether it is open, grabbing and alive, the stored settings pushed
// to it, and the setting forwarders of the settings screens. No widget, so tests drive it directly.
#pragma once

#include <QString>

class CameraInterface;
class CammerSingleton;

class CameraLink
{
public:
    // The camera of slot `cameraIndex` (not owned); its kind and colour mode are read once here.
    CameraLink(int cameraIndex, CameraInterface *camera);
    virtual ~CameraLink() = default;

    // The setting forwarders: each sends one setting of the working record (true) or the live record
    // (false) to the camera; nothing while the camera is closed.
    void SetExposure(bool working);
    void SetGain(bool working);
    void SetSharpness(bool working);
    void SetContrast(bool working);
    void SetGamma(bool working);
    void SetMirror(bool working);
    void SetAutoWDR(bool working);
    void SetTriggerMode(int on);
    // Grabbing stops for the new frame rate of the live record and starts again.
    void SetFrameRate();
    // Only colour cameras balance.
    void WhiteBalanceOnce();
    // The camera's own stored settings, written into the working record's slots of this camera.
    void LoadUserSet();

    // Pushes every stored camera setting of the live record: free run, exposure, gain, contrast,
    // sharpness, gamma, wide dynamic range, automatic exposure, frame rate (grabbing restarted), mirror.
    void ApplyCameraParams();
    void CloseCamera();
    void StopGrab();
    // A closed camera opened again, its stored settings pushed and grabbing; false when it does not open.
    bool OpenCameraAgain();

    // A thermal camera measures one region per temperature-alarm ROI of `record`.
    void SendTemperatureRegions(CammerSingleton *record);
    // The camera's temperature of ROI `roi` of `position`; 0 from a camera that measures none. A thermal
    // camera whose measurement failed (or that is closed) gives 0 with *measured false.
    int TemperatureOf(int position, int roi, bool *measured = nullptr);

    // The last trigger mode sent: a triggered camera may rightly go without frames for long.
    bool TriggerModeOn() const { return triggerOn_; }
    bool IsSimulated() const { return simulated_; }

    CameraInterface *camera;
    bool cameraOpen = true;
    bool grabbing = false;
    bool cameraAlive = true;  // the watchdog's view of the connection
    int lossCount = 1;        // number of the next camera-loss record
    int framesLastSecond = 0; // frames the camera counted since the watchdog's previous check
    // Frames a second the camera sent, stored or refused, at the latest watchdog second that had any; 0
    // until one had. A check waits for its picture by this period, also while every frame is refused.
    int frameRate = 0;

private:
    const int slotIndex_;
    bool colour_ = false;
    bool thermal_ = false;
    bool simulated_ = false;
    bool triggerOn_ = false;
};
