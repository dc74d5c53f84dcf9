// Camera settings of a camera view: the order in which the stored settings are pushed, each setting
// forwarder with the working or the live record, nothing on a closed camera, and the temperature queries.
#include <QtTest>

#include "core/params/sysparam.h"
#include "devices/cameras/cameratype.h"
#include "recordingcamera.h"
#include "vision/engine/cameralink.h"
#include "vision/record/cammersingleton.h"

namespace {
// Checks what a CameraLink sends to its camera by letting it drive a RecordingCamera, whose
// `calls` list holds one text line per call with its arguments. Tests build a Records first, which
// points the global SysParamLive and SysParamEdit at two differently filled records, and then the
// camera and the link. The number in a recorded line tells which record the link read: an exposure
// of 11 is the live one, 51 the working one. Most comparisons take the whole list, so a call too
// many, missing or out of order fails as well.
constexpr int Camera = 2;

// A live and a working record with different values in every camera slot of camera 2.
struct Records
{
    // The globals point into this object, so it has to outlive whatever reads them. Tests declare
    // it before the camera and the link, which makes it the last of the three to be destroyed.
    Records()
    {
        SysParamLive = &live;
        SysParamEdit = &work;
        Fill(live, 10);
        Fill(work, 50);
    }
    // Without this the globals would keep pointing at a dead stack object after the test. A second
    // Records alive at the same time would lose its globals here too.
    ~Records()
    {
        SysParamLive = nullptr;
        SysParamEdit = nullptr;
    }
    // Each value is `base` plus an offset of its own, so neither two settings nor the two records
    // can be mistaken for each other: gain is 10 + 2 = 12 live and 50 + 2 = 52 working.
    static void Fill(SysParam &p, int base)
    {
        p.slot[Slot::Exposure0 + Camera] = base + 1;
        p.slot[Slot::Gain0 + Camera] = base + 2;
        p.slot[Slot::Sharpness0 + Camera] = base + 3;
        p.slot[Slot::Contrast0 + Camera] = base + 4;
        p.slot[Slot::Gamma0 + Camera] = base + 5;
        // Both records hold the same mirror values, so a mirror call does not show which record
        // was read. The 1 and the 0 differ so that swapped axes would show.
        p.slot[Slot::MirrorHorizontal0 + Camera] = 1;
        p.slot[Slot::MirrorVertical0 + Camera] = 0;
        // This slot has no camera offset. The limit of 20 lies between the two bases: live (10)
        // gets 1, working (50) gets 0.
        p.slot[Slot::AutoWideDynamic] = base > 20 ? 0 : 1;
        p.slot[Slot::AutoExposure] = 1;
        p.slot[Slot::FrameRateIndex] = base > 20 ? 4 : 2;
    }
    SysParam live;
    SysParam work;
};
}  // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus `_data`.
class TestCameraLink : public QObject
{
    Q_OBJECT
private slots:
    void applyCameraParamsOrder()
    {
        Records r;
        RecordingCamera camera(64, 48);
        CameraLink link(Camera, &camera);
        link.ApplyCameraParams();
        // All numbers come from the live record. Contrast goes before sharpness, the frame rate is
        // set only while grabbing is stopped, and the mirror follows once grabbing runs again.
        const QStringList expected{"SetTriggerMode 0", "SetExposure 11", "SetGain 12", "SetContrast 14",
                                   "SetSharpness 13", "SetGamma 15", "SetAutoWDR 1", "SetAutoExp 1",
                                   "StopGrabbing", "SetFrameRate 2", "StartGrabbing", "SetMirror 1 0"};
        QCOMPARE(camera.calls, expected);
        QVERIFY(link.grabbing);
        QVERIFY(!link.TriggerModeOn());
    }

