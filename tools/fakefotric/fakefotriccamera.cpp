// The loopback stand-in thermal camera: a small HTTP/1.1 server and the raw frame stream.
#include "fakefotriccamera.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <sstream>

#include <json/reader.h>
#include <json/writer.h>

#include "platform/rawstream.h"

namespace {
constexpr int StepMs = 20;
constexpr size_t HeadLimit = 64 * 1024;

int Listen(const std::string &address, uint16_t *port)
{
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(*port);
    if (::inet_pton(AF_INET, address.c_str(), &where.sin_addr) != 1)
        return -1;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (::bind(fd, reinterpret_cast<sockaddr *>(&where), sizeof where) != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);
        return -1;
    }
    socklen_t length = sizeof where;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&where), &length);
    *port = ntohs(where.sin_port);
    return fd;
}

// Waits for the descriptor in short steps; false when stopping or on error.
bool WaitReadable(int fd, const std::atomic<bool> &stop)
{
    while (!stop.load()) {
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, 50);
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
    }
    return false;
}

bool SendAll(int fd, const char *data, size_t bytes)
{
    while (bytes > 0) {
        const ssize_t sent = ::send(fd, data, bytes, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        bytes -= size_t(sent);
    }
    return true;
}

std::string Text(const Json::Value &v)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, v);
}

bool Parse(const std::string &text, Json::Value *out)
{
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    return reader->parse(text.data(), text.data() + text.size(), out, nullptr);
}

const char *Reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 404: return "Not Found";
    default: return "Status";
    }
}
}  // namespace

FakeFotricCamera::FakeFotricCamera(std::string address, uint16_t restPort, uint16_t streamPort)
    : address_(std::move(address)), restPort_(restPort), streamPort_(streamPort)
{
    config_["emissivity"] = 1.0;
    config_["reflect-t"] = 20;
    config_["ambient-t"] = 20;
    config_["distance"] = 1.0;
    config_["rh"] = 0.5;
    // 1000 raw is -20 degrees, every further 1000 raw is 10 degrees warmer, up to 130 degrees.
    for (int r = 1000; r <= 16000; r += 1000)
        factoryList_.emplace_back(r, -20.0 + (r - 1000) / 100.0);
}

FakeFotricCamera::~FakeFotricCamera() { Stop(); }

bool FakeFotricCamera::Start()
{
    if (Running())
        return true;
    restFd_ = Listen(address_, &restPort_);
    streamFd_ = restFd_ >= 0 ? Listen(address_, &streamPort_) : -1;
    if (streamFd_ < 0) {
        if (restFd_ >= 0)
            ::close(restFd_);
        restFd_ = -1;
        return false;
    }
    stop_.store(false);
    restThread_ = std::thread(&FakeFotricCamera::ServeRest, this);
    streamThread_ = std::thread(&FakeFotricCamera::ServeStream, this);
    return true;
}

void FakeFotricCamera::Stop()
{
    if (!Running())
        return;
    stop_.store(true);
    restThread_.join();
    streamThread_.join();
    ReleaseHeld();
    ::close(restFd_);
    ::close(streamFd_);
    restFd_ = streamFd_ = -1;
}

void FakeFotricCamera::SetReply(const std::string &method, const std::string &path, const Reply &reply)
{
    std::lock_guard<std::mutex> lock(mutex_);
    replies_[method + " " + path] = reply;
    removed_.erase(method + " " + path);
}

void FakeFotricCamera::RemoveReply(const std::string &method, const std::string &path)
{
    std::lock_guard<std::mutex> lock(mutex_);
    replies_.erase(method + " " + path);
    removed_[method + " " + path] = true;
}

void FakeFotricCamera::SetSilent(bool silent)
{
    silent_.store(silent);
    if (!silent)
        ReleaseHeld();
}

void FakeFotricCamera::ReleaseHeld()
{
    std::lock_guard<std::mutex> lock(mutex_);
    for (int fd : held_)
        ::close(fd);
    held_.clear();
}

void FakeFotricCamera::SetObjectValue(const std::string &label, const std::string &body)
{
    std::lock_guard<std::mutex> lock(mutex_);
    objectValues_[label] = body;
}

void FakeFotricCamera::SetSensor(uint32_t width, uint32_t height)
{
    std::lock_guard<std::mutex> lock(mutex_);
    width_ = width;
    height_ = height;
    lastFrame_.clear();
}

void FakeFotricCamera::SetFactoryList(const std::vector<std::pair<int, double>> &points)
{
    std::lock_guard<std::mutex> lock(mutex_);
    factoryList_ = points;
}

void FakeFotricCamera::SetFrame(const std::vector<uint16_t> &raw, uint32_t width, uint32_t height)
{
    std::lock_guard<std::mutex> lock(mutex_);
    fixedFrame_ = raw;
    fixedWidth_ = width ? width : width_;
    fixedHeight_ = height ? height : height_;
    lastFrame_.clear();
}

