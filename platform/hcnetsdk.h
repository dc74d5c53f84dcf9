// The calls, records and callbacks of the network device library HCNetSDK and its player library
// PlayCtrl as the network thermal camera uses them: the system's own description of that interface,
// shared by the run-time loader and the stand-in libraries.
#pragma once

#include <cstdint>

namespace HcNetSdk {
constexpr int LocalAddressCount = 16;
constexpr int LocalAddressBytes = 16;
constexpr int SerialNumberBytes = 48;
constexpr int AddressBytes = 129;
constexpr int NameBytes = 64;

// Configuration command numbers.
constexpr uint32_t DeviceConfig = 100;                 // 132-byte block; byte 124: channel layout
constexpr uint32_t ImageSettingsGet = 1002;            // 7752-byte block
constexpr uint32_t ImageSettingsSet = 1003;
constexpr uint32_t StreamResolution = 3216;            // through NET_DVR_GetDeviceConfig
constexpr uint32_t ThermalImageGet = 3305;             // 76-byte block
constexpr uint32_t ThermalImageSet = 3306;
constexpr uint32_t FrontEndGet = 3368;                 // 492-byte block
constexpr uint32_t FrontEndSet = 3369;
constexpr uint32_t NET_DVR_GET_THERMOMETRY_BASICPARAM = 3621;  // 136-byte block
constexpr uint32_t NET_DVR_SET_THERMOMETRY_BASICPARAM = 3622;
constexpr uint32_t NET_DVR_GET_THERMOMETRY_PRESETINFO = 3624;  // 8168-byte block, 40 rules
constexpr uint32_t NET_DVR_SET_THERMOMETRY_PRESETINFO = 3625;
constexpr uint32_t NET_DVR_GET_REALTIME_THERMOMETRY = 3629;    // remote configuration: uploads
constexpr uint32_t ThermometryMode = 6766;             // 68-byte block

// Block sizes.
constexpr int DeviceConfigBytes = 132;
constexpr int DeviceConfigChannelLayout = 124;         // 2: a two-channel (bi-spectrum) device
constexpr int ImageSettingsBytes = 7752;
constexpr int ThermalImageBytes = 76;
constexpr int FrontEndBytes = 492;
constexpr int ThermometryBasicBytes = 136;
constexpr int ThermometryModeBytes = 68;
constexpr int PresetConditionBytes = 72;
constexpr int PresetBytes = 8168;
constexpr int PresetRuleOffset = 8;
constexpr int PresetRuleBytes = 204;
constexpr int PresetRules = 40;
constexpr int RealtimeConditionBytes = 72;
constexpr int StreamConditionBytes = 112;
constexpr int StreamOutputBytes = 116;
constexpr int DeviceInfoBytes = 344;

// Remote-configuration callback types and statuses.
// The device library's error code of a login that reached no device at the address.
constexpr uint32_t ErrorConnectFailed = 7;

constexpr uint32_t CallbackStatus = 0;
constexpr uint32_t CallbackData = 2;
constexpr uint32_t StatusSuccess = 1000;
constexpr uint32_t StatusFailed = 1002;

// Real-data callback types.
constexpr uint32_t StreamHeader = 1;
constexpr uint32_t StreamData = 2;

// Connection events of the exception callback.
constexpr uint32_t ExceptionExchange = 0x8000;
constexpr uint32_t PreviewReconnecting = 0x8005;
constexpr uint32_t PreviewReconnected = 0x8015;
constexpr uint32_t ExchangeRestored = 0x8017;
constexpr uint32_t Relogin = 0x8040;
constexpr uint32_t ReloginDone = 0x8041;

// Player.
constexpr uint32_t PlayerStreamRealTime = 0;
constexpr uint32_t PlayerBufferBytes = 46086480;
constexpr uint32_t PlayerBufferFull = 11;
}  // namespace HcNetSdk

