// Operating-system actions through QProcess with separate arguments (never a composed shell line).
#include "platform/osactions.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QProcess>
#include <QThread>
#include <cstdio>
#include <unistd.h>

#include "platform/appsettings.h"

namespace {
OsActions *replacement = nullptr;

QString CommandText(const QString &program, const QStringList &arguments)
{
    return (QStringList{program} + arguments).join(QLatin1Char(' '));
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

bool OsActions::Reboot() { return StartDetached(QStringLiteral("reboot"), {}, Machine); }

bool OsActions::PowerOff() { return StartDetached(QStringLiteral("init"), {QStringLiteral("0")}, Machine); }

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
    return StartDetached(QCoreApplication::applicationFilePath(), {}, Local);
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
