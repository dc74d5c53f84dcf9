// The REST thermal camera driver: finds cameras at the configured addresses, turns their raw sensor
// frames into false-colour or filtered grey frames with a temperature image beside them, maps the
// thermal meaning of the camera settings onto the camera's configuration, and programs and queries one
// measuring object per temperature-alarm ROI.
#pragma once

#include <QElapsedTimer>
#include <QStringList>

#include <json/value.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/system/repeatlimiter.h"

#include "devices/cameras/cameraframestore.h"
#include "devices/cameras/camerainterface.h"
#include "devices/cameras/fotricpalette.h"
#include "platform/fotricstream.h"

class FotricRestClient;
struct FotricRequest;
struct ThermalRegions;

class CameraFotric : public CameraInterface
{
    Q_OBJECT
public:
    static constexpr const char *InterfaceId = "fotriccamera_IID";
    static constexpr int VendorBit = 0x100;
    // Largest sensor side taken from the camera; a larger dimension fails the open.
    static constexpr int MaxSensorSide = 4096;
    // Lost-check calls after which the camera counts as lost.
    static constexpr int LostChecks = 3;
    // Positions that get measuring objects: product and cavity checks of both sides.
    static constexpr int MeasuredPositions = 4;
    // After a request timed out, the camera is not asked again before this (so the rest of that
    // evaluation fails at once and the camera view's watchdog sees it lost), then once a second.
    static constexpr int SilentHoldMs = 2000;
    static constexpr int AnswerProbeMs = 1000;
    // Temperatures outside this range are no measurement.
    static constexpr double LowestTemperature = -273.15;
    static constexpr double HighestTemperature = 5000.0;

    explicit CameraFotric(const CameraInfo &info = CameraInfo());
    ~CameraFotric() override;

    // The addresses looked at for cameras: installation setting "fotric/addresses".
    static QStringList DiscoveryAddresses();

    bool OpenCamera() override;
    void CloseCamera() override;
    bool StartGrabbing() override;
    void StopGrabbing() override;
    bool Reconnect() override;
    QJsonObject SetAutoExposure(bool on) override;
    // The camera interface's picture settings carry the thermal ones to this camera, from the same
    // slots of the record.
    void SetExposure(int emissivityPercent) override { SetEmissivity(emissivityPercent); }
    void SetGain(int degrees) override { SetReflectedTemperature(degrees); }
    void SetSharpness(int degrees) override { SetAmbientTemperature(degrees); }
    void SetGamma(int centimetres) override { SetTargetDistance(centimetres); }
    // The camera's measuring settings: emissivity in hundredths, the temperature its scene reflects and
    // the air's in degrees Celsius, the distance to the mould in centimetres. Each writes its member of
    // the camera's configuration; the temperature table is corrected for what was written.
    void SetEmissivity(int percent);
    void SetReflectedTemperature(int degrees);
    void SetAmbientTemperature(int degrees);
    void SetTargetDistance(int centimetres);
    void SetColorMode(bool colour) override;
    void SetTemperatureRegions(QVariant regions, int version) override;
    void GetTemperature(QVariant request, QVariant &result, int version) override;
    bool FramesSinceLastCheck(int *count) override;
    bool IsColorMode() override;
    void GetImageSize(int *width, int *height) override;
    QString GetInterfaceID() override { return InterfaceId; }
    QString GetSerialNumber() override { return host_; }
    bool GetFrame(uchar *dst) override;
    QList<CameraInfo> EnumerateDevices() override;
    CameraInterface *CreateInstance(CameraInfo info) override;
    int GetCameraKind() override;
    bool IsConnected() override;

    // The label of the measuring object of ROI `roi` of `position`.
    static QString ObjectLabel(int position, int roi);

    // Degrees Celsius of pixel (x, y) of the newest frame; 0 outside the frame or before one came.
    float TemperatureAt(int x, int y);
    // The newest raw frame, row after row.
    std::vector<uint16_t> RawCopy();
    // The temperature type programmed for a ROI slot (0 none, 1 average, 2 maximum, else minimum).
    int TemperatureType(int slot) const { return slot >= 0 && slot < int(temperatureTypes_.size()) ? temperatureTypes_[size_t(slot)] : 0; }

    // The frame callback of the raw stream (the stream's thread).
    static void FrameCallback(int status, const FotricRawFrame *frame, void *user);

