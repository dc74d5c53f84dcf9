// The network thermal camera over the network device library and its player.
#include "devices/cameras/hikircamera.h"

#include <QDebug>
#include <QJsonObject>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QThread>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/appsettings.h"
#include "core/system/globals.h"
#include "core/params/sysparam.h"
#include "devices/cameras/cameratype.h"
#include "devices/cameras/hkhotcamerathread.h"
#include "devices/cameras/thermalregions.h"
#include "devices/cameras/yv12conversion.h"
#include "platform/hcnetsdklibrary.h"

namespace {

using namespace HcNetSdk;

constexpr int StatusBytes = 8192;
constexpr int TemperatureAlarmCode = 9;
constexpr int RectangleKind = 1;
constexpr int PolygonKind = 2;
constexpr int MaxRegionPoints = 10;
constexpr int ResetRules = 21;

// Player port -> driver, for the player's display callback.
QMutex HikIRPortMapMutex;
QMap<int, HikIRCamera *> HikIRPortMap;
// Login -> driver: the library's connection events name the login they concern.
QMutex HikIRLoginMapMutex;
QMap<int32_t, HikIRCamera *> HikIRLoginMap;
// The library's resolution codes of the main stream.
QMap<int, QPair<int, int>> HikIRResolutionMap;
// The local network addresses the library reported at the last enumeration.
char HikIRLocalAddresses[LocalAddressCount][LocalAddressBytes];
uint32_t HikIRLocalAddressCount = 0;

void FillResolutionMap()
{
    HikIRResolutionMap = {{1, {352, 288}},    {3, {704, 576}},     {12, {384, 288}},  {16, {640, 480}},
                          {17, {1600, 1200}}, {18, {800, 600}},    {19, {1280, 720}}, {20, {1280, 960}},
                          {76, {640, 512}},   {98, {2688, 1520}}};
}

// Little-endian access to the library's configuration blocks.
template <typename T>
void Put(void *block, int offset, T value)
{
    std::memcpy(static_cast<uchar *>(block) + offset, &value, sizeof value);
}

template <typename T>
T Get(const void *block, int offset)
{
    T value;
    std::memcpy(&value, static_cast<const uchar *>(block) + offset, sizeof value);
    return value;
}

void PutName(uchar *rule, int ruleId)
{
    char name[32] = {};
    std::snprintf(name, sizeof name, "ID:%d", ruleId);  // at most 31 characters and the zero
    std::memcpy(rule + 16, name, sizeof name);
}

QByteArray ZeroTerminated(const char *text, int size)
{
    return QByteArray(text, static_cast<int>(strnlen(text, static_cast<size_t>(size))));
}

int SlotSetting(int first, int camera)
{
    if (!SysParamLive || camera < 0 || camera >= MaxCameras)
        return -1;
    return SysParamLive->slot[first + camera];
}

}  // namespace

HikIRCamera::HikIRCamera(const CameraInfo &info)
    : CameraInterface(info), serialText_(QString::fromLatin1(info.Key()))
{
}

HikIRCamera::~HikIRCamera()
{
    CloseCamera();
}

QByteArray HikIRCamera::Password()
{
    return AppSettings::Value(QStringLiteral("hikir/password"), QString()).toString().toUtf8();
}

QString HikIRCamera::AddressPattern()
{
    return AppSettings::Value(QStringLiteral("hikir/addressPattern"), QStringLiteral("192.168.%1.64")).toString();
}

int HikIRCamera::RuleIndex(int position, int roi)
{
    // The preset block holds 40 rules: 10 for position 0, the other 30 for position 1.
    if (position == 0 && roi >= 0 && roi < 10)
        return roi;
    if (position == 1 && roi >= 0 && roi < PresetRules - 10)
        return 10 + roi;
    return -1;
}

QPointF HikIRCamera::Centroid(const QVector<QPointF> &points)
{
    const int n = points.size();
    if (n < 3)
        return QPointF(0, 0);
    double twiceArea = 0, x = 0, y = 0;
    for (int k = 0; k < n; ++k) {
        const QPointF &p = points.at(k);
        const QPointF &q = points.at((k + 1) % n);
        const double cross = q.y() * p.x() - p.y() * q.x();
        twiceArea += cross;
        x += (p.x() + q.x()) * cross;
        y += (p.y() + q.y()) * cross;
    }
    const double area = twiceArea / 2;
    if (std::fabs(area) <= 1e-12)
        return QPointF(0, 0);
    return QPointF(x / (6 * area), y / (6 * area));
}

