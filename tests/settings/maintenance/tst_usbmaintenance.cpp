// USB export, update from the USB disk and factory restore on temporary folders standing in for "/mnt"
// and the installation folder: a good export empties the raw captures in use, leaves the secrets of
// monitor.ini behind however the file spells them, names its folder finished only at the end and removes
// the unfinished copies of earlier exports; an export that does not fit the disk is not begun; a failing
// copy names the system's reason and is removed from the disk; a failing copy, sync or release is
// reported and a failed copy or sync deletes nothing; a USB package is taken only by its name's ending,
// only from the disk and only when it matches the checksum beside it and lists inside its folder; the
// factory archive never replaces a waiting drop file.
#include <QtTest>

#include <QCryptographicHash>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>

#include "fakeosactions.h"
#include "messagecapture.h"
#include "platform/appsettings.h"
#include "settings/maintenance/settingsupdates.h"
#include "settings/maintenance/usbmaintenance.h"
#include "testlanguages.h"
#include "testworkdir.h"

namespace {
QByteArray ReadFile(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

OsActions::Result Failed()
{
    OsActions::Result result;
    result.started = result.finished = true;
    result.exitCode = 1;
    return result;
}

const QDateTime Now(QDate(2024, 3, 5), QTime(14, 7, 9));

// While it lives, no file of this process grows beyond `bytes`: a write past it fails with EFBIG, as a
// FAT disk refuses a file over 4 GB (SIGXFSZ ignored, so the write returns the error).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        set_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    bool set() const { return set_; }

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
    bool set_ = false;
};
const QByteArray PackageBytes("package");

QByteArray Sha(const QByteArray &data) { return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex(); }

// `digest` with its hexadecimal digit at `at` changed.
QByteArray OffAt(QByteArray digest, int at)
{
    digest[at] = digest.at(at) == '0' ? '1' : '0';
    return digest;
}

bool Write(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}
}  // namespace

