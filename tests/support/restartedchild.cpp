// The child runs of a test that restarts itself in place, and the test's side of them.
#include "restartedchild.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

// Lets a test follow a program across its own restarts by means of a report file. The constructor
// puts the file's path and run number 1 into the child's environment, and Start() launches the
// same executable. The child finds its role through IsChild(), adds lines with Report() and calls
// SetNextRun() before it replaces itself. WaitFor() in the test reads the file again and again
// until the wanted line is there.
bool RestartedChild::IsChild()
{
    return qEnvironmentVariableIsSet(ReportVariable);
}

int RestartedChild::Run()
{
    return qEnvironmentVariableIntValue(RunVariable);
}

void RestartedChild::SetNextRun(int run)
{
    // Changes this process's own environment, which a program image started in its place inherits.
    qputenv(RunVariable, QByteArray::number(run));
}

void RestartedChild::Report(const QString &phase, const QMap<QString, QString> &fields)
{
    QFile file(qEnvironmentVariable(ReportVariable));
    // Append mode keeps the lines of earlier runs.
    if (!file.open(QIODevice::Append | QIODevice::Text))
        return;
    QString line = QStringLiteral("%1 run=%2 pid=%3").arg(phase).arg(Run()).arg(QCoreApplication::applicationPid());
    // Fields come out sorted by key, for example "ready run=2 pid=4711 port=80". Keys and values
    // must hold no spaces or line breaks, because WaitFor() splits on them.
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        line += QStringLiteral(" %1=%2").arg(it.key(), it.value());
    file.write(line.toUtf8() + '\n');
}

RestartedChild::RestartedChild(const QString &folder, const QMap<QString, QString> &environment)
    : report_(QDir(folder).absoluteFilePath(QStringLiteral("restart-report.txt")))
{
    // The runs' own working folders are left behind by the replaced images: they go with this folder.
    const QString temporary = QDir(folder).absoluteFilePath(QStringLiteral("child-tmp"));
    // The folder must exist before the child starts, since TMPDIR only names it.
    QDir().mkpath(temporary);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(ReportVariable), report_);
    env.insert(QString::fromLatin1(RunVariable), QStringLiteral("1"));
    env.insert(QStringLiteral("TMPDIR"), temporary);
    // Inserted last, so the caller's values win over the ones set above.
    for (auto it = environment.cbegin(); it != environment.cend(); ++it)
        env.insert(it.key(), it.value());
    process_.setProcessEnvironment(env);
    process_.setProcessChannelMode(QProcess::MergedChannels);
}

RestartedChild::~RestartedChild()
{
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(30000);
    }
}

bool RestartedChild::Start()
{
    process_.start(QCoreApplication::applicationFilePath(), QStringList());
    return process_.waitForStarted(30000);
}

bool RestartedChild::WaitForEnd(int timeoutMs)
{
    // waitForFinished() returns false for a process that is no longer running, so an earlier end
    // is checked here and again after the wait.
    if (process_.state() == QProcess::NotRunning)
        return true;
    return process_.waitForFinished(timeoutMs) || process_.state() == QProcess::NotRunning;
}

QStringList RestartedChild::Lines() const
{
    QFile file(report_);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QMap<QString, QString> RestartedChild::WaitFor(const QString &phase, int run, int timeoutMs)
{
    // The closing space keeps run=1 from matching run=12.
    const QString prefix = QStringLiteral("%1 run=%2 ").arg(phase).arg(run);
    const QDeadlineTimer deadline(timeoutMs);
    while (true) {
        // Read before the report: if the child ends in between, the loop goes round once more and
        // still finds its last line.
        const bool ended = process_.state() == QProcess::NotRunning;
        for (const QString &line : Lines()) {
            if (!line.startsWith(prefix))
                continue;
            QMap<QString, QString> fields;
            // mid(1) drops the phase. Run and pid stay among the fields, so a line that was found
            // never gives an empty map. Only the first = separates, so a=b=c gives the value b=c.
            for (const QString &field : line.split(QLatin1Char(' '), Qt::SkipEmptyParts).mid(1))
                fields.insert(field.section(QLatin1Char('='), 0, 0), field.section(QLatin1Char('='), 1));
            return fields;
        }
        // A child that has ended will report nothing more, so the wait stops before its time is
        // up.
        if (ended || deadline.hasExpired())
            return {};
        // The child's output is taken as it comes, so that it never blocks on a full pipe.
        if (process_.waitForReadyRead(100))
            output_ += process_.readAll();
    }
}

QString RestartedChild::Output()
{
    output_ += process_.readAll();
    return QString::fromLocal8Bit(output_);
}
