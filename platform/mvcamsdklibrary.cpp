// Run-time loading of the MVCAMSDK camera library.
#include "platform/mvcamsdklibrary.h"

#include <QDebug>
#include <QLibrary>

namespace {
MvCamSdkLibrary::Functions functions;
bool tried = false;
bool loaded = false;
}  // namespace

const MvCamSdkLibrary::Functions *MvCamSdkLibrary::Get(const char *fileName)
{
    if (tried)
        return loaded ? &functions : nullptr;
    tried = true;
    // Used until the process ends and never unloaded.
    auto *library = new QLibrary(QString::fromLocal8Bit(fileName ? fileName : LibraryName));
    if (!library->load()) {
        qInfo().noquote() << QStringLiteral("MVCAMSDK camera library %1 not loaded, no MVCAMSDK camera is used: %2")
                                 .arg(library->fileName(), library->errorString());
        return nullptr;
    }
    Functions resolved;
#define MVCAMSDK_RESOLVE(name, args)                                                                         \
    resolved.name = reinterpret_cast<decltype(resolved.name)>(library->resolve(#name));                  \
    if (!resolved.name) {                                                                                \
        qInfo().noquote() << QStringLiteral("MVCAMSDK camera library %1 lacks %2, no MVCAMSDK camera is used") \
                                 .arg(library->fileName(), QStringLiteral(#name));                        \
        return nullptr;                                                                                  \
    }
    MVCAMSDK_FUNCTIONS(MVCAMSDK_RESOLVE)
#undef MVCAMSDK_RESOLVE
    functions = resolved;
    loaded = true;
    return &functions;
}

void MvCamSdkLibrary::Reset()
{
    functions = Functions();
    tried = false;
    loaded = false;
}
