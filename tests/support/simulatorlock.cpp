// A file lock under the temporary folder, held for the life of the test program.
#include "simulatorlock.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

SimulatorLock::SimulatorLock()
{
    const QByteArray path = QFile::encodeName(QDir::temp().filePath(QStringLiteral("mould-monitor-gige-simulator.lock")));
    fd_ = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0)
        qWarning("simulator lock %s not opened: the test runs unserialised", path.constData());
    else
        while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
}

SimulatorLock::~SimulatorLock()
{
    if (fd_ >= 0)
        ::close(fd_);
}
