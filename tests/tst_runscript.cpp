// The run command on a terminal of its own (a pseudo-terminal), as a developer starts it on a machine without
// a display: the program comes up on the virtual screen, which the VNC server serves on 127.0.0.1 alone; the
// printed touch command answers the first box and the main window shows; then Ctrl-C, a kill of the command
// or a closed terminal each end with the program's ordered stop and exit status 0, the screen and the VNC
// server stopped before the command ends.
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include "listeningports.h"

namespace {

enum class Stop { CtrlC, Kill, Hangup };

// The run command on the child side of a pseudo-terminal, its output read as it comes.
class Terminal
{
public:
    ~Terminal()
    {
        if (pid_ > 0 && !Finished(0)) {
            ::kill(pid_, SIGKILL);
            Finished(30000);
        }
        CloseMaster();
    }

    bool Start(const QByteArray &script, const QMap<QByteArray, QByteArray> &environment)
    {
        pid_ = ::forkpty(&master_, nullptr, nullptr, nullptr);
        if (pid_ < 0)
            return false;
        if (pid_ == 0) {
            for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "XDG_RUNTIME_DIR", "QT_QPA_PLATFORM",
                                     "LD_LIBRARY_PATH"})
                ::unsetenv(name);
            for (auto it = environment.cbegin(); it != environment.cend(); ++it)
                ::setenv(it.key().constData(), it.value().constData(), 1);
            ::execlp("bash", "bash", script.constData(), static_cast<char *>(nullptr));
            ::_exit(127);
        }
        ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
        return true;
    }

    // Takes what the command wrote so far.
    void Drain()
    {
        if (master_ < 0)
            return;
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(master_, buffer, sizeof buffer)) > 0)
            output_.append(buffer, int(n));
    }

    // Waits until the output holds a match of `pattern`.
    QRegularExpressionMatch WaitFor(const QRegularExpression &pattern, int timeoutMs)
    {
        QElapsedTimer timer;
        timer.start();
        for (;;) {
            Drain();
            const QRegularExpressionMatch m = pattern.match(QString::fromUtf8(output_));
            if (m.hasMatch() || timer.elapsed() > timeoutMs || Finished(0))
                return m;
            QTest::qWait(100);
        }
    }

    // Whether the command has ended (within `timeoutMs`); its output is taken meanwhile.
    bool Finished(int timeoutMs)
    {
        QElapsedTimer timer;
        timer.start();
        while (!ended_) {
            Drain();
            const pid_t done = ::waitpid(pid_, &status_, WNOHANG);
            if (done == pid_ || (done < 0 && errno == ECHILD)) {
                ended_ = true;
                break;
            }
            if (timer.elapsed() >= timeoutMs)
                return false;
            QTest::qWait(100);
        }
        return true;
    }

    bool Type(const QByteArray &bytes) { return ::write(master_, bytes.constData(), size_t(bytes.size())) == bytes.size(); }

    void CloseMaster()
    {
        if (master_ >= 0)
            ::close(master_);
        master_ = -1;
    }

    pid_t pid() const { return pid_; }
    int status() const { return status_; }
    QString output() const { return QString::fromUtf8(output_); }

private:
    pid_t pid_ = -1;
    int master_ = -1;
    int status_ = 0;
    bool ended_ = false;
    QByteArray output_;
};

// Processes whose command name is `name`.
QList<qint64> ProcessesNamed(const QString &name)
{
    QList<qint64> pids;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        if (comm.open(QIODevice::ReadOnly) && QString::fromLatin1(comm.readAll()).trimmed() == name)
            pids << pid;
    }
    return pids;
}

// The VNC server listening on 127.0.0.1:`port`, or 0.
qint64 VncServerOn(quint16 port)
{
    for (qint64 pid : ProcessesNamed(QStringLiteral("x11vnc"))) {
        for (const ListeningPorts::Listener &listener : ListeningPorts::Of(pid)) {
            if (listener.port == port && listener.address == QHostAddress(QHostAddress::LocalHost))
                return pid;
        }
    }
    return 0;
}

