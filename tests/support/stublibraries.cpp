// Where the tests find the stand-in libraries, and a frame taken from a camera over one of them.
#include "stublibraries.h"

#include <QCoreApplication>

QString StubPath(const QString &name)
{
    QString build = qEnvironmentVariable("MONITOR_TEST_BINARY_DIR");
    if (build.isEmpty())
        build = QCoreApplication::applicationDirPath() + "/..";
    return build + "/platform/stubs/" + name;
}

QByteArray TakeFrame(CameraInterface &camera, int width, int height)
{
    QByteArray frame(width * height * (camera.IsColorMode() ? 4 : 1), '\x55');
    if (!camera.GetFrame(reinterpret_cast<uchar *>(frame.data())))
        return QByteArray();
    return frame;
}
