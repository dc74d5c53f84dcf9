// Logging: renaming and pruning the log files of earlier runs, and the routing of Qt messages into glog.
#include <QtTest>

#include "core/system/logmanager.h"
#include "testworkdir.h"

namespace {
// Creates `name` in `folder` with the modification time `secondsAgo` before now.
void MakeFile(const QString &folder, const QString &name, int secondsAgo)
{
    QDir().mkpath(folder);
    QFile file(folder + "/" + name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(name.toUtf8());
    file.flush();
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo), QFileDevice::FileModificationTime));
}

QString Content(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString("<missing>");
}

QStringList Files(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

const QDateTime FixedNow(QDate(2024, 3, 5), QTime(14, 7, 9));
}  // namespace

class TestLogManager : public QObject
{
    Q_OBJECT
private slots:
    void threeLogsInOneSecond()
    {
        TestWorkDir dir;
        MakeFile("LOG", "log_old.log", 300);
        MakeFile("LOG", "LOG_newest.LOG", 10);
        MakeFile("LOG", "log_middle.log", 100);
        MakeFile("LOG", "ERROR_1.log", 50);
        LogManager::RenameEarlierLogs("LOG", [] { return FixedNow; });
        // The newest takes the name, the two older find it taken and are deleted; ERROR_ files stay.
        QCOMPARE(Files("LOG"), (QStringList{"ERROR_1.log", "glog_20240305_140709.txt"}));
        QCOMPARE(Content("LOG/glog_20240305_140709.txt"), QString("LOG_newest.LOG"));
    }

    void eachLogGetsTheTimeOfItsTurn()
    {
        TestWorkDir dir;
        MakeFile("LOG", "log_a.log", 200);
        MakeFile("LOG", "log_b.log", 100);
        int calls = 0;
        LogManager::RenameEarlierLogs("LOG", [&calls] { return FixedNow.addSecs(calls++); });
        QCOMPARE(Content("LOG/glog_20240305_140709.txt"), QString("log_b.log"));
        QCOMPARE(Content("LOG/glog_20240305_140710.txt"), QString("log_a.log"));
    }

    void presentNameIsLeftUntouched()
    {
        TestWorkDir dir;
        MakeFile("LOG", "glog_20240305_140709.txt", 500);
        MakeFile("LOG", "log_x.log", 5);
        LogManager::RenameEarlierLogs("LOG", [] { return FixedNow; });
        QCOMPARE(Files("LOG"), QStringList{"glog_20240305_140709.txt"});
        QCOMPARE(Content("LOG/glog_20240305_140709.txt"), QString("glog_20240305_140709.txt"));
    }

    void keepNewest_data()
    {
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("keep");
        QTest::newRow("51 files, keep 50: the oldest goes") << 51 << 50;
        QTest::newRow("50 files, keep 50: none goes") << 50 << 50;
        QTest::newRow("13 files, keep 10") << 13 << 10;
    }
    void keepNewest()
    {
        QFETCH(int, files);
        QFETCH(int, keep);
        TestWorkDir dir;
        // File i is i minutes old: the highest numbers are the oldest.
        for (int i = 0; i < files; ++i)
            MakeFile("LOG", QString("f%1.txt").arg(i, 2, 10, QChar('0')), 60 * i);
        LogManager::KeepNewestFiles("LOG", keep);
        const QStringList left = Files("LOG");
        QCOMPARE(left.size(), qMin(files, keep));
        QCOMPARE(left.last(), QString("f%1.txt").arg(qMin(files, keep) - 1, 2, 10, QChar('0')));
    }

    void missingFolderIsPassedOver()
    {
        TestWorkDir dir;
        LogManager::KeepNewestFiles("absent", 10);
        LogManager::RenameEarlierLogs("absent", [] { return FixedNow; });
        QVERIFY(!QDir("absent").exists());
    }

    // The one test that starts glog (once per process): earlier files are tidied, then info lines reach
    // the INFO file, warning lines the WARNING file as well, and debug lines neither.
    void routesMessagesIntoLogFiles()
    {
        TestWorkDir dir;
        int infoLine = 0;
        int warningLine = 0;
        MakeFile("vexa_net/workspace/LOG", "log_earlier.log", 60);
        for (int i = 0; i < 12; ++i)
            MakeFile("vexa_net/workspace/log_stdout", QString("out%1").arg(i), i);
        {
            LogManager manager;
            qDebug() << "debug line is dropped";
            qInfo() << "开模终 info line";
            infoLine = __LINE__ - 1;
            qWarning() << "warning line";
            warningLine = __LINE__ - 1;
            // Qt's own messages and foreign libraries may come without a caller.
            QMessageLogger(nullptr, 0, nullptr).warning("line without a caller");
            for (int i = 0; i < 50; ++i)
                qWarning() << "flooded line";
            qInstallMessageHandler(nullptr);
        }
        QCOMPARE(Files("vexa_net/workspace/log_stdout").size(), 10);
        const QStringList logs = QDir("vexa_net/workspace/LOG").entryList({"log*.log"}, QDir::Files);
        QVERIFY(!logs.isEmpty());
        const QString text = Content("vexa_net/workspace/LOG/" + logs.first());
        // Each line names the file and line that wrote it.
        QVERIFY2(text.contains(QString("tst_logmanager.cpp:%1] 开模终 info line\n").arg(infoLine)),
                 qPrintable(text));
        QVERIFY2(text.contains("logmanager:2] line without a caller\n"), qPrintable(text));
        QVERIFY(text.contains("warning line"));
        QVERIFY(!text.contains("debug line"));
        // A flood of one line within the minute is written once.
        QCOMPARE(text.count("flooded line"), 1);
        // Warnings also have a file of their own, which glog could create beside the INFO file.
        const QStringList warnings = QDir("vexa_net/workspace/LOG").entryList({"WARNING_*.log"}, QDir::Files);
        QCOMPARE(warnings.size(), 1);
        const QString warningText = Content("vexa_net/workspace/LOG/" + warnings.first());
        QVERIFY2(warningText.contains(QString("tst_logmanager.cpp:%1] warning line\n").arg(warningLine)),
                 qPrintable(warningText));
        QVERIFY(!warningText.contains("info line"));
        QCOMPARE(QDir("vexa_net/workspace/LOG").entryList({"glog_*.txt"}, QDir::Files).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestLogManager)
#include "tst_logmanager.moc"
