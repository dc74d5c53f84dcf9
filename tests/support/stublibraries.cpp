// Where the tests find the stand-in libraries.
#include "stublibraries.h"

#include <QCoreApplication>

QString StubPath(const QString &name)
{
    QString build = qEnvironmentVariable("MONITOR_TEST_BINARY_DIR");
    if (build.isEmpty())
        build = QCoreApplication::applicationDirPath() + "/..";
    return build + "/platform/stubs/" + name;
}
