// The GigE Vision area-camera driver against the GenICam library's simulated camera on 127.0.0.1:
// enumeration by maker, scales both ways, frame rates, grey and colour frames over the stream protocol,
// frames that cannot be stored, trigger mode, the open-error line, loss and reconnect by serial number, once
// the lost connection is released.
#include <QtTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "platform/appsettings.h"
#include "core/system/globals.h"
#include "core/params/sysparam.h"
#include "core/params/sysparamslots.h"
#include "core/text/texttable.h"
#include "gigelossrun.h"
#include "gigeloopback.h"
#include "devices/cameras/hikcamera.h"
#include "messagecapture.h"
#include "platform/genicamdevice.h"
#include "platform/libraryreaper.h"
#include "simulatedgigecamera.h"
#include "simulatorlock.h"
#include "testworkdir.h"
#include "vision/engine/cameralink.h"
#include "vision/view/camerawatchdog.h"

namespace {

using Sim = SimulatedGigeCamera;

constexpr int FrameWaitMs = 15000;

// Waits for a frame newer than the ones taken so far and copies it.
bool NextFrame(HikCamera &camera, QByteArray &frame)
{
    int width = 0, height = 0;
    camera.GetImageSize(&width, &height);
    frame = QByteArray(width * height * (camera.IsColorMode() ? 4 : 1), '\x7f');
    uchar *dst = reinterpret_cast<uchar *>(frame.data());
    camera.GetFrame(dst);  // drops a frame stored before the change the caller made
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < FrameWaitMs) {
        if (camera.GetFrame(dst))
            return true;
        QTest::qWait(5);
    }
    return false;
}

// Frames stored over `ms`.
int FramesOver(HikCamera &camera, int ms)
{
    int count = 0;
    camera.FramesSinceLastCheck(&count);
    QTest::qWait(ms);
    camera.FramesSinceLastCheck(&count);
    return count;
}

QByteArray Repeated(const QByteArray &pixel, int times)
{
    QByteArray bytes;
    for (int i = 0; i < times; ++i)
        bytes += pixel;
    return bytes;
}

}  // namespace

