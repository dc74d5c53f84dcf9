// The MVCAMSDK area-camera driver over the stand-in library: listing by serial number, the open's
// calls, the scales with their integer steps, frame speeds, automatic exposure, grey and colour frames,
// frames the library does not process, connection notices and reconnect by serial number.
#include <QtTest>

#include <memory>

#include "core/params/sysparam.h"
#include "core/params/sysparamslots.h"
#include "devices/cameras/mindcamera.h"
#include "firstcamera.h"
#include "messagecapture.h"
#include "platform/mvcamsdklibrary.h"
#include "stublibraries.h"

namespace {

struct Stub
{
    Stub() : library(StubPath("MVCAMSDK_X64.dll"))
    {
        reset = reinterpret_cast<void (*)()>(library.resolve("MvStub_Reset"));
        addDevice = reinterpret_cast<void (*)(const char *, int, int, int)>(library.resolve("MvStub_AddDevice"));
        setRanges = reinterpret_cast<void (*)(unsigned, int, int, int, int, int, int, int, int)>(library.resolve("MvStub_SetRanges"));
        setValues = reinterpret_cast<void (*)(unsigned, double, int, int, int, int)>(library.resolve("MvStub_SetValues"));
        setProcessStatus = reinterpret_cast<void (*)(unsigned, int)>(library.resolve("MvStub_SetProcessStatus"));
        setProcessBytes = reinterpret_cast<void (*)(unsigned, int)>(library.resolve("MvStub_SetProcessBytes"));
        pushFrame = reinterpret_cast<int (*)(unsigned, const unsigned char *, int)>(library.resolve("MvStub_PushFrame"));
        connection = reinterpret_cast<int (*)(unsigned, int)>(library.resolve("MvStub_Connection"));
        calls = reinterpret_cast<const char *(*)()>(library.resolve("MvStub_Calls"));
        clearCalls = reinterpret_cast<void (*)()>(library.resolve("MvStub_ClearCalls"));
    }
    // The library keeps its log as one newline-separated string. Skipping empty parts makes a
    // cleared log an empty list rather than a list holding one empty string.
    QStringList Calls() const { return QString::fromLatin1(calls()).split('\n', Qt::SkipEmptyParts); }
    QLibrary library;
    void (*reset)() = nullptr;
    void (*addDevice)(const char *, int, int, int) = nullptr;
    void (*setRanges)(unsigned, int, int, int, int, int, int, int, int) = nullptr;
    void (*setValues)(unsigned, double, int, int, int, int) = nullptr;
    void (*setProcessStatus)(unsigned, int) = nullptr;
    void (*setProcessBytes)(unsigned, int) = nullptr;
    int (*pushFrame)(unsigned, const unsigned char *, int) = nullptr;
    int (*connection)(unsigned, int) = nullptr;
    const char *(*calls)() = nullptr;
    void (*clearCalls)() = nullptr;
};

// Frames are 4 x 2, so 8 pixels: 8 bytes grey or raw Bayer, 24 bytes at three bytes a pixel, 32
// bytes at four.
constexpr int W = 4;
constexpr int H = 2;

}  // namespace