int32_t HikIRCamera::Login(const QByteArray &address, NetDvrDeviceInfo *device) const
{
    NetDvrLoginInfo login;
    std::memset(&login, 0, sizeof login);
    std::memcpy(login.deviceAddress, address.constData(), static_cast<size_t>(qMin(address.size(), AddressBytes - 1)));
    login.port = DevicePort;
    std::strncpy(login.userName, "admin", NameBytes - 1);
    const QByteArray password = Password();
    std::memcpy(login.password, password.constData(), static_cast<size_t>(qMin(password.size(), NameBytes - 1)));
    std::memset(device, 0, sizeof *device);
    const int32_t id = sdk_->NET_DVR_Login_V40(&login, device);
    std::memset(login.password, 0, sizeof login.password);
    return id;
}

QList<CameraInfo> HikIRCamera::EnumerateDevices()
{
    QList<CameraInfo> result;
    sdk_ = HcNetSdkLibrary::Instance();
    if (!sdk_)
        return result;  // the loader said why, once
    {
        QMutexLocker lock(&HikIRPortMapMutex);
        HikIRPortMap.clear();
    }
    sdk_->NET_DVR_Init();
    std::memset(HikIRLocalAddresses, 0, sizeof HikIRLocalAddresses);
    HikIRLocalAddressCount = 0;
    int bind = 0;
    if (!sdk_->NET_DVR_GetLocalIP(HikIRLocalAddresses, &HikIRLocalAddressCount, &bind)) {
        qInfo() << "NET_DVR_GetLocalIP failed, error code:" << sdk_->NET_DVR_GetLastError();
        HikIRLocalAddressCount = 0;
        return result;
    }
    const QString pattern = AddressPattern();
    QSet<QByteArray> probed;
    QStringList unanswered;
    const uint32_t count = qMin<uint32_t>(HikIRLocalAddressCount, LocalAddressCount);
    for (uint32_t i = 0; i < count; ++i) {
        sdk_->NET_DVR_SetValidIP(i, 0);
        const QList<QByteArray> numbers = ZeroTerminated(HikIRLocalAddresses[i], LocalAddressBytes).split('.');
        bool ok = numbers.size() == 4;
        const int subnet = ok ? numbers.at(2).toInt(&ok) : 0;
        if (!ok)
            continue;
        const QByteArray address = pattern.arg(subnet).toLatin1();
        // Two local addresses on one subnet would find the same device twice.
        if (probed.contains(address))
            continue;
        probed.insert(address);
        NetDvrDeviceInfo device;
        const int32_t login = Login(address, &device);
        if (login < 0) {
            const uint32_t error = sdk_->NET_DVR_GetLastError();
            // Nobody at the address is what a panel without this camera finds at every start: said
            // once below. A device that answers and refuses is worth its own line.
            if (error == ErrorConnectFailed)
                unanswered << QString::fromLatin1(address);
            else
                qInfo() << "Login DVR failed ..., error code:" << error;
            continue;
        }
        // Each channel is a camera of its own: the channel name qualifies the serial number, so the two
        // channels of one device bind to two camera slots.
        const QByteArray serial = ZeroTerminated(device.serialNumber, SerialNumberBytes);
        QList<CameraInfo> records;
        CameraInfo info;
        info.index = -1;
        info.secondIndex = -1;
        info.interfaceId = InterfaceId;
        info.SetAddress(address);
        info.extraText = ThermalChannelName;
        info.SetKey(serial + '/' + ThermalChannelName);
        records.append(info);
        uchar config[DeviceConfigBytes] = {};
        uint32_t returned = 0;
        if (sdk_->NET_DVR_GetDVRConfig(login, DeviceConfig, 1, config, DeviceConfigBytes, &returned)
            && config[DeviceConfigChannelLayout] == 2) {
            info.extraText = VisibleChannelName;
            info.SetKey(serial + '/' + VisibleChannelName);
            records.append(info);
        }
        sdk_->NET_DVR_Logout(login);
        for (CameraInfo &record : records) {
            record.secondIndex = result.size();
            result.append(record);
        }
    }
    if (result.isEmpty())
        sdk_->NET_DVR_Cleanup();
    if (result.isEmpty() && !unanswered.isEmpty())
        qInfo().noquote() << QStringLiteral("network thermal camera: none found; no device answered at %1 (port %2)")
                                 .arg(unanswered.join(QStringLiteral(", ")))
                                 .arg(DevicePort);
    FillResolutionMap();
    sdk_->NET_DVR_SetLogToFile(0, "./sdkLog1", 0);
    sdk_->NET_DVR_SetLogPrint(0);
    return result;
}

CameraInterface *HikIRCamera::CreateInstance(CameraInfo info) { return new HikIRCamera(info); }

void HikIRCamera::SetColorMode(bool colour) { frames_.SetColorMode(colour); }

void HikIRCamera::GetImageSize(int *width, int *height)
{
    if (width)
        *width = width_;
    if (height)
        *height = height_;
}

