// A test program that restarts itself in place for real: the test starts a copy of its own executable as
// a child, the child's runs (one process id, each run the program's own replacement of the previous one)
// write one line each into a report file, and the test waits for the lines it expects.
#pragma once

#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>

class RestartedChild
{
public:
    // Set in the child's environment: the report file, and the number of the run (1 first).
    static constexpr char ReportVariable[] = "MONITOR_RESTART_REPORT";
    static constexpr char RunVariable[] = "MONITOR_RESTART_RUN";

    // In the child: whether this process is a child run, and its number.
    static bool IsChild();
    static int Run();
    // In the child: the next run's number, kept across the replacement of the process.
    static void SetNextRun(int run);
    // In the child: appends "<phase> run=<n> pid=<pid> key=value ..." to the report.
    static void Report(const QString &phase, const QMap<QString, QString> &fields = {});

    // In the test: `folder` takes the report and the children's temporary folders; `environment` is
    // added to the child's.
    RestartedChild(const QString &folder, const QMap<QString, QString> &environment = {});
    ~RestartedChild();

    bool Start();
    // Waits until the child has ended (also when it ended already); false on time-out.
    bool WaitForEnd(int timeoutMs);
    // Waits until the report has the line of `phase` for run `run`; its fields, empty on time-out.
    QMap<QString, QString> WaitFor(const QString &phase, int run, int timeoutMs);
    // Everything reported so far, and what the child wrote to its output.
    QStringList Lines() const;
    QString Output();
    QProcess &process() { return process_; }

private:
    QString report_;
    QProcess process_;
    QByteArray output_;
};