std::vector<FakeFotricCamera::Request> FakeFotricCamera::Requests() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

std::vector<std::string> FakeFotricCamera::BodiesOf(const std::string &method, const std::string &path) const
{
    std::vector<std::string> bodies;
    for (const Request &r : Requests())
        if (r.method == method && r.path == path)
            bodies.push_back(r.body);
    return bodies;
}

void FakeFotricCamera::ClearRequests()
{
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.clear();
}

double FakeFotricCamera::TemperatureOfRaw(int raw) const
{
    const auto &list = factoryList_;
    if (list.empty())
        return 0.0;
    if (raw <= list.front().first)
        return list.front().second;
    for (size_t i = 1; i < list.size(); ++i)
        if (raw <= list[i].first)
            return list[i - 1].second + (list[i].second - list[i - 1].second) * (raw - list[i - 1].first) /
                                            double(list[i].first - list[i - 1].first);
    return list.back().second;
}

void FakeFotricCamera::Pause(int ms)
{
    for (int waited = 0; waited < ms && !stop_.load(); waited += StepMs)
        std::this_thread::sleep_for(std::chrono::milliseconds(StepMs));
}

void FakeFotricCamera::ServeRest()
{
    while (WaitReadable(restFd_, stop_)) {
        const int fd = ::accept4(restFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        if (Answer(fd))
            ::close(fd);
    }
}

bool FakeFotricCamera::Answer(int fd)
{
    std::string data;
    char chunk[4096];
    size_t headEnd = std::string::npos;
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
        if (data.size() > HeadLimit || !WaitReadable(fd, stop_))
            return true;
        const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
        if (got <= 0)
            return true;
        data.append(chunk, size_t(got));
    }
    std::istringstream head(data.substr(0, headEnd));
    Request request;
    std::string line;
    std::getline(head, line);
    std::istringstream first(line);
    first >> request.method >> request.path;
    size_t length = 0;
    while (std::getline(head, line)) {
        std::string lower = line;
        std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
        if (lower.rfind("content-length:", 0) == 0)
            length = std::stoul(line.substr(15));
    }
    std::string body = data.substr(headEnd + 4);
    while (body.size() < length) {
        if (!WaitReadable(fd, stop_))
            return true;
        const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
        if (got <= 0)
            return true;
        body.append(chunk, size_t(got));
    }
    request.body = body.substr(0, length);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(request);
        if (silent_.load()) {
            held_.push_back(fd);
            return false;
        }
    }
    const Reply reply = Lookup(request);
    Pause(reply.delayMs);
    if (stop_.load() || reply.status == 0)
        return true;
    const std::string answer = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) +
                               "\r\nContent-Type: application/json\r\nContent-Length: " +
                               std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n" + reply.body;
    SendAll(fd, answer.data(), answer.size());
    return true;
}

FakeFotricCamera::Reply FakeFotricCamera::Lookup(const Request &request)
{
    const std::string key = request.method + " " + request.path;
    const std::string objects = "/isp/instrument/objects/";
    std::lock_guard<std::mutex> lock(mutex_);
    if (removed_.count(key))
        return {404, "", 0};
    const auto set = replies_.find(key);
    if (set != replies_.end())
        return set->second;
    Reply reply;
    Json::Value v;
    if (key == "GET /sensor/dimension") {
        v["w"] = width_;
        v["h"] = height_;
    } else if (key == "GET /admin/boot-id") {
        v = "fake-thermal-camera";
    } else if (key == "GET /sensor/lut") {
        v = 3;
    } else if (key == "GET /sensor/luts/3?list") {
        v = Json::Value(Json::arrayValue);
        for (const auto &p : factoryList_) {
            Json::Value point;
            point["r"] = p.first;
            point["t"] = p.second;
            v.append(point);
        }
    } else if (key == "GET /isp/instrument/jconfig") {
        v = config_;
    } else if (key == "PUT /isp/instrument/jconfig") {
        Json::Value written;
        if (!Parse(request.body, &written) || !written.isObject())
            return {400, "", 0};
        config_ = written;
        return reply;
    } else if (key == "PUT /sensor/cali-mode" || key == "POST /sensor/cali") {
        return reply;
    } else if (key == "GET /stream/video/raw") {
        v["max-packet-size"] = 65536;
    } else if (request.method == "PUT" && request.path.rfind(objects, 0) == 0) {
        Json::Value written;
        if (!Parse(request.body, &written) || !written.isObject())
            return {400, "", 0};
        objects_[request.path.substr(objects.size())] = written;
        return reply;
    } else if (request.method == "GET" && request.path.rfind(objects, 0) == 0 &&
               request.path.size() > 6 && request.path.compare(request.path.size() - 6, 6, "?value") == 0) {
        const std::string name = request.path.substr(objects.size(), request.path.size() - objects.size() - 6);
        const size_t slash = name.find('/');
        const std::string label = slash == std::string::npos ? name : name.substr(slash + 1);
        const auto value = objectValues_.find(label);
        if (value != objectValues_.end())
            return {200, value->second, 0};
        return MeasuredValue(name);
    } else {
        return {404, "", 0};
    }
    reply.body = Text(v);
    return reply;
}

