// Test double of the operating-system actions: installed for its lifetime, it records every call as one
// text ("reboot", "umount /mnt", "sleep 1000", "exit 0") and answers from canned results.
#pragma once

#include <QHash>
#include <QStringList>
#include <functional>

#include "platform/osactions.h"

class FakeOsActions : public OsActions
{
public:
    FakeOsActions();
    ~FakeOsActions() override;

    // Every call in order.
    QStringList calls;

    // The answer for `program` (default: started, finished, exit code 0, no output).
    void setAnswer(const QString &program, const Result &result) { answers_.insert(program, result); }
    void setAnswer(const QString &program, const QByteArray &output);
    // Runs before a call of `program` is answered (for instance to change a file the caller reads next).
    void onRun(const QString &program, std::function<void(const QStringList &)> hook) { hooks_.insert(program, hook); }

    int count(const QString &program) const;

    Result Run(const QString &program, const QStringList &arguments, int timeoutMs, Effect effect) override;
    bool StartDetached(const QString &program, const QStringList &arguments, Effect effect) override;
    void Sleep(int ms) override;
    void Exit(int status) override;

private:
    Result Answer(const QString &program, const QStringList &arguments);

    QHash<QString, Result> answers_;
    QHash<QString, std::function<void(const QStringList &)>> hooks_;
};
