// The REST thermal camera driver.
#include "devices/cameras/camerafotric.h"

#include <QJsonObject>
#include <QRect>
#include <QThread>
#include <QtGlobal>

#include <json/value.h>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/appsettings.h"
#include "core/system/globals.h"
#include "core/params/sysparam.h"
#include "devices/cameras/cameratype.h"
#include "devices/cameras/fotricrestclient.h"
#include "devices/cameras/thermalregions.h"

namespace {
constexpr int TemperatureFunc = 9;   // temperature-alarm ROI
constexpr int RectangleShape = 1;
constexpr int CloseSettleMs = 200;   // the camera needs this after its client went away
constexpr int PositionRois = 50;

const QStringList &FactoryAddresses()
{
    static const QStringList addresses{QStringLiteral("192.168.1.100"), QStringLiteral("192.168.2.100"),
                                       QStringLiteral("192.168.3.100"), QStringLiteral("192.168.4.100")};
    return addresses;
}
}  // namespace

CameraFotric::CameraFotric(const CameraInfo &info)
    : CameraInterface(info), host_(QString::fromLocal8Bit(info.Key())),
      queryTimeoutMs_(RestConnection::DefaultTimeoutMs)
{
    clock_.start();
    const auto &palette = FotricPalette::Entries();
    for (size_t i = 0; i < palette.size(); ++i) {
        const FotricPalette::Rgb p = palette[i];
        pixelOfEntry_[i] = uint32_t(p.b) | uint32_t(p.g) << 8 | uint32_t(p.r) << 16;
        // The camera view's grey rule on a B, G, R, 0 pixel (its weights truncated per byte, in 1/1024).
        greyOfEntry_[i] = uint8_t((int(p.b * 0.299 * 1024) + int(p.g * 0.587 * 1024) + int(p.r * 0.114 * 1024)) /
                                  1024);
    }
}

CameraFotric::~CameraFotric()
{
    StopAnswerWatch();
    if (!client_)
        return;
    DeleteClient();
    QThread::msleep(CloseSettleMs);
}

QStringList CameraFotric::DiscoveryAddresses()
{
    QStringList addresses;
    for (const QString &a : AppSettings::Value(QStringLiteral("fotric/addresses"), FactoryAddresses()).toStringList())
        if (!a.trimmed().isEmpty())
            addresses << a.trimmed();
    return addresses;
}

QString CameraFotric::ObjectLabel(int position, int roi)
{
    // Positions 0 and 1 keep the camera's labels P<n> and R<n>; the positions of the second side get
    // labels of their own so that they measure their own regions.
    if (position == 0)
        return QStringLiteral("P%1").arg(roi);
    if (position == 1)
        return QStringLiteral("R%1").arg(roi);
    return QStringLiteral("R%1_%2").arg(position).arg(roi);
}

void CameraFotric::DeleteClient()
{
    StopAnswerWatch();
    ++watchRound_;
    silent_.store(false);
    if (!client_)
        return;
    // The stream's thread reads the client: it is stopped and joined before the client goes.
    client_->StopStream();
    client_.reset();
}

bool CameraFotric::OpenCamera()
{
    DeleteClient();
    const std::string host = host_.toLocal8Bit().toStdString();
    auto client = std::make_unique<FotricRestClient>(host, std::string(), std::string());
    if (!client->ProbeBootId()) {
        qWarning("thermal camera %s does not answer; not opened", host.c_str());
        return false;
    }
    const uint32_t width = client->SensorWidth(), height = client->SensorHeight();
    if (width < 1 || height < 1 || width > uint32_t(MaxSensorSide) || height > uint32_t(MaxSensorSide)) {
        qWarning("thermal camera %s reports a sensor of %u x %u values (1 to %d each expected); not opened",
                 host.c_str(), width, height, MaxSensorSide);
        return false;
    }
    if (!client->LoadTemperatureTable()) {
        qWarning("thermal camera %s: no temperature table; not opened", host.c_str());
        return false;
    }
    // Judged at its first use: the settings the program writes right after the open correct it again.
    tableJudged_ = false;
    const size_t pixels = size_t(width) * height;
    {
        std::lock_guard<std::mutex> lock(frames_.Mutex());
        work_.assign(4 * pixels, 0);
        raw_.assign(pixels, 0);
        temperatures_.assign(pixels, 0.0f);
    }
    frames_.Allocate(int(width), int(height));
    saidOnce_.Forget(QStringLiteral("frame size"));
    client_ = std::move(client);
    // Also what a silent camera was not sent before it was closed: the camera answers now.
    pendingManualCalibration_ = false;
    WritePending();
    qInfo("thermal camera %s opened: %u x %u, raw %d to %d", host.c_str(), width, height, client_->FirstRaw(),
          client_->LastRaw());
    return true;
}