extern "C" {

// Login information of NET_DVR_Login_V40. All members not set stay 0: a synchronous login without
// a result callback.
struct NetDvrLoginInfo
{
    char deviceAddress[HcNetSdk::AddressBytes];
    uint8_t transport;
    uint16_t port;
    char userName[HcNetSdk::NameBytes];
    char password[HcNetSdk::NameBytes];
    void (*loginResult)(int32_t loginId, uint32_t result, void *deviceInfo, void *user);
    void *user;
    int32_t asynchronous;
    uint8_t reserved[128];
};

// Device information returned by the login; only the serial number is used.
struct NetDvrDeviceInfo
{
    char serialNumber[HcNetSdk::SerialNumberBytes];
    uint8_t reserved[HcNetSdk::DeviceInfoBytes - HcNetSdk::SerialNumberBytes];
};
static_assert(sizeof(NetDvrDeviceInfo) == HcNetSdk::DeviceInfoBytes, "device information is 344 bytes");

// The standard configuration record of NET_DVR_GetSTDConfig and NET_DVR_SetSTDConfig.
struct NetDvrStdConfig
{
    void *condition;
    uint32_t conditionSize;
    void *input;
    uint32_t inputSize;
    void *output;
    uint32_t outputSize;
    char *status;
    uint32_t statusSize;
    uint8_t reserved[32];
};

// Preview information of NET_DVR_RealPlay_V40.
struct NetDvrPreviewInfo
{
    int32_t channel;
    uint32_t streamType;   // 0 main stream
    uint32_t linkMode;
    void *window;          // null: no display window
    uint8_t reserved[64];
};

// One real-time thermometry upload (remote-configuration callback, type 2).
struct NetDvrThermometryUpload
{
    uint32_t size;
    uint32_t relativeTime;
    uint32_t dwAbsTime;     // year - 2000 << 26 | month << 22 | day << 17 | hour << 12 | minute << 6 | second
    char ruleName[32];
    uint8_t byRuleID;
    uint8_t byRuleCalibType;  // 0 point, 1 box, 2 line
    uint16_t wPresetNo;
    float fTemperature;       // point rules
    float fMaxTemperature;    // box and line rules
    float fMinTemperature;
    float fAverageTemperature;
    float fTemperatureDiff;
    uint8_t byThermometryUnit;
    uint8_t byDataType;
    uint8_t reserved[62];
};

// Display information the player hands to its display callback: one decoded YV12 picture.
struct PlayM4DisplayInfo
{
    int32_t port;
    const uint8_t *picture;
    int32_t pictureBytes;
    int32_t width;
    int32_t height;
    int32_t userValue;
    uint8_t reserved[32];
};

using NetDvrRealDataCallback = void (*)(int32_t previewHandle, uint32_t dataType, uint8_t *data, uint32_t size,
                                        void *user);
using NetDvrExceptionCallback = void (*)(uint32_t event, int32_t loginId, int32_t handle, void *user);
using NetDvrRemoteConfigCallback = void (*)(uint32_t type, void *data, uint32_t length, void *user);
using PlayM4DisplayCallback = void (*)(const PlayM4DisplayInfo *info);

// HCNetSDK. BOOL results: non-zero on success.
using NET_DVR_Init_t = int (*)();
using NET_DVR_Cleanup_t = int (*)();
using NET_DVR_SetConnectTime_t = int (*)(uint32_t waitMilliseconds, uint32_t tries);
using NET_DVR_SetReconnect_t = int (*)(uint32_t intervalMilliseconds, int enable);
using NET_DVR_GetLocalIP_t = int (*)(char addresses[HcNetSdk::LocalAddressCount][HcNetSdk::LocalAddressBytes],
                                     uint32_t *count, int *bind);
using NET_DVR_SetValidIP_t = int (*)(uint32_t addressIndex, int enable);
using NET_DVR_Login_V40_t = int32_t (*)(NetDvrLoginInfo *login, NetDvrDeviceInfo *device);
using NET_DVR_Logout_t = int (*)(int32_t loginId);
using NET_DVR_GetLastError_t = uint32_t (*)();
using NET_DVR_GetDVRConfig_t = int (*)(int32_t loginId, uint32_t command, int32_t channel, void *block,
                                       uint32_t size, uint32_t *returned);
using NET_DVR_SetDVRConfig_t = int (*)(int32_t loginId, uint32_t command, int32_t channel, void *block,
                                       uint32_t size);
using NET_DVR_GetSTDConfig_t = int (*)(int32_t loginId, uint32_t command, NetDvrStdConfig *config);
using NET_DVR_SetSTDConfig_t = int (*)(int32_t loginId, uint32_t command, NetDvrStdConfig *config);
using NET_DVR_GetDeviceConfig_t = int (*)(int32_t loginId, uint32_t command, uint32_t count, void *condition,
                                          uint32_t conditionSize, void *status, void *output, uint32_t outputSize);
using NET_DVR_StartRemoteConfig_t = int32_t (*)(int32_t loginId, uint32_t command, void *condition,
                                                uint32_t conditionSize, NetDvrRemoteConfigCallback callback,
                                                void *user);
using NET_DVR_SetExceptionCallBack_V30_t = int (*)(uint32_t message, void *window, NetDvrExceptionCallback callback,
                                                   void *user);
using NET_DVR_RealPlay_V40_t = int32_t (*)(int32_t loginId, NetDvrPreviewInfo *preview,
                                           NetDvrRealDataCallback callback, void *user);
using NET_DVR_StopRealPlay_t = int (*)(int32_t previewHandle);
using NET_DVR_FocusOnePush_t = int (*)(int32_t loginId, int32_t channel);
using NET_DVR_SetLogToFile_t = int (*)(uint32_t level, const char *folder, int autoDelete);
using NET_DVR_SetLogPrint_t = int (*)(int print);

// PlayCtrl.
using PlayM4_GetPort_t = int (*)(int32_t *port);
using PlayM4_SetStreamOpenMode_t = int (*)(int32_t port, uint32_t mode);
using PlayM4_OpenStream_t = int (*)(int32_t port, uint8_t *header, uint32_t headerSize, uint32_t bufferBytes);
using PlayM4_SetDisplayCallBackEx_t = int (*)(int32_t port, PlayM4DisplayCallback callback, int32_t userValue);
using PlayM4_SetDisplayBuf_t = int (*)(int32_t port, uint32_t pictures);
using PlayM4_Play_t = int (*)(int32_t port, void *window);
using PlayM4_InputData_t = int (*)(int32_t port, uint8_t *data, uint32_t size);
using PlayM4_GetLastError_t = uint32_t (*)(int32_t port);
using PlayM4_Stop_t = int (*)(int32_t port);
using PlayM4_CloseStream_t = int (*)(int32_t port);
using PlayM4_FreePort_t = int (*)(int32_t port);

}  // extern "C"
