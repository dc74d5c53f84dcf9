// A command run to its end, output and error together.
#include "commandrun.h"

#include <QProcess>

bool CommandRun::Run(const QString &program, const QStringList &arguments, QString *output, const QString &folder,
                     int timeoutMs)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, arguments);
    // Also false when the program could not be started, so that case ends in the same branch as a
    // timeout.
    const bool finished = process.waitForFinished(timeoutMs);
    *output = QString::fromLocal8Bit(process.readAll());
    if (!finished) {
        process.kill();
        process.waitForFinished();
        *output += QStringLiteral("\n(did not finish)");
        return false;
    }
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}
