// Camera enumeration and binding with stand-in drivers: binding order by the serial serials, opening
// at start-up, the simulated fallback, and writing the binding to SN.db.
#include <QtTest>

#include <QSqlDatabase>
#include <QSqlQuery>

#include <cstring>
#include <memory>

#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "devices/cameras/cameradriver.h"
#include "devices/cameras/camerainterface.h"
#include "devices/cameras/cameraregistry.h"
#include "devices/cameras/simulatecamera.h"
#include "fakecamera.h"
#include "testworkdir.h"

namespace {

// Sets the whole serial table: slots beyond the given list become empty, and serials beyond
// MaxCameras are ignored.
void SetSerialSlots(const QStringList &serials)
{
    // Clearing also supplies the terminators: strncpy adds none when it cuts a serial at
    // CameraSerialBytes - 1, so the last byte of each slot must already be zero.
    std::memset(CameraSerials, 0, sizeof CameraSerials);
    for (int i = 0; i < serials.size() && i < MaxCameras; ++i)
        std::strncpy(CameraSerials[i], serials[i].toLatin1().constData(), CameraSerialBytes - 1);
}

// Returns every slot, empty ones included, so an expected list needs MaxCameras entries.
QStringList SerialSlots()
{
    QStringList serials;
    for (int i = 0; i < MaxCameras; ++i)
        serials << QString::fromLatin1(CameraSerials[i]);
    return serials;
}

// A fake driver in the registry's list; returns its bench to steer and inspect it.
std::shared_ptr<FakeCamera::Bench> AddDriver(int bit, const QString &id, const QList<QByteArray> &keys,
                                             const QSet<QByteArray> &failing = {})
{
    auto bench = std::make_shared<FakeCamera::Bench>();
    bench->keys = keys;
    bench->failingKeys = failing;
    // The factory shares ownership of the bench, so all cameras it creates report to the one the
    // test holds. The bit is what the vendor mask is matched against.
    CameraDriverList().append({bit, [id, bench] { return new FakeCamera(id, bench); }});
    return bench;
}

// Writes devices in the "key" or "key#tag" form of the binding table, so two devices with one key
// stay distinguishable in a comparison.
QStringList Keys(const QList<CameraInfo> &devices)
{
    QStringList keys;
    for (const CameraInfo &info : devices)
        keys << QString::fromLatin1(info.Key()) + (info.extraText.isEmpty() ? QString() : "#" + info.extraText);
    return keys;
}

// Opened cameras are listed by the serial number each reports, in camera-number order.
QStringList Keys(const QList<CameraInterface *> &cameras)
{
    QStringList keys;
    for (CameraInterface *camera : cameras)
        keys << camera->GetSerialNumber();
    return keys;
}

}  // namespace

