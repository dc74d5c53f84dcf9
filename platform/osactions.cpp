// Operating-system actions through QProcess with separate arguments (never a composed shell line).
#include "platform/osactions.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/appsettings.h"

namespace {
OsActions *replacement = nullptr;

std::function<void()> &BeforeMachineEnd()
{
    static std::function<void()> step;
    return step;
}

QString CommandText(const QString &program, const QStringList &arguments)
{
    return (QStringList{program} + arguments).join(QLatin1Char(' '));
}

// Descriptor and its flags before it was marked close-on-exec.
using MarkedDescriptors = std::vector<std::pair<int, int>>;

void MarkCloseOnExec(int fd, MarkedDescriptors *marked)
{
    const int flags = ::fcntl(fd, F_GETFD);
    if (flags < 0 || (flags & FD_CLOEXEC) != 0)
        return;
    if (::fcntl(fd, F_SETFD, flags | FD_CLOEXEC) == 0)
        marked->emplace_back(fd, flags);
}

// Marks every descriptor above 2 close-on-exec; true when one was marked that was not before. Without
// /proc every number up to the process's limit is tried.
bool MarkAllCloseOnExec(MarkedDescriptors *marked)
{
    const size_t before = marked->size();
    if (DIR *dir = ::opendir("/proc/self/fd")) {
        const int own = ::dirfd(dir);
        while (const dirent *entry = ::readdir(dir)) {
            char *end = nullptr;
            const long fd = std::strtol(entry->d_name, &end, 10);
            if (end != entry->d_name && *end == '\0' && fd > 2 && fd != own)
                MarkCloseOnExec(int(fd), marked);
        }
        ::closedir(dir);
    } else {
        rlimit limit{};
        const rlim_t last = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                                ? limit.rlim_cur
                                : 65536;
        for (rlim_t fd = 3; fd < last; ++fd)
            MarkCloseOnExec(int(fd), marked);
    }
    return marked->size() > before;
}
}  // namespace

OsActions::OsActions() : logOnly_(AppSettings::Value(QStringLiteral("os/logOnly"), false).toBool()) {}

OsActions::OsActions(bool logOnly) : logOnly_(logOnly) {}

OsActions::~OsActions() = default;

OsActions *OsActions::instance()
{
    if (replacement)
        return replacement;
    static OsActions *standard = new OsActions();
    return standard;
}

void OsActions::setInstance(OsActions *actions) { replacement = actions; }

OsActions::Result OsActions::Run(const QString &program, const QStringList &arguments, int timeoutMs,
                                 Effect effect)
{
    Result result;
    if (effect == Machine && logOnly_) {
        qInfo().noquote() << "log-only, not run:" << CommandText(program, arguments);
        return result;
    }
    return Execute(program, arguments, timeoutMs);
}

OsActions::Result OsActions::Execute(const QString &program, const QStringList &arguments, int timeoutMs)
{
    Result result;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(timeoutMs)) {
        qWarning().noquote() << "cannot start" << CommandText(program, arguments) << ":" << process.errorString();
        return result;
    }
    result.started = true;
    result.finished = process.waitForFinished(timeoutMs);
    if (!result.finished) {
        qWarning().noquote() << CommandText(program, arguments) << "still running after" << timeoutMs << "ms";
        process.kill();
        process.waitForFinished(1000);
    } else {
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    result.output = process.readAll();
    return result;
}

bool OsActions::StartDetached(const QString &program, const QStringList &arguments, Effect effect)
{
    if (effect == Machine && logOnly_) {
        qInfo().noquote() << "log-only, not run:" << CommandText(program, arguments);
        return false;
    }
    return Launch(program, arguments);
}

bool OsActions::Launch(const QString &program, const QStringList &arguments)
{
    if (!QProcess::startDetached(program, arguments, QDir::currentPath())) {
        qWarning().noquote() << "cannot start" << CommandText(program, arguments);
        return false;
    }
    return true;
}

