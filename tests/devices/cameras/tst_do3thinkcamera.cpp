// The Do3think area-camera driver over the stand-in library: listing, the open's calls, frames kept one
// in keep+1, grey and colour frames, frames that cannot be stored, loss and reopen, the user set, and
// a missing library.
#include <QtTest>

#include <memory>

#include "core/params/sysparam.h"
#include "core/params/sysparamslots.h"
#include "devices/cameras/do3thinkcamera.h"
#include "firstcamera.h"
#include "messagecapture.h"
#include "platform/dvpcameralibrary.h"
#include "stublibraries.h"

namespace {

// The stand-in's own controls.
struct Stub
{
    // Constructing the QLibrary loads nothing; the first resolve does. initTestCase hands the same
    // path to DvpCameraLibrary::Get, so that the test and the driver work on one loaded module and
    // its state.
    Stub() : library(StubPath("DVPCamera64.dll"))
    {
        reset = reinterpret_cast<void (*)()>(library.resolve("DvpStub_Reset"));
        addDevice = reinterpret_cast<void (*)(const char *, const char *, int, int)>(library.resolve("DvpStub_AddDevice"));
        setRefreshStatus = reinterpret_cast<void (*)(int)>(library.resolve("DvpStub_SetRefreshStatus"));
        failEnum = reinterpret_cast<void (*)(unsigned)>(library.resolve("DvpStub_FailEnum"));
        setDefaults = reinterpret_cast<void (*)(unsigned, double, float, int, int, int)>(library.resolve("DvpStub_SetDefaults"));
        pushFrame = reinterpret_cast<int (*)(unsigned, int, const unsigned char *, int)>(library.resolve("DvpStub_PushFrame"));
        lose = reinterpret_cast<int (*)(unsigned)>(library.resolve("DvpStub_Lose"));
        calls = reinterpret_cast<const char *(*)()>(library.resolve("DvpStub_Calls"));
        clearCalls = reinterpret_cast<void (*)()>(library.resolve("DvpStub_ClearCalls"));
    }
    // One entry per logged call, in call order. The text is copied, so a list taken here survives
    // a later clearCalls.
    QStringList Calls() const { return QString::fromLatin1(calls()).split('\n', Qt::SkipEmptyParts); }
    QLibrary library;
    void (*reset)() = nullptr;
    void (*addDevice)(const char *, const char *, int, int) = nullptr;
    void (*setRefreshStatus)(int) = nullptr;
    void (*failEnum)(unsigned) = nullptr;
    void (*setDefaults)(unsigned, double, float, int, int, int) = nullptr;
    int (*pushFrame)(unsigned, int, const unsigned char *, int) = nullptr;
    int (*lose)(unsigned) = nullptr;
    const char *(*calls)() = nullptr;
    void (*clearCalls)() = nullptr;
};

// Eight pixels: a grey frame is 8 bytes, a colour frame as pushed is 24 and one as stored is 32.
// The grey literal in frames() is written out for this size.
constexpr int W = 4;
constexpr int H = 2;

}  // namespace

