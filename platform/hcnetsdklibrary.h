// The network device library "HCNetSDK.dll" and its player library "PlayCtrl.dll", loaded at run time
// by those names through the system's library search (on Linux the folder holding them is on
// LD_LIBRARY_PATH). Without them the network thermal camera finds no device.
#pragma once

#include <QString>

#include "platform/hcnetsdk.h"

class HcNetSdkLibrary
{
public:
    static constexpr const char *SdkLibraryName = "HCNetSDK.dll";
    static constexpr const char *PlayerLibraryName = "PlayCtrl.dll";

    // The libraries with every function resolved; loaded on the first call. Null when either library
    // or one of its functions is missing; that is said once, at INFO.
    static const HcNetSdkLibrary *Instance();

    // Tests: load these files instead on the next Instance() (empty: the vendor names again) and
    // forget the earlier outcome; the libraries loaded before stay loaded.
    static void UseFiles(const QString &sdkFile, const QString &playerFile);

    NET_DVR_Init_t NET_DVR_Init = nullptr;
    NET_DVR_Cleanup_t NET_DVR_Cleanup = nullptr;
    NET_DVR_SetConnectTime_t NET_DVR_SetConnectTime = nullptr;
    NET_DVR_SetReconnect_t NET_DVR_SetReconnect = nullptr;
    NET_DVR_GetLocalIP_t NET_DVR_GetLocalIP = nullptr;
    NET_DVR_SetValidIP_t NET_DVR_SetValidIP = nullptr;
    NET_DVR_Login_V40_t NET_DVR_Login_V40 = nullptr;
    NET_DVR_Logout_t NET_DVR_Logout = nullptr;
    NET_DVR_GetLastError_t NET_DVR_GetLastError = nullptr;
    NET_DVR_GetDVRConfig_t NET_DVR_GetDVRConfig = nullptr;
    NET_DVR_SetDVRConfig_t NET_DVR_SetDVRConfig = nullptr;
    NET_DVR_GetSTDConfig_t NET_DVR_GetSTDConfig = nullptr;
    NET_DVR_SetSTDConfig_t NET_DVR_SetSTDConfig = nullptr;
    NET_DVR_GetDeviceConfig_t NET_DVR_GetDeviceConfig = nullptr;
    NET_DVR_StartRemoteConfig_t NET_DVR_StartRemoteConfig = nullptr;
    NET_DVR_SetExceptionCallBack_V30_t NET_DVR_SetExceptionCallBack_V30 = nullptr;
    NET_DVR_RealPlay_V40_t NET_DVR_RealPlay_V40 = nullptr;
    NET_DVR_StopRealPlay_t NET_DVR_StopRealPlay = nullptr;
    NET_DVR_FocusOnePush_t NET_DVR_FocusOnePush = nullptr;
    NET_DVR_SetLogToFile_t NET_DVR_SetLogToFile = nullptr;
    NET_DVR_SetLogPrint_t NET_DVR_SetLogPrint = nullptr;

    PlayM4_GetPort_t PlayM4_GetPort = nullptr;
    PlayM4_SetStreamOpenMode_t PlayM4_SetStreamOpenMode = nullptr;
    PlayM4_OpenStream_t PlayM4_OpenStream = nullptr;
    PlayM4_SetDisplayCallBackEx_t PlayM4_SetDisplayCallBackEx = nullptr;
    PlayM4_SetDisplayBuf_t PlayM4_SetDisplayBuf = nullptr;
    PlayM4_Play_t PlayM4_Play = nullptr;
    PlayM4_InputData_t PlayM4_InputData = nullptr;
    PlayM4_GetLastError_t PlayM4_GetLastError = nullptr;
    PlayM4_Stop_t PlayM4_Stop = nullptr;
    PlayM4_CloseStream_t PlayM4_CloseStream = nullptr;
    PlayM4_FreePort_t PlayM4_FreePort = nullptr;

private:
    HcNetSdkLibrary() = default;
    // Loads both files and resolves every function; the reason of a failure goes to *reason.
    bool Load(const QString &sdkFile, const QString &playerFile, QString *reason);
};