void OsActions::Sleep(int ms) { QThread::msleep(static_cast<unsigned long>(ms)); }

void OsActions::Exit(int status)
{
    // Log records are written unbuffered; flush what stdio still holds, then leave without destructors.
    std::fflush(nullptr);
    ::_exit(status);
}

void OsActions::SetBeforeMachineEnd(std::function<void()> step)
{
    BeforeMachineEnd() = std::move(step);
}

bool OsActions::Reboot()
{
    if (BeforeMachineEnd())
        BeforeMachineEnd()();
    return StartDetached(QStringLiteral("reboot"), {}, Machine);
}

bool OsActions::PowerOff()
{
    if (BeforeMachineEnd())
        BeforeMachineEnd()();
    return StartDetached(QStringLiteral("init"), {QStringLiteral("0")}, Machine);
}

bool OsActions::Sync()
{
    const Result result = Run(QStringLiteral("sync"), {}, 30000, Machine);
    // Log-only mode flushes nothing, and nothing waits to be flushed for it: the copy counts as done.
    if (logOnly_)
        return true;
    return result.finished && result.exitCode == 0;
}

bool OsActions::SelfRestart()
{
    // The program's own restart changes nothing of the machine: it runs in log-only mode too, so a
    // language change or a group restore takes effect on a development machine as on the panel.
    return ReplaceProcess(QCoreApplication::applicationFilePath());
}

bool OsActions::ReplaceProcess(const QString &program)
{
    qInfo().noquote() << "restarting in place:" << program;
    QByteArray path = QFile::encodeName(program);
    // Qt and the camera libraries open most descriptors without close-on-exec: the fresh run must not
    // hold the Modbus port, the serial port or the databases of this one. Marked rather than closed, so
    // a failed exec leaves them all as they were; marked again until a pass finds none new, for those
    // another thread opened meanwhile.
    MarkedDescriptors marked;
    for (int pass = 0; pass < 4 && MarkAllCloseOnExec(&marked); ++pass) {
    }
    std::fflush(nullptr);
    char *const arguments[] = {path.data(), nullptr};
    ::execv(path.constData(), arguments);
    const int error = errno;
    for (const auto &[fd, flags] : marked)
        ::fcntl(fd, F_SETFD, flags);
    qWarning().noquote() << "cannot restart" << program << ":" << std::strerror(error);
    return false;
}

bool OsActions::SetClock(const QDateTime &time)
{
    const QStringList dateArguments{QStringLiteral("-s"), time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))};
    const QStringList hwclockArguments{QStringLiteral("--systohc")};
    if (logOnly_) {
        // Both commands are logged; nothing is set.
        Run(QStringLiteral("date"), dateArguments, 5000, Machine);
        Run(QStringLiteral("hwclock"), hwclockArguments, 5000, Machine);
        return false;
    }
    const Result date = Run(QStringLiteral("date"), dateArguments, 5000, Machine);
    if (!date.finished || date.exitCode != 0) {
        qWarning().noquote() << "date -s failed, exit code" << date.exitCode << ":" << date.output.trimmed();
        return false;
    }
    const Result hw = Run(QStringLiteral("hwclock"), hwclockArguments, 5000, Machine);
    if (!hw.finished || hw.exitCode != 0) {
        qWarning().noquote() << "hwclock --systohc failed, exit code" << hw.exitCode << ":" << hw.output.trimmed();
        return false;
    }
    return true;
}

bool OsActions::Mount(const QString &device, const QString &folder, int timeoutMs)
{
    // A USB disk brings no programs, device files or set-user-ID files the panel would honour.
    const Result result = Run(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("nosuid,nodev,noexec"), device, folder},
                              timeoutMs, Machine);
    return result.finished && result.exitCode == 0;
}

bool OsActions::Umount(const QString &folder, int timeoutMs)
{
    const Result result = Run(QStringLiteral("umount"), {folder}, timeoutMs, Machine);
    return result.finished && result.exitCode == 0;
}
