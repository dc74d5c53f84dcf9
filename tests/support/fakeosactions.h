// Test double of the operating-system actions: installed for its lifetime, it records every call that
// passes the log-only rule as one text ("reboot", "umount /mnt", "sleep 1000", "exit 0") and answers from
// canned results; nothing is ever run or started.
#pragma once

#include <QHash>
#include <QStringList>
#include <functional>

#include "platform/osactions.h"

class FakeOsActions : public OsActions
{
public:
    // `logOnly`: the machine actions are only logged, as with "os/logOnly" (and not recorded).
    explicit FakeOsActions(bool logOnly = false);
    ~FakeOsActions() override;

    // Every call in order.
    QStringList calls;

    // The answer for `program` (default: started, finished, exit code 0, no output).
    void setAnswer(const QString &program, const Result &result) { answers_.insert(program, result); }
    void setAnswer(const QString &program, const QByteArray &output);
    // Runs before a call of `program` is answered (for instance to change a file the caller reads next).
    void onRun(const QString &program, std::function<void(const QStringList &)> hook) { hooks_.insert(program, hook); }

    // Runs at every pause, after it is recorded (for instance to look at what holds during it).
    void onSleep(std::function<void(int ms)> hook) { sleepHook_ = std::move(hook); }

    int count(const QString &program) const;

    void Sleep(int ms) override;
    void Exit(int status) override;

protected:
    Result Execute(const QString &program, const QStringList &arguments, int timeoutMs) override;
    bool Launch(const QString &program, const QStringList &arguments) override;
    // Recorded as the program's path; answers as a start would, and the process stays.
    bool ReplaceProcess(const QString &program) override;

private:
    Result Answer(const QString &program, const QStringList &arguments);

    QHash<QString, Result> answers_;
    QHash<QString, std::function<void(const QStringList &)>> hooks_;
    std::function<void(int)> sleepHook_;
};
