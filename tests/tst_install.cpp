// The installed tree stands on its own, as a panel PC gets it: `cmake --install` into a temporary prefix,
// moved to another name, holds binaries whose run paths lead only into the tree itself; a working folder
// laid out of it with the tree's own lay-out script starts the installed program out of reach of the build
// and source folders, and the program comes up (on a simulated camera, so that no question of a start
// without cameras holds it), answers Modbus, restores nothing and stops in order.
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QtTest>

#include <csignal>

#include "commandrun.h"
#include "fakefotriccamera.h"
#include "listeningports.h"
#include "modbustestclient.h"
#include "simulatedgigecamera.h"
#include "simulatorlock.h"

namespace {

QString BuildDir()
{
    return QDir(qEnvironmentVariable("MONITOR_TEST_BINARY_DIR")).canonicalPath();
}

QString SourceDir()
{
    return QDir(QStringLiteral(MONITOR_SOURCE_DIR)).canonicalPath();
}

bool Inside(const QString &path, const QString &folder)
{
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

using CommandRun::Run;

bool IsElf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(4) == QByteArray("\x7f" "ELF", 4);
}

// The run-path entries (RUNPATH and the older RPATH) of an ELF file, as readelf shows them.
QStringList RunPaths(const QString &path, QString *error)
{
    QString output;
    if (!Run(QStringLiteral("readelf"), {QStringLiteral("-d"), path}, &output)) {
        *error = output;
        return {};
    }
    static const QRegularExpression entry(QStringLiteral("\\((?:RUNPATH|RPATH)\\)[^\\[]*\\[([^\\]]*)\\]"));
    QStringList paths;
    for (auto it = entry.globalMatch(output); it.hasNext();)
        paths << it.next().captured(1).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return paths;
}

// Where the dynamic loader finds `library` for `binary`: the path ldd names, or "not found".
QString ResolvedLibrary(const QString &binary, const QString &library)
{
    QString output;
    Run(QStringLiteral("ldd"), {binary}, &output);
    const QRegularExpression line(QStringLiteral("^\\s*%1 => (\\S+(?: found)?)").arg(QRegularExpression::escape(library)),
                                  QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = line.match(output);
    return m.hasMatch() ? QDir::cleanPath(m.captured(1)) : QStringLiteral("(not listed)");
}

QString ReadLogs(const QString &work)
{
    QString text;
    QDirIterator it(work + QStringLiteral("/vexa_net/workspace/LOG"), QDir::Files);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            text += QString::fromUtf8(file.readAll());
    }
    return text;
}

// Whether this machine lets the test hide folders in a mount namespace of the started program alone.
bool PrivateMountsWork()
{
    QString output;
    return !QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty()
           && Run(QStringLiteral("unshare"), {QStringLiteral("-m"), QStringLiteral("--propagation"), QStringLiteral("private"),
                                              QStringLiteral("sh"), QStringLiteral("-c"),
                                              QStringLiteral("mount -t tmpfs none \"$1\" && umount \"$1\""),
                                              QStringLiteral("sh"), QDir::tempPath()},
                  &output, QString(), 30000);
}

}  // namespace