    // Time-out of one request to the camera, a temperature query or a write (3 s unless a test sets a
    // shorter one).
    void SetQueryTimeoutMs(int ms) { queryTimeoutMs_ = ms; }
    // From a request's time-out until the camera answers again: its queries fail at once, it reports
    // itself lost, and its writes are kept back until it answers, so a camera that accepts and never
    // answers holds up the caller (the GUI thread) for one time-out, not one per request.
    bool Silent() const { return silent_.load(); }

private:
    // A measuring object built from a ROI, waiting to be written.
    struct PendingObject
    {
        int kind = 0;  // FotricObjectKind
        Json::Value object;
    };

    void OnFrame(const FotricRawFrame &frame);
    // Keeps the member's newest value and writes what is pending: the configuration is read, the
    // members set, the whole object written back; nothing when unread.
    void WriteConfigMember(const char *key, const Json::Value &value);
    // False, with one WARNING per setting for the life of the driver, for a value not to be written.
    bool WritableSetting(const char *key, bool valid, const QString &value);
    void ProgramObjects(const ThermalRegions &regions);
    void DeleteClient();
    // Reports a failed temperature query (once a minute for the camera) and empties the result.
    void QueryFailed(const QString &region, const QString &reason, QVariant &result);
    // A thread that asks the silent camera until it answers again, then hands over to AnswersAgain on
    // the driver's thread and ends.
    void StartAnswerWatch();
    void StopAnswerWatch();
    // The writes kept back (calibration mode, settings, measuring objects, calibration), in this
    // order; nothing while the camera is silent. A write that gets no answer leaves it and the rest
    // pending. The driver's thread only, as every use of the client.
    void WritePending();
    void WritePendingSettings();
    void WritePendingObjects();
    // True when the request got no answer (timed out, or the camera is unreachable); other failures
    // are logged as the connection logs them and count as answered.
    bool Unanswered(const FotricRequest &request);
    // After `what` got no answer: silent, the answer watch started, what is kept back said.
    void WentSilent(const FotricRequest &request, const char *what);
    // One WARNING a minute for the camera naming what is kept back and why.
    void KeptBack(const QString &why);
    // "emissivity", 3 measuring objects, ...; empty when nothing is pending.
    QString PendingText() const;
    // The answer watch of round `round` saw the camera answer: the kept-back writes go out, then
    // its temperatures are measured again.
    void AnswersAgain(int round);

    CameraFrameStore frames_;
    std::vector<uint8_t> work_;          // 4 x pixel count: false colour in grey mode, then filter scratch
    std::vector<uint16_t> raw_;          // sensor width x height, under the frame mutex
    std::vector<float> temperatures_;    // pixel count, under the frame mutex
    std::array<int, 400> temperatureTypes_{};
    std::array<uint8_t, 256> greyOfEntry_{};
    std::array<uint32_t, 256> pixelOfEntry_{};  // B, G, R, 0 as a little-endian word
    QString host_;
    std::atomic<int> lostChecks_{0};
    // Lines said once: a dropped frame of the wrong size (again after the next open), a setting not written.
    RepeatLimiter saidOnce_;
    std::unique_ptr<FotricRestClient> client_;
    // Judges the table as it is now corrected, once after each correction, saying when it does not
    // measure (and when it measures again after that).
    void JudgeTable();

    // The driver's thread only: the table as now corrected is judged, and found plausible; why it was
    // last refused, until it measures again.
    bool tableJudged_ = false;
    bool measuring_ = false;
    std::string tableRefusal_;

    int queryTimeoutMs_;
    std::atomic<bool> silent_{false};
    RepeatLimiter queryWarnings_;
    RepeatLimiter writeWarnings_;
    // Kept back while silent, the driver's thread only: the newest value of each configuration member,
    // what is left of the newest region list, the open's calibration mode, a one-shot calibration.
    std::map<std::string, Json::Value> pendingSettings_;
    std::vector<PendingObject> pendingObjects_;
    std::optional<bool> pendingManualCalibration_;
    bool pendingCalibrate_ = false;
    int watchRound_ = 0;  // the driver's thread only; a hand-over of an earlier watch is ignored
    QElapsedTimer clock_;
    std::thread answerWatch_;
    std::atomic<bool> watching_{false};
    std::mutex watchMutex_;
    std::condition_variable watchWake_;
    bool watchStop_ = false;  // under watchMutex_
};