void CameraFotric::CloseCamera()
{
    DeleteClient();
    QThread::msleep(CloseSettleMs);
}

bool CameraFotric::StartGrabbing()
{
    if (client_)
        client_->StartStream(&CameraFotric::FrameCallback, this);
    return true;
}

void CameraFotric::StopGrabbing()
{
    if (client_)
        client_->StopStream();
}

bool CameraFotric::Reconnect()
{
    if (silent_.load())
        return false;
    const bool fresh = frames_.HasNewFrame();
    if (fresh)
        lostChecks_.store(0);
    return fresh;
}

QJsonObject CameraFotric::SetAutoExposure(bool on)
{
    if (on && client_) {
        pendingCalibrate_ = true;
        WritePending();
    }
    return QJsonObject();
}

void CameraFotric::WriteConfigMember(const char *key, const Json::Value &value)
{
    if (!client_)
        return;
    pendingSettings_[key] = value;
    WritePending();
}

void CameraFotric::WritePending()
{
    if (!client_)
        return;
    if (silent_.load())
        return KeptBack(QStringLiteral("it has not answered since a request of it got no answer"));
    if (pendingManualCalibration_) {
        FotricRequest request;
        request.timeoutMs = queryTimeoutMs_;
        client_->SetCalibrationMode(*pendingManualCalibration_, &request);
        if (Unanswered(request))
            return WentSilent(request, "PUT /sensor/cali-mode");
        pendingManualCalibration_.reset();
    }
    WritePendingSettings();
    WritePendingObjects();
    if (pendingCalibrate_ && !silent_.load()) {
        FotricRequest request;
        request.timeoutMs = queryTimeoutMs_;
        client_->Calibrate(&request);
        if (Unanswered(request))
            return WentSilent(request, "POST /sensor/cali");
        pendingCalibrate_ = false;
    }
}

void CameraFotric::WritePendingSettings()
{
    if (pendingSettings_.empty() || silent_.load())
        return;
    FotricRequest read;
    read.timeoutMs = queryTimeoutMs_;
    Json::Value config;
    const int status = client_->ReadConfig(config, &read);
    if (Unanswered(read))
        return WentSilent(read, "GET /isp/instrument/jconfig");
    if (status != 200 || !config.isObject()) {
        // Writing back what was not read would replace the camera's whole configuration.
        QStringList keys;
        for (const auto &member : pendingSettings_)
            keys << QStringLiteral("\"%1\"").arg(QString::fromStdString(member.first));
        qWarning("thermal camera %s: configuration unreadable, %s not written", qPrintable(host_),
                 qPrintable(keys.join(QStringLiteral(", "))));
        pendingSettings_.clear();
        return;
    }
    for (const auto &member : pendingSettings_)
        config[member.first] = member.second;
    FotricRequest write;
    write.timeoutMs = queryTimeoutMs_;
    const int written = client_->WriteConfig(config, &write);
    if (Unanswered(write))
        return WentSilent(write, "PUT /isp/instrument/jconfig");
    pendingSettings_.clear();
    if (written < 200 || written > 299)
        return;
    // The camera measures with these settings from now on: so does the temperature image, and the
    // table is judged again with them.
    {
        std::lock_guard<std::mutex> lock(frames_.Mutex());
        client_->CorrectFor(config);
    }
    tableJudged_ = false;
}

void CameraFotric::WritePendingObjects()
{
    for (size_t sent = 0; sent < pendingObjects_.size() && !silent_.load(); ++sent) {
        const PendingObject &pending = pendingObjects_[sent];
        FotricRequest request;
        request.timeoutMs = queryTimeoutMs_;
        client_->WriteObject(pending.object, FotricObjectKind(pending.kind), &request);
        if (Unanswered(request)) {
            // The rest of the list waits for the camera instead of each waiting its own time-out.
            const std::string what =
                "PUT " + FotricRestClient::ObjectPath(FotricObjectKind(pending.kind), pending.object["label"].asString());
            pendingObjects_.erase(pendingObjects_.begin(), pendingObjects_.begin() + std::ptrdiff_t(sent));
            return WentSilent(request, what.c_str());
        }
    }
    if (!silent_.load())
        pendingObjects_.clear();
}

