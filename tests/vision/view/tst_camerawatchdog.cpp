// Camera watchdog: a lost camera with its numbered operator-log lines, reconnect attempts on every tick
// and the settings pushed again, the camera's loss notice recorded at once, a connected camera without
// frames never treated as lost, frames that are all refused shown once, and the cameras that may go
// without frames (simulated, triggered, not grabbing, closed). Then the same through the camera view.
#include <QtTest>

#include <thread>

#include "cameraviewglobals.h"
#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "core/text/texttable.h"
#include "devices/cameras/cameratype.h"
#include "messagecapture.h"
#include "recordingcamera.h"
#include "testworkdir.h"
#include "vision/engine/cameralink.h"
#include "vision/cameraviewstate.h"
#include "vision/view/camerawatchdog.h"
#include "vision/view/cammerwidget.h"

namespace {
const QString Reconnected = QStringLiteral("相机REC-0001，重连成功");

QString LossLine(int n)
{
    return QStringLiteral("The %1th Camera Lost, REC-0001").arg(n);
}

// The stored settings as the push sends them with a zeroed live record.
const QStringList Push{"SetTriggerMode 0", "SetExposure 0", "SetGain 0", "SetContrast 0", "SetSharpness 0",
                       "SetGamma 0", "SetAutoWDR 0", "SetAutoExp 0", "StopGrabbing", "SetFrameRate 0",
                       "StartGrabbing", "SetMirror 0 0"};

// A grabbing camera on a watchdog, with the operator log kept.
struct Bench
{
    explicit Bench(int kind = CAMERA_VISIBLE) : camera(64, 48, false, kind), link(0, &camera)
    {
        SysParamLive = &param;
        link.ApplyCameraParams();
        camera.calls.clear();
    }
    ~Bench() { SysParamLive = nullptr; }
    CameraWatchdog::Outcome Tick()
    {
        return watchdog.Tick(link, QStringLiteral("REC-0001"), [this](const QString &line) { log << line; });
    }
    SysParam param;
    RecordingCamera camera;
    CameraLink link;
    CameraWatchdog watchdog;
    QStringList log;
};
}  // namespace