// Processes started for the folder `path`: named in their command line (the servers' authority file) or
// running in it (the program).
QList<qint64> ProcessesOf(const QString &path)
{
    QList<qint64> pids;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number || pid == QCoreApplication::applicationPid())
            continue;
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        const QString folder = QFileInfo(QStringLiteral("/proc/%1/cwd").arg(pid)).symLinkTarget();
        if ((cmdline.open(QIODevice::ReadOnly) && QString::fromLocal8Bit(cmdline.readAll()).contains(path))
            || folder == path || folder.startsWith(path + QLatin1Char('/')))
            pids << pid;
    }
    return pids;
}

// The session a process belongs to (the sixth field of /proc/PID/stat), or -1.
qint64 SessionOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // After the command name in parentheses: state, parent, group, session.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 3 ? fields.at(3).toLongLong() : -1;
}

bool Alive(qint64 pid)
{
    return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH;
}

QString ReadLogs(const QString &work)
{
    QString text;
    QDirIterator it(work + QStringLiteral("/vexa_net/workspace/LOG"), {QStringLiteral("log*.log")}, QDir::Files);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            text += QString::fromUtf8(file.readAll());
    }
    return text;
}

// The visible top-level windows of the program on the virtual screen, each with its size ("1920x1080").
QMap<QString, QString> VisibleWindows(const QProcessEnvironment &screen)
{
    auto run = [&screen](const QStringList &arguments) {
        QProcess xdotool;
        xdotool.setProcessEnvironment(screen);
        xdotool.start(QStringLiteral("xdotool"), arguments);
        xdotool.waitForFinished(30000);
        return QString::fromLatin1(xdotool.readAllStandardOutput());
    };
    QMap<QString, QString> windows;
    const QStringList ids = run({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--classname"),
                                 QStringLiteral("MouldMonitor")})
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    static const QRegularExpression size(QStringLiteral("Geometry: (\\d+x\\d+)"));
    for (const QString &id : ids)
        windows.insert(id.trimmed(), size.match(run({QStringLiteral("getwindowgeometry"), id.trimmed()})).captured(1));
    return windows;
}

// Whether a window of the whole screen's size is among `windows` and not among `before`.
bool NewScreenWindow(const QMap<QString, QString> &windows, const QMap<QString, QString> &before = {})
{
    for (auto it = windows.cbegin(); it != windows.cend(); ++it) {
        if (it.value() == QLatin1String("1920x1080") && !before.contains(it.key()))
            return true;
    }
    return false;
}

}  // namespace