class TestInstall : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;
    QString prefix_;

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        const QString temporary = QDir(dir_.path()).canonicalPath();
        QVERIFY2(!Inside(temporary, BuildDir()) && !Inside(temporary, SourceDir()),
                 "the temporary folder lies in the build or source folder");
        if (QStandardPaths::findExecutable(QStringLiteral("readelf")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("ldd")).isEmpty())
            QSKIP("readelf or ldd is not installed");
        // Installed under one name, run under another: nothing may lead back to either absolute place.
        const QString staged = temporary + QStringLiteral("/staged");
        QString output;
        QVERIFY2(Run(QStringLiteral(MONITOR_CMAKE_COMMAND),
                     {QStringLiteral("--install"), BuildDir(), QStringLiteral("--prefix"), staged}, &output),
                 qPrintable(output));
        prefix_ = temporary + QStringLiteral("/mould-monitor");
        QVERIFY(QDir().rename(staged, prefix_));
    }

    // The tree holds what a panel needs, each binary's libraries found inside the tree.
    void theTreeHoldsTheProgramAndItsLibrary_data()
    {
        QTest::addColumn<QString>("binary");
        QTest::addColumn<QString>("library");
        QTest::newRow("program") << QStringLiteral("bin/MouldMonitor") << QStringLiteral("libmonitor.so");
        QTest::newRow("exporter") << QStringLiteral("libexec/mould-monitor/temperature_export.exe")
                                  << QStringLiteral("libmonitor.so");
    }
    void theTreeHoldsTheProgramAndItsLibrary()
    {
        QFETCH(QString, binary);
        QFETCH(QString, library);
        const QString path = prefix_ + QLatin1Char('/') + binary;
        QVERIFY2(QFileInfo(path).isExecutable(), qPrintable(path));
        QCOMPARE(ResolvedLibrary(path, library), prefix_ + QStringLiteral("/lib/") + library);
        for (const char *file : {"lib/mould-monitor/stubs/LDIO_DLL.dll", "share/mould-monitor/lay-workdir.sh",
                                 "share/mould-monitor/workdir/paraGroup/default/PARAM.db",
                                 "share/mould-monitor/workdir/paraGroup/default/SN.db"})
            QVERIFY2(QFileInfo::exists(prefix_ + QLatin1Char('/') + QLatin1String(file)), file);
    }

    // Every run path of every installed binary is relative to the binary and stays inside the tree.
    void noRunPathLeavesTheTree()
    {
        QStringList faults;
        int binaries = 0;
        QDirIterator it(prefix_, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (QFileInfo(path).isSymLink() || !IsElf(path))
                continue;
            ++binaries;
            QString error;
            const QStringList paths = RunPaths(path, &error);
            if (!error.isEmpty())
                faults << path + QStringLiteral(": ") + error;
            const QString folder = QFileInfo(path).absolutePath();
            for (const QString &entry : paths) {
                const QString resolved = QDir::cleanPath(QString(entry).replace(QLatin1String("$ORIGIN"), folder));
                if (!entry.startsWith(QLatin1String("$ORIGIN")) || !Inside(resolved, prefix_))
                    faults << QStringLiteral("%1: run path %2").arg(path, entry);
            }
        }
        QVERIFY2(binaries >= 4, qPrintable(QString::number(binaries)));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // A second lay-out over a folder in use keeps what is there: the operator's taught templates, logo,
    // factory set, settings and stores are not put back to the shipped ones.
    void aSecondLayOutKeepsWhatIsThere_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("a taught template") << QStringLiteral("cammer15/template0.bmp");
        QTest::newRow("the logo") << QStringLiteral("logo/logo.png");
        QTest::newRow("the factory set") << QStringLiteral("paraGroup/default/PARAM.db");
        QTest::newRow("the installation settings") << QStringLiteral("monitor.ini");
        QTest::newRow("PARAM.db") << QStringLiteral("PARAM.db");
        QTest::newRow("SN.db") << QStringLiteral("SN.db");
    }
    void aSecondLayOutKeepsWhatIsThere()
    {
        QFETCH(QString, file);
        const QString work = dir_.path() + QStringLiteral("/again-") + QString::fromLatin1(QTest::currentDataTag());
        const QStringList layOut{prefix_ + QStringLiteral("/share/mould-monitor/lay-workdir.sh"), prefix_, work};
        QString output;
        QVERIFY2(Run(QStringLiteral("bash"), layOut, &output), qPrintable(output));
        QFile laid(work + QLatin1Char('/') + file);
        QVERIFY2(laid.exists(), qPrintable(laid.fileName()));
        const QByteArray own("the operator's own");
        QVERIFY(laid.open(QIODevice::WriteOnly | QIODevice::Truncate) && laid.write(own) == own.size());
        laid.close();
        QVERIFY2(Run(QStringLiteral("bash"), layOut, &output), qPrintable(output));
        QVERIFY(laid.open(QIODevice::ReadOnly));
        QCOMPARE(laid.readAll(), own);
    }

    // The translation files are the program's, not the operator's: a folder laid out by an earlier build
    // gets the new build's, else its screens show the new texts untranslated.
    void aSecondLayOutRenewsTheTranslations()
    {
        const QString work = dir_.path() + QStringLiteral("/translations-again");
        const QStringList layOut{prefix_ + QStringLiteral("/share/mould-monitor/lay-workdir.sh"), prefix_, work};
        QString output;
        QVERIFY2(Run(QStringLiteral("bash"), layOut, &output), qPrintable(output));
        const QString installed = prefix_ + QStringLiteral("/share/mould-monitor/workdir/Translator/tr_ja.qm");
        QFile laid(work + QStringLiteral("/Translator/tr_ja.qm"));
        QVERIFY(laid.open(QIODevice::WriteOnly | QIODevice::Truncate) && laid.write("an earlier build's") > 0);
        laid.close();
        QVERIFY2(Run(QStringLiteral("bash"), layOut, &output), qPrintable(output));
        QFile fresh(installed);
        QVERIFY(laid.open(QIODevice::ReadOnly) && fresh.open(QIODevice::ReadOnly));
        QCOMPARE(laid.readAll(), fresh.readAll());
    }

    // Laid out as the README says and started from the moved tree, with the build and source folders out
    // of its sight: it comes up without restoring anything and answers Modbus on a port of its own choice.
    void aLaidOutFolderStartsTheInstalledProgram()
    {
        const QString work = dir_.path() + QStringLiteral("/work");
        QString output;
        QVERIFY2(Run(QStringLiteral("bash"), {prefix_ + QStringLiteral("/share/mould-monitor/lay-workdir.sh"), prefix_, work},
                     &output),
                 qPrintable(output));
        // The exporter, started the way the program starts it, finds its library (and says how it is used).
        QProcess exporter;
        exporter.setProcessChannelMode(QProcess::MergedChannels);
        exporter.setWorkingDirectory(work);
        exporter.start(QStringLiteral("./vexa_net/export_temperature/temperature_export.exe"), QStringList());
        QVERIFY2(exporter.waitForFinished(60000), qPrintable(exporter.errorString()));
        const QString said = QString::fromLocal8Bit(exporter.readAll());
        QVERIFY2(said.contains(QLatin1String("usage: temperature_export")), qPrintable(said));
        {
            // Loopback only: the simulated camera, no thermal camera, a free Modbus port.
            QSettings ini(work + QStringLiteral("/monitor.ini"), QSettings::IniFormat);
            QCOMPARE(ini.value(QStringLiteral("os/logOnly")).toString(), QStringLiteral("true"));
            // The run command's simulator, apart from the tests' simulated cameras.
            QCOMPARE(ini.value(QStringLiteral("cameras/gigeAddresses")).toString(),
                     QString::fromLatin1(SimulatedGigeCamera::DemoAddress));
            // The run command's stand-in thermal camera, apart from the tests' stand-ins and their ports.
            QCOMPARE(ini.value(QStringLiteral("fotric/addresses")).toString(),
                     QString::fromLatin1(FakeFotricCamera::DemoAddress));
            ini.setValue(QStringLiteral("modbus/port"), 0);
            ini.setValue(QStringLiteral("modbus/listenAddress"), QStringLiteral("127.0.0.1"));
            ini.setValue(QStringLiteral("cameras/gigeAddresses"), QStringLiteral("127.0.0.1"));
            ini.setValue(QStringLiteral("fotric/addresses"), QStringLiteral("127.0.0.253"));
            ini.setValue(QStringLiteral("hikir/addressPattern"), QStringLiteral("127.0.%1.253"));
        }
        const QString runtime = dir_.path() + QStringLiteral("/runtime");
        QVERIFY(QDir().mkpath(runtime));
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        // The simulator answers on 127.0.0.1's discovery port: one program of any build at a time.
        SimulatorLock lock;
        SimulatedGigeCamera camera;
        QVERIFY(camera.Start());

        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("LD_LIBRARY_PATH"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(work);
        program.setProcessChannelMode(QProcess::MergedChannels);
        const QString binary = prefix_ + QStringLiteral("/bin/MouldMonitor");
        if (PrivateMountsWork()) {
            // Empty folders over the source and build folders, seen by the program alone.
            QStringList hidden{SourceDir()};
            if (!Inside(BuildDir(), SourceDir()))
                hidden << BuildDir();
            QString script;
            for (int i = 0; i < hidden.size(); ++i)
                script += QStringLiteral("mount -t tmpfs -o ro mould-monitor-hidden \"$%1\" && ").arg(i + 2);
            script += QStringLiteral("exec \"$1\"");
            program.start(QStringLiteral("unshare"), QStringList{QStringLiteral("-m"), QStringLiteral("--propagation"),
                                                                 QStringLiteral("private"), QStringLiteral("sh"),
                                                                 QStringLiteral("-c"), script, QStringLiteral("sh"), binary}
                                                         + hidden);
        } else {
            qWarning("no private mount namespace here: the program's mapped files show what it used");
            program.start(binary, QStringList());
        }
        QVERIFY2(program.waitForStarted(30000), qPrintable(program.errorString()));
        const qint64 pid = program.processId();
        auto stopProgram = qScopeGuard([&program] {
            if (program.state() != QProcess::NotRunning) {
                program.kill();
                program.waitForFinished(30000);
            }
        });

        quint16 port = 0;
        QTRY_VERIFY2_WITH_TIMEOUT(
            [&] {
                for (const ListeningPorts::Listener &listener : ListeningPorts::Of(pid)) {
                    if (listener.address == QHostAddress(QHostAddress::LocalHost))
                        port = listener.port;
                }
                return port != 0 || program.state() == QProcess::NotRunning;
            }(),
            qPrintable(ReadLogs(work)), 90000);
        QVERIFY2(program.state() == QProcess::Running, qPrintable(program.readAll() + ReadLogs(work)));

        ModbusTestClient client;
        QVERIFY(client.connectTo(port));
        QVERIFY(client.send(ModbusTestClient::readRequest(7, 1, 0, 4)));
        const QByteArray reply = client.receive(9 + 2 * 4, 30000);
        QCOMPARE(reply.size(), 9 + 2 * 4);
        QCOMPARE(reply.left(2), QByteArray("\x00\x07", 2));
        QCOMPARE(int(quint8(reply.at(7))), 3);
        QCOMPARE(int(quint8(reply.at(8))), 2 * 4);

        // Nothing it has open or mapped comes from the build or source folders.
        QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        QStringList used;
        for (const QByteArray &line : maps.readAll().split('\n')) {
            const QString path = QString::fromLocal8Bit(line).section(QLatin1Char(' '), 5).trimmed();
            if (Inside(path, BuildDir()) || Inside(path, SourceDir()))
                used << path;
        }
        used.removeDuplicates();
        QVERIFY2(used.isEmpty(), qPrintable(used.join(QLatin1Char('\n'))));

        ::kill(static_cast<pid_t>(pid), SIGTERM);
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        const QString log = ReadLogs(work);
        QVERIFY2(log.contains(QLatin1String("SIGTERM (15) received: databases closed")), qPrintable(log));
        // A first start of a laid-out folder finds both stores: it copies nothing in and starts once.
        for (const char *line : {"restored from", "restarting in place", "rebooting"})
            QVERIFY2(!log.contains(QLatin1String(line)), line);
    }
};

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