bool CameraFotric::Unanswered(const FotricRequest &request)
{
    if (request.outcome == RestConnection::TimedOut || request.outcome == RestConnection::TransportFailed)
        return true;
    if (request.outcome != RestConnection::Answered && !request.reason.empty())
        qWarning("thermal camera %s: %s", qPrintable(host_), request.reason.c_str());
    return false;
}

void CameraFotric::WentSilent(const FotricRequest &request, const char *what)
{
    silent_.store(true);
    StartAnswerWatch();
    KeptBack(request.outcome == RestConnection::TimedOut
                 ? QStringLiteral("%1: no answer within %2 ms").arg(QString::fromLatin1(what)).arg(queryTimeoutMs_)
                 : QString::fromStdString(request.reason));
}

void CameraFotric::KeptBack(const QString &why)
{
    const QString what = PendingText();
    if (what.isEmpty())
        return;
    // One line a minute for the camera: a silent camera keeps back every write of the operator.
    const RepeatLimiter::Decision decision = writeWarnings_.Pass(QStringLiteral("kept back"), clock_.elapsed());
    if (!decision.write)
        return;
    const QString held = decision.HeldBack(QStringLiteral("writes kept back"));
    qWarning("thermal camera %s: %s; kept back until it answers again: %s%s", qPrintable(host_), qPrintable(why),
             qPrintable(what), qPrintable(held));
}

QString CameraFotric::PendingText() const
{
    QStringList parts;
    if (pendingManualCalibration_)
        parts << QStringLiteral("calibration mode \"%1\"").arg(*pendingManualCalibration_ ? "manual" : "auto");
    for (const auto &member : pendingSettings_)
        parts << QStringLiteral("\"%1\"").arg(QString::fromStdString(member.first));
    if (pendingObjects_.size() == 1)
        parts << QStringLiteral("1 measuring object");
    else if (!pendingObjects_.empty())
        parts << QStringLiteral("%1 measuring objects").arg(pendingObjects_.size());
    if (pendingCalibrate_)
        parts << QStringLiteral("a calibration");
    return parts.join(QStringLiteral(", "));
}

void CameraFotric::AnswersAgain(int round)
{
    if (round != watchRound_ || !client_ || !silent_.load())
        return;
    const QString kept = PendingText();
    silent_.store(false);
    // Written before the first query, so that no query reads an object the camera has not been given.
    WritePending();
    if (silent_.load())
        return;  // silent again at once: the write said so, and the watch runs again
    if (kept.isEmpty())
        qInfo("thermal camera %s answers again; its temperatures are measured again", qPrintable(host_));
    else
        qInfo("thermal camera %s answers again; its temperatures are measured again, and what was kept back "
              "is sent: %s",
              qPrintable(host_), qPrintable(kept));
}

bool CameraFotric::WritableSetting(const char *key, bool valid, const QString &value)
{
    if (valid)
        return true;
    // Left as the camera has it: an impossible value would spoil every temperature it measures.
    if (saidOnce_.First(QStringLiteral("setting"), QString::fromLatin1(key)))
        qWarning("thermal camera %s: setting \"%s\" of %s is not possible and is not written; the camera keeps "
                 "its own value",
                 qPrintable(host_), key, qPrintable(value));
    return false;
}

void CameraFotric::SetEmissivity(int percent)
{
    if (WritableSetting("emissivity", percent > 0 && percent <= 100, QString::number(percent / 100.0)))
        WriteConfigMember("emissivity", Json::Value(percent / 100.0));
}

void CameraFotric::SetReflectedTemperature(int degrees)
{
    if (WritableSetting("reflect-t", degrees > LowestTemperature, QString::number(degrees)))
        WriteConfigMember("reflect-t", Json::Value(degrees));
}

void CameraFotric::SetAmbientTemperature(int degrees)
{
    if (WritableSetting("ambient-t", degrees > LowestTemperature, QString::number(degrees)))
        WriteConfigMember("ambient-t", Json::Value(degrees));
}

void CameraFotric::SetTargetDistance(int centimetres)
{
    if (WritableSetting("distance", centimetres >= 0, QString::number(centimetres / 100.0)))
        WriteConfigMember("distance", Json::Value(centimetres / 100.0));
}

