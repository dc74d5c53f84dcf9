// The thermal camera's REST client for one camera: connection parameters, the REST dialogue, the raw
// stream start and stop, and the 65536-entry table from raw sensor value to degrees Celsius.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <json/value.h>

#include "devices/cameras/restconnection.h"
#include "platform/fotricstream.h"

// Kinds of the camera's measuring objects and their path segments.
enum FotricObjectKind : int { FotricPoints = 0, FotricRegions = 1, FotricLines = 2 };

// A request whose failure the caller reports itself: its time-out in, how it ended out.
struct FotricRequest
{
    int timeoutMs = RestConnection::DefaultTimeoutMs;
    RestConnection::Outcome outcome = RestConnection::NotSent;
    std::string reason;  // why no JSON reply was taken, for the caller's log line
};

class FotricRestClient
{
public:
    static constexpr uint16_t RestPort = 10080;
    static constexpr uint16_t StreamPort = 10081;
    static constexpr int ProbeTimeoutMs = 500;
    static constexpr int TableSize = 65536;
    static constexpr float KelvinOffset = 273.15f;
    // Longest answer taken to a temperature query: a few dozen bytes are expected.
    static constexpr size_t QueryReplyLimit = 64 * 1024;
    // The hottest factory temperature taken as a measurement, degrees Celsius.
    static constexpr double PlausibleHighest = 5000.0;

    // Reads "/sensor/dimension" with the probe time-out; width and height stay 0 when it fails.
    FotricRestClient(const std::string &host, const std::string &user, const std::string &password,
                     uint16_t restPort = RestPort, uint16_t streamPort = StreamPort);
    ~FotricRestClient();
    FotricRestClient(const FotricRestClient &) = delete;
    FotricRestClient &operator=(const FotricRestClient &) = delete;

    // True exactly when "/admin/boot-id" answers 200 within the probe time-out.
    bool ProbeBootId();
    // The same probe for any address, without a client (and without a log line).
    static bool Answers(const std::string &host, uint16_t restPort = RestPort);
    // With `request`: its time-out, no log line, and the outcome and reason filled in.
    int ReadConfig(Json::Value &out, FotricRequest *request = nullptr);
    int WriteConfig(const Json::Value &config, FotricRequest *request = nullptr);
    int ReadObjectValue(Json::Value &out, FotricObjectKind kind, const std::string &name,
                        FotricRequest *request = nullptr);
    // 404 without a request when the object's "label" is missing or no string.
    int WriteObject(const Json::Value &object, FotricObjectKind kind, FotricRequest *request = nullptr);
    int SetCalibrationMode(bool manual, FotricRequest *request = nullptr);
    int Calibrate(FotricRequest *request = nullptr);
    void StartStream(FotricFrameCallback callback, void *user);
    void StopStream();

    // Builds the table from the camera's factory list, corrected for the configuration the camera
    // holds. False, with a WARNING, when a reply is missing or unusable (the table then holds no
    // temperatures).
    bool LoadTemperatureTable();
    // Corrects the factory list again, for `config` (a configuration object as "/isp/instrument/jconfig"
    // gives it): the settings the camera measures with once they are written. Only after a successful
    // LoadTemperatureTable.
    void CorrectFor(const Json::Value &config);
    // Temperature of a raw value, clamped to the factory list's ends.
    float Temperature(uint16_t raw) const
    {
        const int r = raw < firstRaw_ ? firstRaw_ : (raw > lastRaw_ ? lastRaw_ : raw);
        return table_[size_t(r)];
    }
    // The first raw value at which the table is no measurement, judged at each correction: where the
    // factory list itself is not a finite number, at or below absolute zero, above PlausibleHighest or
    // no warmer than at the raw value before it; or, over the raw values a scene at or above the
    // reflected temperature gives (it reflects at least that), where the corrected table is so. A scene
    // colder than what it reflects does not exist, so the correction's values there are not judged.
    // The factory list's warmest raw value when no raw value reaches the reflected temperature. -1
    // when the table is plausible.
    int ImplausibleRaw() const { return implausibleRaw_; }
    // What is wrong there, for the caller's log line ("gives ... for raw value ..., ..."); empty when
    // the table is plausible.
    const std::string &ImplausibleReason() const { return implausibleReason_; }
    const std::vector<float> &Table() const { return table_; }
    int FirstRaw() const { return firstRaw_; }
    int LastRaw() const { return lastRaw_; }
    uint32_t SensorWidth() const { return sensorWidth_; }
    uint32_t SensorHeight() const { return sensorHeight_; }
    const std::string &Host() const { return host_; }
    uint16_t RestPortNumber() const { return restPort_; }

    // "/isp/instrument/objects/" + kind segment + name.
    static std::string ObjectPath(FotricObjectKind kind, const std::string &name);

private:
    // Fills the table from a factory list; false when it interpolates nothing.
    bool Interpolate(const Json::Value &list);
    // Judges the factory list and the table as corrected for `reflected` (degrees Celsius).
    void CheckPlausible(float reflected);

    std::string host_;
    std::string user_;
    std::string password_;
    uint16_t restPort_;
    uint16_t streamPort_;
    std::vector<float> factory_;  // the factory list interpolated, degrees Celsius
    std::vector<float> table_;    // the factory list corrected for the camera's settings
    int firstRaw_ = 0;
    int lastRaw_ = 0;
    int implausibleRaw_ = -1;
    std::string implausibleReason_;
    uint32_t sensorWidth_ = 0;
    uint32_t sensorHeight_ = 0;
    RawStream *stream_ = nullptr;
};
