// Board helpers: the USB disk finder on canned blkid and mount tables, the backlight switch, the pauses.
#include <QtTest>

#include "platform/appsettings.h"
#include "core/system/boardhelpers.h"
#include "fakeosactions.h"
#include "messagecapture.h"
#include "testworkdir.h"

namespace {
const QByteArray SystemAndStick =
    "/dev/sda1: UUID=\"A1\" TYPE=\"vfat\" PARTUUID=\"p1\"\n"
    "/dev/sda2: UUID=\"B2\" TYPE=\"ext4\" PARTUUID=\"p2\"\n"
    "\n"
    "/dev/sdb1: LABEL=\"STICK\" UUID=\"C3\" TYPE=\"vfat\"\n";

// A working folder whose monitor.ini points the mount table at "mounts".
class UsbFixture
{
public:
    UsbFixture()
    {
        dir.writeFile("monitor.ini", "[board]\nmountsFile=mounts\nbacklightFile=bl_power\n");
        AppSettings::Reload();
    }
    TestWorkDir dir;
    FakeOsActions os;
};
}  // namespace

class TestBoardHelpers : public QObject
{
    Q_OBJECT
private slots:
    void candidates_data()
    {
        QTest::addColumn<QString>("blkid");
        QTest::addColumn<QStringList>("candidates");
        QTest::newRow("stick after the system disk") << QString(SystemAndStick) << QStringList{"/dev/sdb1"};
        QTest::newRow("removable before any ext4 is passed over")
            << "/dev/sdb1: TYPE=\"vfat\"\n/dev/sda2: TYPE=\"ext4\"\n" << QStringList();
        QTest::newRow("ntfs and exfat count")
            << "/dev/nvme0n1p2: TYPE=\"ext4\"\n/dev/sdc1: TYPE=\"ntfs\"\n/dev/sdd1: TYPE=\"exfat\"\n"
            << QStringList{"/dev/sdc1", "/dev/sdd1"};
        QTest::newRow("partition of the system disk is passed over")
            << "/dev/sda2: TYPE=\"ext4\"\n/dev/sda3: TYPE=\"vfat\"\n" << QStringList();
        QTest::newRow("type must match exactly") << "/dev/sda2: TYPE=\"ext4\"\n/dev/sdb1: TYPE=\"VFAT\"\n"
                                                 << QStringList();
        QTest::newRow("no output") << QString() << QStringList();
    }
    void candidates()
    {
        QFETCH(QString, blkid);
        QTEST(UsbDiskCandidates(blkid), "candidates");
    }

    void mountsTheFirstCandidate()
    {
        UsbFixture fix;
        fix.dir.writeFile("mounts", "/dev/sda2 / ext4 rw 0 0\n/dev/old1 /mnt vfat rw 0 0\n"
                                    "/dev/old2 /mnt/x vfat rw 0 0\n");
        fix.os.setAnswer("blkid", SystemAndStick);
        fix.os.onRun("mount", [&fix](const QStringList &args) {
            fix.dir.writeFile("mounts", "/dev/sda2 / ext4 rw 0 0\n" + args.value(args.size() - 2).toUtf8() + " /mnt vfat rw 0 0\n");
        });
        QCOMPARE(FindUsbDisk(), QString("/mnt"));
        QCOMPARE(fix.os.calls, (QStringList{"blkid", "umount /mnt", "umount /mnt", "mount -o nosuid,nodev,noexec /dev/sdb1 /mnt"}));
    }

    void mountNotVisibleGivesEmpty()
    {
        UsbFixture fix;
        fix.dir.writeFile("mounts", "/dev/sda2 / ext4 rw 0 0\n");
        fix.os.setAnswer("blkid", SystemAndStick);
        QCOMPARE(FindUsbDisk(), QString());
        QCOMPARE(fix.os.calls, (QStringList{"blkid", "mount -o nosuid,nodev,noexec /dev/sdb1 /mnt"}));
    }

    void nothingToMount_data()
    {
        QTest::addColumn<QByteArray>("blkid");
        QTest::addColumn<bool>("mountsFile");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("blkid prints nothing") << QByteArray() << true << QStringList{"blkid"};
        QTest::newRow("no candidate") << QByteArray("/dev/sda2: TYPE=\"ext4\"\n") << true << QStringList{"blkid"};
        QTest::newRow("mount table unreadable") << SystemAndStick << false << QStringList{"blkid"};
    }
    void nothingToMount()
    {
        QFETCH(QByteArray, blkid);
        QFETCH(bool, mountsFile);
        UsbFixture fix;
        if (mountsFile)
            fix.dir.writeFile("mounts", "/dev/sdb1 /mnt vfat rw 0 0\n");
        fix.os.setAnswer("blkid", blkid);
        QCOMPARE(FindUsbDisk(), QString());
        QTEST(fix.os.calls, "calls");
    }

    void backlightFollowsLastRequest()
    {
        UsbFixture fix;
        QVERIFY(SetBacklight(0));
        QCOMPARE(BacklightOff, 1);
        QFile file(fix.dir.filePath("bl_power"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("1\n"));
        file.close();
        SetBacklight(5);
        QCOMPARE(BacklightOff, 0);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("0\n"));
    }

    void backlightFlagKeptWithoutSwitch()
    {
        TestWorkDir dir;
        dir.writeFile("monitor.ini", "[board]\nbacklightFile=absent/bl_power\n");
        AppSettings::Reload();
        MessageCapture log;
        BacklightOff = 0;
        QVERIFY(!SetBacklight(0));
        QCOMPARE(BacklightOff, 0);
        BacklightOff = 1;
        QVERIFY(!SetBacklight(1));
        QCOMPARE(BacklightOff, 1);
        BacklightOff = 0;
        // Every verdict switches it: a panel without the switch says so once.
        QCOMPARE(log.texts(QtWarningMsg).filter("cannot switch the backlight through").size(), 1);
    }

    void sleepAndExit()
    {
        FakeOsActions os;
        SleepOneSecond();
        SleepAndExit(0);
        QCOMPARE(os.calls, (QStringList{"sleep 1000", "sleep 1000", "exit 0"}));
    }
};

QTEST_GUILESS_MAIN(TestBoardHelpers)
#include "tst_boardhelpers.moc"
