// The log folder during a long run: once the run's files (a new one each time glog rotates) make more than
// the folder keeps, the oldest files go within the next records, without waiting for the next start.
#include <QtTest>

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
        constexpr int Added = 5;
        {
            LogManager manager;
            // Files of earlier runs, as many as the folder may keep, appear after the start-up tidying.
            for (int i = 0; i < LogManager::KeptLogFiles; ++i)
                MakeOldFile(QStringLiteral("glog_old%1.txt").arg(i, 2, 10, QLatin1Char('0')), 100 + i);
            qInfo() << "first record of the run";
            // The run's own files, as glog adds one each time a file is full.
            for (int i = 0; i < Added; ++i) {
                QFile file(Folder + QStringLiteral("/log.rotated%1.log").arg(i));
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write("full");
            }
            // The folder is looked at within any run of this many records (lines that differ: identical
            // ones are held back by the repeat limit).
            for (int i = 0; i < int(LogManager::PruneCheckRecords); ++i)
                qInfo() << "record" << i;
            qInstallMessageHandler(nullptr);
        }
        const QFileInfoList files = QDir(Folder).entryInfoList(QDir::Files, QDir::Time);
        QStringList names;
        for (const QFileInfo &info : files)
            names << info.fileName();
        QVERIFY2(files.size() <= LogManager::KeptLogFiles, qPrintable(names.join(" ")));
        // The newest go on; the oldest of earlier runs went first.
        QVERIFY2(!QFile::exists(Folder + "/glog_old49.txt"), qPrintable(names.join(" ")));
        QVERIFY2(!QFile::exists(Folder + QStringLiteral("/glog_old%1.txt").arg(49 - Added)), qPrintable(names.join(" ")));
        QVERIFY(QFile::exists(Folder + "/glog_old00.txt"));
        for (int i = 0; i < Added; ++i)
            QVERIFY(QFile::exists(Folder + QStringLiteral("/log.rotated%1.log").arg(i)));
        QVERIFY(!QDir(Folder).entryList({"log*.log"}, QDir::Files).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLogPruning)
#include "tst_logpruning.moc"
