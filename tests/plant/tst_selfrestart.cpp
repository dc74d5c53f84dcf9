// The program's own restart, run for real in a process of this test's own: after the stores would be
// closed, the process becomes a fresh run of its program file with the same process id and working
// folder, and none of the descriptors it had open but 0, 1 and 2 (Qt opens most without close-on-exec).
#include <QtTest>

#include <QTcpServer>
#include <dirent.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "plant/databaseflush.h"
#include "testworkdir.h"

namespace {
// Set in the environment of the process that restarts itself: the file it reports into.
constexpr char ReportVariable[] = "MONITOR_RESTART_REPORT";

// The descriptors open now, in ascending order.
QString OpenDescriptors()
{
    QList<int> fds;
    if (DIR *dir = ::opendir("/proc/self/fd")) {
        while (const dirent *entry = ::readdir(dir)) {
            bool ok = false;
            const int fd = QByteArray(entry->d_name).toInt(&ok);
            if (ok && fd != ::dirfd(dir))
                fds.append(fd);
        }
        ::closedir(dir);
    }
    std::sort(fds.begin(), fds.end());
    QStringList out;
    for (int fd : fds)
        out << QString::number(fd);
    return out.join(QLatin1Char(' '));
}

void Report(const QString &path, const QString &phase, const QString &fds)
{
    QFile file(path);
    if (!file.open(QIODevice::Append | QIODevice::Text))
        return;
    const QString line = QStringLiteral("%1 pid=%2 folder=%3 fds=%4\n").arg(phase).arg(::getpid());
    file.write(line.arg(QDir::currentPath(), fds).toUtf8());
}

// The restarting process: the first run opens descriptors of every kind without close-on-exec and
// restarts through the program's own step; the run after it reports what it was given, before it opens
// anything itself, and ends.
int RestartingProcess(int argc, char *argv[])
{
    const QString given = OpenDescriptors();
    const QString report = qEnvironmentVariable(ReportVariable);
    if (QFile::exists(report)) {
        Report(report, QStringLiteral("after"), given);
        return 0;
    }
    QCoreApplication app(argc, argv);
    const int file = ::open("held.txt", O_WRONLY | O_CREAT, 0600);
    int pipe[2] = {-1, -1};
    const int piped = ::pipe(pipe);
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    QFile log(QStringLiteral("log.txt"));
    log.open(QIODevice::WriteOnly);
    Report(report, QStringLiteral("before"), OpenDescriptors());
    if (file < 0 || piped != 0 || socket < 0 || !server.isListening())
        return 2;
    RestartAfterFlush(nullptr, nullptr);
    Report(report, QStringLiteral("returned"), OpenDescriptors());
    return 1;
}

// "fds=0 1 2 5" of the report line of `phase`.
QString Field(const QStringList &lines, const QString &phase, const QString &name)
{
    for (const QString &line : lines) {
        if (!line.startsWith(phase + QLatin1Char(' ')))
            continue;
        const int at = line.indexOf(name + QLatin1Char('='));
        if (at < 0)
            return QString();
        const int from = at + name.size() + 1;
        // The last field runs to the end of the line, the others to the next blank.
        const int to = name == QLatin1String("fds") ? line.size() : line.indexOf(QLatin1Char(' '), from);
        return line.mid(from, to - from);
    }
    return QString();
}
}  // namespace

class TestSelfRestart : public QObject
{
    Q_OBJECT
private slots:
    void restartKeepsTheProcessAndDropsItsDescriptors()
    {
        TestWorkDir dir;
        const QString report = QDir::current().absoluteFilePath(QStringLiteral("report.txt"));
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(ReportVariable), report);
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(QDir::currentPath());
        process.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(process.waitForStarted(5000));
        const qint64 pid = process.processId();
        // The restart pauses 3 s before it replaces the process.
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);

        QFile file(report);
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(Field(lines, "before", "pid"), QString::number(pid));
        QCOMPARE(Field(lines, "after", "pid"), QString::number(pid));
        QCOMPARE(Field(lines, "after", "folder"), Field(lines, "before", "folder"));
        QVERIFY2(Field(lines, "before", "fds").split(' ').size() > 3 + 4, qPrintable(lines.join('\n')));
        QCOMPARE(Field(lines, "after", "fds"), QStringLiteral("0 1 2"));
    }
};

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsSet(ReportVariable))
        return RestartingProcess(argc, argv);
    QCoreApplication app(argc, argv);
    TestSelfRestart test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_selfrestart.moc"