class TestHikCamera : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        FillTextTable();
        LanguageIndex = 1;
    }

    void makerTest_data()
    {
        QTest::addColumn<QByteArray>("maker");
        QTest::addColumn<bool>("listed");
        QTest::newRow("Hikrobot") << QByteArray("Hikrobot") << true;
        QTest::newRow("GEV in the name") << QByteArray("Vendor GEV") << true;
        QTest::newRow("another maker") << QByteArray("Aravis") << false;
        QTest::newRow("lower-case hik") << QByteArray("hikvision") << false;
    }

    // Only the makers the driver serves are listed, each keyed by its serial number.
    void makerTest()
    {
        QFETCH(QByteArray, maker);
        QFETCH(bool, listed);
        GigeLoopbackSettings settings;
        Sim::Setup setup;
        setup.maker = maker;
        Sim sim(setup);
        QVERIFY(sim.Start());
        HikCamera prototype;
        const QList<CameraInfo> devices = prototype.EnumerateDevices();
        QCOMPARE(devices.size(), listed ? 1 : 0);
        QCOMPARE(HikCamera::DeviceTable().size(), devices.size());
        if (!listed)
            return;
        QCOMPARE(devices.first().index, 0);
        QCOMPARE(devices.first().interfaceId, QString::fromLatin1(HikCamera::InterfaceId));
        QCOMPARE(devices.first().Key(), setup.serial);
    }

    // Nothing listens on the probed address: an empty list, found quickly.
    void noDeviceOnTheAddress()
    {
        GigeLoopbackSettings settings;
        QElapsedTimer took;
        took.start();
        HikCamera prototype;
        QVERIFY(prototype.EnumerateDevices().isEmpty());
        QVERIFY(took.elapsed() < 3000);
    }

    void loopbackAddressesStayApart_data()
    {
        QTest::addColumn<QByteArray>("probed");
        QTest::addColumn<QByteArray>("serial");
        QTest::addColumn<int>("grey");
        QTest::newRow("the tests' address") << QByteArray(Sim::TestAddress) << QByteArray("SIMGIGE0001") << 30;
        // Not the run command's own address, where a demonstration may run beside this test; the
        // simulator lock keeps this one to one test at a time.
        QTest::newRow("another loopback address") << QByteArray("127.0.0.3") << QByteArray("SIMGIGE0002") << 220;
    }

    // Simulators on two loopback addresses at once are two cameras: discovery at one address finds the
    // camera there alone, and the one it opens sends its own picture (as a monitor run on the run command's
    // address beside a test suite).
    void loopbackAddressesStayApart()
    {
        QFETCH(QByteArray, probed);
        QFETCH(QByteArray, serial);
        QFETCH(int, grey);
        TestWorkDir dir;
        dir.writeFile(AppSettings::FileName(), "[cameras]\ngigeAddresses=" + probed + "\n");
        AppSettings::Reload();
        auto reload = qScopeGuard([] { AppSettings::Reload(); });
        Sim::Setup tests;
        tests.serial = "SIMGIGE0001";
        Sim::Setup other;
        other.address = "127.0.0.3";
        other.serial = "SIMGIGE0002";
        Sim testsSim(tests);
        Sim otherSim(other);
        QVERIFY(testsSim.Start());
        QVERIFY(otherSim.Start());
        testsSim.SetPicture(30, 30, 30, 30);
        otherSim.SetPicture(220, 220, 220, 220);
        HikCamera prototype;
        const QList<CameraInfo> devices = prototype.EnumerateDevices();
        QCOMPARE(devices.size(), 1);
        QCOMPARE(devices.first().Key(), serial);
        std::unique_ptr<HikCamera> camera = OpenGigeCamera(false);
        QVERIFY(camera);
        QVERIFY(camera->StartGrabbing());
        QByteArray frame;
        QVERIFY(NextFrame(*camera, frame));
        QCOMPARE(frame, QByteArray(frame.size(), char(grey)));
        camera->StopAndClose();
    }

    void scales_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("value");
        QTest::addColumn<double>("device");
        QTest::newRow("gain 32 is 10 dB of 0..20") << "gain" << 32 << 10.0;
        QTest::newRow("gain 64 is the maximum") << "gain" << 64 << 20.0;
        QTest::newRow("gamma 125 is 2.0 of 0..4") << "gamma" << 125 << 2.0;
        QTest::newRow("gamma 250 is the maximum") << "gamma" << 250 << 4.0;
        QTest::newRow("gamma 3 keeps its step") << "gamma" << 3 << 0.048;
        QTest::newRow("sharpness 50 is 100 of 0..200") << "sharpness" << 50 << 100.0;
        QTest::newRow("exposure 20 ms is 20000 us") << "exposure" << 20 << 20000.0;
    }

    // Each setting reaches the device on its range, and the user-set read-back gives the system value.
    void scales()
    {
        QFETCH(QString, setting);
        QFETCH(int, value);
        QFETCH(double, device);
        GigeLoopbackSettings settings;
        Sim sim;
        QVERIFY(sim.Start());
        std::unique_ptr<HikCamera> camera = OpenGigeCamera(false);
        QVERIFY(camera);
        SysParam record;
        int slot = 0;
        double sent = 0;
        if (setting == "gain") {
            sim.WriteRegister(Sim::GainAutoRegister, 2);
            camera->SetGain(value);
            sent = sim.ReadFloat(Sim::GainRegister);
            QCOMPARE(sim.ReadRegister(Sim::GainAutoRegister), 0u);
            slot = Slot::Gain0;
        } else if (setting == "gamma") {
            camera->SetGamma(value);
            sent = sim.ReadFloat(Sim::GammaRegister);
            slot = Slot::Gamma0;
        } else if (setting == "sharpness") {
            camera->SetSharpness(value);
            sent = sim.ReadRegister(Sim::SharpnessRegister);
            slot = Slot::Sharpness0;
        } else {
            camera->SetExposure(value);
            sent = sim.ReadRegister(Sim::ExposureRegister);
            slot = Slot::Exposure0;
        }
        QCOMPARE(float(sent), float(device));
        camera->LoadUserSet(&record, 3);
        QCOMPARE(record.slot[slot + 3], value);
    }

    // A gain range without width: the setting sends the minimum and the read-back stores 0.
    void degenerateGainRange()
    {
        GigeLoopbackSettings settings;
        Sim sim;
        QVERIFY(sim.Start());
        sim.WriteFloat(Sim::GainMaxRegister, 0.0f);
        std::unique_ptr<HikCamera> camera = OpenGigeCamera(false);
        QVERIFY(camera);
        sim.WriteFloat(Sim::GainRegister, 5.0f);
        camera->SetGain(40);
        QCOMPARE(sim.ReadFloat(Sim::GainRegister), 0.0f);
        SysParam record;
        record.slot[Slot::Gain0] = 17;
        camera->LoadUserSet(&record, 0);
        QCOMPARE(record.slot[Slot::Gain0], 0);
    }

    // The open enables sharpness and gamma and sets a heartbeat time-out the library's beat keeps up with.
    void openSetsUpTheDevice()
    {
        GigeLoopbackSettings settings;
        Sim sim;
        QVERIFY(sim.Start());
        std::unique_ptr<HikCamera> camera = OpenGigeCamera(false);
        QVERIFY(camera);
        QCOMPARE(sim.ReadRegister(Sim::SharpnessEnableRegister), 1u);
        QCOMPARE(sim.ReadRegister(Sim::GammaEnableRegister), 1u);
        QCOMPARE(sim.ReadRegister(Sim::UserSetSelectorRegister), 0u);
        QCOMPARE(sim.ReadRegister(Sim::HeartbeatTimeoutRegister), 3000u);
        int width = 0, height = 0;
        camera->GetImageSize(&width, &height);
        QCOMPARE(width, 64);
        QCOMPARE(height, 48);
    }

    void frameRate_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<quint32>("periodUs");  // of 1000 frames a second at most (64 x 48)
        QTest::newRow("index 0: the maximum") << 0 << 1000u;
        QTest::newRow("index 2: half") << 2 << 2000u;
        QTest::newRow("index 5: an eighth") << 5 << 8000u;
        QTest::newRow("index 9 clamps to an eighth") << 9 << 8000u;
        QTest::newRow("index -1 clamps to the maximum") << -1 << 1000u;
    }

    void frameRate()
    {
        QFETCH(int, index);
        QFETCH(quint32, periodUs);
        GigeLoopbackSettings settings;
        Sim sim;
        QVERIFY(sim.Start());
        sim.WriteRegister(Sim::FramePeriodRegister, 100000);
        std::unique_ptr<HikCamera> camera = OpenGigeCamera(false);
        QVERIFY(camera);
        camera->SetFrameRate(index);
        QCOMPARE(sim.ReadRegister(Sim::FramePeriodRegister), periodUs);
    }

    void frames_data()
    {
        QTest::addColumn<QByteArray>("model");
        QTest::addColumn<bool>("colour");
        QTest::addColumn<quint32>("format");
        QTest::addColumn<QByteArray>("pixel");     // what every pixel of the frame holds
        QTest::addColumn<int>("filledPixels");     // of 64 x 48; the rest stays 0
        const int all = 64 * 48;
        QTest::newRow("colour model, colour mode, Bayer RG") << QByteArray("MV-SIM100-GC") << true << 0x01080009u
                                                            << QByteArray("\x32\x64\xc8\x00", 4) << all;
        QTest::newRow("colour model, colour mode, mono") << QByteArray("MV-SIM100-GC") << true << 0x01080001u
                                                        << QByteArray("\x4d\x4d\x4d\x00", 4) << all;
        QTest::newRow("colour model, grey mode") << QByteArray("MV-SIM100-GC") << false << 0x01080001u
                                                << QByteArray("\x4d", 1) << all;
        // A mono model delivers its grey bytes into the first quarter of a colour frame.
        QTest::newRow("mono model, colour mode") << QByteArray("MV-SIM100-GM") << true << 0x01080001u
                                                << QByteArray("\x4d\x4d\x4d\x4d", 4) << all / 4;
    }

    // Frames travel over the stream protocol into the frame store in the format of the mode.
    void frames()
    {
        QFETCH(QByteArray, model);
        QFETCH(bool, colour);
        QFETCH(quint32, format);
        QFETCH(QByteArray, pixel);
        QFETCH(int, filledPixels);
        GigeLoopbackSettings settings;
        Sim::Setup setup;
        setup.model = model;
        setup.pixelFormat = format;
        Sim sim(setup);
        sim.SetPicture(0x4d, 0xc8, 0x64, 0x32);
        QVERIFY(sim.Start());
        std::unique_ptr<HikCamera> camera = OpenGigeCamera(colour);
        QVERIFY(camera);
        QCOMPARE(camera->IsColourCapable(), !model.endsWith('M'));
        QVERIFY(camera->StartGrabbing());
        QByteArray frame;
        QVERIFY(NextFrame(*camera, frame));
        QCOMPARE(frame.size(), 64 * 48 * (colour ? 4 : 1));
        const int filledBytes = filledPixels * pixel.size();
        QCOMPARE(frame.left(filledBytes), Repeated(pixel, filledPixels));
        QCOMPARE(frame.mid(filledBytes), QByteArray(frame.size() - filledBytes, '\0'));
        camera->StopAndClose();
    }

    // The user set chooses Bayer RG for a colour model in colour mode, mono otherwise.
    void userSetPixelFormat_data()
    {
        QTest::addColumn<QByteArray>("model");
        QTest::addColumn<bool>("colour");
        QTest::addColumn<quint32>("format");
        QTest::newRow("colour model, colour mode") << QByteArray("MV-SIM100-GC") << true << 0x01080009u;
        QTest::newRow("colour model, grey mode") << QByteArray("MV-SIM100-GC") << false << 0x01080001u;
        QTest::newRow("mono model, colour mode") << QByteArray("MV-SIM100-GM") << true << 0x01080001u;
    }

    void userSetPixelFormat()
    {
        QFETCH(QByteArray, model);
        QFETCH(bool, colour);
        QFETCH(quint32, format);
        GigeLoopbackSettings settings;
        Sim::Setup setup;
        setup.model = model;
        setup.pixelFormat = 0x02180014;  // RGB8, neither of the two
        Sim sim(setup);
        QVERIFY(sim.Start());
        std::unique_ptr<HikCamera> camera = OpenGigeCamera(colour);
        QVERIFY(camera);
        SysParam record;
        camera->LoadUserSet(&record, 0);
        QCOMPARE(sim.ReadRegister(Sim::PixelFormatRegister), format);
        QByteArray frame;
        const quint64 filledBefore = sim.FramesFilled();
        const bool grabbed = NextFrame(*camera, frame);
        // When no frame comes, say whether the simulator sent any: it tells a stalled acquisition from a
        // stream that received nothing storable.
        QVERIFY2(grabbed, qPrintable(QStringLiteral("grabbing runs again after the user set (simulator filled %1 "
                                                    "frames meanwhile, %2 rejected)")
                                         .arg(sim.FramesFilled() - filledBefore)
                                         .arg(camera->RejectedFrames())));
    }

    void unstorableFrames_data()
    {
        QTest::addColumn<bool>("colour");
        QTest::addColumn<quint32>("badRegister");
        QTest::addColumn<quint32>("badValue");
        QTest::addColumn<quint32>("badHeight");  // 0: the height stays
        QTest::addColumn<bool>("whileGrabbing"); // else grabbing stops for the change and starts again
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("refused");    // what the title shows
        QTest::newRow("colour mode, Bayer GR is not converted")
            << true << quint32(Sim::PixelFormatRegister) << 0x01080008u << 0u << true << "is not converted"
            << "BayerGR8";
        QTest::newRow("grey mode, a frame shorter than the frame")
            << false << quint32(Sim::WidthRegister) << 32u << 0u << true << "shorter than the frame" << "Mono8";
        // The same pixel count in another shape.
        QTest::newRow("colour mode, a 128 x 24 frame for 64 x 48")
            << true << quint32(Sim::WidthRegister) << 128u << 24u << false << "another size" << "BayerRG8";
        QTest::newRow("grey mode, a 128 x 24 frame for 64 x 48")
            << false << quint32(Sim::WidthRegister) << 128u << 24u << false << "another size" << "Mono8";
        QTest::newRow("grey mode, Mono16 is not stored as grey")
            << false << quint32(Sim::PixelFormatRegister) << 0x01100007u << 0u << false << "not stored as grey"
            << "Mono16";
    }

    // Frames that cannot be stored leave the counter and the frame alone, with one WARNING a run; what
    // was refused and why is there for the title and the verdict until a frame is stored.
    void unstorableFrames()
    {
        QFETCH(bool, colour);
        QFETCH(quint32, badRegister);
        QFETCH(quint32, badValue);
        QFETCH(quint32, badHeight);
        QFETCH(bool, whileGrabbing);
        QFETCH(QString, reason);
        QFETCH(QString, refused);
        GigeLoopbackSettings settings;
        Sim::Setup setup;
        setup.pixelFormat = colour ? 0x01080009u : 0x01080001u;
        Sim sim(setup);
        QVERIFY(sim.Start());
        std::unique_ptr<HikCamera> camera = OpenGigeCamera(colour);
        QVERIFY(camera);
        QVERIFY(camera->StartGrabbing());
        QByteArray frame;
        QVERIFY(NextFrame(*camera, frame));
        const quint32 good = sim.ReadRegister(badRegister);
        const quint32 goodHeight = sim.ReadRegister(Sim::HeightRegister);
        // Stopped, the change is whole before the next frame; grabbing, frames of its steps may come.
        auto change = [&](quint32 value, quint32 height) {
            if (!whileGrabbing)
                camera->StopGrabbing();
            sim.WriteRegister(badRegister, value);
            if (height)
                sim.WriteRegister(Sim::HeightRegister, height);
            if (!whileGrabbing)
                QVERIFY(camera->StartGrabbing());
        };

        MessageCapture log;
        for (int run = 0; run < 2; ++run) {
            // Counted from this change on: the frames refused in the first run must not stand in for the
            // second run's, whose good frames sent before the change may still be on their way. Frames
            // arrive in order, so once three are refused no earlier one is left to be stored.
            const quint32 refusedBefore = camera->RejectedFrames();
            change(badValue, badHeight);
            QTRY_VERIFY_WITH_TIMEOUT(camera->RejectedFrames() >= refusedBefore + 3, FrameWaitMs);
            camera->GetFrame(reinterpret_cast<uchar *>(frame.data()));  // the last good one
            QCOMPARE(FramesOver(*camera, 200), 0);
            QVERIFY(!camera->GetFrame(reinterpret_cast<uchar *>(frame.data())));
            QCOMPARE(camera->RefusedFrameFormat(), refused);
            QVERIFY2(camera->RefusedFramesNote().contains(reason), qPrintable(camera->RefusedFramesNote()));
            change(good, goodHeight);
            QVERIFY(NextFrame(*camera, frame));
            QVERIFY(camera->RefusedFramesNote().isEmpty());
        }
        camera->StopGrabbing();
        const QStringList said = log.texts(QtWarningMsg);
        QCOMPARE(said.size(), 2);
        for (const QString &line : said)
            QVERIFY2(line.contains(reason), qPrintable(line));
    }

    // At the device's maximum rate (1000 frames a second at this size) frames keep coming whole: every
    // stored frame carries the picture of one sent frame, none a mixture of two.
    void framesAtTheMaximumRate()
    {
        GigeLoopbackSettings settings;
        Sim::Setup setup;
        setup.moving = true;
        Sim sim(setup);
        QVERIFY(sim.Start());
        std::unique_ptr<HikCamera> camera = OpenGigeCamera(false);
        QVERIFY(camera);
        camera->SetFrameRate(0);
        QCOMPARE(sim.ReadRegister(Sim::FramePeriodRegister), 1000u);
        QVERIFY(camera->StartGrabbing());
        QByteArray frame;
        for (int i = 0; i < 20; ++i) {
            QVERIFY(NextFrame(*camera, frame));
            // The moving picture: pixel (x, y) of frame n holds x + y + 4n, so each row starts one above
            // the previous one and runs up by one.
            const uchar first = uchar(frame.at(0));
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 64; ++x)
                    QCOMPARE(uchar(frame.at(y * 64 + x)), uchar(first + x + y));
        }
        camera->StopAndClose();
    }

    // Trigger on waits for line 0; off runs free again.
    void triggerMode()
    {
        GigeLoopbackSettings settings;
        Sim sim;
        QVERIFY(sim.Start());
        sim.WriteRegister(Sim::TriggerSourceRegister, 1);
        std::unique_ptr<HikCamera> camera = OpenGigeCamera(false);
        QVERIFY(camera);
        QVERIFY(camera->StartGrabbing());
        camera->SetTriggerMode(true);
        QCOMPARE(sim.ReadRegister(Sim::TriggerModeRegister), 1u);
        QCOMPARE(sim.ReadRegister(Sim::TriggerSourceRegister), 0u);
        camera->SetTriggerMode(false);
        QCOMPARE(sim.ReadRegister(Sim::TriggerModeRegister), 0u);
        QCOMPARE(sim.ReadRegister(Sim::TriggerSourceRegister), 0u);
        QByteArray frame;
        QVERIFY(NextFrame(*camera, frame));
    }

    void openErrorLine_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("line");
        QTest::newRow("gone") << "gone"
                              << "camera open error : 80000004 (no answer: the device is gone or unreachable)";
        QTest::newRow("held by another program")
            << "held" << "camera open error : 80000003 (access denied: held by another program)";
    }

    // A device that cannot be opened: the code as 8 hex digits with its meaning, and no handle kept.
    void openErrorLine()
    {
        QFETCH(QString, state);
        QFETCH(QString, line);
        GigeLoopbackSettings settings;
        Sim sim;
        QVERIFY(sim.Start());
        HikCamera prototype;
        const QList<CameraInfo> devices = prototype.EnumerateDevices();
        QCOMPARE(devices.size(), 1);
        std::unique_ptr<CameraInterface> holder;
        if (state == "held") {
            holder.reset(prototype.CreateInstance(devices.first()));
            QVERIFY(holder->OpenCamera());
        } else {
            sim.Stop();
        }
        std::unique_ptr<CameraInterface> camera(prototype.CreateInstance(devices.first()));
        MessageCapture log;
        QVERIFY(!camera->OpenCamera());
        QCOMPARE(log.texts(), QStringList{line});
        QVERIFY(!camera->StartGrabbing());
    }

    // A serial text of 8 characters or fewer picks no device at creation: the open adopts the first.
    void shortSerialAdoptsTheFirstDevice()
    {
        GigeLoopbackSettings settings;
        Sim sim;
        QVERIFY(sim.Start());
        HikCamera prototype;
        QCOMPARE(prototype.EnumerateDevices().size(), 1);
        CameraInfo info;
        info.index = 0;
        info.interfaceId = HikCamera::InterfaceId;
        info.SetKey("SHORT");
        std::unique_ptr<CameraInterface> camera(prototype.CreateInstance(info));
        QCOMPARE(camera->GetSerialNumber(), QStringLiteral("SHORT"));
        QVERIFY(camera->OpenCamera());
        QCOMPARE(camera->GetSerialNumber(), QString::fromLatin1(Sim::Setup().serial));
    }

    // Close joins the library threads: once it returned, no frame is stored any more, however often
    // grabbing starts and stops.
    void closeWhileFramesArrive()
    {
        GigeLoopbackSettings settings;
        Sim::Setup setup;
        setup.framePeriodUs = 1000;
        Sim sim(setup);
        QVERIFY(sim.Start());
        std::unique_ptr<HikCamera> camera = OpenGigeCamera(true);
        QVERIFY(camera);
        for (int round = 0; round < 10; ++round) {
            QVERIFY(camera->StartGrabbing());
            QTest::qWait(15);
            camera->StopAndClose();
            int count = 0;
            camera->FramesSinceLastCheck(&count);
            QCOMPARE(FramesOver(*camera, 20), 0);
            // The simulator frees the control channel a moment after the close; under load that moment
            // can come after the next open.
            QTRY_VERIFY_WITH_TIMEOUT(camera->OpenCamera(), 5000);
        }
    }

    // The camera dies under a running event loop: its loss line comes within what the driver promises
    // (no answer for the 1000 ms the open sets, watched every 200 ms) and a margin for a loaded machine's
    // event loop, and neither the loss nor the return holds the event loop up.
    void lossAndReturnWithoutStall()
    {
        GigeLoopbackSettings settings;
        const GigeLossFigures figures = RunGigeLoss(3000, 30000);
        QVERIFY(figures.opened);
        const QString said = QStringLiteral("loss after %1 ms, back after %2 ms, longest pause %3 ms, longest "
                                            "watchdog call %4 ms")
                                 .arg(figures.lossMs)
                                 .arg(figures.reconnectMs)
                                 .arg(figures.longestPauseMs)
                                 .arg(figures.longestTickMs);
        qInfo().noquote() << said;
        // Measured: 1028 to 1116 ms, idle and with the CPUs twice overcommitted (load average 28 on 15
        // cores, the event loop's longest pause then 70 ms); 300 ms is four times that pause.
        constexpr qint64 PromisedLossMs = 1000 + 200;
        constexpr qint64 LoadMarginMs = 300;
        QVERIFY2(figures.lossMs >= 0 && figures.lossMs <= PromisedLossMs + LoadMarginMs, qPrintable(said));
        QCOMPARE(figures.lossLines, 1);
        QCOMPARE(figures.lossLine, QStringLiteral("The 1th Camera Lost, SIMGIGE0001"));
        QVERIFY2(figures.reconnectMs >= 0, qPrintable(said));
        // A call that waited on the dead camera took seconds; a loaded machine stays well below this.
        QVERIFY2(figures.longestPauseMs < 1500, qPrintable(said));
        QVERIFY2(figures.longestTickMs < 1500, qPrintable(said));
    }

    // Discovery names what it passes over: a device of another maker and an address that does not
    // answer, each once however often discovery runs.
    void discoveryNamesWhatItSkips()
    {
        GigeLoopbackSettings settings;
        Sim::Setup setup;
        setup.maker = "Aravis";
        setup.serial = "OTHERMAKER01";
        Sim sim(setup);
        QVERIFY(sim.Start());
        MessageCapture log;
        HikCamera prototype;
        QVERIFY(prototype.EnumerateDevices().isEmpty());
        QVERIFY(prototype.EnumerateDevices().isEmpty());
        QStringList skipped = log.texts().filter(QStringLiteral("OTHERMAKER01"));
        QCOMPARE(skipped.size(), 1);
        QVERIFY2(skipped.first().contains(QStringLiteral("127.0.0.1")) && skipped.first().contains("Aravis"),
                 qPrintable(skipped.first()));
        sim.Stop();
        QVERIFY(prototype.EnumerateDevices().isEmpty());
        QVERIFY(prototype.EnumerateDevices().isEmpty());
        const QStringList silent = log.texts().filter(QStringLiteral("no GigE Vision device answers at 127.0.0.1"));
        QCOMPARE(silent.size(), 1);
    }

    void lossReachesTheWatchdogAndReconnects_data()
    {
        QTest::addColumn<QByteArray>("otherSerial");  // a camera that answers at the address first; empty: none
        QTest::newRow("its own camera comes back") << QByteArray();
        QTest::newRow("another camera answers first: the view stays lost until its own returns")
            << QByteArray("SIMGIGE0002");
    }

    // The simulator stops: the loss notice clears the connected flag, the watchdog closes the camera,
    // reconnects fail while it is away and while another camera answers in its place, and once its own is
    // back the watchdog gets it by its serial number.
    void lossReachesTheWatchdogAndReconnects()
    {
        QFETCH(QByteArray, otherSerial);
        GigeLoopbackSettings settings;
        Sim sim;
        QVERIFY(sim.Start());
        std::unique_ptr<HikCamera> camera = OpenGigeCamera(false);
        QVERIFY(camera);
        SysParam param;
        SysParamLive = &param;
        CameraLink link(0, camera.get());
        link.ApplyCameraParams();
        QVERIFY(link.grabbing);
        CameraWatchdog watchdog;
        QStringList operatorLog;
        auto tick = [&] {
            return watchdog.Tick(link, camera->GetSerialNumber(), [&](const QString &line) { operatorLog << line; });
        };
        QTest::qWait(200);
        QCOMPARE(tick(), CameraWatchdog::Alive);
        QVERIFY(camera->IsConnected());

        MessageCapture log;
        sim.Stop();
        QTRY_VERIFY_WITH_TIMEOUT(!camera->IsConnected(), 20000);
        QVERIFY(log.texts().contains(QStringLiteral("camera SIMGIGE0001 disconnect")));
        // The first tick may still count the frames from before the loss.
        CameraWatchdog::Outcome outcome = tick();
        if (outcome == CameraWatchdog::Alive)
            outcome = tick();
        QCOMPARE(outcome, CameraWatchdog::Lost);
        QCOMPARE(operatorLog.size(), 1);
        QCOMPARE(tick(), CameraWatchdog::StillLost);

        if (!otherSerial.isEmpty()) {
            Sim::Setup setup;
            setup.serial = otherSerial;
            Sim other(setup);
            QVERIFY(other.Start());
            // Reconnect attempts that found it: each one started after the other camera was up and
            // followed by the start of the next has run its discovery to the end and passed it over.
            int started = 0;
            QElapsedTimer waited;
            waited.start();
            while (started < 3 && waited.elapsed() < 30000) {
                const bool before = camera->Reconnecting();
                QCOMPARE(tick(), CameraWatchdog::StillLost);
                if (!before && camera->Reconnecting())
                    ++started;
                QTest::qWait(50);
            }
            QVERIFY2(started >= 3, qPrintable(QStringLiteral("%1 reconnect attempts").arg(started)));
            QVERIFY(!camera->IsConnected());
            QVERIFY(!link.cameraAlive);
            other.Stop();
            QTRY_VERIFY_WITH_TIMEOUT(!camera->Reconnecting(), 30000);
            QCOMPARE(tick(), CameraWatchdog::StillLost);
        }

        QVERIFY(sim.Start());
        // Discovery and the open run in the background; a later tick takes the opened camera.
        bool back = false;  // latched: the macro evaluates its condition once more at the end
        QTRY_VERIFY_WITH_TIMEOUT(back || (back = tick() == CameraWatchdog::Reconnected), 30000);
        QVERIFY(camera->IsConnected());
        QCOMPARE(camera->GetSerialNumber(), QStringLiteral("SIMGIGE0001"));
        QCOMPARE(operatorLog.size(), 2);
        QVERIFY2(operatorLog.last().contains(QStringLiteral("SIMGIGE0001")), qPrintable(operatorLog.last()));
        QByteArray frame;
        QVERIFY(NextFrame(*camera, frame));
        QCOMPARE(tick(), CameraWatchdog::Alive);
        camera->StopAndClose();
        SysParamLive = nullptr;
    }

    // A reconnect opens the camera again only once the lost connection is fully released (the library
    // would otherwise meet its own old device on the same address): a release that takes its time holds
    // the reconnect back until it is over.
    void reconnectWaitsUntilTheLostConnectionIsReleased()
    {
        GigeLoopbackSettings settings;
        Sim sim;
        QVERIFY(sim.Start());
        std::unique_ptr<HikCamera> camera = OpenGigeCamera(false);
        QVERIFY(camera);
        SysParam param;
        SysParamLive = &param;
        CameraLink link(0, camera.get());
        link.ApplyCameraParams();
        QVERIFY(link.grabbing);
        CameraWatchdog watchdog;
        auto tick = [&] { return watchdog.Tick(link, camera->GetSerialNumber(), nullptr); };
        QTest::qWait(200);
        QCOMPARE(tick(), CameraWatchdog::Alive);

        MessageCapture log;
        sim.Stop();
        QTRY_VERIFY_WITH_TIMEOUT(!camera->IsConnected(), 20000);
        std::atomic<bool> released{false};
        LibraryReaper::Post([&released] {
            std::this_thread::sleep_for(std::chrono::milliseconds(3000));
            released.store(true);
        });
        QVERIFY(sim.Start());
        CameraWatchdog::Outcome outcome = tick();
        if (outcome == CameraWatchdog::Alive)
            outcome = tick();
        QCOMPARE(outcome, CameraWatchdog::Lost);
        bool back = false;  // latched: the macro evaluates its condition once more at the end
        bool releasedWhenBack = false;
        QTRY_VERIFY_WITH_TIMEOUT(back || ((back = tick() == CameraWatchdog::Reconnected) &&
                                          ((releasedWhenBack = released.load()), true)),
                                 30000);
        QVERIFY(releasedWhenBack);
        QVERIFY(camera->IsConnected());
        camera->StopAndClose();
        QVERIFY(LibraryReaper::WaitIdle(20000));
        SysParamLive = nullptr;
    }

private:
    SimulatorLock simulatorLock_;
};

QTEST_MAIN(TestHikCamera)
#include "tst_hikcamera.moc"
