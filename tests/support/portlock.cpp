// A file lock under the temporary folder, held for the life of the object.
#include "portlock.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

QString PortLock::Path(const QString &name)
{
    return QDir::temp().filePath(QStringLiteral("mould-monitor-%1.lock").arg(name));
}

PortLock::PortLock(const QString &name)
{
    const QByteArray path = QFile::encodeName(Path(name));
    fd_ = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0)
        qWarning("port lock %s not opened: the test runs unserialised", path.constData());
    else
        while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
}

PortLock::~PortLock()
{
    if (fd_ >= 0)
        ::close(fd_);
}