FakeFotricCamera::Reply FakeFotricCamera::MeasuredValue(const std::string &kindAndLabel)
{
    const auto object = objects_.find(kindAndLabel);
    if (object == objects_.end())
        return {404, "", 0};
    if (lastFrame_.empty()) {
        uint32_t w = 0, h = 0;
        lastFrame_ = NextFrame(&w, &h);
    }
    const int w = int(width_), h = int(height_);
    if (lastFrame_.size() != size_t(w) * size_t(h))
        return {200, "{}", 0};
    const Json::Value &o = object->second;
    Json::Value v;
    if (o.isMember("pos") && o["pos"].isObject()) {
        const int x = std::clamp(o["pos"].get("x", 0).asInt(), 0, w - 1);
        const int y = std::clamp(o["pos"].get("y", 0).asInt(), 0, h - 1);
        v["t"] = TemperatureOfRaw(lastFrame_[size_t(y * w + x)]);
        return {200, Text(v), 0};
    }
    int left = w, top = h, right = -1, bottom = -1;
    for (const Json::Value &p : o.get("polygon", Json::Value(Json::arrayValue))) {
        if (!p.isObject())
            continue;
        left = std::min(left, p.get("x", 0).asInt());
        right = std::max(right, p.get("x", 0).asInt());
        top = std::min(top, p.get("y", 0).asInt());
        bottom = std::max(bottom, p.get("y", 0).asInt());
    }
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, w - 1);
    bottom = std::min(bottom, h - 1);
    if (left > right || top > bottom)
        return {200, "{}", 0};
    double sum = 0, low = 1e9, high = -1e9;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            const double t = TemperatureOfRaw(lastFrame_[size_t(y * w + x)]);
            sum += t;
            low = std::min(low, t);
            high = std::max(high, t);
        }
    v["avg"]["t"] = sum / ((right - left + 1) * (bottom - top + 1));
    v["max"]["t"] = high;
    v["min"]["t"] = low;
    return {200, Text(v), 0};
}

std::vector<uint16_t> FakeFotricCamera::NextFrame(uint32_t *width, uint32_t *height)
{
    // Called under mutex_.
    if (!fixedFrame_.empty()) {
        *width = fixedWidth_;
        *height = fixedHeight_;
        return fixedFrame_;
    }
    *width = width_;
    *height = height_;
    std::vector<uint16_t> frame(size_t(width_) * height_);
    // A mould at about 25 degrees with a warm spot of up to about 75 degrees circling through it.
    const double angle = frameNumber_ * 0.05;
    const double cx = width_ * (0.5 + 0.3 * std::cos(angle)), cy = height_ * (0.5 + 0.3 * std::sin(angle));
    const double radius = std::max(2.0, width_ / 8.0);
    for (uint32_t y = 0; y < height_; ++y)
        for (uint32_t x = 0; x < width_; ++x) {
            const double d2 = ((x - cx) * (x - cx) + (y - cy) * (y - cy)) / (radius * radius);
            frame[size_t(y) * width_ + x] = uint16_t(5500 + 10 * x / std::max(1u, width_ / 10) + 5000 * std::exp(-d2));
        }
    return frame;
}

void FakeFotricCamera::ServeStream()
{
    while (WaitReadable(streamFd_, stop_)) {
        const int fd = ::accept4(streamFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        // The client names its stream path in one line first.
        std::string path;
        char c = 0;
        while (path.size() < 256 && WaitReadable(fd, stop_) && ::recv(fd, &c, 1, 0) == 1 && c != '\n')
            path += c;
        bool connected = c == '\n';
        while (connected && !stop_.load()) {
            std::vector<uint16_t> frame;
            uint32_t w = 0, h = 0, number = 0;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                frame = NextFrame(&w, &h);
                lastFrame_ = frame;
                number = frameNumber_++;
            }
            std::vector<uint8_t> bytes(RawStream::HeaderBytes + 2 * frame.size());
            RawStream::WriteHeader(bytes.data(), w, h, number);
            for (size_t i = 0; i < frame.size(); ++i) {
                bytes[RawStream::HeaderBytes + 2 * i] = uint8_t(frame[i]);
                bytes[RawStream::HeaderBytes + 2 * i + 1] = uint8_t(frame[i] >> 8);
            }
            connected = SendAll(fd, reinterpret_cast<const char *>(bytes.data()), bytes.size());
            if (connected)
                framesSent_.fetch_add(1);
            Pause(frameIntervalMs_.load());
        }
        ::close(fd);
    }
}
