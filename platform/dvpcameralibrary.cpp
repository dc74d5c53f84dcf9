// Run-time loading of the Do3think camera library.
#include "platform/dvpcameralibrary.h"

#include <QDebug>
#include <QLibrary>

namespace {
// Resolves the camera library's functions into one shared table and hands out a pointer to it. The
// first Get settles the outcome, success or failure, and later calls repeat it whatever file name
// they pass, until Reset.
DvpCameraLibrary::Functions functions;
bool tried = false;
bool loaded = false;
}  // namespace

const DvpCameraLibrary::Functions *DvpCameraLibrary::Get(const char *fileName)
{
    if (tried)
        return loaded ? &functions : nullptr;
    // Set before the load, so a failure is neither retried nor logged again on later calls.
    tried = true;
    // Used until the process ends and never unloaded.
    auto *library = new QLibrary(QString::fromLocal8Bit(fileName ? fileName : LibraryName));
    if (!library->load()) {
        qInfo().noquote() << QStringLiteral("Do3think camera library %1 not loaded, no Do3think camera is used: %2")
                                 .arg(library->fileName(), library->errorString());
        return nullptr;
    }
    // Filled aside because the macro returns at the first missing function; the shared table then
    // stays empty instead of half filled.
    Functions resolved;
#define DVP_RESOLVE(name, args)                                                                         \
    resolved.name = reinterpret_cast<decltype(resolved.name)>(library->resolve(#name));                  \
    if (!resolved.name) {                                                                                \
        qInfo().noquote() << QStringLiteral("Do3think camera library %1 lacks %2, no Do3think camera is used") \
                                 .arg(library->fileName(), QStringLiteral(#name));                        \
        return nullptr;                                                                                  \
    }
    DVP_CAMERA_FUNCTIONS(DVP_RESOLVE)
#undef DVP_RESOLVE
    functions = resolved;
    loaded = true;
    return &functions;
}

void DvpCameraLibrary::Reset()
{
    // Pointers from an earlier Get refer to this same table, so their entries turn null here.
    functions = Functions();
    tried = false;
    loaded = false;
}
