// The Do3think and MVCAMSDK area cameras lost and found again through the camera watchdog, over their
// stand-in libraries: the library's loss notice gives the numbered loss line at once, reconnects fail
// while the device is away, and once it is back the reconnect line comes and the settings are sent again.
#include <QtTest>

#include <memory>

#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "core/text/texttable.h"
#include "devices/cameras/do3thinkcamera.h"
#include "devices/cameras/mindcamera.h"
#include "firstcamera.h"
#include "platform/dvpcameralibrary.h"
#include "platform/mvcamsdklibrary.h"
#include "stublibraries.h"
#include "vision/engine/cameralink.h"
#include "vision/view/camerawatchdog.h"

namespace {

constexpr int W = 4;
constexpr int H = 2;

// The stand-ins' controls this test uses: a device added, a frame pushed, the device lost.
struct Stand
{
    explicit Stand(const QString &file) : library(StubPath(file)) {}
    template <typename F>
    F resolve(const char *name)
    {
        return reinterpret_cast<F>(library.resolve(name));
    }
    QLibrary library;
};

// One driver behind its stand-in, driven the same way for both.
struct Driver
{
    std::function<void()> addDevice;
    std::function<void()> removeDevices;
    std::function<bool()> pushFrame;
    std::function<bool()> lose;
    std::function<QString()> calls;
    std::function<void()> clearCalls;
    std::function<CameraInterface *()> open;
    QString serial;
    QString restartCall;  // a call of the settings push that shows grabbing runs again
};

Stand &Dvp()
{
    static Stand stand(QStringLiteral("DVPCamera64.dll"));
    return stand;
}

Stand &Mv()
{
    static Stand stand(QStringLiteral("MVCAMSDK_X64.dll"));
    return stand;
}


// The first device the driver lists, opened in grey mode; null when there is none or it does not open.
template <class Camera>
CameraInterface *OpenFirst()
{
    return OpenFirstCamera<Camera>(false, false).release();
}

Driver Do3think()
{
    Driver d;
    auto reset = Dvp().resolve<void (*)()>("DvpStub_Reset");
    auto add = Dvp().resolve<void (*)(const char *, const char *, int, int)>("DvpStub_AddDevice");
    auto push = Dvp().resolve<int (*)(unsigned, int, const unsigned char *, int)>("DvpStub_PushFrame");
    auto lose = Dvp().resolve<int (*)(unsigned)>("DvpStub_Lose");
    auto calls = Dvp().resolve<const char *(*)()>("DvpStub_Calls");
    auto clear = Dvp().resolve<void (*)()>("DvpStub_ClearCalls");
    d.clearCalls = [clear] { clear(); };
    d.addDevice = [add] { add("DVP-A", "DVP-KEY-1", W, H); };
    d.removeDevices = [reset] { reset(); };
    d.pushFrame = [push] {
        const QByteArray grey(W * H, '\x30');
        return push(0, 30, reinterpret_cast<const uchar *>(grey.constData()), grey.size()) != 0;
    };
    d.lose = [lose] { return lose(0) != 0; };
    d.calls = [calls] { return QString::fromLatin1(calls()); };
    d.open = &OpenFirst<Do3thinkCamera>;
    d.serial = QStringLiteral("DVP-KEY-1");
    d.restartCall = QStringLiteral("dvpStart");
    return d;
}

Driver Mind()
{
    Driver d;
    auto reset = Mv().resolve<void (*)()>("MvStub_Reset");
    auto add = Mv().resolve<void (*)(const char *, int, int, int)>("MvStub_AddDevice");
    auto push = Mv().resolve<int (*)(unsigned, const unsigned char *, int)>("MvStub_PushFrame");
    auto connection = Mv().resolve<int (*)(unsigned, int)>("MvStub_Connection");
    auto calls = Mv().resolve<const char *(*)()>("MvStub_Calls");
    auto clear = Mv().resolve<void (*)()>("MvStub_ClearCalls");
    d.clearCalls = [clear] { clear(); };
    d.addDevice = [add] { add("MV-SN-0001", 0, W, H); };
    d.removeDevices = [reset] { reset(); };
    d.pushFrame = [push] {
        const QByteArray grey(W * H, '\x30');
        return push(0, reinterpret_cast<const uchar *>(grey.constData()), grey.size()) != 0;
    };
    d.lose = [connection] { return connection(0, 0) != 0; };
    d.calls = [calls] { return QString::fromLatin1(calls()); };
    d.open = &OpenFirst<MindCamera>;
    d.serial = QStringLiteral("MV-SN-0001");
    d.restartCall = QStringLiteral("CameraPlay");
    return d;
}

}  // namespace

class TestStandInCameraLoss : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        FillTextTable();
        LanguageIndex = 1;
        DvpCameraLibrary::Reset();
        QVERIFY(DvpCameraLibrary::Get(StubPath("DVPCamera64.dll").toLocal8Bit().constData()));
        MvCamSdkLibrary::Reset();
        QVERIFY(MvCamSdkLibrary::Get(StubPath("MVCAMSDK_X64.dll").toLocal8Bit().constData()));
    }

    void lossThroughTheWatchdog_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::newRow("Do3think") << "Do3think";
        QTest::newRow("MVCAMSDK") << "MVCAMSDK";
    }

    void lossThroughTheWatchdog()
    {
        QFETCH(QString, driver);
        const Driver d = driver == "Do3think" ? Do3think() : Mind();
        d.removeDevices();
        d.addDevice();
        std::unique_ptr<CameraInterface> camera(d.open());
        QVERIFY(camera);
        SysParam param;
        SysParamLive = &param;
        CameraLink link(0, camera.get());
        link.ApplyCameraParams();
        QVERIFY(link.grabbing);
        CameraWatchdog watchdog;
        QStringList log;
        auto write = [&log](const QString &line) { log << line; };
        QObject context;
        connect(camera.get(), &CameraInterface::sigConnectionLost, &context,
                [&] { watchdog.LossNoticed(link, d.serial, write); }, Qt::QueuedConnection);

        QVERIFY(d.pushFrame());
        QCOMPARE(watchdog.Tick(link, d.serial, write), CameraWatchdog::Alive);

        // Pulled right after a frame: the library's notice, and the device gone from its list.
        QVERIFY(d.pushFrame());
        QVERIFY(d.lose());
        d.removeDevices();
        // The notice reaches the watchdog queued; the frame counted before it does not hide the loss.
        QTRY_COMPARE(log, QStringList{QStringLiteral("The 1th Camera Lost, %1").arg(d.serial)});
        QVERIFY(!link.cameraAlive);
        QCOMPARE(watchdog.Tick(link, d.serial, write), CameraWatchdog::StillLost);
        QCOMPARE(watchdog.Tick(link, d.serial, write), CameraWatchdog::StillLost);
        QCOMPARE(log.size(), 1);

        // Plugged in again: the next tick reconnects and sends the settings, grabbing included.
        d.addDevice();
        d.clearCalls();
        QCOMPARE(watchdog.Tick(link, d.serial, write), CameraWatchdog::Reconnected);
        QCOMPARE(log.last(), QStringLiteral("相机%1，重连成功").arg(d.serial));
        QVERIFY2(d.calls().contains(d.restartCall), qPrintable(d.calls()));
        QVERIFY(camera->IsConnected());
        QVERIFY(d.pushFrame());
        QCOMPARE(watchdog.Tick(link, d.serial, write), CameraWatchdog::Alive);
        camera->StopAndClose();
        SysParamLive = nullptr;
    }
};

QTEST_MAIN(TestStandInCameraLoss)
#include "tst_standincameraloss.moc"