// The tests follow the start-up path through the registry's global state: AddDriver fills the
// driver list, EnumerateCameras collects the devices of the drivers the mask admits and puts those
// bound by a serial slot first, and OpenCameras turns the list into numbered cameras or falls back
// to a simulated pair. SaveCameraSerials then writes the serials of the opened cameras back to the
// slots and the database. Serial slots and vendor mask must therefore be set before enumeration,
// and the colour settings before opening.
class TestCameraRegistry : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Registry, driver list and slots are globals that outlive a test function. The vendor
        // mask has to come back as well: the row that sets it to 0 is followed by tests that
        // expect to find devices.
        ResetCameraRegistry();
        CameraDriverList().clear();
        SetSerialSlots({});
    }
    void cleanupTestCase()
    {
        // init only runs before a test, so what the last one left behind is released here.
        ResetCameraRegistry();
        CameraDriverList().clear();
    }

    // Devices are written "key" or "key#tag" (the tag tells two devices with one key apart).
    void bindingOrder_data()
    {
        QTest::addColumn<QStringList>("serials");
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("serials B, A, unbound; found C, A, B: B, A, C")
            << QStringList{"B", "A", "0"} << QStringList{"C", "A", "B"} << QStringList{"B", "A", "C"};
        // The absent X leaves no gap: B, bound to the third slot, moves up to second place.
        QTest::newRow("serials A, absent X, B: A, B, then the rest in found order")
            << QStringList{"A", "X", "B"} << QStringList{"C", "B", "D", "A"} << QStringList{"A", "B", "C", "D"};
        QTest::newRow("nothing bound keeps the found order")
            << QStringList{} << QStringList{"C", "A", "B"} << QStringList{"C", "A", "B"};
        // "0" is what a cleared slot is saved as, so it must count as unbound and not as a serial
        // to look for.
        QTest::newRow("serials stored as 0 bind nothing")
            << QStringList{"0", "0"} << QStringList{"C", "A"} << QStringList{"C", "A"};
        // The empty slots between the first and the eighth are skipped, so H becomes the second
        // camera, not the eighth.
        QTest::newRow("last slot bound as well as the first")
            << QStringList{"A", "", "", "", "", "", "", "H"} << QStringList{"H", "Z", "A"}
            << QStringList{"A", "H", "Z"};
        // A serial cannot tell the two apart, so both go ahead of C. Their found order is
        // reversed, and this row holds that order fixed.
        QTest::newRow("two devices with one key: both move, the later first")
            << QStringList{"A"} << QStringList{"A#1", "C", "A#2"} << QStringList{"A#2", "A#1", "C"};
        QTest::newRow("keys compare case-sensitively")
            << QStringList{"abc"} << QStringList{"X", "ABC", "abc"} << QStringList{"abc", "X", "ABC"};
    }
    void bindingOrder()
    {
        QFETCH(QStringList, serials);
        QFETCH(QStringList, found);
        QFETCH(QStringList, order);
        SetSerialSlots(serials);
        QList<CameraInfo> devices;
        for (const QString &device : found) {
            CameraInfo info;
            // "A#1" gives the key A and the tag 1; without a "#" the second section is empty, and
            // so is the tag.
            info.SetKey(device.section('#', 0, 0).toLatin1());
            info.extraText = device.section('#', 1);
            devices << info;
        }
        OrderByCameraSerials(devices);
        QCOMPARE(Keys(devices), order);
    }

    void enumerationFollowsTheDriverOrderAndTheVendorMask_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<QStringList>("registered");
        QTest::newRow("all vendors") << AllCameraVendors() << QStringList{"IR1", "H1", "H2", "D1"}
                                     << QStringList{"do3think", "fotric", "hik", "hikir"};
        // 0x20C contains 0x200 and 0x8, which admit do3think and hik, but neither 0x10 nor 0x100.
        // Its remaining bit, 0x4, matches no driver of this test.
        QTest::newRow("thermal drivers left out") << 0x20C << QStringList{"H1", "H2", "D1"}
                                                  << QStringList{"do3think", "hik"};
        QTest::newRow("no vendor") << 0 << QStringList{} << QStringList{};
    }
    void enumerationFollowsTheDriverOrderAndTheVendorMask()
    {
        QFETCH(int, mask);
        QFETCH(QStringList, found);
        QFETCH(QStringList, registered);
        // The order of these calls decides the order of the devices found: IR1 comes first
        // although hik has the lower bit.
        AddDriver(0x10, "hikir", {"IR1"});
        AddDriver(0x100, "fotric", {});  // finds nothing, registered all the same
        AddDriver(0x8, "hik", {"H1", "H2"});
        AddDriver(0x200, "do3think", {"D1"});
        CameraVendorMask = mask;
        EnumerateCameras();
        QCOMPARE(Keys(CameraInfoList), found);
        // A driver that is admitted is registered even with no device, whereas one the mask leaves
        // out is not registered at all.
        QCOMPARE(QStringList(CameraDriverMap.keys()), registered);
    }

    void boundDevicesBecomeTheirCameraNumbers()
    {
        AddDriver(0x10, "hikir", {"C", "A"});
        AddDriver(0x8, "hik", {"B"});
        // The slots work across drivers: B, found last and by the second driver, becomes camera 1,
        // A becomes camera 2, and the unbound C follows.
        SetSerialSlots({"B", "A"});
        EnumerateCameras();
        OpenCameras(nullptr);
        QCOMPARE(Keys(OpenedCameras), (QStringList{"B", "A", "C"}));
        // The camera must come from the driver that found its device, not from the first one in
        // the list.
        QCOMPARE(OpenedCameras[0]->GetInterfaceID(), QString("hik"));
        QCOMPARE(CameraCount, 3);
        QVERIFY(!CameraSimulation);
    }

    void nineDevicesOpenEight()
    {
        auto bench = AddDriver(0x8, "hik", {"K1", "K2", "K3", "K4", "K5", "K6", "K7", "K8", "K9"});
        EnumerateCameras();
        // Enumeration keeps all nine devices; the limit of eight applies only when they are
        // opened.
        QCOMPARE(CameraInfoList.size(), 9);
        OpenCameras(nullptr);
        QCOMPARE(CameraCount, 8);
        QCOMPARE(Keys(OpenedCameras), (QStringList{"K1", "K2", "K3", "K4", "K5", "K6", "K7", "K8"}));
        QCOMPARE(bench->openedKeys.size(), 8);  // the ninth is never tried
    }

    // A device that does not open gives its camera number (and that number's colour setting) to
    // the next device.
    void failedOpenShiftsTheFollowingCamerasAndTheirColourSlots()
    {
        AddDriver(0x8, "hik", {"A", "B", "C", "D"}, {"B"});
        SetSerialSlots({"B", "A"});  // B is bound to camera 1 but fails
        SysParam record;
        // These settings belong to camera numbers, not to devices. When B fails, A becomes camera
        // 1 and takes colour, C becomes camera 2 and takes grey, and D becomes camera 3 and takes
        // colour. Had the numbers stayed with the devices, A would be grey.
        record.slot[Slot::ColourMode0 + 0] = 1;
        record.slot[Slot::ColourMode0 + 1] = 0;
        record.slot[Slot::ColourMode0 + 2] = 1;
        EnumerateCameras();
        // Binding is settled before any device is opened, so B still leads the list although it
        // will fail.
        QCOMPARE(Keys(CameraInfoList), (QStringList{"B", "A", "C", "D"}));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("camera device 1 of hik .*\"B\".* did not open"));
        OpenCameras(&record);
        QCOMPARE(Keys(OpenedCameras), (QStringList{"A", "C", "D"}));
        QCOMPARE(OpenedCameras[0]->IsColorMode(), true);
        QCOMPARE(OpenedCameras[1]->IsColorMode(), false);
        QCOMPARE(OpenedCameras[2]->IsColorMode(), true);
        int w = 0, h = 0;
        OpenedCameras[0]->GetImageSize(&w, &h);
        // A colour frame has 4 bytes per pixel; the extra byte must keep 0xEE. Receiving all 4 * w
        // * h bytes shows that the colour mode was in place before the frame buffer was sized.
        std::vector<uchar> frame(4 * w * h + 1, 0xEE);
        // The cast holds because each driver in the list creates FakeCamera objects, and with
        // three devices open there is no simulated fallback.
        auto *fake = static_cast<FakeCamera *>(OpenedCameras[0]);
        const std::vector<uchar> delivered(4 * w * h, 3);
        fake->Frames().StoreFrame(delivered.data(), static_cast<int>(delivered.size()));
        QVERIFY(OpenedCameras[0]->GetFrame(frame.data()));
        QCOMPARE(frame[4 * w * h - 1], uchar(3));
        QCOMPARE(frame[4 * w * h], uchar(0xEE));
    }

    void noCameraOpensFallsBackToTwoSimulatedCameras_data()
    {
        QTest::addColumn<QList<QByteArray>>("keys");
        QTest::addColumn<QSet<QByteArray>>("failing");
        QTest::newRow("no device found") << QList<QByteArray>{} << QSet<QByteArray>{};
        QTest::newRow("every device fails to open") << QList<QByteArray>{"A", "B"} << QSet<QByteArray>{"A", "B"};
    }
    void noCameraOpensFallsBackToTwoSimulatedCameras()
    {
        QFETCH(QList<QByteArray>, keys);
        QFETCH(QSet<QByteArray>, failing);
        AddDriver(0x8, "hik", keys, failing);
        SysParam record;
        record.slot[Slot::ColourMode0] = 1;  // the simulated pair is grey whatever the settings say
        EnumerateCameras();
        // One expectation per failing device: Qt Test fails the test if an announced message never
        // arrives, so each failure has to be reported. The row without devices expects none.
        for (int i = 0; i < keys.size(); ++i)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("did not open"));
        OpenCameras(&record);
        QVERIFY(CameraSimulation);
        QCOMPARE(CameraCount, 2);
        // The simulated pair takes over the device list: in the first row it was empty, in the
        // second it held A and B.
        QCOMPARE(CameraInfoList.size(), 2);
        QVERIFY(CameraDriverMap.contains("simulatecamera_IID"));
        // The fallback adds its own driver beside those already registered and does not replace
        // them.
        QVERIFY(CameraDriverMap.contains("hik"));
        for (int k = 0; k < 2; ++k) {
            QCOMPARE(OpenedCameras[k]->GetInterfaceID(), QString("simulatecamera_IID"));
            QCOMPARE(OpenedCameras[k]->GetCameraInfo().index, k);
            QVERIFY(!OpenedCameras[k]->IsColorMode());
        }
    }

    void unknownDriverGivesNoCamera()
    {
        AddDriver(0x8, "hik", {"A"});
        EnumerateCameras();
        CameraInfo stranger = CameraInfoList.first();
        // An otherwise valid device whose driver is not registered must give a null pointer and
        // not be opened by some other driver.
        stranger.interfaceId = "mindcamera_IID";
        QCOMPARE(CreateAndOpenCamera(stranger, false), nullptr);
        // The second argument is the colour mode. The caller owns the camera returned, hence the
        // delete below.
        CameraInterface *camera = CreateAndOpenCamera(CameraInfoList.first(), true);
        QVERIFY(camera);
        QVERIFY(camera->IsColorMode());
        delete camera;
    }

    // SaveCameraSerials on a temporary SN.db from which two rows are missing: every slot ends up
    // stored exactly once, and one log line is written per camera in use.
    void saveCameraSerials_data()
    {
        QTest::addColumn<int>("reset");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("lines");
        const QString longKey(70, 'L');
        // Three cameras are in use, so the five slots left over are stored as "0", but only three
        // lines are logged.
        QTest::newRow("reset 0 with order 2, 0, 1")
            << 0 << QStringList{longKey.left(63), "K1", "K0", "0", "0", "0", "0", "0"}
            << QStringList{"Save SN 1: " + longKey.left(63), "Save SN 2: K1", "Save SN 3: K0"};
        QTest::newRow("reset 1 clears every slot")
            << 1 << QStringList{"0", "0", "0", "0", "0", "0", "0", "0"}
            << QStringList{"Save SN 1: 0", "Save SN 2: 0", "Save SN 3: 0"};
    }
    void saveCameraSerials()
    {
        QFETCH(int, reset);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, lines);
        TestWorkDir dir;
        // Declared after the directory, so it runs first and closes the database file before the
        // directory goes. It also runs when a failed check returns early.
        const auto closeDb = qScopeGuard([] {
            QSqlDatabase::database("dbT").close();
            QSqlDatabase::removeDatabase("dbT");
        });
        {
            // The save reaches the database through this connection name. The enclosing block ends
            // db and q before the guard runs, since removeDatabase warns while a connection is
            // still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "dbT");
            db.setDatabaseName(dir.filePath("SN.db"));
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec("CREATE TABLE sysparam (name TEXT, value TEXT)"));
            for (int i = 0; i < 8; ++i) {
                // An UPDATE alone would change nothing for slots 5 and 6, so the save has to
                // insert the rows that are missing.
                if (i == 5 || i == 6)
                    continue;  // rows lost from this file
                QVERIFY(q.exec(QStringLiteral("INSERT INTO sysparam VALUES ('serialNB%1', 'old%1')").arg(i)));
            }
        }
        AddDriver(0x8, "hik", {"K0", QByteArray(70, 'L'), "K1"});  // a key keeps 63 characters
        EnumerateCameras();
        OpenCameras(nullptr);
        QCOMPARE(CameraCount, 3);
        // Entry k is the slot that opened camera k is saved to: K0 goes to slot 2, the long key to
        // slot 0 and K1 to slot 1, which gives the stored order long key, K1, K0.
        CameraOrder[0] = 2;
        CameraOrder[1] = 0;
        CameraOrder[2] = 1;
        QStringList logged;
        CameraOperatorLog = [&logged](const QString &line) { logged << line; };

        SaveCameraSerials(reset);

        QCOMPARE(SerialSlots(), stored);
        QCOMPARE(logged, lines);
        {
            // This query lives in a block of its own too, so it has ended before the guard removes
            // the connection.
            QSqlQuery q(QSqlDatabase::database("dbT"));
            QVERIFY(q.exec("SELECT name, value FROM sysparam ORDER BY name"));
            QStringList rows;
            while (q.next())
                rows << q.value(0).toString() + "=" + q.value(1).toString();
            QStringList expected;
            // Eight rows in name order, compared as a whole, rule out a missing row, a duplicate
            // and a leftover "old" value at once.
            for (int i = 0; i < 8; ++i)
                expected << QStringLiteral("serialNB%1=%2").arg(i).arg(stored[i]);
            QCOMPARE(rows, expected);
        }
    }

    void saveWithoutSerialDatabaseStillSetsTheSlots()
    {
        AddDriver(0x8, "hik", {"K0"});
        EnumerateCameras();
        OpenCameras(nullptr);
        QStringList logged;
        CameraOperatorLog = [&logged](const QString &line) { logged << line; };
        // No connection is set up in this test, so the save must warn, yet still fill the slots
        // and write its log line.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("SN.db connection .* not open"));
        SaveCameraSerials(0);
        QCOMPARE(SerialSlots().first(), QString("K0"));
        // One line, because one camera is open; the seven unused slots are not logged.
        QCOMPARE(logged, QStringList{"Save SN 1: K0"});
    }
};

QTEST_GUILESS_MAIN(TestCameraRegistry)
#include "tst_cameraregistry.moc"
