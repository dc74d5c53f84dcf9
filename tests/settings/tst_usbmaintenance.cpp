// USB export, update from the USB disk and factory restore on temporary folders standing in for "/mnt"
// and the installation folder: a good export empties the raw captures in use; a failing copy, sync or
// release is reported and a failed copy or sync deletes nothing; a USB package is taken only by its
// name's ending and only from the disk; the factory archive never replaces a waiting drop file.
#include <QtTest>

#include "fakeosactions.h"
#include "settings/usbmaintenance.h"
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
}  // namespace

class TestUsbMaintenance : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestWorkDir> dir_;
    std::unique_ptr<QTemporaryDir> usb_;
    std::unique_ptr<FakeOsActions> os_;

    UsbMaintenance Tools() const { return UsbMaintenance(usb_->path(), dir_->path()); }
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
    }

    void failedExportDeletesNothing_data()
    {
        QTest::addColumn<bool>("copyFails");
        QTest::addColumn<QString>("failingCommand");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<bool>("capturesKept");
        QTest::newRow("a file cannot be copied") << true << "" << int(UsbMaintenance::Outcome::CopyFailed) << true;
        QTest::newRow("sync fails") << false << "sync" << int(UsbMaintenance::Outcome::SyncFailed) << true;
        QTest::newRow("the disk is not released") << false << "umount" << int(UsbMaintenance::Outcome::UmountFailed)
                                                  << false;
    }
    void failedExportDeletesNothing()
    {
        QFETCH(bool, copyFails);
        QFETCH(QString, failingCommand);
        QFETCH(int, outcome);
        QFETCH(bool, capturesKept);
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
    }

    void usbPackage_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("drop");
        QTest::newRow("tar.gz") << "Zq5_2.0.tar.gz" << "newupdate.tar.gz";
        QTest::newRow("tar.xz") << "Zq5.tar.xz" << "newupdate.tar.xz";
        QTest::newRow("rar") << "pack.rar" << "newupdate.rar";
        QTest::newRow("both, the end decides") << "a.tar.gz.rar" << "newupdate.rar";
        QTest::newRow("extension inside only") << "Zq5.tar.gz.txt" << "";
        QTest::newRow("another archive") << "pack.zip" << "";
    }
    void usbPackage()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, drop);
        QVERIFY(dir_->writeFile("newupdate.tar.gz", "older"));
        QFile file(usb_->filePath(fileName));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("package");
        file.close();
        const UsbMaintenance::Outcome outcome = Tools().PlaceUsbPackage(file.fileName());
        if (drop.isEmpty()) {
            QCOMPARE(outcome, UsbMaintenance::Outcome::NoPackageName);
            QCOMPARE(ReadFile("newupdate.tar.gz"), QByteArray("older"));
        } else {
            QCOMPARE(outcome, UsbMaintenance::Outcome::Done);
            QCOMPARE(ReadFile(drop), QByteArray("package"));
        }
        QCOMPARE(QDir().entryList({"*.part"}), QStringList());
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
};

QTEST_MAIN(TestUsbMaintenance)
#include "tst_usbmaintenance.moc"
