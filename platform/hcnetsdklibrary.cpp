// Run-time loading of the network device and player libraries.
#include "platform/hcnetsdklibrary.h"

#include <QDebug>
#include <QLibrary>
#include <QMutex>
#include <QMutexLocker>

namespace {
QMutex libraryMutex;
QString sdkFileName;
QString playerFileName;
bool attempted = false;
HcNetSdkLibrary *loaded = nullptr;

template <typename Function>
bool Resolve(QLibrary &library, const char *name, Function &entry, QString *reason)
{
    entry = reinterpret_cast<Function>(library.resolve(name));
    if (!entry)
        *reason = QStringLiteral("%1 has no function %2").arg(library.fileName(), QLatin1String(name));
    return entry != nullptr;
}
}  // namespace

#define RESOLVE(library, name) Resolve(library, #name, name, reason)

const HcNetSdkLibrary *HcNetSdkLibrary::Instance()
{
    QMutexLocker lock(&libraryMutex);
    if (attempted)
        return loaded;
    attempted = true;
    auto *candidate = new HcNetSdkLibrary;
    QString reason;
    const QString sdk = sdkFileName.isEmpty() ? QString::fromLatin1(SdkLibraryName) : sdkFileName;
    const QString player = playerFileName.isEmpty() ? QString::fromLatin1(PlayerLibraryName) : playerFileName;
    if (candidate->Load(sdk, player, &reason)) {
        loaded = candidate;
    } else {
        delete candidate;
        qInfo().noquote() << "network thermal camera libraries not available, no such camera is looked for:"
                          << reason;
    }
    return loaded;
}

void HcNetSdkLibrary::UseFiles(const QString &sdkFile, const QString &playerFile)
{
    QMutexLocker lock(&libraryMutex);
    sdkFileName = sdkFile;
    playerFileName = playerFile;
    attempted = false;
    loaded = nullptr;  // the earlier entry table is kept alive by whoever still holds it
}

bool HcNetSdkLibrary::Load(const QString &sdkFile, const QString &playerFile, QString *reason)
{
    // Both libraries stay loaded until the process ends.
    auto *sdk = new QLibrary(sdkFile);
    if (!sdk->load()) {
        *reason = sdk->errorString();
        return false;
    }
    auto *player = new QLibrary(playerFile);
    if (!player->load()) {
        *reason = player->errorString();
        return false;
    }
    QLibrary &s = *sdk;
    QLibrary &p = *player;
    return RESOLVE(s, NET_DVR_Init) && RESOLVE(s, NET_DVR_Cleanup) && RESOLVE(s, NET_DVR_SetConnectTime)
           && RESOLVE(s, NET_DVR_SetReconnect) && RESOLVE(s, NET_DVR_GetLocalIP) && RESOLVE(s, NET_DVR_SetValidIP)
           && RESOLVE(s, NET_DVR_Login_V40) && RESOLVE(s, NET_DVR_Logout) && RESOLVE(s, NET_DVR_GetLastError)
           && RESOLVE(s, NET_DVR_GetDVRConfig) && RESOLVE(s, NET_DVR_SetDVRConfig)
           && RESOLVE(s, NET_DVR_GetSTDConfig) && RESOLVE(s, NET_DVR_SetSTDConfig)
           && RESOLVE(s, NET_DVR_GetDeviceConfig) && RESOLVE(s, NET_DVR_StartRemoteConfig)
           && RESOLVE(s, NET_DVR_SetExceptionCallBack_V30) && RESOLVE(s, NET_DVR_RealPlay_V40)
           && RESOLVE(s, NET_DVR_StopRealPlay) && RESOLVE(s, NET_DVR_FocusOnePush)
           && RESOLVE(s, NET_DVR_SetLogToFile) && RESOLVE(s, NET_DVR_SetLogPrint)
           && RESOLVE(p, PlayM4_GetPort) && RESOLVE(p, PlayM4_SetStreamOpenMode) && RESOLVE(p, PlayM4_OpenStream)
           && RESOLVE(p, PlayM4_SetDisplayCallBackEx) && RESOLVE(p, PlayM4_SetDisplayBuf)
           && RESOLVE(p, PlayM4_Play) && RESOLVE(p, PlayM4_InputData) && RESOLVE(p, PlayM4_GetLastError)
           && RESOLVE(p, PlayM4_Stop) && RESOLVE(p, PlayM4_CloseStream) && RESOLVE(p, PlayM4_FreePort);
}