class TestUsbMaintenance : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestWorkDir> dir_;
    std::unique_ptr<QTemporaryDir> usb_;
    std::unique_ptr<FakeOsActions> os_;

    UsbMaintenance Tools() const { return UsbMaintenance(usb_->path(), dir_->path()); }
    QStringList OnTheDisk() const
    {
        return QDir(usb_->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    void ExpectCapturesKept()
    {
        for (const char *folder : {"cammer11", "cammer12", "cammer21", "cammer22"})
            QCOMPARE(ReadFile(QString("originalimage/%1/1.bmp").arg(folder)), QByteArray("capture"));
    }

private slots:
    void init()
    {
        dir_.reset(new TestWorkDir);
        usb_.reset(new QTemporaryDir);
        os_.reset(new FakeOsActions);
        QVERIFY(dir_->writeFile("PARAM.db", "params"));
        QVERIFY(dir_->writeFile("cammer11/template0.bmp", "template"));
        for (const char *folder : {"cammer11", "cammer12", "cammer21", "cammer22", "cammer13"})
            QVERIFY(dir_->writeFile(QString("originalimage/%1/1.bmp").arg(folder), "capture"));
        QVERIFY(dir_->writeFile("originalimage/cammer11/sub/2.bmp", "capture"));
        QVERIFY(dir_->writeFile("paraGroup/default/20clearsh.tar.gz", "factory"));
    }
    void cleanup()
    {
        os_.reset();
        usb_.reset();
        dir_.reset();
    }

    void exportCopiesThenEmptiesTheCaptures()
    {
        UsbMaintenance tools = Tools();
        QCOMPARE(tools.Export(2, 2, Now), UsbMaintenance::Outcome::Done);
        const QString exported = usb_->path() + "/2024-03-05_14.07.09/" + QFileInfo(dir_->path()).fileName();
        QCOMPARE(tools.ExportFolder(), usb_->path() + "/2024-03-05_14.07.09");
        QCOMPARE(ReadFile(exported + "/PARAM.db"), QByteArray("params"));
        QCOMPARE(ReadFile(exported + "/cammer11/template0.bmp"), QByteArray("template"));
        QCOMPARE(ReadFile(exported + "/originalimage/cammer11/sub/2.bmp"), QByteArray("capture"));
        for (const char *folder : {"cammer11", "cammer12", "cammer21", "cammer22"}) {
            QVERIFY2(QFileInfo(QString("originalimage/") + folder).isDir(), folder);
            QVERIFY2(QDir(QString("originalimage/") + folder).isEmpty(), folder);
        }
        QCOMPARE(ReadFile("originalimage/cammer13/1.bmp"), QByteArray("capture"));  // position not in use
        QCOMPARE(os_->calls, (QStringList{"sync", "umount " + usb_->path()}));
        QCOMPARE(QDir(usb_->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"2024-03-05_14.07.09"});
    }

    // Crafted spellings the program's own reader takes as the secret keys: the copy holds none of them.
    void exportLeavesTheSecretsBehind_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QStringList>("secrets");
        QTest::newRow("plain file, a key naming its group under [General]")
            << QByteArray("[os]\nlogOnly=true\n\n[hikir]\npassword=s3cret\naddressPattern=127.0.%1.64\n"
                          "[access]\nserviceCodeHash = pbkdf2-sha256:30000:salt:abcd\n"
                          "[General]\nhikir\\password=other\n[update]\nserver=127.0.0.1\n")
            << QStringList{"s3cret", "pbkdf2-sha256:30000:salt:abcd", "other"};
        QTest::newRow("line ends of CR only")
            << QByteArray("[os]\rlogOnly=true\r[hikir]\rpassword=s3cret\raddressPattern=127.0.%1.64\r")
            << QStringList{"s3cret"};
        QTest::newRow("percent-escaped key names")
            << QByteArray("[hikir]\n%70assword=s3cret\n[access]\nservice%43odeHash=pbkdf2-sha256:1:s:ab\n"
                          "[update]\nserver=127.0.0.1\n")
            << QStringList{"s3cret", "pbkdf2-sha256:1:s:ab"};
        QTest::newRow("value on a continuation line")
            << QByteArray("[hikir]\npassword=\\\ns3cret\n[update]\nserver=127.0.0.1\n") << QStringList{"s3cret"};
        QTest::newRow("continuation line with CR LF")
            << QByteArray("[hikir]\r\npassword=\\\r\ns3cret\r\n[os]\r\nlogOnly=true\r\n") << QStringList{"s3cret"};
    }
    void exportLeavesTheSecretsBehind()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QStringList, secrets);
        QVERIFY(dir_->writeFile("monitor.ini", ini));
        const QSettings original("monitor.ini", QSettings::IniFormat);
        QStringList read;  // what the program reads as secrets from this file
        for (const QString &key : original.allKeys()) {
            if (UsbMaintenance::IsSecretSetting(key))
                read << original.value(key).toString();
        }
        QVERIFY(!read.isEmpty());
        UsbMaintenance tools = Tools();
        QCOMPARE(tools.Export(2, 2, Now), UsbMaintenance::Outcome::Done);
        const QString path = tools.ExportFolder() + "/" + QFileInfo(dir_->path()).fileName() + "/monitor.ini";
        const QByteArray exported = ReadFile(path);
        for (const QString &secret : secrets)
            QVERIFY2(!exported.contains(secret.toUtf8()), qPrintable(secret + " in " + exported));
        const QSettings copy(path, QSettings::IniFormat);
        QCOMPARE(copy.status(), QSettings::NoError);
        QStringList kept;
        for (const QString &key : original.allKeys()) {
            if (!UsbMaintenance::IsSecretSetting(key))
                kept << key;
        }
        QCOMPARE(copy.allKeys(), kept);
        for (const QString &key : kept)
            QCOMPARE(copy.value(key), original.value(key));
        QCOMPARE(ReadFile("monitor.ini"), ini);
    }

    // The reader ends a value at ";", and the Modbus server refuses a writers list holding one by its raw
    // text: the copy keeps the ";" so that a panel restored from it refuses the list as this one does.
    void exportKeepsAListCutAtASemicolon()
    {
        QVERIFY(dir_->writeFile("monitor.ini", "[modbus]\nwriters=127.0.0.9;127.0.0.10\nport=1502\n"));
        UsbMaintenance tools = Tools();
        QCOMPARE(tools.Export(2, 2, Now), UsbMaintenance::Outcome::Done);
        const QString path = tools.ExportFolder() + "/" + QFileInfo(dir_->path()).fileName() + "/monitor.ini";
        QVERIFY(AppSettings::RawText("modbus/writers", path).contains(';'));
        QCOMPARE(QSettings(path, QSettings::IniFormat).value("modbus/port").toString(), QString("1502"));
    }

    // Copies of interrupted exports are removed by the next export; nothing else on the disk is touched, and
    // a link of such a name is removed without what it leads to.
    void nextExportRemovesUnfinishedCopies()
    {
        QTemporaryDir outside;
        QVERIFY(Write(outside.filePath("keep.txt"), "elsewhere"));
        QVERIFY(QDir().mkpath(usb_->filePath("2024-03-04_10.00.00.unfinished/bin-AOI/images")));
        QVERIFY(Write(usb_->filePath("2024-03-04_10.00.00.unfinished/bin-AOI/images/1.bmp"), "half"));
        QVERIFY(QDir().mkpath(usb_->filePath("2024-03-04_11.00.00.unfinished")));
        QVERIFY(QFile::link(outside.path(), usb_->filePath("2024-03-04_12.00.00.unfinished")));
        QVERIFY(QDir().mkpath(usb_->filePath("2024-03-01_09.00.00/bin-AOI")));
        QVERIFY(QDir().mkpath(usb_->filePath("photos.unfinished")));
        QVERIFY(Write(usb_->filePath("notes.txt"), "mine"));
        UsbMaintenance tools = Tools();
        QCOMPARE(tools.Export(2, 2, Now), UsbMaintenance::Outcome::Done);
        QCOMPARE(QDir(usb_->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                              QDir::Name),
                 (QStringList{"2024-03-01_09.00.00", "2024-03-05_14.07.09", "notes.txt", "photos.unfinished"}));
        QCOMPARE(ReadFile(outside.filePath("keep.txt")), QByteArray("elsewhere"));
    }

    // Log-only mode flushes nothing; the export still completes.
    void logOnlySyncCountsAsDone()
    {
        os_.reset();
        os_.reset(new FakeOsActions(true));
        UsbMaintenance tools = Tools();
        MessageCapture log;
        QCOMPARE(tools.Export(2, 2, Now), UsbMaintenance::Outcome::UmountFailed);
        QVERIFY(log.texts().contains("log-only, not run: sync"));
        QVERIFY(QFileInfo(tools.ExportFolder()).isDir());
        QVERIFY(QDir("originalimage/cammer11").isEmpty());
        QVERIFY(os_->calls.isEmpty());
    }

    void failedExportDeletesNothing_data()
    {
        QTest::addColumn<bool>("copyFails");
        QTest::addColumn<QString>("failingCommand");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<bool>("capturesKept");
        QTest::addColumn<bool>("unfinishedKept");
        // A failed copy goes from the disk at once; one not known to be on the disk keeps its unfinished
        // name until the next export.
        QTest::newRow("a file cannot be copied") << true << "" << int(UsbMaintenance::Outcome::CopyFailed) << true
                                                 << false;
        QTest::newRow("sync fails") << false << "sync" << int(UsbMaintenance::Outcome::SyncFailed) << true << true;
        QTest::newRow("the disk is not released") << false << "umount" << int(UsbMaintenance::Outcome::UmountFailed)
                                                  << false << false;
    }
    void failedExportDeletesNothing()
    {
        QFETCH(bool, copyFails);
        QFETCH(QString, failingCommand);
        QFETCH(int, outcome);
        QFETCH(bool, capturesKept);
        QFETCH(bool, unfinishedKept);
        UsbMaintenance tools = Tools();
        if (copyFails)
            tools.SetFileCopier([](const QString &from, const QString &to) {
                return QFileInfo(from).fileName() != "template0.bmp" && QFile::copy(from, to);
            });
        if (!failingCommand.isEmpty())
            os_->setAnswer(failingCommand, Failed());
        QCOMPARE(int(tools.Export(2, 2, Now)), outcome);
        if (capturesKept)
            ExpectCapturesKept();
        if (copyFails)
            QVERIFY(os_->calls.isEmpty());
        QCOMPARE(QFileInfo::exists(tools.ExportFolder()), !capturesKept);
        QCOMPARE(QFileInfo(tools.ExportFolder() + UsbMaintenance::UnfinishedSuffix).isDir(), unfinishedKept);
    }

    // An export that does not fit the disk is not begun: nothing is copied and nothing deleted; with the
    // room it takes, to the byte, it goes through.
    void exportThatDoesNotFitIsNotBegun()
    {
        QVERIFY(dir_->writeFile("images/1.bmp", QByteArray(10000, 'x')));
        UsbMaintenance tools = Tools();
        tools.SetFreeSpace([](const QString &) { return qint64(0); });
        QCOMPARE(tools.Export(2, 2, Now), UsbMaintenance::Outcome::NoRoom);
        const qint64 needed = tools.NeededBytes();
        // Every file and folder takes at least a block of the disk.
        QVERIFY2(needed >= 10000 + 4096 * 8, qPrintable(QString::number(needed)));
        tools.SetFreeSpace([needed](const QString &) { return needed - 1; });
        QCOMPARE(tools.Export(2, 2, Now), UsbMaintenance::Outcome::NoRoom);
        QCOMPARE(tools.FreeBytes(), needed - 1);
        QCOMPARE(OnTheDisk(), QStringList());
        ExpectCapturesKept();
        QVERIFY(os_->calls.isEmpty());
        tools.SetFreeSpace([needed](const QString &) { return needed; });
        QCOMPARE(tools.Export(2, 2, Now), UsbMaintenance::Outcome::Done);
        QCOMPARE(ReadFile(tools.ExportFolder() + "/" + QFileInfo(dir_->path()).fileName() + "/images/1.bmp"),
                 QByteArray(10000, 'x'));
    }

    // A copy the system refuses names the system's reason, and the half copy goes from the disk at once;
    // a disk that fills up during the copy is told as full, with what is free then.
    void failedCopyNamesItsReasonAndGoes_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a file beyond the file-size limit")
            << "limit" << int(UsbMaintenance::Outcome::CopyFailed) << QString::fromLocal8Bit(std::strerror(EFBIG));
        QTest::newRow("the disk fills up") << "full" << int(UsbMaintenance::Outcome::DiskFull)
                                           << QString::fromLocal8Bit(std::strerror(ENOSPC));
    }
    void failedCopyNamesItsReasonAndGoes()
    {
        QFETCH(QString, failure);
        QFETCH(int, outcome);
        QFETCH(QString, reason);
        QVERIFY(dir_->writeFile("images/big.bmp", QByteArray(256 * 1024, 'x')));
        UsbMaintenance tools = Tools();
        int sizeAsked = 0;
        tools.SetFreeSpace([&sizeAsked](const QString &) { return ++sizeAsked == 1 ? qint64(1) << 40 : qint64(5000); });
        MessageCapture log;
        if (failure == "limit") {
            FileSizeLimit limit(64 * 1024);
            QVERIFY(limit.set());
            QCOMPARE(int(tools.Export(2, 2, Now)), outcome);
        } else {
            // The third file finds the disk full, as /dev/full answers every write.
            int copies = 0;
            tools.SetFileCopier([&copies](const QString &from, const QString &to, QString *why, bool *full) {
                return FolderCopy::CopyWithReason(from, ++copies < 3 ? to : QStringLiteral("/dev/full"), why, full);
            });
            QCOMPARE(int(tools.Export(2, 2, Now)), outcome);
            QVERIFY(QFileInfo("/dev/full").exists());
        }
        QCOMPARE(tools.CopyError(), reason);
        QCOMPARE(tools.FreeBytes(), qint64(5000));
        QVERIFY2(log.texts(QtWarningMsg).filter(reason).size() == 1, qPrintable(log.texts(QtWarningMsg).join('|')));
        QCOMPARE(OnTheDisk(), QStringList());
        ExpectCapturesKept();
        QVERIFY(os_->calls.isEmpty());
    }

    // The box of an export with no room says the disk is full, what the export needs and what is free,
    // in the operator's language.
    void noRoomBox_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<qint64>("needed");
        QTest::addColumn<qint64>("free");
        QTest::addColumn<QString>("text");
        QTest::newRow("Chinese") << 0 << qint64(734003200) << qint64(524288000)
                                 << QString("U盘已满：导出需要700.0 MB，U盘只有500.0 MB可用。\n导出失败！本机数据未删除。");
        QTest::newRow("English, needed rounded up, free rounded down")
            << 1 << qint64(1048577) << qint64(1153433)
            << QString("The USB disk is full: the export needs 1.1 MB, the disk has only 1.0 MB free.\n"
                       "Export failed! No data was removed from this panel.");
        QTest::newRow("Japanese, free not known") << 3 << qint64(5 * 1048576) << qint64(-1)
                                                  << QString("USBメモリがいっぱいです。エクスポートには5.0 MBが必要です。\n"
                                                             "エクスポートに失敗しました！本機のデータは削除していません。");
    }
    void noRoomBox()
    {
        QFETCH(int, language);
        QFETCH(qint64, needed);
        QFETCH(qint64, free);
        TestLanguages languages;
        QCOMPARE(languages.Load(), QString());
        languages.Use(language);
        const QString text = SettingsUpdates::ExportNoRoomText(needed, free);
        languages.Use(0);
        QTEST(text, "text");
    }

    // The copy says why it failed and whether the disk was full, and removes only a file of its own.
    void copyWithReason()
    {
        QVERIFY(Write("source.bin", QByteArray(70000, 'y')));
        QString why;
        bool full = true;
        QVERIFY(FolderCopy::CopyWithReason("source.bin", "copy.bin", &why, &full));
        QCOMPARE(ReadFile("copy.bin"), QByteArray(70000, 'y'));
        QVERIFY(!full);
        QVERIFY(!FolderCopy::CopyWithReason("source.bin", "/dev/full", &why, &full));
        QVERIFY(full);
        QCOMPARE(why, QString::fromLocal8Bit(std::strerror(ENOSPC)));
        QVERIFY(QFileInfo("/dev/full").exists());
        QVERIFY(!FolderCopy::CopyWithReason("missing.bin", "copy.bin", &why, &full));
        QVERIFY(!full);
        QVERIFY(!why.isEmpty());
        QCOMPARE(ReadFile("copy.bin"), QByteArray(70000, 'y'));
    }

    void usbPackage_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("drop");
        QTest::newRow("tar.gz") << "Zq5_2.0.tar.gz" << "newupdate.tar.gz";
        QTest::newRow("tar.xz") << "Zq5.tar.xz" << "newupdate.tar.xz";
        QTest::newRow("rar") << "pack.rar" << "newupdate.rar";
        QTest::newRow("both, the end decides") << "a.tar.gz.rar" << "newupdate.rar";
        QTest::newRow("both, ending in .tar.gz") << "Zq5.rar.tar.gz" << "newupdate.tar.gz";
        QTest::newRow("extension inside only") << "Zq5.tar.gz.txt" << "";
        QTest::newRow("another archive") << "pack.zip" << "";
    }
    void usbPackage()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, drop);
        QVERIFY(dir_->writeFile("newupdate.tar.gz", "older"));
        QVERIFY(Write(usb_->filePath(fileName), PackageBytes));
        QVERIFY(Write(usb_->filePath(fileName + ".sha256"), Sha(PackageBytes) + "  " + fileName.toUtf8() + "\n"));
        const UsbMaintenance::Outcome outcome = Tools().PlaceUsbPackage(usb_->filePath(fileName));
        if (drop.isEmpty()) {
            QCOMPARE(outcome, UsbMaintenance::Outcome::NoPackageName);
            QCOMPARE(ReadFile("newupdate.tar.gz"), QByteArray("older"));
        } else {
            QCOMPARE(outcome, UsbMaintenance::Outcome::Done);
            QCOMPARE(ReadFile(drop), QByteArray("package"));
        }
        QCOMPARE(QDir().entryList({"*.part"}, QDir::Files | QDir::Hidden), QStringList());
    }

    void usbPackageChecks_data()
    {
        QTest::addColumn<QByteArray>("checksumFile");  // "-": none beside the package
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QByteArray>("listing");       // what tar lists
        QTest::addColumn<int>("tarExit");
        QTest::addColumn<int>("outcome");
        const QByteArray good = Sha(PackageBytes) + "  Zq5_2.0.tar.gz\n";
        const int done = int(UsbMaintenance::Outcome::Done);
        QTest::newRow("matching checksum") << good << false << QByteArray("bin/\nbin/monitor\n") << 0 << done;
        QTest::newRow("checksum in capitals, as Get-FileHash writes it")
            << Sha(PackageBytes).toUpper() + "\r\n" << false << QByteArray("bin/\nbin/monitor\n") << 0 << done;
        QTest::newRow("checksum off in its last digit")
            << OffAt(Sha(PackageBytes), 63) << false << QByteArray() << 0 << int(UsbMaintenance::Outcome::ChecksumMismatch);
        QTest::newRow("checksum off in its first digit")
            << OffAt(Sha(PackageBytes), 0) << false << QByteArray() << 0 << int(UsbMaintenance::Outcome::ChecksumMismatch);
        QTest::newRow("checksum file without a digest")
            << QByteArray("not a digest\n") << true << QByteArray() << 0 << int(UsbMaintenance::Outcome::ChecksumUnreadable);
        QTest::newRow("no checksum, not confirmed")
            << QByteArray("-") << false << QByteArray() << 0 << int(UsbMaintenance::Outcome::Unverified);
        QTest::newRow("no checksum, confirmed") << QByteArray("-") << true << QByteArray() << 0 << done;
        QTest::newRow("an entry climbs out with ..")
            << good << false << QByteArray("bin/\nbin/../../etc/profile\n") << 0 << int(UsbMaintenance::Outcome::UnsafeArchive);
        QTest::newRow("an absolute entry")
            << good << false << QByteArray("/etc/profile\n") << 0 << int(UsbMaintenance::Outcome::UnsafeArchive);
        QTest::newRow("dots inside a name are fine") << good << false << QByteArray("bin/a..b\n") << 0 << done;
        QTest::newRow("the archive does not list")
            << good << false << QByteArray("gzip: not in gzip format\n") << 2 << int(UsbMaintenance::Outcome::BadArchive);
    }
    void usbPackageChecks()
    {
        QFETCH(QByteArray, checksumFile);
        QFETCH(bool, confirmed);
        QFETCH(QByteArray, listing);
        QFETCH(int, tarExit);
        QFETCH(int, outcome);
        QVERIFY(dir_->writeFile("newupdate.tar.gz", "older"));
        const QString package = usb_->filePath("Zq5_2.0.tar.gz");
        QVERIFY(Write(package, PackageBytes));
        if (checksumFile != "-")
            QVERIFY(Write(package + ".sha256", checksumFile));
        OsActions::Result listed;
        listed.started = listed.finished = true;
        listed.exitCode = tarExit;
        listed.output = listing;
        os_->setAnswer("tar", listed);
        MessageCapture log;
        QCOMPARE(int(Tools().PlaceUsbPackage(package, confirmed)), outcome);
        const bool placed = outcome == int(UsbMaintenance::Outcome::Done);
        QCOMPARE(ReadFile("newupdate.tar.gz"), placed ? PackageBytes : QByteArray("older"));
        QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden, QDir::Name), (QStringList{"PARAM.db", "newupdate.tar.gz"}));
        if (!placed && outcome != int(UsbMaintenance::Outcome::Unverified))
            QCOMPARE(log.texts(QtWarningMsg).size(), 1);
        if (outcome == int(UsbMaintenance::Outcome::Done) || outcome >= int(UsbMaintenance::Outcome::BadArchive))
            QCOMPARE(os_->calls, QStringList{"tar --force-local --warning=none -tf " + dir_->filePath(".usbupdate.part")});
        else
            QVERIFY(os_->calls.isEmpty());
    }

    void usbPackageOnlyFromTheDisk()
    {
        QVERIFY(dir_->writeFile("elsewhere/Zq5.tar.gz", "not on the disk"));
        QVERIFY(QFile::link(dir_->filePath("elsewhere/Zq5.tar.gz"), usb_->filePath("link.tar.gz")));
        UsbMaintenance tools = Tools();
        QCOMPARE(tools.PlaceUsbPackage(dir_->filePath("elsewhere/Zq5.tar.gz")), UsbMaintenance::Outcome::NotOnDisk);
        QCOMPARE(tools.PlaceUsbPackage(usb_->path() + "/../" + QFileInfo(dir_->path()).fileName()
                                       + "/elsewhere/Zq5.tar.gz"),
                 UsbMaintenance::Outcome::NotOnDisk);
        QCOMPARE(tools.PlaceUsbPackage(usb_->filePath("link.tar.gz")), UsbMaintenance::Outcome::NotOnDisk);
        QCOMPARE(tools.PlaceUsbPackage(usb_->filePath("missing.tar.gz")), UsbMaintenance::Outcome::NotOnDisk);
        // A folder beside the disk whose name begins with the disk's is not on the disk.
        const QString sibling = usb_->path() + "2";
        QVERIFY(QDir().mkpath(sibling));
        QVERIFY(Write(sibling + "/Zq5.tar.gz", PackageBytes));
        QVERIFY(Write(sibling + "/Zq5.tar.gz.sha256", Sha(PackageBytes)));
        QCOMPARE(tools.PlaceUsbPackage(sibling + "/Zq5.tar.gz", true), UsbMaintenance::Outcome::NotOnDisk);
        QVERIFY(QDir(sibling).removeRecursively());
        QVERIFY(!QFile::exists("newupdate.tar.gz"));
    }

    void factoryArchiveNeverReplaces()
    {
        UsbMaintenance tools = Tools();
        QCOMPARE(tools.PlaceFactoryArchive(), UsbMaintenance::Outcome::Done);
        QCOMPARE(ReadFile("newupdate.tar.gz"), QByteArray("factory"));
        QVERIFY(dir_->writeFile("newupdate.tar.gz", "from the USB disk"));
        QCOMPARE(tools.PlaceFactoryArchive(), UsbMaintenance::Outcome::AlreadyWaiting);
        QCOMPARE(ReadFile("newupdate.tar.gz"), QByteArray("from the USB disk"));
        QVERIFY(QFile::remove("newupdate.tar.gz"));
        QVERIFY(QFile::remove("paraGroup/default/20clearsh.tar.gz"));
        QCOMPARE(tools.PlaceFactoryArchive(), UsbMaintenance::Outcome::Missing);
        QVERIFY(os_->calls.isEmpty());
    }
    void factoryArchiveThatCannotBeCopiedLeavesNothing()
    {
        UsbMaintenance tools = Tools();
        tools.SetFileCopier([](const QString &from, const QString &to) {
            QFile::copy(from, to);  // half a copy, then the disk fails
            return false;
        });
        QCOMPARE(tools.PlaceFactoryArchive(), UsbMaintenance::Outcome::CopyFailed);
        QVERIFY(!QFile::exists("newupdate.tar.gz"));
        QCOMPARE(QDir().entryList({"*.part"}, QDir::AllEntries | QDir::Hidden), QStringList());
    }
};

QTEST_MAIN(TestUsbMaintenance)
#include "tst_usbmaintenance.moc"