bool HikIRCamera::OpenCamera()
{
    sdk_ = HcNetSdkLibrary::Instance();
    if (!sdk_)
        return false;
    if (loginId_ >= 0)
        CloseCamera();
    if (HikIRResolutionMap.isEmpty())
        FillResolutionMap();
    sdk_->NET_DVR_SetConnectTime(3000, 3);
    sdk_->NET_DVR_SetReconnect(10000, 1);
    NetDvrDeviceInfo device;
    loginId_ = Login(cameraInfo_.Address(), &device);
    if (loginId_ < 0) {
        qInfo().noquote() << QStringLiteral("Login DVR failed ... LastError[%1]").arg(sdk_->NET_DVR_GetLastError());
        return false;
    }
    {
        QMutexLocker lock(&HikIRLoginMapMutex);
        HikIRLoginMap.insert(loginId_, this);
    }

    // A two-channel device: channel 1 is the visible-light one, channel 2 the thermal one.
    uchar config[DeviceConfigBytes] = {};
    uint32_t returned = 0;
    channel_ = 1;
    cameraKind_ = CAMERA_THERMAL;
    if (sdk_->NET_DVR_GetDVRConfig(loginId_, DeviceConfig, 1, config, DeviceConfigBytes, &returned)
        && config[DeviceConfigChannelLayout] == 2) {
        const bool visible = cameraInfo_.extraText == QLatin1String(VisibleChannelName);
        channel_ = visible ? 1 : 2;
        cameraKind_ = visible ? CAMERA_VISIBLE : CAMERA_THERMAL;
    }

    uchar frontEnd[FrontEndBytes] = {};
    if (sdk_->NET_DVR_GetDVRConfig(loginId_, FrontEndGet, channel_, frontEnd, FrontEndBytes, &returned)) {
        frontEnd[28] = 0;
        // The block's own size, never more than was read.
        const uint32_t size = qMin<uint32_t>(Get<uint32_t>(frontEnd, 0), FrontEndBytes);
        if (!sdk_->NET_DVR_SetDVRConfig(loginId_, FrontEndSet, channel_, frontEnd, size))
            qInfo() << "front-end configuration set failed, error code:" << sdk_->NET_DVR_GetLastError();
    } else {
        qInfo() << "front-end configuration get failed, error code:" << sdk_->NET_DVR_GetLastError();
    }

    uchar realtime[RealtimeConditionBytes] = {};
    Put<uint32_t>(realtime, 0, RealtimeConditionBytes);
    Put<uint32_t>(realtime, 4, static_cast<uint32_t>(channel_));
    if (sdk_->NET_DVR_StartRemoteConfig(loginId_, NET_DVR_GET_REALTIME_THERMOMETRY, realtime, RealtimeConditionBytes,
                                        HikIRThermometryCallback, this)
        < 0)
        std::printf("NET_DVR_GET_REALTIME_THERMOMETRY failed, error code: %d\n",
                    static_cast<int>(sdk_->NET_DVR_GetLastError()));
    else
        std::printf("NET_DVR_GET_REALTIME_THERMOMETRY is successful!");
    std::fflush(stdout);

    // Registered for the process; the events are handed to the camera of their login.
    sdk_->NET_DVR_SetExceptionCallBack_V30(0, nullptr, HikIRExceptionCallback, nullptr);

    ReadStreamResolution();

    StopThread();
    thread_ = new HKHotCameraThread(this);

    {
        std::lock_guard<std::mutex> lock(frames_.Mutex());
        decoded_.assign(static_cast<size_t>(4) * width_ * height_, 0);
        readings_ = {};
    }
    frames_.Allocate(width_, height_);
    pictureReady_ = false;
    status_.assign(StatusBytes, 0);
    if (cameraKind_ == CAMERA_THERMAL)
        ThermometryDefaults();
    connected_ = true;
    return true;
}

void HikIRCamera::ReadStreamResolution()
{
    uchar condition[StreamConditionBytes] = {};
    Put<uint32_t>(condition, 0, StreamConditionBytes);
    Put<uint32_t>(condition, 4, 72);                                   // the stream block's size
    Put<uint32_t>(condition, 4 + 36, static_cast<uint32_t>(channel_));  // its channel
    Put<uint32_t>(condition, 76, 0);                                    // main stream
    uchar output[StreamOutputBytes] = {};
    uint32_t status = 0;
    if (!sdk_->NET_DVR_GetDeviceConfig(loginId_, StreamResolution, 1, condition, StreamConditionBytes, &status, output,
                                       StreamOutputBytes)) {
        qInfo() << "stream resolution get failed, error code:" << sdk_->NET_DVR_GetLastError();
        return;
    }
    const uint32_t wide = Get<uint32_t>(output, 36);
    const int code = wide >= 255 ? static_cast<int>(wide) : output[9];
    auto it = HikIRResolutionMap.constFind(code);
    if (it == HikIRResolutionMap.constEnd())
        return;
    std::lock_guard<std::mutex> lock(frames_.Mutex());
    width_ = it->first;
    height_ = it->second;
}

