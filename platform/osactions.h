// The operating-system actions of the monitor (reboot, power off, sync, self-restart, clock, mount, blkid,
// cp/mv/tar, pauses, process exit) behind one replaceable object: by default it runs the Linux command
// with separate arguments; with "os/logOnly" in monitor.ini the actions that change the machine are only
// logged, while the program's own restart still runs; tests install a double that replaces the running
// and starting of programs and the replacing of the process (never the log-only rule) and records the calls.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

class OsActions
{
public:
    // Machine actions change the machine or the mounts (reboot, power off, sync, clock, mount, umount) and
    // are only logged in log-only mode; Local ones (blkid, cp, mv, tar, the program's own restart) always run.
    enum Effect { Local, Machine };

    struct Result {
        bool started = false;   // the program was started (false in log-only mode for machine actions)
        bool finished = false;  // it ended within the time allowed
        int exitCode = -1;
        QByteArray output;      // standard output and error, merged
    };

    OsActions();
    virtual ~OsActions();
    OsActions(const OsActions &) = delete;
    OsActions &operator=(const OsActions &) = delete;

    // The process-wide instance (created on first use, reading "os/logOnly").
    static OsActions *instance();
    // Replaces the instance (tests); the caller keeps ownership. nullptr returns to the default one.
    static void setInstance(OsActions *actions);

    bool logOnly() const { return logOnly_; }

    // Runs first in every reboot and power off, also where they are only logged: the running plant holds
    // the machine there, so no mould closes unwatched while it goes down. Empty (the default) runs nothing.
    static void SetBeforeMachineEnd(std::function<void()> step);

    // Runs `program` with `arguments`, waiting at most `timeoutMs`; a program still running then is killed.
    Result Run(const QString &program, const QStringList &arguments, int timeoutMs, Effect effect);
    // Starts `program` without waiting for it.
    bool StartDetached(const QString &program, const QStringList &arguments, Effect effect);
    // Blocks the calling thread.
    virtual void Sleep(int ms);
    // Ends the process at once with `status`; no object is destroyed.
    virtual void Exit(int status);

    bool Reboot();
    bool PowerOff();
    // True when the buffers were flushed, and in log-only mode, where the flush is only logged.
    bool Sync();
    // Replaces this process with a fresh run of its own program file, also in log-only mode: the same
    // process id and working folder (so whoever started the program, a shell or a service manager, still
    // has it as its child), no descriptor but 0, 1 and 2 passed on. Returns (false) only when that
    // failed, with the process as it was.
    bool SelfRestart();
    // Sets the system clock and writes it to the hardware clock; true only when both commands ended with
    // exit code 0 (false in log-only mode, where both are only logged).
    bool SetClock(const QDateTime &time);
    bool Mount(const QString &device, const QString &folder, int timeoutMs);
    bool Umount(const QString &folder, int timeoutMs);

protected:
    explicit OsActions(bool logOnly);

    // What Run and StartDetached do once the log-only rule let them through: the seams tests replace.
    virtual Result Execute(const QString &program, const QStringList &arguments, int timeoutMs);
    virtual bool Launch(const QString &program, const QStringList &arguments);
    // Runs `program` in place of this process, without arguments; returns only when it could not.
    virtual bool ReplaceProcess(const QString &program);

private:
    bool logOnly_;
};