// Each test works on the one stub member, which init empties and gives a single device before
// every test and every data row. Cameras are locals of the test, so they are gone before the next
// reset. The usual path is to open a camera, push frames or change settings, then compare either
// the stored frame or the log of library calls.
class TestDo3thinkCamera : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(stub.reset, qPrintable(stub.library.errorString()));
        DvpCameraLibrary::Reset();
        // This chooses the library for the whole run: the tests construct Do3thinkCamera without
        // naming a path.
        QVERIFY(DvpCameraLibrary::Get(StubPath("DVPCamera64.dll").toLocal8Bit().constData()));
    }
    void init()
    {
        // Reset comes first, so that DVP-A is device 0, the number the tests give to pushFrame,
        // lose and setDefaults. Tests that need more devices add them after it.
        stub.reset();
        stub.addDevice("DVP-A", "KEY-A", W, H);
    }

    // Each record's key is its own device's identification text; only the first 16 are listed.
    void listing()
    {
        stub.addDevice("DVP-B", "KEY-B", W, H);
        Do3thinkCamera prototype;
        QList<CameraInfo> devices = prototype.EnumerateDevices();
        QCOMPARE(devices.size(), 2);
        QCOMPARE(devices.at(0).Key(), QByteArray("KEY-A"));
        QCOMPARE(devices.at(1).Key(), QByteArray("KEY-B"));
        QCOMPARE(devices.at(1).interfaceId, QString::fromLatin1(Do3thinkCamera::InterfaceId));
        // An instance made from the second record must open DVP-B, which shows that the record and
        // not the list's first device decides what is opened.
        std::unique_ptr<CameraInterface> second(prototype.CreateInstance(devices.at(1)));
        QVERIFY(second->OpenCamera());
        QVERIFY(stub.Calls().contains("dvpOpenByName DVP-B 1"));

        // Numbers 2 to 19 add 18 devices to the two above, so 20 are registered when 16 are
        // expected.
        for (int i = 2; i < 20; ++i)
            stub.addDevice(qPrintable(QStringLiteral("DVP-%1").arg(i)), qPrintable(QStringLiteral("K%1").arg(i)), W, H);
        QCOMPARE(prototype.EnumerateDevices().size(), 16);
    }

    void listingFailures()
    {
        stub.addDevice("DVP-B", "KEY-B", W, H);
        stub.addDevice("DVP-C", "KEY-C", W, H);
        // The failing device is the middle one of three, so the list has to close a gap rather
        // than just end early.
        stub.failEnum(1);
        Do3thinkCamera prototype;
        MessageCapture log;
        QList<CameraInfo> devices = prototype.EnumerateDevices();
        QCOMPARE(devices.size(), 2);
        // KEY-C is the library's device 2 but gets index 1: the index is the position in the list
        // returned, with failed devices left out.
        QCOMPARE(devices.at(1).index, 1);
        QCOMPARE(devices.at(1).Key(), QByteArray("KEY-C"));
        QCOMPARE(log.texts(), QStringList{"Do3thinkCamera Enumerate fail!"});

        // The capture is emptied so that the next comparison sees the refresh message alone.
        log.clear();
        // Three devices are still registered, so the empty list below comes from the refresh
        // status and not from a lack of cameras.
        stub.setRefreshStatus(0);
        QVERIFY(prototype.EnumerateDevices().isEmpty());
        QCOMPARE(log.texts(), QStringList{"Do3thinkCamera find camera fail"});
    }

    void openCalls_data()
    {
        QTest::addColumn<bool>("colour");
        QTest::addColumn<QString>("format");
        QTest::newRow("colour") << true << "dvpSetTargetFormat 10";
        QTest::newRow("grey") << false << "dvpSetTargetFormat 30";
    }

    void openCalls()
    {
        QFETCH(bool, colour);
        QFETCH(QString, format);
        Do3thinkCamera prototype;
        std::unique_ptr<CameraInterface> camera(prototype.CreateInstance(prototype.EnumerateDevices().first()));
        // The colour mode has to be set before the open, since the open sends the pixel format
        // that follows from it.
        camera->SetColorMode(colour);
        // Listing calls the library too; clearing here leaves the calls of OpenCamera alone in the
        // log.
        stub.clearCalls();
        QVERIFY(camera->OpenCamera());
        // The whole list is compared, so an added, missing or moved call fails the test. It has no
        // dvpStart: opening does not start the stream.
        const QStringList expected{"dvpOpenByName DVP-A 1", "dvpSetGammaState 1", "dvpSetContrastState 1",
                                   "dvpSetSharpnessState 1", format, "dvpSetConfigString HdrEnable false",
                                   "dvpSetAeOperation 0", "dvpGetRoi", "dvpSetLinkTimeout 500",
                                   "dvpRegisterEventCallback 7", "dvpRegisterStreamCallback 2"};
        QCOMPARE(stub.Calls(), expected);
        int width = 0, height = 0;
        camera->GetImageSize(&width, &height);
        QCOMPARE(width, W);
        QCOMPARE(height, H);
    }

    void keep_data()
    {
        QTest::addColumn<int>("keep");
        QTest::addColumn<QList<int>>("stored");
        QTest::newRow("keep 0: every frame") << 0 << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9};
        // One frame in keep + 1 is stored, and it is the last of each group: with keep 2, frames 1
        // and 2 are skipped and 3 is stored, so nine frames give three.
        QTest::newRow("keep 2: frames 3, 6, 9") << 2 << QList<int>{3, 6, 9};
    }

    void keep()
    {
        QFETCH(int, keep);
        QFETCH(QList<int>, stored);
        auto camera = OpenFirstCamera<Do3thinkCamera>(false);
        QVERIFY(camera);
        camera->SetFrameRate(keep);
        QList<int> got;
        for (int n = 1; n <= 9; ++n) {
            // Each frame is filled with its own number, so a stored frame's first byte tells which
            // one it was.
            const QByteArray bytes(W * H, char(n));
            QVERIFY(stub.pushFrame(0, DvpCameraLibrary::FormatGrey, reinterpret_cast<const uchar *>(bytes.data()), bytes.size()));
            // The frame is taken after every push, before the next could replace it. An empty
            // result means that this push stored nothing.
            const QByteArray frame = TakeFrame(*camera, W, H);
            if (!frame.isEmpty())
                got << frame.at(0);
        }
        QCOMPARE(got, stored);
    }

    void frames()
    {
        auto colour = OpenFirstCamera<Do3thinkCamera>(true);
        QVERIFY(colour);
        const QByteArray rgb = QByteArray("\x01\x02\x03", 3).repeated(W * H);
        QVERIFY(stub.pushFrame(0, DvpCameraLibrary::FormatColour, reinterpret_cast<const uchar *>(rgb.data()), rgb.size()));
        // The first and third bytes change places and a zero fourth byte is added, so 01 02 03
        // becomes 03 02 01 00. The length 4 must be given, because without it the literal would
        // end at its zero byte.
        QCOMPARE(TakeFrame(*colour, W, H), QByteArray("\x03\x02\x01\x00", 4).repeated(W * H));
        // The colour camera is destroyed before the grey one opens the same device.
        colour.reset();

        auto grey = OpenFirstCamera<Do3thinkCamera>(false);
        QVERIFY(grey);
        // Eight different bytes, none of them zero, so the literal's length is W * H and a shifted
        // or swapped pixel would show.
        const QByteArray bytes("\x10\x20\x30\x40\x50\x60\x70\x80");
        QVERIFY(stub.pushFrame(0, DvpCameraLibrary::FormatGrey, reinterpret_cast<const uchar *>(bytes.data()), bytes.size()));
        QCOMPARE(TakeFrame(*grey, W, H), bytes);
    }

    void unstorableFrames_data()
    {
        QTest::addColumn<bool>("colour");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<QString>("reason");
        // 24 bytes are enough for a colour frame, so the format alone is the reason for refusal.
        QTest::newRow("colour mode, grey format") << true << int(DvpCameraLibrary::FormatGrey) << W * H * 3 << "not in the colour format";
        // 23 bytes where 24 are needed, one too few.
        QTest::newRow("colour mode, short") << true << int(DvpCameraLibrary::FormatColour) << W * H * 3 - 1 << "shorter";
        QTest::newRow("grey mode, short") << false << int(DvpCameraLibrary::FormatGrey) << W * H - 1 << "shorter";
    }

    // Not stored, not counted, one WARNING for the run of such frames.
    void unstorableFrames()
    {
        QFETCH(bool, colour);
        QFETCH(int, format);
        QFETCH(int, bytes);
        QFETCH(QString, reason);
        auto camera = OpenFirstCamera<Do3thinkCamera>(colour);
        QVERIFY(camera);
        int count = 0;
        // An earlier check is made so that the one after the pushes speaks only of the three
        // frames between them.
        camera->FramesSinceLastCheck(&count);
        const QByteArray data(bytes, '\x11');
        MessageCapture log;
        for (int i = 0; i < 3; ++i)
            QVERIFY(stub.pushFrame(0, format, reinterpret_cast<const uchar *>(data.data()), data.size()));
        QVERIFY(!camera->FramesSinceLastCheck(&count));
        QVERIFY(TakeFrame(*camera, W, H).isEmpty());
        // Each refused frame is counted here although only the first leads to a warning.
        QCOMPARE(camera->RejectedFrames(), 3u);
        const QStringList warnings = log.texts(QtWarningMsg);
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings.first().contains(reason), qPrintable(warnings.first()));
    }

    // The loss event clears the flag; a reconnect reopens by the record's name and starts again.
    void lossAndReconnect()
    {
        auto camera = OpenFirstCamera<Do3thinkCamera>(false);
        QVERIFY(camera);
        QVERIFY(camera->IsConnected());
        QVERIFY(stub.lose(0));
        QVERIFY(!camera->IsConnected());
        // The lost camera is closed before it is reconnected, and the log is cleared after that,
        // so the first call seen below belongs to the reopening.
        camera->StopAndClose();
        stub.clearCalls();
        QVERIFY(camera->Reconnect());
        QVERIFY(camera->IsConnected());
        QCOMPARE(stub.Calls().first(), QStringLiteral("dvpOpenByName DVP-A 1"));
        // Unlike a plain OpenCamera, Reconnect also starts the stream.
        QVERIFY(stub.Calls().contains("dvpStart"));
    }

    void settingsUnscaled()
    {
        auto camera = OpenFirstCamera<Do3thinkCamera>(false);
        QVERIFY(camera);
        stub.clearCalls();
        camera->SetExposure(20);
        camera->SetGain(32);
        camera->SetSharpness(50);
        camera->SetContrast(120);
        camera->SetGamma(100);
        camera->SetTriggerMode(true);
        camera->SetTriggerMode(false);
        // Exposure is multiplied by 1000, so 20 is sent as 20000, while the other values pass
        // unchanged. Switching the trigger either way sends the state first and then source 1.
        const QStringList expected{"dvpSetExposure 20000", "dvpSetAnalogGain 32", "dvpSetSharpness 50",
                                   "dvpSetContrast 120", "dvpSetGamma 100", "dvpSetTriggerState 1",
                                   "dvpSetTriggerSource 1", "dvpSetTriggerState 0", "dvpSetTriggerSource 1"};
        QCOMPARE(stub.Calls(), expected);
    }

    // Wide dynamic range from slot 209 is switched before the values are read back, unscaled.
    void userSet()
    {
        // The values differ from one another, so one read back into the wrong slot would show.
        stub.setDefaults(0, 20000.0, 7.0f, 40, 90, 110);
        auto camera = OpenFirstCamera<Do3thinkCamera>(true);
        QVERIFY(camera);
        SysParam record;
        record.slot[Slot::AutoWideDynamic] = 1;
        stub.clearCalls();
        // The 2 selects the slots: the values land at each group's first slot plus 2.
        camera->LoadUserSet(&record, 2);
        const QStringList calls = stub.Calls();
        QVERIFY(calls.indexOf("dvpLoadDefault") >= 0);
        // A call that is not in the log has index -1, so a missing HdrEnable call fails this
        // comparison as well as an early one.
        QVERIFY(calls.indexOf("dvpSetConfigString HdrEnable true") > calls.indexOf("dvpLoadDefault"));
        QVERIFY(calls.contains("dvpSetTargetFormat 10"));
        QVERIFY(calls.contains(QStringLiteral("dvpSetRoi 0 0 %1 %2").arg(W).arg(H)));
        // The exposure is divided by 1000 on the way back, 20000 to 20, the reverse of what
        // SetExposure does.
        QCOMPARE(record.slot[Slot::Exposure0 + 2], 20);
        QCOMPARE(record.slot[Slot::Gain0 + 2], 7);
        QCOMPARE(record.slot[Slot::Sharpness0 + 2], 40);
        QCOMPARE(record.slot[Slot::Contrast0 + 2], 90);
        QCOMPARE(record.slot[Slot::Gamma0 + 2], 110);
        QVERIFY(calls.contains("dvpStart"));
    }

    // Without the library the driver lists nothing and says so once.
    void missingLibrary()
    {
        // Without this the library loaded by initTestCase would still be in use and the missing
        // name would not be tried.
        DvpCameraLibrary::Reset();
        MessageCapture log;
        QVERIFY(!DvpCameraLibrary::Get("no-such-dvp-library.dll"));
        Do3thinkCamera prototype;
        QVERIFY(prototype.EnumerateDevices().isEmpty());
        QVERIFY(prototype.EnumerateDevices().isEmpty());
        // One failed Get and two listings leave one message in all, so a polling caller does not
        // fill the log.
        QCOMPARE(log.texts().size(), 1);
        QVERIFY(log.texts().first().contains("no-such-dvp-library.dll"));
        DvpCameraLibrary::Reset();
        QVERIFY(DvpCameraLibrary::Get(StubPath("DVPCamera64.dll").toLocal8Bit().constData()));
    }

private:
    Stub stub;
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// below.
QTEST_MAIN(TestDo3thinkCamera)
#include "tst_do3thinkcamera.moc"