class TestCameraWatchdog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        FillTextTable();
        LanguageIndex = 1;
    }

    void framesKeepTheCameraAlive()
    {
        Bench b;
        for (int tick = 0; tick < 5; ++tick) {
            b.camera.Deliver();
            b.camera.Deliver();
            QCOMPARE(b.Tick(), CameraWatchdog::Alive);
        }
        QCOMPARE(b.link.framesLastSecond, 2);
        QVERIFY(b.camera.calls.isEmpty());
        QVERIFY(b.log.isEmpty());
    }

    // Unplugged: one loss line numbered 1, reconnects every tick, then the reconnect line and every
    // setting again; the next loss is numbered 2.
    void lossAndReconnect()
    {
        Bench b;
        b.camera.connected = false;
        QCOMPARE(b.Tick(), CameraWatchdog::Lost);
        QCOMPARE(b.camera.calls, (QStringList{"IsConnected", "StopAndClose", "Reconnect"}));
        QCOMPARE(b.log, QStringList{LossLine(1)});
        QCOMPARE(b.link.lossCount, 2);
        QVERIFY(!b.link.cameraAlive);
        QVERIFY(b.link.grabbing);

        b.camera.calls.clear();
        QCOMPARE(b.Tick(), CameraWatchdog::StillLost);
        QCOMPARE(b.Tick(), CameraWatchdog::StillLost);
        QCOMPARE(b.camera.calls, (QStringList{"Reconnect", "Reconnect"}));
        QCOMPARE(b.log.size(), 1);

        b.camera.calls.clear();
        b.camera.reconnectWorks = true;
        QCOMPARE(b.Tick(), CameraWatchdog::Reconnected);
        QVERIFY(b.link.cameraAlive);
        QCOMPARE(b.camera.calls, QStringList{"Reconnect"} + Push);
        QCOMPARE(b.log, (QStringList{LossLine(1), Reconnected}));

        b.camera.calls.clear();
        b.camera.Deliver();
        QCOMPARE(b.Tick(), CameraWatchdog::Alive);
        b.camera.connected = false;
        b.camera.reconnectWorks = false;
        QCOMPARE(b.Tick(), CameraWatchdog::Lost);
        QCOMPARE(b.log.last(), LossLine(2));
        QCOMPARE(b.link.lossCount, 3);
    }

    void lossLineInTheCurrentLanguage()
    {
        Bench b;
        LanguageIndex = 0;
        b.camera.connected = false;
        b.Tick();
        LanguageIndex = 1;
        QCOMPARE(b.log, QStringList{QStringLiteral("第1次丢失相机, REC-0001")});
    }

    // A camera that calls itself connected but has stopped delivering is not lost, however long it
    // stays silent: no loss line, no close, no reconnect.
    void silentConnectedCameraIsNotLost()
    {
        Bench b;
        for (int tick = 0; tick < 10; ++tick)
            QCOMPARE(b.Tick(), CameraWatchdog::Alive);
        QVERIFY(b.link.cameraAlive);
        QVERIFY(b.log.isEmpty());
        QVERIFY(!b.camera.calls.contains("StopAndClose"));
        QVERIFY(!b.camera.calls.contains("Reconnect"));
        QCOMPARE(b.link.framesLastSecond, 0);
    }

    // A camera whose frames are all refused: the format shown and said once (the driver warns of the
    // frames), no loss and no reconnect loop; a stored frame clears it, and a new run is said again.
    void refusedFramesShownOnce()
    {
        Bench b;
        MessageCapture messages;
        b.camera.refusedFormat = QStringLiteral("Mono16");
        for (int tick = 0; tick < 5; ++tick) {
            b.camera.refusedFrames += 8;
            QCOMPARE(b.Tick(), CameraWatchdog::Alive);
        }
        QCOMPARE(b.watchdog.RefusedFormat(), QStringLiteral("Mono16"));
        const QStringList said = messages.texts(QtInfoMsg).filter(QStringLiteral("sends only"));
        QCOMPARE(said.size(), 1);
        QVERIFY2(said.first().contains("Mono16"), qPrintable(said.first()));
        QVERIFY(messages.texts(QtWarningMsg).isEmpty());
        QVERIFY(b.log.isEmpty());
        QVERIFY(!b.camera.calls.contains("Reconnect"));

        b.camera.refusedFormat.clear();
        b.camera.Deliver();
        QCOMPARE(b.Tick(), CameraWatchdog::Alive);
        QVERIFY(b.watchdog.RefusedFormat().isEmpty());
        b.camera.refusedFormat = QStringLiteral("BayerGR8");
        b.camera.refusedFrames += 8;
        QCOMPARE(b.Tick(), CameraWatchdog::Alive);
        QCOMPARE(b.watchdog.RefusedFormat(), QStringLiteral("BayerGR8"));
        QCOMPARE(messages.texts(QtInfoMsg).filter(QStringLiteral("sends only")).size(), 2);
    }

    // A camera whose frames were all refused and that then sends nothing: the refused format is no
    // longer what it sends (the driver still names the last refused frame's), and nothing more is said.
    void refusedThenNothingIsNotShownAsRefused()
    {
        Bench b;
        MessageCapture messages;
        b.camera.refusedFormat = QStringLiteral("Mono8");
        b.camera.refusedFrames += 8;
        QCOMPARE(b.Tick(), CameraWatchdog::Alive);
        QCOMPARE(b.watchdog.RefusedFormat(), QStringLiteral("Mono8"));
        for (int tick = 0; tick < 3; ++tick) {
            QCOMPARE(b.Tick(), CameraWatchdog::Alive);
            QVERIFY(b.watchdog.RefusedFormat().isEmpty());
        }
        QCOMPARE(messages.texts(QtInfoMsg).filter(QStringLiteral("sends only")).size(), 1);
        QVERIFY(b.link.cameraAlive);
    }

    // The rate a check waits for its picture by: every frame that came in the watchdog's second, stored
    // or refused; a second without any keeps the rate of the last one that had some.
    void frameRateCountsEveryFrameThatCame_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("refused");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("earlier");  // refused frames an earlier driver of the camera had counted
        QTest::newRow("stored frames") << 3 << 0 << 3 << 0;
        QTest::newRow("every frame refused") << 0 << 8 << 8 << 0;
        QTest::newRow("some stored, some refused") << 2 << 5 << 7 << 0;
        // A driver made anew (a reconnect) counts from zero: the rate does not wrap to billions.
        QTest::newRow("refused by a driver made anew") << 0 << 8 << 8 << 1000;
    }
    void frameRateCountsEveryFrameThatCame()
    {
        QFETCH(int, stored);
        QFETCH(int, refused);
        QFETCH(int, rate);
        QFETCH(int, earlier);
        Bench b;
        QCOMPARE(b.link.frameRate, 0);
        b.camera.refusedFormat = QStringLiteral("Mono16");
        if (earlier > 0) {
            b.camera.refusedFrames = quint32(earlier);
            b.Tick();
            b.camera.refusedFrames = 0;
        }
        for (int tick = 0; tick < 2; ++tick) {
            for (int i = 0; i < stored; ++i)
                b.camera.Deliver();
            b.camera.refusedFrames += quint32(refused);
            b.Tick();
            QCOMPARE(b.link.frameRate, rate);
        }
        // Nothing comes: the camera's rate is still the one it sent at.
        b.Tick();
        QCOMPARE(b.link.frameRate, rate);
        QCOMPARE(b.link.framesLastSecond, 0);
    }

    // The camera's loss notice records the loss at once, even right after frames were counted, and asks
    // for the first reconnect; a notice from a camera that calls itself connected changes nothing.
    void lossNoticeRecordsAtOnce()
    {
        Bench b;
        b.camera.Deliver();
        QCOMPARE(b.watchdog.LossNoticed(b.link, QStringLiteral("REC-0001"), nullptr), CameraWatchdog::Alive);
        QVERIFY(!b.camera.calls.contains("StopAndClose"));
        b.camera.connected = false;
        b.camera.calls.clear();
        QCOMPARE(b.watchdog.LossNoticed(b.link, QStringLiteral("REC-0001"),
                                        [&b](const QString &line) { b.log << line; }),
                 CameraWatchdog::Lost);
        QCOMPARE(b.camera.calls, (QStringList{"IsConnected", "StopAndClose", "Reconnect"}));
        QCOMPARE(b.log, QStringList{LossLine(1)});
        // The tick that follows only tries to reconnect: the loss is not counted twice.
        b.camera.calls.clear();
        QCOMPARE(b.Tick(), CameraWatchdog::StillLost);
        QCOMPARE(b.camera.calls, QStringList{"Reconnect"});
        QCOMPARE(b.log.size(), 1);
    }

    // Cameras that may rightly go without frames: none of them is ever declared lost for it.
    void silenceThatIsNoLoss_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("asked");
        QTest::newRow("simulated camera") << int(CAMERA_SIMULATED) << "grabbing" << true;
        QTest::newRow("camera waiting for its trigger") << int(CAMERA_VISIBLE) << "triggered" << true;
        QTest::newRow("camera not grabbing") << int(CAMERA_VISIBLE) << "stopped" << false;
        QTest::newRow("camera closed") << int(CAMERA_VISIBLE) << "closed" << false;
    }
    void silenceThatIsNoLoss()
    {
        QFETCH(int, kind);
        QFETCH(QString, state);
        QFETCH(bool, asked);
        Bench b(kind);
        if (state == "triggered")
            b.link.SetTriggerMode(1);
        else if (state == "stopped")
            b.link.StopGrab();
        else if (state == "closed")
            b.link.CloseCamera();
        b.camera.calls.clear();
        for (int tick = 0; tick < 10; ++tick)
            QCOMPARE(b.Tick(), CameraWatchdog::Alive);
        QVERIFY(b.link.cameraAlive);
        QVERIFY(b.log.isEmpty());
        QCOMPARE(b.camera.calls.contains("IsConnected"), asked);
        QVERIFY(!b.camera.calls.contains("Reconnect"));
    }

    // A disconnected simulated or triggered camera is still lost at once.
    void disconnectedTriggeredCameraIsLost()
    {
        Bench b;
        b.link.SetTriggerMode(1);
        b.camera.connected = false;
        QCOMPARE(b.Tick(), CameraWatchdog::Lost);
    }

    // The view's timer slot runs the watchdog and writes to the main window's operator log.
    void viewSlot()
    {
        TestWorkDir dir;
        CameraViewGlobals globals(1);
        QStringList log;
        globals.plant.operatorLog = [&log](const QString &line) { log << line; };
        {
            RecordingCamera camera(64, 48);
            CammerWidget view(nullptr, 0, &camera);
            QCOMPARE(view.station.watchdogTimer->interval(), CameraWatchdog::IntervalMs);
            QVERIFY(view.station.grabbing);
            camera.connected = false;
            camera.calls.clear();
            view.station.TimerFPS();
            QVERIFY(!view.station.cameraAlive);
            QCOMPARE(view.station.lossCount, 2);
            QCOMPARE(log, QStringList{LossLine(1)});
            camera.reconnectWorks = true;
            view.station.TimerFPS();
            QVERIFY(view.station.cameraAlive);
            QCOMPARE(log.last(), Reconnected);
            QVERIFY(camera.calls.contains("SetMirror 0 0"));
            // The camera's loss notice, from its library thread, reaches the view queued.
            camera.connected = false;
            camera.reconnectWorks = false;
            std::thread library([&camera] { emit camera.sigConnectionLost(); });
            library.join();
            QVERIFY(view.station.cameraAlive);
            QTRY_COMPARE(log.last(), LossLine(2));
            QVERIFY(!view.station.cameraAlive);
        }
    }
};

QTEST_MAIN(TestCameraWatchdog)
#include "tst_camerawatchdog.moc"