class TestMindCamera : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the other tests. A null reset pointer means the library did not load or
    // lacks the export, and stopping here with the loader's message avoids a call through a null
    // pointer later. The driver's library wrapper is then pointed at the same path that Stub
    // loaded, so the driver's calls land in the log the tests read.
    void initTestCase()
    {
        QVERIFY2(stub.reset, qPrintable(stub.library.errorString()));
        MvCamSdkLibrary::Reset();
        QVERIFY(MvCamSdkLibrary::Get(StubPath("MVCAMSDK_X64.dll").toLocal8Bit().constData()));
    }
    // Qt Test calls this before each test function and again before each data row, so every row
    // starts from one colour device at index 0 and nothing carries over from the row before.
    void init()
    {
        stub.reset();
        stub.addDevice("MV-SN-0001", 0, W, H);
    }

    void listing()
    {
        // Added after the device from init(), so it takes index 1; the third test value, 1, makes
        // it a mono sensor.
        stub.addDevice("MV-SN-0002", 1, W, H);
        MindCamera prototype;
        const QList<CameraInfo> devices = prototype.EnumerateDevices();
        QCOMPARE(devices.size(), 2);
        QCOMPARE(devices.at(0).Key(), QByteArray("MV-SN-0001"));
        QCOMPARE(devices.at(1).Key(), QByteArray("MV-SN-0002"));
        QCOMPARE(devices.at(1).index, 1);
        // Only the first two entries are compared, which pins the order: the system option has to
        // be set before the enumeration. The parentheses around the list keep its commas from
        // being read as macro argument separators.
        QCOMPARE(stub.Calls().mid(0, 2), (QStringList{"CameraSetSysOption IpCheck repair", "CameraEnumerateDevice 12"}));
        std::unique_ptr<MindCamera> second(static_cast<MindCamera *>(prototype.CreateInstance(devices.at(1))));
        QVERIFY(second->OpenCamera());
        QVERIFY(!second->IsColourCapable());
        QVERIFY(stub.Calls().contains("CameraInit MV-SN-0002 -1 -1"));

        // A serial number that is not listed still yields an instance; the failure shows up only
        // as false from OpenCamera().
        CameraInfo unknown;
        unknown.SetKey("NOT-THERE");
        std::unique_ptr<CameraInterface> none(prototype.CreateInstance(unknown));
        QVERIFY(!none->OpenCamera());
    }

    // The format column holds just the part of the call sequence that differs by sensor and mode.
    // The mono row asks for colour on purpose: it still expects the same output format as grey
    // mode, and no media type call.
    void openCalls_data()
    {
        QTest::addColumn<int>("mono");
        QTest::addColumn<bool>("colour");
        QTest::addColumn<QStringList>("format");
        QTest::newRow("colour sensor, colour mode") << 0 << true << QStringList{"CameraSetMediaType 0", "CameraSetIspOutFormat 0x02180014"};
        QTest::newRow("colour sensor, grey mode") << 0 << false << QStringList{"CameraSetMediaType 1", "CameraSetIspOutFormat 0x01080001"};
        QTest::newRow("mono sensor") << 1 << true << QStringList{"CameraSetIspOutFormat 0x01080001", "CameraSetMonochrome 0"};
    }

    void openCalls()
    {
        QFETCH(int, mono);
        QFETCH(bool, colour);
        QFETCH(QStringList, format);
        // Drops the device init() added, because the row decides whether the sensor is mono.
        stub.reset();
        stub.addDevice("MV-SN-0001", mono, W, H);
        MindCamera prototype;
        std::unique_ptr<CameraInterface> camera(prototype.CreateInstance(prototype.EnumerateDevices().first()));
        // The mode is set before the open because the open picks the media type and output format
        // from it. Clearing the log afterwards leaves out the enumeration calls.
        camera->SetColorMode(colour);
        stub.clearCalls();
        QVERIFY(camera->OpenCamera());
        // Each marker appears twice and arg() replaces both, giving "255 0 0 4 2 4 2".
        QStringList expected{"CameraInit MV-SN-0001 -1 -1", "CameraGetImageResolution",
                             QStringLiteral("CameraSetImageResolution 255 0 0 %1 %2 %1 %2").arg(W).arg(H)};
        expected << format;
        expected << QStringList{"CameraSetConnectionStatusCallback", "CameraSetCallbackFunction set",
                                "CameraCommonCall set_online_detect_interval(500)", "CameraSetAeState 0",
                                "CameraCommonCall set_awdr_enable(false)"};
        // The whole log is compared, so an extra, missing or reordered call fails. CameraPlay is
        // not in the list: opening must not start the stream.
        QCOMPARE(stub.Calls(), expected);
    }

    // Driver scales are 0..64 for gain, 0..100 for sharpness, 0..200 for contrast and 0..250 for
    // gamma. Contrast 100 on 50..450: step 400 / 200 = 2, sent 50 + 100 * 2 = 250, read back (250
    // - 50) / 2 = 100. On 0..100 the step 100 / 200 truncates to 0, so the minimum is sent. Gain
    // cannot use a truncated step, as 20 / 64 would be 0; it is scaled in proportion, 32 * 20 / 64
    // = 10.
    void scales_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("sent");
        QTest::addColumn<int>("readBack");
        QTest::newRow("gain 32 of 0..20") << "Gain" << 0 << 20 << 32 << 10 << 32;
        QTest::newRow("sharpness 50 of 0..200") << "Sharpness" << 0 << 200 << 50 << 100 << 50;
        QTest::newRow("gamma 250 of 0..1000") << "Gamma" << 0 << 1000 << 250 << 1000 << 250;
        QTest::newRow("contrast of 0..100: step 0 sends the minimum") << "Contrast" << 0 << 100 << 150 << 0 << 0;
        QTest::newRow("contrast 100 of 50..450") << "Contrast" << 50 << 450 << 100 << 250 << 100;
    }

    // The setters map onto the device range, the user-set read-back maps back (a step of 0 reads 0).
    void scales()
    {
        QFETCH(QString, setting);
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(int, value);
        QFETCH(int, sent);
        QFETCH(int, readBack);
        const bool gain = setting == "Gain", sharp = setting == "Sharpness", contrast = setting == "Contrast";
        // The pairs run gain, sharpness, contrast, gamma. Settings not under test get a device
        // range equal to their own scale, so they map one to one.
        stub.setRanges(0, gain ? min : 0, gain ? max : 64, sharp ? min : 0, sharp ? max : 100, contrast ? min : 0,
                       contrast ? max : 200, !gain && !sharp && !contrast ? min : 0,
                       !gain && !sharp && !contrast ? max : 250);
        auto camera = OpenFirstCamera<MindCamera>(false);
        QVERIFY(camera);
        stub.clearCalls();
        if (gain)
            camera->SetGain(value);
        else if (sharp)
            camera->SetSharpness(value);
        else if (contrast)
            camera->SetContrast(value);
        else
            camera->SetGamma(value);
        // Gain is the one setting whose library call is not simply "CameraSet" plus the setting's
        // name.
        const QString call = setting == "Gain" ? "CameraSetAnalogGain" : "CameraSet" + setting;
        QCOMPARE(stub.Calls(), QStringList{QStringLiteral("%1 %2").arg(call).arg(sent)});
        SysParam record;
        camera->LoadUserSet(&record, 1);
        // The named slots are the base of a group; user set 1 is found one past the base, hence
        // the + 1 below.
        const int slot = gain ? Slot::Gain0 : sharp ? Slot::Sharpness0 : contrast ? Slot::Contrast0 : Slot::Gamma0;
        QCOMPARE(record.slot[slot + 1], readBack);
    }

    // Both rows pass index 1 to SetFrameRate(), so the differing results, 2 and 1, come from the
    // colour mode alone.
    void frameSpeed_data()
    {
        QTest::addColumn<bool>("colour");
        QTest::addColumn<int>("speed");
        QTest::newRow("colour mode: index + 1") << true << 2;
        QTest::newRow("grey mode: the index") << false << 1;
    }

    void frameSpeed()
    {
        QFETCH(bool, colour);
        QFETCH(int, speed);
        auto camera = OpenFirstCamera<MindCamera>(colour);
        QVERIFY(camera);
        stub.clearCalls();
        camera->SetFrameRate(1);
        QCOMPARE(stub.Calls(), QStringList{QStringLiteral("CameraSetFrameSpeed %1").arg(speed)});
    }

    // Off reports the settled exposure in microseconds and the gain on the record's 0..64 scale.
    void automaticExposure()
    {
        stub.setRanges(0, 0, 20, 0, 100, 0, 200, 0, 250);
        auto camera = OpenFirstCamera<MindCamera>(false);
        QVERIFY(camera);
        stub.clearCalls();
        QVERIFY(camera->SetAutoExposure(true).isEmpty());
        // Turning it on returns an empty object, as there is nothing settled to report yet, and
        // sends the target, exposure range and anti-flicker settings after the state.
        QCOMPARE(stub.Calls(), (QStringList{"CameraSetAeState 1", "CameraSetAeTarget 120",
                                            "CameraSetAeExposureRange 0 100000", "CameraSetAntiFlick 1"}));
        // Changes the library's values behind the driver's back, so the result can only be right
        // if they are read back when the automatic mode is turned off. Gain 10 on the device's
        // 0..20 becomes 10 * 64 / 20 = 32.
        stub.setValues(0, 20000.0, 10, 0, 0, 0);
        const QJsonObject settled = camera->SetAutoExposure(false);
        QCOMPARE(settled.value("ExposureTime").toDouble(), 20000.0);
        QCOMPARE(settled.value("Gain").toInt(), 32);
    }

    // Colour frames come out as four bytes a pixel in the order blue, green, red, zero, so input
    // 01 02 03 becomes 03 02 01 00. The explicit lengths matter: without them QByteArray would
    // stop at the zero byte. In the Bayer row every red site is 0a, green 14 and blue 1e, so
    // interpolation gives the same pixel, 1e 14 0a 00, everywhere, edges included.
    void frames_data()
    {
        QTest::addColumn<int>("mono");
        QTest::addColumn<bool>("colour");
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<QByteArray>("frame");
        QTest::newRow("colour sensor, colour mode") << 0 << true << QByteArray("\x01\x02\x03", 3).repeated(W * H)
                                                    << QByteArray("\x03\x02\x01\x00", 4).repeated(W * H);
        // The sensor's raw mosaic, one byte a pixel (R G / G B), as the library delivers it.
        QTest::newRow("colour sensor, colour mode, raw Bayer")
            << 0 << true << (QByteArray("\x0a\x14", 2).repeated(W / 2) + QByteArray("\x14\x1e", 2).repeated(W / 2))
            << QByteArray("\x1e\x14\x0a\x00", 4).repeated(W * H);
        QTest::newRow("colour sensor, grey mode") << 0 << false << QByteArray("\x09", 1).repeated(W * H)
                                                  << QByteArray("\x09", 1).repeated(W * H);
        QTest::newRow("mono sensor, colour mode: grey pixels") << 1 << true << QByteArray("\x09", 1).repeated(W * H)
                                                               << QByteArray("\x09\x09\x09\x00", 4).repeated(W * H);
    }

    void frames()
    {
        QFETCH(int, mono);
        QFETCH(bool, colour);
        QFETCH(QByteArray, raw);
        QFETCH(QByteArray, frame);
        stub.reset();
        stub.addDevice("MV-SN-0001", mono, W, H);
        auto camera = OpenFirstCamera<MindCamera>(colour);
        QVERIFY(camera);
        QVERIFY(stub.pushFrame(0, reinterpret_cast<const uchar *>(raw.data()), raw.size()));
        QCOMPARE(TakeFrame(*camera, W, H), frame);
        int count = 0;
        // One pushed frame must be counted exactly once.
        QVERIFY(camera->FramesSinceLastCheck(&count));
        QCOMPARE(count, 1);
    }

    // Each row fails at a different stage: processing returns an error, the raw frame has 7 bytes
    // for 8 pixels, or a full raw frame yields 23 processed bytes where 24 are needed.
    void unstorableFrames_data()
    {
        QTest::addColumn<bool>("failProcessing");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<int>("processedBytes");  // -1: all of the processed frame
        QTest::addColumn<QString>("reason");
        QTest::newRow("not processed") << true << W * H * 3 << -1 << "not processed";
        QTest::newRow("raw frame shorter than a byte a pixel") << false << W * H - 1 << -1 << "shorter";
        QTest::newRow("processed frame one byte short") << false << W * H << W * H * 3 - 1 << "once processed";
    }

    void unstorableFrames()
    {
        QFETCH(bool, failProcessing);
        QFETCH(int, bytes);
        QFETCH(int, processedBytes);
        QFETCH(QString, reason);
        auto camera = OpenFirstCamera<MindCamera>(true);
        QVERIFY(camera);
        if (failProcessing)
            stub.setProcessStatus(0, -1);
        stub.setProcessBytes(0, processedBytes);
        const QByteArray raw(bytes, '\x22');
        // Created after the open and before the first push, so only warnings raised by the frames
        // are captured.
        MessageCapture log;
        // Three bad frames must all be counted as rejected but give a single warning, so a steady
        // fault does not flood the log.
        for (int i = 0; i < 3; ++i)
            QVERIFY(stub.pushFrame(0, reinterpret_cast<const uchar *>(raw.data()), raw.size()));
        int count = 0;
        // A rejected frame does not count as received, and none of its data reaches the frame
        // buffer.
        QVERIFY(!camera->FramesSinceLastCheck(&count));
        QVERIFY(TakeFrame(*camera, W, H).isEmpty());
        QCOMPARE(camera->RejectedFrames(), 3u);
        const QStringList warnings = log.texts(QtWarningMsg);
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings.first().contains(reason), qPrintable(warnings.first()));
    }

    void connectionAndReconnect()
    {
        auto camera = OpenFirstCamera<MindCamera>(false);
        QVERIFY(camera);
        // Status 0 marks the connection as lost and 1 as restored. Status 5 arrives while
        // connected and must not be taken for a loss.
        QVERIFY(stub.connection(0, 0));
        QVERIFY(!camera->IsConnected());
        QVERIFY(stub.connection(0, 1));
        QVERIFY(camera->IsConnected());
        QVERIFY(stub.connection(0, 5));
        QVERIFY(camera->IsConnected());

        camera->StopAndClose();
        // Empties the device list, so the first reconnect finds no camera and has to leave the
        // state disconnected.
        stub.reset();
        QVERIFY(!camera->Reconnect());
        QVERIFY(!camera->IsConnected());
        // Another camera now holds index 0 and the wanted one has moved to index 1. A reconnect
        // that reused the old index would open the wrong device.
        stub.addDevice("OTHER", 0, W, H);
        stub.addDevice("MV-SN-0001", 0, W, H);
        stub.clearCalls();
        QVERIFY(camera->Reconnect());
        QVERIFY(stub.Calls().contains("CameraInit MV-SN-0001 -1 -1"));
        // Unlike a plain open, a reconnect also starts the stream again.
        QVERIFY(stub.Calls().contains("CameraPlay"));
    }

    // Checks the conversions in one sequence: exposure 20 is sent as 20000, a factor of 1000; one
    // SetMirror() makes two calls, one for each direction (0 and 1) with its own flag; trigger
    // mode on is sent as 2, off as 0.
    void otherSettings()
    {
        auto camera = OpenFirstCamera<MindCamera>(true);
        QVERIFY(camera);
        stub.clearCalls();
        camera->SetExposure(20);
        camera->SetMirror(true, false);
        camera->WhiteBalanceOnce();
        camera->SetAutoWDR(true);
        camera->SetTriggerMode(true);
        camera->SetTriggerMode(false);
        QCOMPARE(stub.Calls(), (QStringList{"CameraSetExposureTime 20000", "CameraSetMirror 0 1", "CameraSetMirror 1 0",
                                            "CameraSetOnceWB", "CameraCommonCall set_awdr_enable(true)",
                                            "CameraSetTriggerMode 2", "CameraSetTriggerMode 0"}));
    }

private:
    // One instance serves all tests: the library is loaded when the test object is constructed,
    // ahead of initTestCase(), and init() resets its state rather than reloading it.
    Stub stub;
};

// Supplies main(). The moc output is included below because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_MAIN(TestMindCamera)
#include "tst_mindcamera.moc"