bool HikIRCamera::StandardConfig(bool set, uint32_t command, void *condition, uint32_t conditionSize, void *block,
                                 uint32_t blockSize)
{
    NetDvrStdConfig config;
    std::memset(&config, 0, sizeof config);
    config.condition = condition;
    config.conditionSize = conditionSize;
    if (set) {
        config.input = block;
        config.inputSize = blockSize;
    } else {
        config.output = block;
        config.outputSize = blockSize;
    }
    if (status_.size() < static_cast<size_t>(StatusBytes))
        status_.assign(StatusBytes, 0);
    config.status = status_.data();
    config.statusSize = StatusBytes;
    return set ? sdk_->NET_DVR_SetSTDConfig(loginId_, command, &config) != 0
               : sdk_->NET_DVR_GetSTDConfig(loginId_, command, &config) != 0;
}

void HikIRCamera::ThermometryDefaults()
{
    uint32_t channel = static_cast<uint32_t>(channel_);
    uchar mode[ThermometryModeBytes] = {};
    Put<uint32_t>(mode, 0, ThermometryModeBytes);
    Put<uint16_t>(mode, 4, 1);
    if (!StandardConfig(true, ThermometryMode, &channel, sizeof channel, mode, ThermometryModeBytes))
        qInfo() << "测温基本参数配置 set failed, error code:" << sdk_->NET_DVR_GetLastError();

    uchar basic[ThermometryBasicBytes] = {};
    if (StandardConfig(false, NET_DVR_GET_THERMOMETRY_BASICPARAM, &channel, sizeof channel, basic,
                       ThermometryBasicBytes))
        qInfo().noquote() << "测温基本参数配置 get is successful!";
    else
        qInfo().noquote() << QString::asprintf("测温基本参数配置 get failed, error code: %d\n",
                                               static_cast<int>(sdk_->NET_DVR_GetLastError()));
    basic[4] = 1;
    basic[5] = 0;
    const int range = SlotSetting(Slot::Contrast0, cameraInfo_.cameraSlot);
    if (range >= 0)
        basic[7] = static_cast<uchar>(qMin(range, 2));
    else
        qWarning() << "network thermal camera" << serialText_
                   << "opened without a camera slot: the measuring range stays as the device has it";
    basic[8] = 0;
    basic[11] = 0;
    Put<float>(basic, 12, 0.2f);
    basic[16] = 2;
    Put<uint32_t>(basic, 40, 28);
    basic[49] = 1;
    Put<uint16_t>(basic, 50, 1);
    Put<float>(basic, 52, 26.0f);
    basic[72] = basic[73] = basic[74] = basic[75] = 1;
    basic[84] = 255;
    if (StandardConfig(true, NET_DVR_SET_THERMOMETRY_BASICPARAM, &channel, sizeof channel, basic,
                       ThermometryBasicBytes))
        qInfo().noquote() << "测温基本参数配置 set is successful!";
    else
        qInfo().noquote() << QString::asprintf("测温基本参数配置 set failed, error code: %d\n",
                                               static_cast<int>(sdk_->NET_DVR_GetLastError()));

    uint32_t returned = 0;
    uchar thermal[ThermalImageBytes] = {};
    if (sdk_->NET_DVR_GetDVRConfig(loginId_, ThermalImageGet, channel_, thermal, ThermalImageBytes, &returned)) {
        Put<uint16_t>(thermal, 4, 2);
        if (!sdk_->NET_DVR_SetDVRConfig(loginId_, ThermalImageSet, channel_, thermal, ThermalImageBytes))
            qInfo() << "thermal image configuration set failed, error code:" << sdk_->NET_DVR_GetLastError();
    } else {
        qInfo() << "thermal image configuration get failed, error code:" << sdk_->NET_DVR_GetLastError();
    }

    std::vector<uchar> image(ImageSettingsBytes, 0);
    if (sdk_->NET_DVR_GetDVRConfig(loginId_, ImageSettingsGet, channel_, image.data(), ImageSettingsBytes,
                                   &returned)) {
        Put<uint32_t>(image.data(), 104, 0);
        Put<uint32_t>(image.data(), 7676, 0);
        if (!sdk_->NET_DVR_SetDVRConfig(loginId_, ImageSettingsSet, channel_, image.data(), ImageSettingsBytes))
            qInfo() << "image configuration set failed, error code:" << sdk_->NET_DVR_GetLastError();
    } else {
        qInfo() << "image configuration get failed, error code:" << sdk_->NET_DVR_GetLastError();
    }
}

