// The built-in driver list: the registry enumerates the area cameras of all three makers (the simulated
// GigE Vision camera and the two stand-in libraries) in the vendor mask's order, and leaves out a maker
// whose bit is not in the mask.
#include <QtTest>

#include <cstring>

#include "platform/appsettings.h"
#include "core/system/globals.h"
#include "devices/cameras/cameraregistry.h"
#include "devices/cameras/do3thinkcamera.h"
#include "devices/cameras/hikcamera.h"
#include "devices/cameras/mindcamera.h"
#include "platform/dvpcameralibrary.h"
#include "platform/mvcamsdklibrary.h"
#include "simulatedgigecamera.h"
#include "simulatorlock.h"
#include "stublibraries.h"
#include "testworkdir.h"

namespace {

QStringList Drivers()
{
    QStringList ids;
    for (const CameraInfo &info : CameraInfoList)
        ids << info.interfaceId + ":" + QString::fromLatin1(info.Key());
    return ids;
}

}  // namespace

class TestCameraDriverList : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        work_.writeFile(AppSettings::FileName(), "[cameras]\ngigeAddresses=127.0.0.1\n");
        AppSettings::Reload();
        const QByteArray dvp = StubPath("DVPCamera64.dll").toLocal8Bit();
        const QByteArray mv = StubPath("MVCAMSDK_X64.dll").toLocal8Bit();
        QVERIFY(DvpCameraLibrary::Get(dvp.constData()));
        QVERIFY(MvCamSdkLibrary::Get(mv.constData()));
        QLibrary dvpStub(StubPath("DVPCamera64.dll"));
        QLibrary mvStub(StubPath("MVCAMSDK_X64.dll"));
        auto addDvp = reinterpret_cast<void (*)(const char *, const char *, int, int)>(dvpStub.resolve("DvpStub_AddDevice"));
        auto addMv = reinterpret_cast<void (*)(const char *, int, int, int)>(mvStub.resolve("MvStub_AddDevice"));
        QVERIFY(addDvp && addMv);
        addDvp("DVP-A", "DVP-KEY-A", 8, 4);
        addMv("MV-SN-A", 0, 8, 4);
        addMv("MV-SN-B", 0, 8, 4);
        std::memset(CameraSerials, 0, sizeof CameraSerials);
        QVERIFY(sim_.Start());
    }
    void cleanupTestCase() { ResetCameraRegistry(); }

    void mask_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<QStringList>("devices");
        const QString hik = QString::fromLatin1(HikCamera::InterfaceId) + ":SIMGIGE0001";
        const QString mindA = QString::fromLatin1(MindCamera::InterfaceId) + ":MV-SN-A";
        const QString mindB = QString::fromLatin1(MindCamera::InterfaceId) + ":MV-SN-B";
        const QString dvp = QString::fromLatin1(Do3thinkCamera::InterfaceId) + ":DVP-KEY-A";
        QTest::newRow("every area camera") << (HikCamera::VendorBit | MindCamera::VendorBit | Do3thinkCamera::VendorBit)
                                           << QStringList{hik, mindA, mindB, dvp};
        QTest::newRow("without the MVCAMSDK bit") << (HikCamera::VendorBit | Do3thinkCamera::VendorBit)
                                                  << QStringList{hik, dvp};
        QTest::newRow("only Do3think") << int(Do3thinkCamera::VendorBit) << QStringList{dvp};
    }

    void mask()
    {
        QFETCH(int, mask);
        QFETCH(QStringList, devices);
        // A loaded machine can miss the simulator's discovery answer once; a wrong list never turns right.
        QTRY_COMPARE_WITH_TIMEOUT(
            [mask] {
                ResetCameraRegistry();
                CameraVendorMask = mask;
                EnumerateCameras();
                return Drivers();
            }(),
            devices, 10000);
    }

private:
    SimulatorLock simulatorLock_;  // taken before anything of the test runs
    TestWorkDir work_;
    SimulatedGigeCamera sim_;
};

QTEST_MAIN(TestCameraDriverList)
#include "tst_cameradriverlist.moc"
