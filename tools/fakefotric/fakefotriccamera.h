// A stand-in REST thermal camera on loopback for the tests and for trying the monitor without one:
// HTTP on the REST port answering the camera's paths from a small table (replies a test may replace,
// delay or remove), every request recorded with its body, and the raw stream port serving frames of
// a moving warm spot, or frames a test sets. Stopping it makes the camera lost; starting it again
// brings it back.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <json/value.h>

class FakeFotricCamera
{
public:
    struct Reply
    {
        int status = 200;
        std::string body;
        int delayMs = 0;  // answer this late (time-out tests)
    };
    struct Request
    {
        std::string method;
        std::string path;
        std::string body;
    };

    // The run command's stand-in (build/fakefotric) and its working folder's `fotric/addresses`, apart
    // from the tests' stand-ins on addresses of their own: a monitor run beside a test suite neither
    // takes a test's ports nor talks to a test's camera.
    static constexpr const char *DemoAddress = "127.0.0.2";

    // Port 0 lets the system choose (read back with RestPort and StreamPort after Start).
    explicit FakeFotricCamera(std::string address = "127.0.0.1", uint16_t restPort = 10080,
                              uint16_t streamPort = 10081);
    ~FakeFotricCamera();
    FakeFotricCamera(const FakeFotricCamera &) = delete;
    FakeFotricCamera &operator=(const FakeFotricCamera &) = delete;

    // Listens on both ports; false (nothing listening) when either cannot be bound.
    bool Start();
    // Closes both ports and every connection.
    void Stop();
    bool Running() const { return restFd_ >= 0; }
    uint16_t RestPort() const { return restPort_; }
    uint16_t StreamPort() const { return streamPort_; }
    const std::string &Address() const { return address_; }

    // Replaces the answer to "METHOD path" (path with its query); a status-0 reply closes the
    // connection without an answer.
    void SetReply(const std::string &method, const std::string &path, const Reply &reply);
    // "METHOD path" answers 404 from now on.
    void RemoveReply(const std::string &method, const std::string &path);
    // Silent: every REST connection is accepted and its request recorded, but never answered (the
    // connections are held open until the silence ends or the camera stops).
    void SetSilent(bool silent);
    // What GET ".../<label>?value" answers for an object, instead of the value measured on the frame.
    void SetObjectValue(const std::string &label, const std::string &body);

    // Sensor size of "/sensor/dimension" and of the frames served.
    void SetSensor(uint32_t width, uint32_t height);
    // Factory list served as "/sensor/luts/3?list": (raw value, degrees Celsius) points.
    void SetFactoryList(const std::vector<std::pair<int, double>> &points);
    // Serves this frame (row after row) from now on; an empty one goes back to the moving spot. A frame
    // of another size than the sensor is sent as it is, with its own header size.
    void SetFrame(const std::vector<uint16_t> &raw, uint32_t width = 0, uint32_t height = 0);
    void SetFrameIntervalMs(int ms) { frameIntervalMs_.store(ms); }

    std::vector<Request> Requests() const;
    // Bodies of the requests of one method and path, in order.
    std::vector<std::string> BodiesOf(const std::string &method, const std::string &path) const;
    void ClearRequests();
    uint32_t FramesSent() const { return framesSent_.load(); }
    // Degrees Celsius of a raw value by the factory list (clamped to its ends).
    double TemperatureOfRaw(int raw) const;

private:
    void ServeRest();
    void ServeStream();
    // False when the connection is to be held open unanswered.
    bool Answer(int fd);
    void ReleaseHeld();
    Reply Lookup(const Request &request);
    Reply MeasuredValue(const std::string &kindAndLabel);
    std::vector<uint16_t> NextFrame(uint32_t *width, uint32_t *height);
    void Pause(int ms);

    const std::string address_;
    uint16_t restPort_;
    uint16_t streamPort_;
    int restFd_ = -1;
    int streamFd_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<bool> silent_{false};
    std::vector<int> held_;  // unanswered connections, under mutex_
    std::thread restThread_;
    std::thread streamThread_;

    mutable std::mutex mutex_;
    std::map<std::string, Reply> replies_;   // "METHOD path" -> reply set by a test
    std::map<std::string, bool> removed_;
    std::map<std::string, std::string> objectValues_;
    std::map<std::string, Json::Value> objects_;  // "points/P0" -> object written
    Json::Value config_;
    std::vector<Request> requests_;
    std::vector<std::pair<int, double>> factoryList_;
    uint32_t width_ = 160;
    uint32_t height_ = 120;
    std::vector<uint16_t> fixedFrame_;
    uint32_t fixedWidth_ = 0;
    uint32_t fixedHeight_ = 0;
    std::vector<uint16_t> lastFrame_;
    uint32_t frameNumber_ = 0;
    std::atomic<int> frameIntervalMs_{40};
    std::atomic<uint32_t> framesSent_{0};
};