void HikIRCamera::WriteThermometryParameters(int contrast)
{
    if (!sdk_ || loginId_ < 0)
        return;
    if (cameraKind_ == CAMERA_VISIBLE) {
        // The visible channel has no thermometry: its front-end block is read and left as it is.
        uchar frontEnd[FrontEndBytes] = {};
        uint32_t returned = 0;
        sdk_->NET_DVR_GetDVRConfig(loginId_, FrontEndGet, channel_, frontEnd, FrontEndBytes, &returned);
        return;
    }
    uint32_t channel = static_cast<uint32_t>(channel_);
    uchar basic[ThermometryBasicBytes] = {};
    if (StandardConfig(false, NET_DVR_GET_THERMOMETRY_BASICPARAM, &channel, sizeof channel, basic,
                       ThermometryBasicBytes))
        qInfo().noquote() << "测温基本参数配置 get is successful!";
    else
        qInfo().noquote() << QString::asprintf("测温基本参数配置 get failed, error code: %d\n",
                                               static_cast<int>(sdk_->NET_DVR_GetLastError()));
    if (contrast >= 0)
        basic[7] = static_cast<uchar>(qMin(contrast, 2));
    if (StandardConfig(true, NET_DVR_SET_THERMOMETRY_BASICPARAM, &channel, sizeof channel, basic,
                       ThermometryBasicBytes))
        qInfo().noquote() << "测温基本参数配置 set is successful!";
    else
        qInfo().noquote() << QString::asprintf("测温基本参数配置 set failed, error code: %d\n",
                                               static_cast<int>(sdk_->NET_DVR_GetLastError()));
}

QJsonObject HikIRCamera::SetAutoExposure(bool on)
{
    if (on && sdk_ && loginId_ >= 0)
        sdk_->NET_DVR_FocusOnePush(loginId_, channel_);
    return QJsonObject();
}

void HikIRCamera::SetTemperatureRegions(QVariant regions, int reserved)
{
    if (reserved != 0 || !regions.canConvert<ThermalRegions>())
        return;
    const ThermalRegions record = regions.value<ThermalRegions>();
    if (record.valid)
        WriteRules(record);
}

void HikIRCamera::WriteRules(const ThermalRegions &record)
{
    if (!sdk_ || loginId_ < 0)
        return;
    const int c = record.cameraIndex;
    uchar condition[PresetConditionBytes] = {};
    Put<uint32_t>(condition, 0, PresetConditionBytes);
    Put<uint32_t>(condition, 4, static_cast<uint32_t>(channel_));
    Put<uint16_t>(condition, 8, 1);
    std::vector<uchar> preset(PresetBytes, 0);
    Put<uint32_t>(preset.data(), 0, PresetBytes);
    Put<uint16_t>(preset.data(), 4, 1);
    if (StandardConfig(false, NET_DVR_GET_THERMOMETRY_PRESETINFO, condition, PresetConditionBytes, preset.data(),
                       PresetBytes))
        qInfo().noquote() << "预置点 get is successful!";
    else
        qInfo().noquote() << "预置点 get failed, error code:" << sdk_->NET_DVR_GetLastError();

    temperatureTypes_.fill(0);
    compensations_.fill(0);
    {
        // Readings of the rules as they were would be taken for the new ones.
        std::lock_guard<std::mutex> lock(frames_.Mutex());
        readings_ = {};
    }
    auto rule = [&preset](int r) { return preset.data() + PresetRuleOffset + r * PresetRuleBytes; };
    for (int r = 0; r < ResetRules; ++r) {
        uchar *p = rule(r);
        p[0] = 0;
        p[1] = static_cast<uchar>(r + 1);
        Put<float>(p, 4, 0.9f);
        p[8] = 2;
        p[11] = 0;
        Put<float>(p, 12, 20.0f);
        PutName(p, r + 1);
        p[48] = 255;
        p[111] = 0;
        Put<float>(p, 112, 0.5f);
        Put<float>(p, 116, 0.5f);
        Put<uint32_t>(p, 120, MaxRegionPoints);
        std::memset(p + 124, 0, 8 * MaxRegionPoints);
    }

    const int distance = qMax(0, SlotSetting(Slot::ThermalDistance0, c));
    QStringList unplaced;
    for (const ThermalRegion &roi : record.regions) {
        if (roi.funcCode != TemperatureAlarmCode || (roi.shapeKind != RectangleKind && roi.shapeKind != PolygonKind))
            continue;
        // The device's rules serve positions 0 and 1; the later positions are measured by other cameras.
        if (roi.position >= 2)
            continue;
        const int r = RuleIndex(roi.position, roi.roi);
        if (r < 0 || roi.roi < 0 || roi.roi >= MaxRois) {
            unplaced << QStringLiteral("%1/%2").arg(roi.position + 1).arg(roi.roi + 1);
            continue;
        }
        const int s = roi.position * MaxRois + roi.roi;
        temperatureTypes_[s] = (static_cast<uint32_t>(roi.sensitivity) >> 16) & 0xFFFF;
        compensations_[s] = static_cast<int16_t>(static_cast<uint32_t>(roi.minWH) >> 16);
        QVector<QPointF> points;
        for (const QPoint &point : roi.points)
            points.append(QPointF(static_cast<float>(point.x()) / static_cast<float>(width_),
                                  static_cast<float>(point.y()) / static_cast<float>(height_)));
        uchar *p = rule(r);
        if (roi.position == 1) {
            const int n = qMin(points.size(), MaxRegionPoints);
            for (int k = 0; k < n; ++k) {
                Put<float>(p, 124 + 8 * k, static_cast<float>(points.at(k).x()));
                Put<float>(p, 128 + 8 * k, static_cast<float>(points.at(k).y()));
            }
            Put<uint32_t>(p, 120, static_cast<uint32_t>(n));
            p[111] = 1;
        } else {
            const QPointF centre = Centroid(points);
            Put<float>(p, 112, static_cast<float>(centre.x()));
            Put<float>(p, 116, static_cast<float>(centre.y()));
            p[111] = 0;
        }
        p[0] = 1;
        Put<uint16_t>(p, 2, static_cast<uint16_t>(distance));
        p[1] = static_cast<uchar>(r + 1);
        Put<float>(p, 4, static_cast<float>(static_cast<uint32_t>(roi.minWH) & 0xFFFF) / 100.0f);
        p[8] = 2;
        p[11] = 1;
        p[48] = 255;
        Put<float>(p, 12, static_cast<float>(static_cast<int16_t>(static_cast<uint32_t>(roi.area) >> 16)));
        PutName(p, r + 1);
    }
    if (!unplaced.isEmpty())
        qWarning().noquote() << "network thermal camera" << serialText_
                             << "has measurement rules for ROIs 1 to 10 of position 1 and 1 to 30 of position 2"
                                " only; no rule for (position/ROI)"
                             << unplaced.join(QStringLiteral(", "));

    if (StandardConfig(true, NET_DVR_SET_THERMOMETRY_PRESETINFO, condition, PresetConditionBytes, preset.data(),
                       PresetBytes))
        qInfo().noquote() << "预置点设置 is successful!";
    else
        qInfo().noquote() << QString::asprintf("预置点 failed, error code: %d\n",
                                               static_cast<int>(sdk_->NET_DVR_GetLastError()));
}

