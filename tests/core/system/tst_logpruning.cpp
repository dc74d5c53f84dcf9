// The log folder during a long run: once the run's files (a new one each time glog rotates) make more than
// the folder keeps, the oldest files go, without waiting for the next start.
#include <QtTest>

#include <glog/logging.h>

#include "core/system/logmanager.h"
#include "testworkdir.h"

namespace {
const QString Folder = QStringLiteral("vexa_net/workspace/LOG");

void MakeOldFile(const QString &name, int hoursAgo)
{
    QFile file(Folder + QLatin1Char('/') + name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("old");
    file.flush();  // a write at close would set the time again
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600 * hoursAgo), QFileDevice::FileModificationTime));
}
}  // namespace

class TestLogPruning : public QObject
{
    Q_OBJECT
private slots:
    void filesAddedDuringTheRunPruneTheFolder()
    {
        TestWorkDir dir;
        {
            LogManager manager;
            // Files of earlier runs, as many as the folder may keep, appear after the start-up tidying.
            for (int i = 0; i < LogManager::KeptLogFiles; ++i)
                MakeOldFile(QStringLiteral("glog_old%1.txt").arg(i, 2, 10, QLatin1Char('0')), 100 + i);
            FLAGS_max_log_size = 1;  // MB: glog starts a new file after each
            const QByteArray line(1000, 'n');
            // Lines that differ: identical ones are held back by the repeat limit.
            for (int i = 0; i < 3000; ++i)
                qInfo() << line << i;
            // glog names a file by the second and opens it exclusively: a file that filled up within the
            // second it was opened starts its successor only in the next second, maybe after the last
            // pruning check. Short lines in a new second let that file start and a check follow it.
            QTest::qSleep(1100);
            for (int i = 0; i < 2 * int(LogManager::PruneCheckRecords); ++i)
                qInfo() << "short" << i;
            qInstallMessageHandler(nullptr);
        }
        const QFileInfoList files = QDir(Folder).entryInfoList(QDir::Files, QDir::Time);
        QStringList names;
        for (const QFileInfo &info : files)
            names << info.fileName();
        QVERIFY2(files.size() <= LogManager::KeptLogFiles, qPrintable(names.join(" ")));
        // The newest go on; the oldest of earlier runs went first.
        QVERIFY2(!QFile::exists(Folder + "/glog_old49.txt"), qPrintable(names.join(" ")));
        QVERIFY(QFile::exists(Folder + "/glog_old00.txt"));
        QVERIFY(!QDir(Folder).entryList({"log*.log"}, QDir::Files).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLogPruning)
#include "tst_logpruning.moc"