void CameraFotric::JudgeTable()
{
    if (tableJudged_ || !client_)
        return;
    tableJudged_ = true;
    // A table that gives no temperature for some raw value a scene can give tells of a camera whose own
    // measurements cannot be trusted either: it streams its picture, but measures nothing, so its ROIs fail.
    measuring_ = client_->ImplausibleRaw() < 0;
    if (!measuring_) {
        // Said once for each new refusal: the same settings written again leave it as it was.
        if (client_->ImplausibleReason() != tableRefusal_)
            qWarning("thermal camera %s: its temperature table, corrected for its settings, %s; the camera does not "
                     "measure and its temperature ROIs are NG",
                     qPrintable(host_), client_->ImplausibleReason().c_str());
        tableRefusal_ = client_->ImplausibleReason();
    } else if (!tableRefusal_.empty()) {
        tableRefusal_.clear();
        qInfo("thermal camera %s: its temperature table, corrected for its settings, is plausible again; the "
              "camera measures",
              qPrintable(host_));
    }
}

void CameraFotric::SetColorMode(bool colour) { frames_.SetColorMode(colour); }

bool CameraFotric::IsColorMode() { return frames_.IsColorMode(); }

void CameraFotric::GetImageSize(int *width, int *height)
{
    if (width)
        *width = frames_.Width();
    if (height)
        *height = frames_.Height();
}

bool CameraFotric::GetFrame(uchar *dst) { return frames_.TakeFrame(dst); }

bool CameraFotric::FramesSinceLastCheck(int *count)
{
    const bool arrived = frames_.FramesSinceLastCheck(count);
    // A camera that stopped answering its queries goes the way of a lost one even while it streams.
    return arrived && !silent_.load();
}

bool CameraFotric::IsConnected()
{
    if (silent_.load())
        return false;
    if (lostChecks_.fetch_add(1) + 1 >= LostChecks) {
        frames_.ClearNewFrame();
        return false;
    }
    return frames_.HasNewFrame();
}

int CameraFotric::GetCameraKind() { return CAMERA_THERMAL; }

QList<CameraInfo> CameraFotric::EnumerateDevices()
{
    QList<CameraInfo> devices;
    const QStringList addresses = DiscoveryAddresses();
    for (const QString &address : addresses) {
        const QByteArray text = address.toLocal8Bit();
        FotricRestClient client(text.toStdString(), std::string(), std::string());
        if (!client.ProbeBootId())
            continue;
        CameraInfo info;
        info.index = devices.size();
        info.secondIndex = -1;
        info.interfaceId = InterfaceId;
        info.SetKey(text);
        info.SetAddress(text);
        devices.append(info);
        qInfo("thermal camera found at %s", text.constData());
    }
    // A panel without this camera finds nothing at every start: one line saying where it looked.
    if (devices.isEmpty())
        qInfo("thermal camera: none found; nothing answered \"/admin/boot-id\" on port %d at %s",
              int(FotricRestClient::RestPort), qPrintable(addresses.join(QStringLiteral(", "))));
    return devices;
}

CameraInterface *CameraFotric::CreateInstance(CameraInfo info) { return new CameraFotric(info); }

void CameraFotric::FrameCallback(int status, const FotricRawFrame *frame, void *user)
{
    if (status != 0 || !frame || !frame->raw || !user)
        return;
    static_cast<CameraFotric *>(user)->OnFrame(*frame);
}

void CameraFotric::OnFrame(const FotricRawFrame &frame)
{
    const int width = frames_.Width(), height = frames_.Height();
    const size_t pixels = size_t(width) * size_t(height);
    const FotricRestClient *client = client_.get();
    if (!client || frame.width != uint32_t(width) || frame.height != uint32_t(height) ||
        frame.valueCount != pixels) {
        if (saidOnce_.First(QStringLiteral("frame size")))
            qWarning("thermal camera %s: frame of %u x %u values dropped, the sensor has %d x %d",
                     qPrintable(host_), frame.width, frame.height, width, height);
        return;
    }
    const uint16_t *raw = frame.raw;
    frames_.WriteFrame([&](uchar *buffer, int bytes) {
        const bool colour = size_t(bytes) == 4 * pixels;
        if (!colour && size_t(bytes) != pixels)
            return false;
        const auto range = std::minmax_element(raw, raw + pixels);
        const int low = *range.first;
        const int span = std::max(1, int(*range.second) - low);
        if (colour) {
            auto *out = reinterpret_cast<uint32_t *>(buffer);
            for (size_t i = 0; i < pixels; ++i)
                out[i] = pixelOfEntry_[size_t((int(raw[i]) - low) * 255 / span)];
        } else {
            // The grey of a palette pixel depends on its entry alone, so the entry gives it directly.
            for (size_t i = 0; i < pixels; ++i)
                buffer[i] = greyOfEntry_[size_t((int(raw[i]) - low) * 255 / span)];
            cv::Mat shown(height, width, CV_8UC1, buffer);
            cv::Mat scratch(height, width, CV_8UC1, work_.data());
            cv::medianBlur(shown, scratch, 3);
            cv::bilateralFilter(scratch, shown, 3, 50, 25);
        }
        std::copy(raw, raw + pixels, raw_.begin());
        for (size_t i = 0; i < pixels; ++i)
            temperatures_[i] = client->Temperature(raw[i]);
        return true;
    });
}