void HikIRCamera::GetTemperature(QVariant request, QVariant &result, int reserved)
{
    if (reserved != 0)
        return;
    const QJsonObject query = request.toJsonObject();
    const int d = query.value(QStringLiteral("detect")).toInt();
    const int j = query.value(QStringLiteral("funcNO")).toInt();
    const QString region = QStringLiteral("position %1, ROI %2").arg(d + 1).arg(j + 1);
    if (!sdk_ || loginId_ < 0)
        return QueryFailed(region, QStringLiteral("the camera is not open"), result);
    if (!connected_.load())
        return QueryFailed(region, QStringLiteral("the connection to the device is lost"), result);
    const int r = RuleIndex(d, j);
    if (r < 0)
        return QueryFailed(region, QStringLiteral("the device has no measurement rule for it"), result);
    const int s = d * MaxRois + j;
    Reading reading;
    {
        std::lock_guard<std::mutex> lock(frames_.Mutex());
        reading = readings_[static_cast<size_t>(r + 1)];
    }
    if (!reading.received)
        return QueryFailed(region, QStringLiteral("no reading of rule %1 has come from the device").arg(r + 1), result);
    const float value = temperatureTypes_[s] == 1 ? reading.average
                        : temperatureTypes_[s] == 2 ? reading.maximum
                                                    : reading.minimum;
    const double measured = static_cast<double>(value) + compensations_[s];
    if (!(measured >= -273.15 && measured <= 5000.0))
        return QueryFailed(region, QStringLiteral("the reading %1 is no measurement").arg(measured), result);
    result = QVariant(static_cast<int>(measured));
}

void HikIRCamera::QueryFailed(const QString &region, const QString &reason, QVariant &result)
{
    result = QVariant();
    // One line a minute for the camera, whatever region and reason: a dead camera fails every query.
    if (!clock_.isValid())
        clock_.start();
    const RepeatLimiter::Decision decision = queryWarnings_.Pass(QStringLiteral("temperature query"), clock_.elapsed());
    if (!decision.write)
        return;
    const QString held = decision.suppressed > 0
                             ? QStringLiteral(" (%1 more failed queries in the last minute)").arg(decision.suppressed)
                             : QString();
    qWarning().noquote() << QStringLiteral("network thermal camera %1: temperature of %2 not measured, %3; its ROI is NG%4")
                                .arg(serialText_, region, reason, held);
}