class TestRunScript : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        for (const char *tool : {"Xvfb", "x11vnc", "xauth", "xdotool", "setsid"}) {
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QLatin1String(tool))));
        }
    }

    void stopsInOrder_data()
    {
        QTest::addColumn<int>("way");
        QTest::addColumn<QString>("stopLine");
        QTest::newRow("Ctrl-C on the terminal") << int(Stop::CtrlC) << QStringLiteral("SIGINT (2) received: databases closed");
        QTest::newRow("kill of the command") << int(Stop::Kill) << QStringLiteral("SIGTERM (15) received: databases closed");
        QTest::newRow("terminal closed") << int(Stop::Hangup) << QStringLiteral("SIGTERM (15) received: databases closed");
    }
    void stopsInOrder()
    {
        QFETCH(int, way);
        QFETCH(QString, stopLine);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // A working folder of this test's own: loopback, a free Modbus port, no camera (so the first box asks).
        const QString work = dir.filePath(QStringLiteral("work"));
        QVERIFY(QDir().mkpath(work));
        QFile ini(work + QStringLiteral("/monitor.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[os]\nlogOnly=true\n[modbus]\nport=0\nlistenAddress=127.0.0.1\n[board]\nbacklightFile=backlight\n"
                  "[io]\nserialDevice=no-io-board\n[cameras]\ngigeAddresses=127.0.0.253\n[fotric]\naddresses=127.0.0.253\n"
                  "[hikir]\naddressPattern=127.0.%1.253\n");
        ini.close();

        // Whatever this run leaves behind on a failure goes with the folder.
        auto sweep = qScopeGuard([&dir] {
            for (qint64 pid : ProcessesOf(dir.path()))
                ::kill(pid_t(pid), SIGKILL);
        });
        Terminal terminal;
        QVERIFY(terminal.Start(QByteArrayLiteral(MONITOR_SOURCE_DIR "/scripts/run.sh"),
                               {{"BUILD_DIR", qgetenv("MONITOR_TEST_BINARY_DIR")},
                                {"WORK_DIR", QFile::encodeName(work)},
                                {"TMPDIR", QFile::encodeName(dir.path())},
                                {"JOBS", "1"}}));
        // The build is there already: the command builds nothing and starts the servers.
        static const QRegularExpression touch(QStringLiteral("取消 of the first box:\\s+(XAUTHORITY=(\\S+) DISPLAY=(:\\d+) xdotool .*click 1)"));
        const QRegularExpressionMatch line = terminal.WaitFor(touch, 600000);
        QVERIFY2(line.hasMatch(), qPrintable(terminal.output()));
        static const QRegularExpression viewer(QStringLiteral("vncviewer 127\\.0\\.0\\.1::(\\d+)"));
        const QRegularExpressionMatch port = viewer.match(terminal.output());
        QVERIFY2(port.hasMatch(), qPrintable(terminal.output()));
        const qint64 vnc = VncServerOn(quint16(port.captured(1).toUInt()));
        QVERIFY2(vnc != 0, qPrintable(terminal.output()));
        for (const ListeningPorts::Listener &listener : ListeningPorts::Of(vnc))
            QVERIFY2(listener.address == QHostAddress(QHostAddress::LocalHost),
                     qPrintable(QStringLiteral("the VNC server listens on %1 port %2").arg(listener.address.toString()).arg(listener.port)));

        QProcessEnvironment screen = QProcessEnvironment::systemEnvironment();
        screen.insert(QStringLiteral("XAUTHORITY"), line.captured(2));
        screen.insert(QStringLiteral("DISPLAY"), line.captured(3));
        // The first box is up, as large as the screen; the printed touch answers it (取消) and the main window,
        // as large, shows in its place.
        QMap<QString, QString> box;
        QTRY_VERIFY_WITH_TIMEOUT(NewScreenWindow(box = VisibleWindows(screen)) || terminal.Finished(0), 120000);
        QVERIFY2(!terminal.Finished(0), qPrintable(terminal.output()));
        QProcess answer;
        answer.start(QStringLiteral("bash"), {QStringLiteral("-c"), line.captured(1)});
        QVERIFY(answer.waitForFinished(30000));
        QCOMPARE(answer.exitCode(), 0);
        QTRY_VERIFY2_WITH_TIMEOUT(NewScreenWindow(VisibleWindows(screen), box), qPrintable(ReadLogs(work).right(3000)), 120000);

        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(line.captured(3).mid(1));
        QVERIFY(QFile::exists(socket));
        qint64 xvfb = 0;
        for (qint64 pid : ProcessesNamed(QStringLiteral("Xvfb"))) {
            if (ProcessesOf(dir.path()).contains(pid))
                xvfb = pid;
        }
        QVERIFY(xvfb != 0);
        // The terminal's Ctrl-C and hang-up reach its own session alone: the servers run in sessions of their own.
        QCOMPARE(SessionOf(terminal.pid()), qint64(terminal.pid()));
        QCOMPARE(SessionOf(xvfb), xvfb);
        QCOMPARE(SessionOf(vnc), vnc);
        switch (Stop(way)) {
        case Stop::CtrlC:
            QVERIFY(terminal.Type("\x03"));
            break;
        case Stop::Kill:
            QCOMPARE(::kill(terminal.pid(), SIGTERM), 0);
            break;
        case Stop::Hangup:
            terminal.CloseMaster();
            break;
        }
        QVERIFY2(terminal.Finished(120000), qPrintable(terminal.output()));
        QVERIFY2(WIFEXITED(terminal.status()), qPrintable(terminal.output()));
        QCOMPARE(WEXITSTATUS(terminal.status()), 0);
        const QString log = ReadLogs(work);
        QVERIFY2(log.contains(stopLine), qPrintable(log.right(3000)));
        // The servers went before the command ended, and not before the program had stopped.
        QVERIFY(!Alive(xvfb));
        QVERIFY(!QFile::exists(socket));
        QVERIFY(!Alive(vnc));
        QVERIFY2(!log.contains(QLatin1String("X11 connection broke")), qPrintable(log.right(3000)));
    }
};

QTEST_GUILESS_MAIN(TestRunScript)
#include "tst_runscript.moc"