float CameraFotric::TemperatureAt(int x, int y)
{
    std::lock_guard<std::mutex> lock(frames_.Mutex());
    const int width = frames_.Width();
    if (x < 0 || y < 0 || x >= width || y >= frames_.Height() || temperatures_.empty())
        return 0.0f;
    return temperatures_[size_t(y) * size_t(width) + size_t(x)];
}

std::vector<uint16_t> CameraFotric::RawCopy()
{
    std::lock_guard<std::mutex> lock(frames_.Mutex());
    return raw_;
}

void CameraFotric::SetTemperatureRegions(QVariant regions, int version)
{
    if (version != 0 || !regions.canConvert<ThermalRegions>())
        return;
    const ThermalRegions list = regions.value<ThermalRegions>();
    if (list.valid)
        ProgramObjects(list);
}

void CameraFotric::ProgramObjects(const ThermalRegions &regions)
{
    if (!client_)
        return;
    // The newest list replaces what was left of an earlier one.
    pendingObjects_.clear();
    temperatureTypes_.fill(0);
    const int c = regions.cameraIndex;
    // The camera's target-distance setting goes to the objects as it is, not divided.
    const int distance = SysParamLive && c >= 0 && c < 8 ? SysParamLive->slot[Slot::Gamma0 + c] : 0;
    for (const ThermalRegion &roi : regions.regions) {
        if (roi.position < 0 || roi.position >= MeasuredPositions || roi.roi < 0 || roi.roi >= PositionRois ||
            roi.funcCode != TemperatureFunc || roi.shapeKind != RectangleShape || roi.points.isEmpty())
            continue;
        const int slot = roi.position * PositionRois + roi.roi;
        temperatureTypes_[size_t(slot)] = int16_t(uint32_t(roi.sensitivity) >> 16);
        // The rectangle's corners, right and bottom inclusive.
        QRect r(roi.points.first(), roi.points.first());
        for (const QPoint &p : roi.points)
            r = r.united(QRect(p, p));
        Json::Value object(Json::objectValue);
        object["alarm-t"] = 100;
        object["api-visible"] = true;
        object["distance"] = distance;
        object["emissivity"] = (uint32_t(roi.minWH) & 0xFFFF) / 100.0;
        object["mb-slot"] = 0;
        object["osd-visible"] = true;
        object["offset"] = int(int16_t(uint32_t(roi.minWH) >> 16));
        object["reflect-t"] = int(int16_t(uint32_t(roi.area) >> 16));
        object["label"] = ObjectLabel(roi.position, roi.roi).toStdString();
        if (roi.position == 0) {
            Json::Value pos(Json::objectValue);
            pos["x"] = (r.left() + r.right()) / 2;
            pos["y"] = (r.top() + r.bottom()) / 2;
            object["pos"] = pos;
            pendingObjects_.push_back({FotricPoints, object});
            continue;
        }
        Json::Value polygon(Json::arrayValue);
        for (const QPoint &p : {r.topLeft(), r.bottomLeft(), r.bottomRight(), r.topRight()}) {
            Json::Value point(Json::objectValue);
            point["x"] = double(p.x());
            point["y"] = double(p.y());
            polygon.append(point);
        }
        object["polygon"] = polygon;
        object["avg"] = true;
        object["layer"] = 0;
        object["max"] = true;
        object["min"] = true;
        pendingObjects_.push_back({FotricRegions, object});
    }
    WritePending();
}