bool HikIRCamera::StartGrabbing()
{
    if (previewHandle_ >= 0)
        return true;
    if (!sdk_ || loginId_ < 0)
        return false;
    NetDvrPreviewInfo preview;
    std::memset(&preview, 0, sizeof preview);
    preview.channel = channel_;
    previewHandle_ = sdk_->NET_DVR_RealPlay_V40(loginId_, &preview, HikIRRealDataCallback, this);
    if (previewHandle_ < 0) {
        qInfo() << "NET_DVR_RealPlay_V40 failed, error code:" << sdk_->NET_DVR_GetLastError();
        return false;
    }
    if (thread_) {
        thread_->running = true;
        thread_->start();
    }
    return true;
}

void HikIRCamera::StopGrabbing()
{
    if (!sdk_)
        return;
    if (previewHandle_ >= 0)
        sdk_->NET_DVR_StopRealPlay(previewHandle_);  // no stream callback runs after it
    previewHandle_ = -1;
    const int32_t port = playerPort_.exchange(-1);
    if (port >= 0) {
        sdk_->PlayM4_Stop(port);
        sdk_->PlayM4_CloseStream(port);
        sdk_->PlayM4_FreePort(port);
    }
    {
        QMutexLocker lock(&HikIRPortMapMutex);
        for (auto it = HikIRPortMap.begin(); it != HikIRPortMap.end();)
            it = (it.key() == port || it.value() == this) ? HikIRPortMap.erase(it) : std::next(it);
    }
    if (thread_) {
        // Waited for, so a new preview start finds the thread finished and starts it again.
        thread_->running = false;
        thread_->wait();
    }
}

void HikIRCamera::StopThread()
{
    if (!thread_)
        return;
    thread_->running = false;
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
}

void HikIRCamera::CloseCamera()
{
    StopGrabbing();
    if (sdk_ && loginId_ >= 0) {
        sdk_->NET_DVR_Logout(loginId_);
        QMutexLocker lock(&HikIRLoginMapMutex);
        HikIRLoginMap.remove(loginId_);
        loginId_ = -1;
    }
    StopThread();
    connected_ = false;
}

void HikIRCamera::HikIRRealDataCallback(int32_t, uint32_t dataType, uint8_t *data, uint32_t size, void *user)
{
    auto *camera = static_cast<HikIRCamera *>(user);
    if (!camera || !camera->sdk_)
        return;
    if (dataType == HcNetSdk::StreamHeader)
        camera->StreamHeader(data, size);
    else if (dataType == HcNetSdk::StreamData)
        camera->StreamData(data, size);
}

void HikIRCamera::StreamHeader(uint8_t *data, uint32_t size)
{
    if (playerPort_.load() >= 0)
        return;
    int32_t port = -1;
    if (!sdk_->PlayM4_GetPort(&port) || port < 0 || size == 0)
        return;
    const bool playing = sdk_->PlayM4_SetStreamOpenMode(port, PlayerStreamRealTime)
                         && sdk_->PlayM4_OpenStream(port, data, size, PlayerBufferBytes)
                         && sdk_->PlayM4_SetDisplayCallBackEx(port, HikIRDisplayCallback, -1)
                         && sdk_->PlayM4_SetDisplayBuf(port, 1) && sdk_->PlayM4_Play(port, nullptr);
    if (!playing) {
        qInfo() << "player start failed, error code:" << sdk_->PlayM4_GetLastError(port);
        sdk_->PlayM4_FreePort(port);
        return;
    }
    {
        QMutexLocker lock(&HikIRPortMapMutex);
        HikIRPortMap.insert(port, this);
    }
    playerPort_ = port;
}

void HikIRCamera::StreamData(uint8_t *data, uint32_t size)
{
    const int32_t port = playerPort_.load();
    if (size == 0 || port == -1)
        return;
    if (!sdk_->PlayM4_InputData(port, data, size) && sdk_->PlayM4_GetLastError(port) == PlayerBufferFull)
        QThread::msleep(2);  // the block is dropped
}

void HikIRCamera::HikIRDisplayCallback(const PlayM4DisplayInfo *info)
{
    if (!info)
        return;
    HikIRCamera *camera = nullptr;
    {
        QMutexLocker lock(&HikIRPortMapMutex);
        camera = HikIRPortMap.value(info->port, nullptr);
    }
    if (camera)
        camera->StorePicture(info);
}

void HikIRCamera::StorePicture(const PlayM4DisplayInfo *info)
{
    std::lock_guard<std::mutex> lock(frames_.Mutex());
    const int needed = YV12PictureBytes(width_, height_);
    const bool fits = info->picture && info->width == width_ && info->height == height_ && width_ % 2 == 0
                      && height_ % 2 == 0 && info->pictureBytes >= needed && decoded_.size() >= static_cast<size_t>(needed);
    if (!fits) {
        if (!sizeWarned_.exchange(true))
            qWarning().noquote() << QStringLiteral("network thermal camera %1: preview picture %2 x %3 (%4 bytes) "
                                                   "does not fit the stream's %5 x %6 and is dropped")
                                        .arg(serialText_)
                                        .arg(info->width)
                                        .arg(info->height)
                                        .arg(info->pictureBytes)
                                        .arg(width_)
                                        .arg(height_);
        return;
    }
    std::memcpy(decoded_.data(), info->picture, static_cast<size_t>(needed));
    pictureReady_ = true;
}