    void forwarders_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("working");
        QTest::addColumn<QString>("sent");
        QTest::newRow("exposure, working") << "exposure" << true << "SetExposure 51";
        QTest::newRow("exposure, live") << "exposure" << false << "SetExposure 11";
        QTest::newRow("gain, working") << "gain" << true << "SetGain 52";
        QTest::newRow("gain, live") << "gain" << false << "SetGain 12";
        QTest::newRow("sharpness") << "sharpness" << true << "SetSharpness 53";
        QTest::newRow("contrast") << "contrast" << false << "SetContrast 14";
        QTest::newRow("gamma") << "gamma" << true << "SetGamma 55";
        QTest::newRow("mirror") << "mirror" << true << "SetMirror 1 0";
        QTest::newRow("wide dynamic range, working") << "wdr" << true << "SetAutoWDR 0";
        QTest::newRow("wide dynamic range, live") << "wdr" << false << "SetAutoWDR 1";
    }
    void forwarders()
    {
        QFETCH(QString, setting);
        QFETCH(bool, working);
        QFETCH(QString, sent);
        Records r;
        // Copied before the setter runs, to prove below that pushing a setting leaves the live
        // record's slots unchanged, byte for byte.
        const SysParam liveBefore = r.live;
        RecordingCamera camera(64, 48);
        CameraLink link(Camera, &camera);
        using Setter = void (CameraLink::*)(bool);
        // A row's `setting` must have an entry here: for an unknown name value() returns a null
        // member pointer, and calling through it is undefined.
        const QHash<QString, Setter> setters{
            {"exposure", &CameraLink::SetExposure}, {"gain", &CameraLink::SetGain},
            {"sharpness", &CameraLink::SetSharpness}, {"contrast", &CameraLink::SetContrast},
            {"gamma", &CameraLink::SetGamma}, {"mirror", &CameraLink::SetMirror},
            {"wdr", &CameraLink::SetAutoWDR}};
        (link.*setters.value(setting))(working);
        QCOMPARE(camera.calls, QStringList{sent});
        QVERIFY(std::memcmp(liveBefore.slot, r.live.slot, sizeof liveBefore.slot) == 0);

        camera.calls.clear();
        link.CloseCamera();
        QCOMPARE(camera.calls, QStringList{"CloseCamera"});
        // Cleared again so that the closing call does not count; the setter that just sent a line
        // must now send none.
        camera.calls.clear();
        (link.*setters.value(setting))(working);
        QVERIFY(camera.calls.isEmpty());
    }

    // SetFrameRate takes no choice of record: it sends the live index 2, not the working 4.
    void frameRateRestartsGrabbing()
    {
        Records r;
        RecordingCamera camera(64, 48);
        CameraLink link(Camera, &camera);
        link.SetFrameRate();
        QCOMPARE(camera.calls, (QStringList{"StopGrabbing", "SetFrameRate 2", "StartGrabbing"}));
        QVERIFY(link.grabbing);
    }

    void whiteBalanceOnlyInColour_data()
    {
        QTest::addColumn<bool>("colour");
        QTest::newRow("grey camera") << false;
        QTest::newRow("colour camera") << true;
    }
    void whiteBalanceOnlyInColour()
    {
        QFETCH(bool, colour);
        Records r;
        RecordingCamera camera(64, 48, colour);
        CameraLink link(Camera, &camera);
        link.WhiteBalanceOnce();
        // Looks for this one call only; other calls would not fail the test.
        QCOMPARE(camera.calls.contains("WhiteBalanceOnce"), colour);
    }

    // Every camera operation stops once the camera is closed, the stored-settings push and the user set
    // included; closing twice closes once.
    void closedCameraIsLeftAlone()
    {
        Records r;
        // Colour and thermal, so that white balance and temperature calls are held back by the
        // closed state and not by the kind of camera.
        RecordingCamera camera(64, 48, true, CAMERA_THERMAL);
        CameraLink link(Camera, &camera);
        link.StopGrab();
        QCOMPARE(camera.calls, QStringList{"StopGrabbing"});
        QVERIFY(!link.grabbing);
        link.CloseCamera();
        link.CloseCamera();
        QVERIFY(!link.cameraOpen);
        camera.calls.clear();
        link.ApplyCameraParams();
        link.LoadUserSet();
        link.SetTriggerMode(1);
        link.SetFrameRate();
        link.WhiteBalanceOnce();
        link.StopGrab();
        CammerSingleton record(Camera);
        link.SendTemperatureRegions(&record);
        // An answer other than 0, so the 0 expected next cannot have come from the camera.
        camera.temperature = 77;
        QCOMPARE(link.TemperatureOf(0, 1), 0);
        QVERIFY2(camera.calls.isEmpty(), qPrintable(camera.calls.join(", ")));
    }

    // Shows that the call does reach an open camera, which gives its absence in
    // closedCameraIsLeftAlone a meaning.
    void loadUserSetOnOpenCamera()
    {
        Records r;
        RecordingCamera camera(64, 48);
        CameraLink link(Camera, &camera);
        link.LoadUserSet();
        QCOMPARE(camera.calls, QStringList{"LoadUserSet 2"});
    }

    void triggerMode()
    {
        Records r;
        RecordingCamera camera(64, 48);
        CameraLink link(Camera, &camera);
        link.SetTriggerMode(1);
        QVERIFY(link.TriggerModeOn());
        link.SetTriggerMode(0);
        QVERIFY(!link.TriggerModeOn());
        QCOMPARE(camera.calls, (QStringList{"SetTriggerMode 1", "SetTriggerMode 0"}));
    }

    void temperatureQueries_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("measured");
        QTest::addColumn<bool>("open");
        QTest::newRow("thermal camera") << int(CAMERA_THERMAL) << QVariant(312) << false << 312 << true << true;
        QTest::newRow("area camera leaves the result") << int(CAMERA_VISIBLE) << QVariant() << false << 0 << true
                                                       << true;
        // The camera has 312 ready but reports a failure, so the result is 0 and `measured` is
        // false; the area camera's 0 above counts as measured.
        QTest::newRow("thermal camera that could not measure") << int(CAMERA_THERMAL) << QVariant(312) << true << 0
                                                               << false << true;
        // Not asked: a thermal camera that did not open measured nothing, an area camera measures none.
        QTest::newRow("thermal camera that did not open") << int(CAMERA_THERMAL) << QVariant(312) << false << 0
                                                          << false << false;
        QTest::newRow("area camera that did not open") << int(CAMERA_VISIBLE) << QVariant() << false << 0 << true
                                                       << false;
    }
    void temperatureQueries()
    {
        QFETCH(int, kind);
        QFETCH(QVariant, answer);
        QFETCH(bool, fails);
        QFETCH(int, expected);
        QFETCH(bool, measured);
        QFETCH(bool, open);
        Records r;
        RecordingCamera camera(64, 48, true, kind);
        camera.temperature = answer;
        camera.temperatureFails = fails;
        CameraLink link(Camera, &camera);
        // Set directly and not through CloseCamera(), which would add a line of its own to
        // `calls`.
        link.cameraOpen = open;
        // Starts as the opposite of the expected value, so a link that never writes the flag
        // fails.
        bool wasMeasured = !measured;
        QCOMPARE(link.TemperatureOf(1, 4, &wasMeasured), expected);
        QCOMPARE(wasMeasured, measured);
        // An open area camera is asked as well; only the closed state keeps the query back. The
        // arguments 1 and 4 arrive as `detect` and `funcNO`.
        QCOMPARE(camera.calls, open ? QStringList{R"(GetTemperature {"detect":1,"funcNO":4} 0)"} : QStringList());
    }

    void temperatureRegionsOnlyForThermal_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("sent");
        QTest::newRow("thermal camera") << int(CAMERA_THERMAL) << true;
        QTest::newRow("area camera") << int(CAMERA_VISIBLE) << false;
        QTest::newRow("simulated camera") << int(CAMERA_SIMULATED) << false;
    }
    void temperatureRegionsOnlyForThermal()
    {
        QFETCH(int, kind);
        QFETCH(bool, sent);
        Records r;
        RecordingCamera camera(64, 48, true, kind);
        CameraLink link(Camera, &camera);
        CammerSingleton record(Camera);
        link.SendTemperatureRegions(&record);
        QCOMPARE(camera.calls, sent ? QStringList{"SetTemperatureRegions 0"} : QStringList());
        if (sent) {
            // Checked before the value is taken out, because value() gives a null pointer when the
            // variant holds an unrelated type.
            QCOMPARE(QString(camera.lastRegions.typeName()), QStringLiteral("CammerSingleton*"));
            // Compares addresses: the camera must receive the caller's own record, not a copy.
            QCOMPARE(camera.lastRegions.value<CammerSingleton *>(), &record);
        }
    }
};

// Runs on a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestCameraLink)
#include "tst_cameralink.moc"