void CameraFotric::GetTemperature(QVariant request, QVariant &result, int version)
{
    if (version != 0)
        return;
    const QJsonObject asked = request.toJsonObject();
    const int d = asked.value(QStringLiteral("detect")).toInt(0);
    const int j = asked.value(QStringLiteral("funcNO")).toInt(0);
    const QString label = ObjectLabel(d, j);
    const QString region = QStringLiteral("%1 (position %2, ROI %3)").arg(label).arg(d + 1).arg(j + 1);
    if (!client_)
        return QueryFailed(region, QStringLiteral("the camera is not open"), result);
    JudgeTable();
    if (!measuring_)
        return QueryFailed(region, QStringLiteral("its temperature table gives no plausible temperatures"), result);
    if (silent_.load())
        return QueryFailed(region, QStringLiteral("it has not answered since a query timed out"), result);

    FotricRequest query;
    query.timeoutMs = queryTimeoutMs_;
    Json::Value reply;
    const int status = client_->ReadObjectValue(reply, d == 0 ? FotricPoints : FotricRegions, label.toStdString(),
                                                &query);
    if (query.outcome == RestConnection::TimedOut) {
        silent_.store(true);
        StartAnswerWatch();
        return QueryFailed(region,
                           QStringLiteral("no answer within %1 ms; its further queries fail until it answers again")
                               .arg(queryTimeoutMs_),
                           result);
    }
    if (query.outcome != RestConnection::Answered)
        return QueryFailed(region, QString::fromStdString(query.reason), result);
    if (status != 200)
        return QueryFailed(region, QStringLiteral("HTTP status %1").arg(status), result);

    const char *statistic = "t";
    const Json::Value *holder = &reply;
    if (d != 0) {
        const int slot = d * PositionRois + j;
        const int type = slot >= 0 && slot < int(temperatureTypes_.size()) ? temperatureTypes_[size_t(slot)] : 0;
        statistic = type == 1 ? "avg" : (type == 2 ? "max" : "min");
        holder = reply.isObject() && reply.isMember(statistic) ? &reply[statistic] : nullptr;
    }
    const Json::Value *t = holder && holder->isObject() && holder->isMember("t") ? &(*holder)["t"] : nullptr;
    if (!t || !t->isNumeric() || t->isBool())
        return QueryFailed(region, QStringLiteral("the reply holds no temperature \"%1\"").arg(statistic), result);
    const double value = t->asDouble();
    if (!(value >= LowestTemperature && value <= HighestTemperature))
        return QueryFailed(region, QStringLiteral("the reply's temperature %1 is no measurement").arg(value), result);
    result = QVariant(float(value));
}

void CameraFotric::QueryFailed(const QString &region, const QString &reason, QVariant &result)
{
    result = QVariant();
    // One line a minute for the camera, whatever region and reason: a dead camera fails every query.
    const RepeatLimiter::Decision decision =
        queryWarnings_.Pass(QStringLiteral("temperature query"), clock_.elapsed());
    if (!decision.write)
        return;
    const QString held = decision.HeldBack(QStringLiteral("failed queries"));
    qWarning("thermal camera %s: temperature of %s not measured, %s; its ROI is NG%s", qPrintable(host_),
             qPrintable(region), qPrintable(reason), qPrintable(held));
}

void CameraFotric::StartAnswerWatch()
{
    if (watching_.load() || !client_)
        return;
    if (answerWatch_.joinable())
        answerWatch_.join();
    {
        std::lock_guard<std::mutex> lock(watchMutex_);
        watchStop_ = false;
    }
    watching_.store(true);
    const int round = ++watchRound_;
    const std::string host = client_->Host();
    const uint16_t port = client_->RestPortNumber();
    answerWatch_ = std::thread([this, host, port, round] {
        std::unique_lock<std::mutex> lock(watchMutex_);
        int wait = SilentHoldMs;
        while (!watchWake_.wait_for(lock, std::chrono::milliseconds(wait), [this] { return watchStop_; })) {
            lock.unlock();
            const bool answers = FotricRestClient::Answers(host, port);
            lock.lock();
            if (watchStop_)
                break;
            if (answers) {
                // The client belongs to the driver's thread: the kept-back writes and the end of the
                // silence happen there. Ended first, so that a write failing there starts a new watch.
                watching_.store(false);
                QMetaObject::invokeMethod(this, [this, round] { AnswersAgain(round); }, Qt::QueuedConnection);
                return;
            }
            wait = AnswerProbeMs;
        }
        watching_.store(false);
    });
}

void CameraFotric::StopAnswerWatch()
{
    {
        std::lock_guard<std::mutex> lock(watchMutex_);
        watchStop_ = true;
    }
    watchWake_.notify_all();
    if (answerWatch_.joinable())
        answerWatch_.join();
}