void HikIRCamera::HikIRExceptionCallback(uint32_t event, int32_t loginId, int32_t, void *)
{
    QMutexLocker lock(&HikIRLoginMapMutex);
    HikIRCamera *camera = HikIRLoginMap.value(loginId, nullptr);
    switch (event) {
    case ExceptionExchange:
        qInfo().noquote() << "用户交互时异常";
        break;
    case PreviewReconnecting:
        qInfo().noquote() << "预览时重连";
        if (camera && camera->connected_.exchange(false))
            qInfo().noquote() << QStringLiteral("camera %1 disconnect").arg(camera->serialText_);
        break;
    case PreviewReconnected:
        qInfo().noquote() << "预览时重连成功";
        if (camera) {
            camera->connected_ = true;
            qInfo().noquote() << QStringLiteral("camera %1 reconnect").arg(camera->serialText_);
        }
        break;
    case ExchangeRestored:
        qInfo().noquote() << "用户交互恢复";
        break;
    case Relogin:
        qInfo().noquote() << "用户重登陆";
        break;
    case ReloginDone:
        qInfo().noquote() << "用户重登陆成功";
        break;
    default:
        qInfo().noquote() << QStringLiteral("事件：%1").arg(event);
        break;
    }
}

void HikIRCamera::HikIRThermometryCallback(uint32_t type, void *data, uint32_t length, void *user)
{
    auto *camera = static_cast<HikIRCamera *>(user);
    if (!camera || !data)
        return;
    if (type == CallbackData && length >= sizeof(NetDvrThermometryUpload)) {
        NetDvrThermometryUpload upload;
        std::memcpy(&upload, data, sizeof upload);
        camera->ThermometryUpload(upload);
    } else if (type == CallbackStatus && length >= 4) {
        const uint32_t status = Get<uint32_t>(data, 0);
        if (status == StatusSuccess)
            qInfo().noquote() << "dwStatus:NET_SDK_CALLBACK_STATUS_SUCCESS\n";
        else if (status == StatusFailed && length >= 8)
            qInfo() << "NET_DVR_GET_REALTIME_THERMOMETRY failed, error code:" << Get<uint32_t>(data, 4);
    }
}

void HikIRCamera::ThermometryUpload(const NetDvrThermometryUpload &upload)
{
    const uint32_t t = upload.dwAbsTime;
    qInfo().noquote() << QString::asprintf(
        "实时测温结果:byRuleID[%d]wPresetNo[%d]byRuleCalibType[%d]byThermometryUnit[%d]byDataType[%d]"
        "dwAbsTime[%4.4d%2.2d%2.2d%2.2d%2.2d%2.2d]\n",
        upload.byRuleID, upload.wPresetNo, upload.byRuleCalibType, upload.byThermometryUnit, upload.byDataType,
        static_cast<int>((t >> 26) + 2000), static_cast<int>((t >> 22) & 15), static_cast<int>((t >> 17) & 31),
        static_cast<int>((t >> 12) & 31), static_cast<int>((t >> 6) & 63), static_cast<int>(t & 63));
    const int id = upload.byRuleID;
    if (upload.byRuleCalibType == 0) {
        const float temperature = upload.fTemperature;
        if (id >= 1 && id <= 49) {
            std::lock_guard<std::mutex> lock(frames_.Mutex());
            readings_[static_cast<size_t>(id)] = Reading{temperature, temperature, temperature, true};
        }
        qInfo().noquote() << QString::asprintf("点测温信息:fTemperature[%f]\n", static_cast<double>(temperature));
    } else if (upload.byRuleCalibType == 1 || upload.byRuleCalibType == 2) {
        if (id >= 1 && id <= 50) {
            std::lock_guard<std::mutex> lock(frames_.Mutex());
            readings_[static_cast<size_t>(id)] =
                Reading{upload.fMinTemperature, upload.fAverageTemperature, upload.fMaxTemperature, true};
        }
        qInfo().noquote() << QString::asprintf(
            "框/线测温信息:fMaxTemperature[%f]fMinTemperature[%f]fAverageTemperature[%f]fTemperatureDiff[%f]\n",
            static_cast<double>(upload.fMaxTemperature), static_cast<double>(upload.fMinTemperature),
            static_cast<double>(upload.fAverageTemperature), static_cast<double>(upload.fTemperatureDiff));
    }
}
