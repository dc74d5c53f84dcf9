// Recording operating-system actions for tests.
#include "fakeosactions.h"

// Program calls all pass through Answer, which records the text, runs the program's hook and then
// picks the result; Launch and ReplaceProcess pass on only its `started`. Sleep and Exit return at
// once, so the calling code carries on even after an exit.
FakeOsActions::FakeOsActions(bool logOnly) : OsActions(logOnly) { OsActions::setInstance(this); }

FakeOsActions::~FakeOsActions() { OsActions::setInstance(nullptr); }

void FakeOsActions::setAnswer(const QString &program, const QByteArray &output)
{
    Result result;
    result.started = true;
    result.finished = true;
    result.exitCode = 0;
    result.output = output;
    answers_.insert(program, result);
}

int FakeOsActions::count(const QString &program) const
{
    int n = 0;
    for (const QString &call : calls) {
        // The added space makes the whole program name match: "mount" counts "mount /mnt" but not
        // "mountpoint /mnt".
        if (call == program || call.startsWith(program + QLatin1Char(' ')))
            ++n;
    }
    return n;
}

OsActions::Result FakeOsActions::Answer(const QString &program, const QStringList &arguments)
{
    calls << (QStringList{program} + arguments).join(QLatin1Char(' '));
    if (hooks_.contains(program))
        hooks_.value(program)(arguments);
    // Looked up after the hook, so a hook can still set the answer to the very call it runs for.
    if (answers_.contains(program))
        return answers_.value(program);
    Result result;
    result.started = true;
    result.finished = true;
    result.exitCode = 0;
    return result;
}

OsActions::Result FakeOsActions::Execute(const QString &program, const QStringList &arguments, int)
{
    return Answer(program, arguments);
}

bool FakeOsActions::Launch(const QString &program, const QStringList &arguments)
{
    return Answer(program, arguments).started;
}

bool FakeOsActions::ReplaceProcess(const QString &program)
{
    return Answer(program, {}).started;
}

void FakeOsActions::Sleep(int ms)
{
    calls << QStringLiteral("sleep %1").arg(ms);
    if (sleepHook_)
        sleepHook_(ms);
}

void FakeOsActions::Exit(int status) { calls << QStringLiteral("exit %1").arg(status); }
