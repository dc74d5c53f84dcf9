// The network thermal camera over the network device library and its player: discovery, login, open and
// close, the preview stream and the connection events.
#include "devices/cameras/hikircamera.h"

#include <QDebug>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QThread>

#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/appsettings.h"
#include "devices/cameras/cameratype.h"
#include "devices/cameras/hikirblock.h"
#include "devices/cameras/hkhotcamerathread.h"
#include "devices/cameras/yv12conversion.h"
#include "platform/hcnetsdklibrary.h"

namespace {

using namespace HcNetSdk;
using HikIRBlock::Get;
using HikIRBlock::Put;

constexpr int StatusBytes = 8192;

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

QByteArray ZeroTerminated(const char *text, int size)
{
    return QByteArray(text, static_cast<int>(strnlen(text, static_cast<size_t>(size))));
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
        if (sizeWarnings_.First(QStringLiteral("preview size")))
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
