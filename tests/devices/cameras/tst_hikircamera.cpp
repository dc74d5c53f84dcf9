// The network thermal camera over the stand-ins of the device and player libraries: enumeration of
// one- and two-channel devices, the open's channel and kind, the configuration blocks as the device
// receives them, the measurement rules, thermometry readings, connection events and preview frames.
#include <QtTest>

#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/appsettings.h"
#include "core/system/globals.h"
#include "core/params/sysparam.h"
#include "devices/cameras/cameradriver.h"
#include "devices/cameras/cameraregistry.h"
#include "devices/cameras/cameratype.h"
#include "devices/cameras/hikircamera.h"
#include "devices/cameras/thermalregions.h"
#include "devices/cameras/yv12conversion.h"
#include "messagecapture.h"
#include "platform/hcnetsdklibrary.h"
#include "stublibraries.h"
#include "testworkdir.h"
#include "vision/record/cammersingleton.h"
#include "vision/shapes/circle.h"
#include "vision/shapes/clustomrect.h"
#include "vision/shapes/repolygon.h"

namespace {

constexpr const char *DeviceA = "127.0.0.64";
constexpr const char *DeviceB = "127.0.1.64";
// Goes both to the simulated devices and into monitor.ini, so a login succeeds when the two agree.
// The log checks search for this text, so it has to be something that no ordinary message
// contains.
constexpr const char *Password = "pw-of-this-panel-91";

// The stand-ins' own controls.
struct Stubs {
    // Opens the same two files that initTestCase() hands to HcNetSdkLibrary. A library file loaded
    // twice in one process is one module with one state, so what is set here is what the camera
    // under test meets, and what the camera does can be read back here.
    Stubs() : sdk(StubPath("HCNetSDK.dll")), player(StubPath("PlayCtrl.dll"))
    {
        resolve(sdk, "HikStub_Reset", reset);
        resolve(sdk, "HikStub_AddDevice", addDevice);
        resolve(sdk, "HikStub_SetLocalAddresses", setLocalAddresses);
        resolve(sdk, "HikStub_CallLog", callLog);
        resolve(sdk, "HikStub_LastLogin", lastLogin);
        resolve(sdk, "HikStub_WrittenBlock", writtenBlock);
        resolve(sdk, "HikStub_Condition", condition);
        resolve(sdk, "HikStub_Upload", upload);
        resolve(sdk, "HikStub_SetLost", setLost);
        resolve(sdk, "HikStub_PushFrame", pushFrame);
        resolve(sdk, "HikStub_OpenLogins", openLogins);
        resolve(sdk, "HikStub_Previews", previews);
        resolve(player, "PlayStub_Reset", playerReset);
        resolve(player, "PlayStub_CallLog", playerCallLog);
        resolve(player, "PlayStub_PortsInUse", portsInUse);
        resolve(player, "PlayStub_FailInputs", failInputs);
    }
    // F is deduced from the member that receives the address, and the cast accepts whatever it is
    // given. The compiler cannot compare the member's signature with the exported function, so the
    // two must be kept in step by hand. A missing export ends the process at once with its name,
    // before a test could call through a null pointer.
    template <typename F>
    void resolve(QLibrary &library, const char *name, F &entry)
    {
        entry = reinterpret_cast<F>(library.resolve(name));
        if (!entry)
            qFatal("stand-in control %s missing: %s", name, qPrintable(library.errorString()));
    }
    // Returns the block the camera last wrote with this command on this channel. The control is
    // called twice, first without a buffer for the size and then for the bytes. A negative size
    // gives an empty array, which is how tests see that a channel received no such block.
    QByteArray written(uint32_t command, int channel)
    {
        const int size = writtenBlock(command, channel, nullptr, 0);
        if (size < 0)
            return QByteArray();
        QByteArray block(size, 0);
        writtenBlock(command, channel, block.data(), size);
        return block;
    }
    // The same two calls as in written(), for the condition structure that goes with a command. No
    // channel is passed here, because the channel is one of the fields tests check inside the
    // block.
    QByteArray conditionOf(uint32_t command)
    {
        const int size = condition(command, nullptr, 0);
        if (size < 0)
            return QByteArray();
        QByteArray block(size, 0);
        condition(command, block.data(), size);
        return block;
    }
    // One entry for each call, the function's name followed by its arguments, as in
    // "NET_DVR_SetLogToFile 0 ./sdkLog1 0". contains() therefore needs the whole line, while
    // filter() finds a name with whatever arguments. The extra byte holds the terminating zero,
    // and reading from constData() stops there, so it does not end up in the last entry.
    QStringList calls()
    {
        QByteArray text(callLog(nullptr, 0) + 1, 0);
        callLog(text.data(), text.size());
        return QString::fromLatin1(text.constData()).split('\n', Qt::SkipEmptyParts);
    }
    // The player library keeps a log of its own, so the order of calls can be checked within one
    // library but not between the two.
    QStringList playerCalls()
    {
        QByteArray text(playerCallLog(nullptr, 0) + 1, 0);
        playerCallLog(text.data(), text.size());
        return QString::fromLatin1(text.constData()).split('\n', Qt::SkipEmptyParts);
    }

    // Declared ahead of the pointers, which point into these libraries. A QLibrary does not unload
    // its library when it is destroyed.
    QLibrary sdk, player;
    void (*reset)() = nullptr;
    // Address, model, number of channels, password, the resolution codes of channels 1 and 2, and
    // whether the device sends moving pictures by itself. With the last argument 0, pictures come
    // from pushFrame.
    void (*addDevice)(const char *, const char *, int, const char *, int, int, int) = nullptr;
    void (*setLocalAddresses)(const char *) = nullptr;
    int (*callLog)(char *, int) = nullptr;
    void (*lastLogin)(NetDvrLoginInfo *) = nullptr;
    int (*writtenBlock)(uint32_t, int, void *, int) = nullptr;
    int (*condition)(uint32_t, void *, int) = nullptr;
    int (*upload)(const char *, int, const NetDvrThermometryUpload *) = nullptr;
    void (*setLost)(const char *, int) = nullptr;
    // Address, channel, width, height, picture and its length in bytes. The length is separate
    // from the dimensions, so a test can send a picture that is too short for its stated size.
    int (*pushFrame)(const char *, int, int, int, const uint8_t *, int) = nullptr;
    int (*openLogins)() = nullptr;
    int (*previews)() = nullptr;
    void (*playerReset)() = nullptr;
    int (*playerCallLog)(char *, int) = nullptr;
    int (*portsInUse)() = nullptr;
    void (*failInputs)(int) = nullptr;
};

// Copies the value out, since an offset in a byte array need not be aligned for T and reading
// through a cast pointer would be undefined. T must be trivially copyable, and the bytes are taken
// in the machine's own order. The caller has to make sure that offset + sizeof(T) lies within the
// block.
template <typename T>
T At(const QByteArray &block, int offset)
{
    T value;
    std::memcpy(&value, block.constData() + offset, sizeof value);
    return value;
}

// The cast keeps the value in 0 to 255. Where char is signed, a byte of 255 would otherwise
// compare as -1.
int Byte(const QByteArray &block, int offset) { return static_cast<uchar>(block.at(offset)); }

// Rule r of a preset block.
QByteArray Rule(const QByteArray &preset, int r)
{
    // r counts from 0 while the id stored in the rule counts from 1, so Rule(preset, 12) is the
    // rule with id 13.
    return preset.mid(HcNetSdk::PresetRuleOffset + r * HcNetSdk::PresetRuleBytes, HcNetSdk::PresetRuleBytes);
}

// Makes one reading as the device would send it. ruleId counts from 1, and calibType says which
// kind of rule was measured: 0 a point, 1 a box, 2 a line. For a point the temperature is in
// `point`; for the others it is in the minimum, average and maximum.
NetDvrThermometryUpload Upload(int ruleId, int calibType, float point, float minimum, float average, float maximum)
{
    NetDvrThermometryUpload upload;
    // Fields that are not set below must be zero, since the unit and data type appear in the log
    // line that uploadLogsAndPointLimit() compares word for word.
    std::memset(&upload, 0, sizeof upload);
    upload.size = sizeof upload;
    upload.byRuleID = static_cast<uint8_t>(ruleId);
    upload.byRuleCalibType = static_cast<uint8_t>(calibType);
    upload.wPresetNo = 1;
    // The time is packed into 32 bits: years since 2000 from bit 26, month from 22, day from 17,
    // hour from 12, minute from 6, and the second in the lowest six. These numbers are 2024-05-17
    // 08:30:15, which the log prints as 20240517083015.
    upload.dwAbsTime = (24u << 26) | (5u << 22) | (17u << 17) | (8u << 12) | (30u << 6) | 15u;
    upload.fTemperature = point;
    upload.fMinTemperature = minimum;
    upload.fAverageTemperature = average;
    upload.fMaxTemperature = maximum;
    return upload;
}

// GetFrame hands a frame out once, so it is asked until it gives one (QTRY would ask once more).
bool WaitForFrame(HikIRCamera &camera, uchar *frame)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 5000) {
        if (camera.GetFrame(frame))
            return true;
        // qWait runs the event loop while it waits, so queued signals and events are still
        // delivered to this thread. A plain sleep would hold them up.
        QTest::qWait(10);
    }
    return false;
}

// position and roi count from 0. An emptied result reads as 0 here, which could pass for a
// temperature, so use Measures() to tell whether there was a reading at all. A result the camera
// did not touch comes back as `before`.
int Reading(HikIRCamera &camera, int position, int roi, int before = -999)
{
    QVariant result(before);
    camera.GetTemperature(QVariant(QJsonObject{{"detect", position}, {"funcNO", roi}}), result, 0);
    return result.toInt();
}

// False when the camera emptied the result: it could not measure the ROI.
bool Measures(HikIRCamera &camera, int position, int roi)
{
    // Starts out valid, so an invalid result afterwards can only mean that the camera emptied it.
    QVariant result(-999);
    camera.GetTemperature(QVariant(QJsonObject{{"detect", position}, {"funcNO", roi}}), result, 0);
    return result.isValid();
}

}  // namespace

// initTestCase() loads the simulated libraries once, and init() and cleanup() give each test
// function and each data row fresh devices, settings and system record. A test first describes its
// devices through stubs_, opens a camera with OpenRecord(), drives it, and then reads back what
// the libraries were told. The camera reads its slot's values from record_ through the global
// SysParamLive, so those must be set before the open.
class TestHikIRCamera : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The files have to be chosen before Instance() is asked for the libraries. If a check
        // here fails, QtTest runs none of the test functions.
        HcNetSdkLibrary::UseFiles(StubPath("HCNetSDK.dll"), StubPath("PlayCtrl.dll"));
        QVERIFY(HcNetSdkLibrary::Instance());
        stubs_.reset(new Stubs);
        SysParamLive = &record_;
    }

    void init()
    {
        // Clears devices, logs and written blocks of the test before. After a reset the device
        // library reports a local address on DeviceA's subnet, which is why tests that use DeviceA
        // alone set no local addresses.
        stubs_->reset();
        stubs_->playerReset();
        work_.reset(new TestWorkDir);
        QVERIFY(work_->writeFile("monitor.ini", QByteArray("[hikir]\naddressPattern=127.0.%1.64\npassword=")
                                                    + Password + "\n"));
        // Has to follow the writing of monitor.ini, or the driver would go on with the pattern and
        // password read earlier.
        AppSettings::Reload();
        // Assigns new contents to the same object, since SysParamLive keeps pointing at it.
        record_ = SysParam();
    }

    void cleanup()
    {
        // QtTest calls cleanup() after a failed check too, so cameras do not survive into the next
        // test. They go first, while the test's directory and devices are still there.
        cameras_.clear();
        work_.reset();
    }

    // A two-channel device gives two records with the same address, the thermal channel first, and
    // a one-channel device gives one thermal record. The key joins model and channel name, because
    // the model alone would not tell the two channels apart. secondIndex counts on across devices,
    // here 0, 1 and 2, while index stays -1.
    void twoChannelDeviceEnumeratesBothChannels()
    {
        stubs_->setLocalAddresses("127.0.0.1,127.0.0.7,127.0.1.1");
        stubs_->addDevice(DeviceA, "DS-2TD2628", 2, Password, 76, 19, 0);
        stubs_->addDevice(DeviceB, "DS-2TD1117", 1, Password, 16, 0, 0);
        MessageCapture log;
        HikIRCamera prototype;
        const QList<CameraInfo> devices = prototype.EnumerateDevices();
        QCOMPARE(devices.size(), 3);
        const QStringList channels{"IRCamera", "RGBCamera", "IRCamera"};
        const QList<QByteArray> keys{"DS-2TD2628/IRCamera", "DS-2TD2628/RGBCamera", "DS-2TD1117/IRCamera"};
        const QList<QByteArray> addresses{DeviceA, DeviceA, DeviceB};
        for (int k = 0; k < 3; ++k) {
            QCOMPARE(devices[k].extraText, channels[k]);
            QCOMPARE(devices[k].Key(), keys[k]);
            QCOMPARE(devices[k].Address(), addresses[k]);
            QCOMPARE(devices[k].secondIndex, k);
            QCOMPARE(devices[k].index, -1);
            QCOMPARE(devices[k].interfaceId, QString("hikircamera_IID"));
        }
        // Two local addresses on one subnet probe it once; every login was logged out again.
        QCOMPARE(stubs_->calls().filter("NET_DVR_Login_V40").size(), 2);
        QCOMPARE(stubs_->openLogins(), 0);
        QVERIFY(stubs_->calls().contains("NET_DVR_SetLogToFile 0 ./sdkLog1 0"));
        NetDvrLoginInfo login;
        stubs_->lastLogin(&login);
        QCOMPARE(QByteArray(login.userName), QByteArray("admin"));
        QCOMPARE(int(login.port), 8000);
        QCOMPARE(QByteArray(login.password), QByteArray(Password));
        // The password must not reach the log at any of these levels, even though the logins
        // succeeded.
        for (QtMsgType type : {QtDebugMsg, QtInfoMsg, QtWarningMsg})
            QVERIFY(log.texts(type).filter(Password).isEmpty());
    }

    void failedLoginFindsNothing()
    {
        // The device is there but expects another password than monitor.ini holds, so the probe
        // reaches it and is refused. This is a different case from no device answering, and it has
        // its own message with the library's error code.
        stubs_->addDevice(DeviceA, "DS-2TD2628", 2, "another password", 76, 19, 0);
        MessageCapture log;
        HikIRCamera prototype;
        QVERIFY(prototype.EnumerateDevices().isEmpty());
        QCOMPARE(log.texts().filter("Login DVR failed ..., error code: 1").size(), 1);
        QVERIFY(stubs_->calls().contains("NET_DVR_Cleanup"));
        QVERIFY(log.texts().filter(Password).isEmpty());
    }

    // No device on any probed subnet, as on a panel without this camera: one line saying where it
    // looked, no line per address.
    void nothingFoundIsSaidOnce()
    {
        stubs_->setLocalAddresses("127.0.0.1,127.0.1.1");
        MessageCapture log;
        HikIRCamera prototype;
        QVERIFY(prototype.EnumerateDevices().isEmpty());
        // Compares the complete list of information lines, so an additional line for each address
        // would fail the test. The line names the probed addresses in the order of the local ones.
        QCOMPARE(log.texts(QtInfoMsg),
                 QStringList{"network thermal camera: none found; no device answered at 127.0.0.64, 127.0.1.64 "
                             "(port 8000)"});
        QVERIFY(log.texts(QtWarningMsg).isEmpty());
    }

    void missingLibrariesFindNothingSaidOnce()
    {
        // The test's directory is new and holds no such files, so loading fails. Enumerating twice
        // shows that the message is not repeated with each search.
        HcNetSdkLibrary::UseFiles(work_->filePath("HCNetSDK.dll"), work_->filePath("PlayCtrl.dll"));
        MessageCapture log;
        HikIRCamera prototype;
        QVERIFY(prototype.EnumerateDevices().isEmpty());
        QVERIFY(prototype.EnumerateDevices().isEmpty());
        QCOMPARE(log.texts(QtInfoMsg).filter("network thermal camera libraries not available").size(), 1);
        // The choice of files holds for the whole process, so it has to be put back for the tests
        // that follow. The check after it also shows that an earlier failure to load does not
        // stick once other files are named. The controls in stubs_ are not affected, as they were
        // resolved through handles of their own.
        HcNetSdkLibrary::UseFiles(StubPath("HCNetSDK.dll"), StubPath("PlayCtrl.dll"));
        QVERIFY(HcNetSdkLibrary::Instance());
    }

    void openSelectsChannelAndKind_data()
    {
        // `record` is the place in the enumeration and `channel` the device channel expected for
        // it. With two channels, record 0 is thermal on channel 2 and record 1 visible on channel
        // 1; a device with one channel is thermal on channel 1. Kind 2 is thermal and 1 visible.
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("record");
        QTest::addColumn<int>("resolution");
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QSize>("size");
        QTest::newRow("thermal channel of a two-channel device") << 2 << 0 << 16 << 2 << 2 << QSize(640, 480);
        QTest::newRow("visible channel of a two-channel device") << 2 << 1 << 19 << 1 << 1 << QSize(1280, 720);
        QTest::newRow("one-channel device") << 1 << 0 << 76 << 1 << 2 << QSize(640, 512);
        QTest::newRow("unknown resolution code keeps 1920 x 1080") << 1 << 0 << 99 << 1 << 2 << QSize(1920, 1080);
        // 300 does not fit in a byte and would wrap to 44. Like any code the driver does not know,
        // it has to leave the size at 1920 x 1080.
        QTest::newRow("wide resolution code outside the map") << 1 << 0 << 300 << 1 << 2 << QSize(1920, 1080);
    }
    void openSelectsChannelAndKind()
    {
        QFETCH(int, channels);
        QFETCH(int, record);
        QFETCH(int, resolution);
        QFETCH(int, channel);
        QFETCH(int, kind);
        QFETCH(QSize, size);
        // The device answers on the channel the open asks for with that channel's code.
        stubs_->addDevice(DeviceA, "DS-1", channels, Password, channels == 2 ? 0 : resolution,
                          channels == 2 ? resolution : 0, 0);
        // The registration above puts the code on channel 2, but record 1 opens channel 1. The
        // device is therefore registered again with the code on channel 1; in the visible row that
        // is code 19, giving 1280 x 720. The reset removes the first registration.
        if (channels == 2 && record == 1) {
            stubs_->reset();
            stubs_->addDevice(DeviceA, "DS-1", 2, Password, resolution, 0, 0);
        }
        HikIRCamera *camera = OpenRecord(record);
        QVERIFY(camera);
        QCOMPARE(camera->Channel(), channel);
        QCOMPARE(camera->GetCameraKind(), kind);
        QVERIFY(camera->IsConnected());
        int w = 0, h = 0;
        camera->GetImageSize(&w, &h);
        QCOMPARE(QSize(w, h), size);
        // The visible channel gets no thermometry defaults.
        QCOMPARE(stubs_->written(HcNetSdk::ThermometryMode, channel).isEmpty(), kind == CAMERA_VISIBLE);
        QCOMPARE(stubs_->written(HcNetSdk::NET_DVR_SET_THERMOMETRY_BASICPARAM, channel).isEmpty(),
                 kind == CAMERA_VISIBLE);
        // The block starts with its own size and the channel, and the remaining 64 bytes have to
        // be zero: 4 + 4 + 64 = 72.
        const QByteArray realtime = stubs_->conditionOf(HcNetSdk::NET_DVR_GET_REALTIME_THERMOMETRY);
        QCOMPARE(realtime.size(), 72);
        QCOMPARE(At<uint32_t>(realtime, 0), 72u);
        QCOMPARE(At<uint32_t>(realtime, 4), uint32_t(channel));
        QCOMPARE(realtime.mid(8), QByteArray(64, 0));
        // A structure of 72 bytes with its own size field is nested at offset 4, and the channel
        // is inside it at offset 40. The next field follows the nested one at 4 + 72 = 76.
        const QByteArray stream = stubs_->conditionOf(HcNetSdk::StreamResolution);
        QCOMPARE(stream.size(), 112);
        QCOMPARE(At<uint32_t>(stream, 0), 112u);
        QCOMPARE(At<uint32_t>(stream, 4), 72u);
        QCOMPARE(At<uint32_t>(stream, 40), uint32_t(channel));
        QCOMPARE(At<uint32_t>(stream, 76), 0u);
    }

    void failedLoginFailsTheOpen()
    {
        stubs_->addDevice(DeviceA, "DS-1", 1, "another password", 16, 0, 0);
        // The record is made by hand, since an enumeration with the wrong password would find
        // nothing to open. This way the login made by OpenCamera() itself is what fails.
        CameraInfo info;
        info.interfaceId = HikIRCamera::InterfaceId;
        info.SetAddress(DeviceA);
        info.extraText = "IRCamera";
        MessageCapture log;
        HikIRCamera camera(info);
        QVERIFY(!camera.OpenCamera());
        QVERIFY(!camera.IsConnected());
        QCOMPARE(log.texts().filter("Login DVR failed ... LastError[1]").size(), 1);
    }

    void configurationBlocksCarryTheListedBytes()
    {
        stubs_->addDevice(DeviceA, "DS-1", 2, Password, 0, 16, 0);
        // The camera's slot picks the entry after Contrast0. The 5 has to arrive in the block as
        // 2, at byte 7 of the basic parameters checked below.
        record_.slot[Slot::Contrast0 + 3] = 5;  // measuring range of camera slot 3, at most 2
        HikIRCamera *camera = OpenRecord(0, 3);
        QVERIFY(camera);
        const int ch = 2;

        // These blocks go to the device as raw bytes, so sizes and offsets are part of its
        // interface, and a field that changes its width or padding moves whatever follows. Here 4
        // bytes of size, a 16-bit number and 62 zero bytes make 68.
        const QByteArray mode = stubs_->written(HcNetSdk::ThermometryMode, ch);
        QCOMPARE(mode.size(), 68);
        QCOMPARE(At<uint32_t>(mode, 0), 68u);
        QCOMPARE(At<uint16_t>(mode, 4), uint16_t(1));
        QCOMPARE(mode.mid(6), QByteArray(62, 0));

        const QByteArray basic = stubs_->written(HcNetSdk::NET_DVR_SET_THERMOMETRY_BASICPARAM, ch);
        QCOMPARE(basic.size(), 136);
        QCOMPARE(Byte(basic, 4), 1);
        QCOMPARE(Byte(basic, 5), 0);
        QCOMPARE(Byte(basic, 7), 2);
        QCOMPARE(Byte(basic, 8), 0);
        QCOMPARE(Byte(basic, 11), 0);
        QCOMPARE(At<float>(basic, 12), 0.2f);
        QCOMPARE(Byte(basic, 16), 2);
        QCOMPARE(At<uint32_t>(basic, 40), 28u);
        QCOMPARE(Byte(basic, 49), 1);
        QCOMPARE(At<uint16_t>(basic, 50), uint16_t(1));
        QCOMPARE(At<float>(basic, 52), 26.0f);
        for (int b = 72; b <= 75; ++b)
            QCOMPARE(Byte(basic, b), 1);
        QCOMPARE(Byte(basic, 84), 255);

        const QByteArray frontEnd = stubs_->written(HcNetSdk::FrontEndSet, ch);
        QCOMPARE(frontEnd.size(), 492);
        QCOMPARE(Byte(frontEnd, 28), 0);
        QCOMPARE(At<uint16_t>(stubs_->written(HcNetSdk::ThermalImageSet, ch), 4), uint16_t(2));
        const QByteArray image = stubs_->written(HcNetSdk::ImageSettingsSet, ch);
        QCOMPARE(image.size(), 7752);
        QCOMPARE(At<uint32_t>(image, 104), 0u);
        QCOMPARE(At<uint32_t>(image, 7676), 0u);
    }

    void contrastWritesTheMeasuringRange_data()
    {
        QTest::addColumn<int>("contrast");
        QTest::addColumn<int>("range");
        QTest::newRow("1 stays 1") << 1 << 1;
        QTest::newRow("5 becomes 2") << 5 << 2;
    }
    void contrastWritesTheMeasuringRange()
    {
        QFETCH(int, contrast);
        QFETCH(int, range);
        stubs_->addDevice(DeviceA, "DS-1", 1, Password, 16, 0, 0);
        HikIRCamera *camera = OpenRecord(0, 0);
        QVERIFY(camera);
        // SetContrast() writes the basic parameters that the open has already written once, and
        // written() returns the latest block. SetGain() must not put another range at byte 7, so
        // the same byte is checked again after it.
        camera->SetContrast(contrast);
        QCOMPARE(Byte(stubs_->written(HcNetSdk::NET_DVR_SET_THERMOMETRY_BASICPARAM, 1), 7), range);
        camera->SetGain(7);  // leaves the range as the device has it
        QCOMPARE(Byte(stubs_->written(HcNetSdk::NET_DVR_SET_THERMOMETRY_BASICPARAM, 1), 7), range);
    }

    void centroid_data()
    {
        QTest::addColumn<QVector<QPointF>>("points");
        QTest::addColumn<QPointF>("centre");
        // Corners are fractions of the frame held as float, as the driver passes them. The
        // rectangle starts at 100 with a width of 100, so its last column is 199. The centre is
        // (100 + 199) / 2 / 640 = 0.23359 across and (100 + 139) / 2 / 480 = 0.24896 down.
        const auto scaled = [](double x, double y) { return QPointF(float(x / 640), float(y / 480)); };
        QTest::newRow("rectangle in a 640 x 480 frame")
            << QVector<QPointF>{scaled(100, 100), scaled(199, 100), scaled(199, 139), scaled(100, 139)}
            << QPointF(0.23359, 0.24896);
        // The centroid of a triangle is the mean of its corners: 0.6 / 3 = 0.2 and 0.3 / 3 = 0.1.
        QTest::newRow("triangle") << QVector<QPointF>{{0, 0}, {0.6, 0}, {0, 0.3}} << QPointF(0.2, 0.1);
        // Two points, or three on one line, enclose no area, and a centroid weighted by area would
        // divide by zero. The result for these is (0, 0).
        QTest::newRow("two points") << QVector<QPointF>{{0.1, 0.1}, {0.5, 0.5}} << QPointF(0, 0);
        QTest::newRow("no area") << QVector<QPointF>{{0.1, 0.1}, {0.2, 0.2}, {0.3, 0.3}} << QPointF(0, 0);
    }
    void centroid()
    {
        QFETCH(QVector<QPointF>, points);
        QFETCH(QPointF, centre);
        // The comparison leaves a margin of 0.000005, because the corners were rounded to float
        // and the expected values are written with five decimals.
        const QPointF got = HikIRCamera::Centroid(points);
        QVERIFY2(qAbs(got.x() - centre.x()) < 5e-6 && qAbs(got.y() - centre.y()) < 5e-6,
                 qPrintable(QString("%1, %2").arg(got.x()).arg(got.y())));
    }

    void ruleNumbersStayInTheirArrays_data()
    {
        // The rule is position * 10 + ROI, counted from 0. Position 0 owns rules 0 to 9 and
        // position 1 rules 10 to 39, so position 1, ROI 29 is 10 + 29 = 39, the last of the 40.
        // Position 0, ROI 10 would be rule 10, which belongs to position 1, and gets -1 like
        // everything else outside these ranges.
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("roi");
        QTest::addColumn<int>("rule");
        QTest::newRow("position 0, ROI 2") << 0 << 2 << 2;
        QTest::newRow("position 0, ROI 9") << 0 << 9 << 9;
        QTest::newRow("position 0, ROI 10 would share position 1's rule") << 0 << 10 << -1;
        QTest::newRow("position 1, ROI 2") << 1 << 2 << 12;
        QTest::newRow("position 1, ROI 29") << 1 << 29 << 39;
        QTest::newRow("position 1, ROI 30 beyond the 40 rules") << 1 << 30 << -1;
        QTest::newRow("position 2") << 2 << 0 << -1;
        QTest::newRow("position 7") << 7 << 49 << -1;
        QTest::newRow("negative ROI") << 0 << -1 << -1;
    }
    void ruleNumbersStayInTheirArrays()
    {
        QFETCH(int, position);
        QFETCH(int, roi);
        QFETCH(int, rule);
        QCOMPARE(HikIRCamera::RuleIndex(position, roi), rule);
    }

    // The detection record's temperature-alarm ROIs become rules: a point at the centroid for
    // position 0, a region for position 1; circles, other codes and ROIs without a rule get none.
    void rulesFromTheDetectionRecord()
    {
        stubs_->addDevice(DeviceA, "DS-1", 1, Password, 16, 0, 0);
        // Distance for camera slot 4, the slot the camera is opened in. It is expected at offset 2
        // of the rule, next to the rule id, which happens to be 3 as well.
        record_.slot[Slot::ThermalDistance0 + 4] = 3;
        HikIRCamera *camera = OpenRecord(0, 4);
        QVERIFY(camera);
        CammerSingleton detection(4);
        Fill(detection);
        MessageCapture log;
        camera->SetTemperatureRegions(QVariant::fromValue(&detection), 0);
        // All 40 rules travel in one block, so setting regions replaces the complete set. 8168
        // bytes are a head of 8 and 40 rules of 204 bytes each.
        const QByteArray preset = stubs_->written(HcNetSdk::NET_DVR_SET_THERMOMETRY_PRESETINFO, 1);
        QCOMPARE(preset.size(), 8168);
        QCOMPARE(At<uint32_t>(preset, 0), 8168u);
        QCOMPARE(At<uint16_t>(preset, 4), uint16_t(1));
        const QByteArray condition = stubs_->conditionOf(HcNetSdk::NET_DVR_SET_THERMOMETRY_PRESETINFO);
        QCOMPARE(condition.size(), 72);
        QCOMPARE(At<uint32_t>(condition, 0), 72u);
        QCOMPARE(At<uint32_t>(condition, 4), 1u);
        QCOMPARE(At<uint16_t>(condition, 8), uint16_t(1));

        // ROI 2 of position 0: rule id 3, a point at the centroid of its scaled corners.
        const QByteArray point = Rule(preset, 2);
        // Emissivity 0.95 and the reflected -5 degrees come from the packed values Fill() stores.
        // The name starts at offset 16, byte 111 is the kind of rule (0 for a point), and the
        // point follows at 112 and 116.
        QCOMPARE(Byte(point, 0), 1);
        QCOMPARE(Byte(point, 1), 3);
        QCOMPARE(At<uint16_t>(point, 2), uint16_t(3));
        QCOMPARE(At<float>(point, 4), 0.95f);
        QCOMPARE(Byte(point, 8), 2);
        QCOMPARE(Byte(point, 11), 1);
        QCOMPARE(At<float>(point, 12), -5.0f);
        QCOMPARE(QByteArray(point.constData() + 16), QByteArray("ID:3"));
        QCOMPARE(Byte(point, 48), 255);
        QCOMPARE(Byte(point, 111), 0);
        // The point is the same centroid that the rectangle row of centroid_data() works out,
        // since Fill() places that rectangle here. The margin allows for float rounding.
        QVERIFY(qAbs(At<float>(point, 112) - 0.23359f) < 1e-5f);
        QVERIFY(qAbs(At<float>(point, 116) - 0.24896f) < 1e-5f);

        // ROI 2 of position 1: rule id 13, a region of its polygon's points.
        const QByteArray region = Rule(preset, 12);
        // For a region, byte 111 is 1, the number of points is at 120, and the points follow from
        // 124 with 8 bytes each. The triangle (0, 0), (320, 0), (320, 480) in a 640 x 480 frame
        // becomes (0, 0), (0.5, 0), (0.5, 1). These fractions are exact in float, so they are
        // compared without a margin.
        QCOMPARE(Byte(region, 0), 1);
        QCOMPARE(Byte(region, 1), 13);
        QCOMPARE(Byte(region, 111), 1);
        QCOMPARE(At<uint32_t>(region, 120), 3u);
        QCOMPARE(At<float>(region, 124), 0.0f);
        QCOMPARE(At<float>(region, 128), 0.0f);
        QCOMPARE(At<float>(region, 132), 320.0f / 640);
        QCOMPARE(At<float>(region, 136), 0.0f);
        QCOMPARE(At<float>(region, 140), 320.0f / 640);
        QCOMPARE(At<float>(region, 144), 480.0f / 480);
        QCOMPARE(QByteArray(region.constData() + 16), QByteArray("ID:13"));

        // The reset rules without a ROI: disabled, emissivity 0.9, 20 degrees, point (0.5, 0.5).
        for (int r : {0, 1, 11, 20}) {
            // Rules 0 and 1 belong to the plain rectangles Fill() puts before ROI 2 of position 0,
            // rule 11 to one at position 1, and rule 20 to no shape. They still carry their own id
            // and name, so a disabled rule can be told from a block that was left empty.
            const QByteArray rule = Rule(preset, r);
            QCOMPARE(Byte(rule, 0), 0);
            QCOMPARE(Byte(rule, 1), r + 1);
            QCOMPARE(At<float>(rule, 4), 0.9f);
            QCOMPARE(At<float>(rule, 12), 20.0f);
            QCOMPARE(At<float>(rule, 112), 0.5f);
            QCOMPARE(At<uint32_t>(rule, 120), 10u);
            QCOMPARE(QByteArray(rule.constData() + 16), QString("ID:%1").arg(r + 1).toLatin1());
        }
        // Position 0's ROI 12 would take position 1's rule 12: it gets none and is named in a warning.
        QCOMPARE(log.texts(QtWarningMsg).filter("no rule for (position/ROI) 1/13").size(), 1);
    }

    void readingsFeedTheQueries_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("roi");
        QTest::addColumn<int>("ruleId");
        QTest::addColumn<int>("calibType");
        QTest::addColumn<int>("expected");
        // Fill(): position 0 ROI 2 minimum with -4, position 1 ROI 2 maximum with -3, ROI 3 average.
        QTest::newRow("box rule, maximum with compensation -3") << 1 << 2 << 13 << 1 << int(41.7f - 3);
        // The reading is cut to a whole number, not rounded: 33.9 gives 33.
        QTest::newRow("box rule, average") << 1 << 3 << 14 << 1 << 33;
        // A point has one temperature, so the ROI's choice of the minimum does not matter. The
        // result is 36.6 - 4 = 32.6, cut to 32, and not the 20.5 sent as the minimum.
        QTest::newRow("point rule, its temperature with compensation -4") << 0 << 2 << 3 << 0 << int(36.6f - 4);
        QTest::newRow("line rule stored like a box") << 1 << 2 << 13 << 2 << int(41.7f - 3);
    }
    void readingsFeedTheQueries()
    {
        QFETCH(int, position);
        QFETCH(int, roi);
        QFETCH(int, ruleId);
        QFETCH(int, calibType);
        QFETCH(int, expected);
        stubs_->addDevice(DeviceA, "DS-1", 1, Password, 16, 0, 0);
        HikIRCamera *camera = OpenRecord(0, 4);
        QVERIFY(camera);
        CammerSingleton detection(4);
        Fill(detection);
        camera->SetTemperatureRegions(QVariant::fromValue(&detection), 0);
        // Besides keeping the message out of the output, this fails the test if the warning does
        // not come. The query before the upload shows that a rule without a reading has no value.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no reading of rule .* has come from the device"));
        QVERIFY(!Measures(*camera, position, roi));
        // The four temperatures differ, so taking the wrong one of them changes the result.
        const NetDvrThermometryUpload upload = Upload(ruleId, calibType, 36.6f, 20.5f, 33.9f, 41.7f);
        QCOMPARE(stubs_->upload(DeviceA, 1, &upload), 1);
        QCOMPARE(Reading(*camera, position, roi), expected);
    }

    // A query that finds no reading is no value: the result is emptied (the ROI is NG) and one WARNING
    // a minute names the camera, the ROI and the reason.
    void queriesWithoutAReadingFail_data()
    {
        // `cause` is what goes wrong after the rules are set, and stays empty where the ROI has no
        // rule to begin with. `reason` is a pattern for the warning, which counts positions and
        // ROIs from 1: position 0, ROI 12 appears as "position 1, ROI 13".
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("roi");
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("reason");
        QTest::newRow("ROI beyond the rules of position 0") << 0 << 12 << "" << "position 1, ROI 13 .*no measurement rule";
        QTest::newRow("position 2 has no rules") << 2 << 0 << "" << "position 3, ROI 1 .*no measurement rule";
        QTest::newRow("last ROI of the last position") << 7 << 49 << "" << "position 8, ROI 50 .*no measurement rule";
        QTest::newRow("nothing received for the rule") << 1 << 3 << "silent" << "position 2, ROI 4 .*no reading of rule 14";
        QTest::newRow("connection lost") << 1 << 2 << "lost" << "position 2, ROI 3 .*connection to the device is lost";
        QTest::newRow("camera closed") << 1 << 2 << "closed" << "position 2, ROI 3 .*the camera is not open";
        QTest::newRow("reading no number") << 1 << 2 << "nan" << "position 2, ROI 3 .*reading nan is no measurement";
    }
    void queriesWithoutAReadingFail()
    {
        QFETCH(int, position);
        QFETCH(int, roi);
        QFETCH(QString, cause);
        QFETCH(QString, reason);
        stubs_->addDevice(DeviceA, "DS-1", 1, Password, 16, 0, 0);
        HikIRCamera *camera = OpenRecord(0, 4);
        QVERIFY(camera);
        CammerSingleton detection(4);
        Fill(detection);
        camera->SetTemperatureRegions(QVariant::fromValue(&detection), 0);
        // Readings are sent for more ids than there are rules, so a query without a result cannot
        // be put down to a reading that did not arrive. The "silent" row leaves out id 14 on
        // purpose: position 1, ROI 3 is rule 13, and its id is one more.
        for (int id = 1; id <= 50; ++id) {
            const float t = cause == "nan" ? std::nanf("") : 90.0f;
            const NetDvrThermometryUpload upload = Upload(id, 1, 0, t, t, t);
            if (cause != "silent" || id != 14)
                stubs_->upload(DeviceA, 1, &upload);
        }
        // The loss, like the closing below, comes after the readings have arrived. A temperature
        // received earlier must not be handed out once the camera is lost or closed.
        if (cause == "lost")
            stubs_->setLost(DeviceA, 1);
        if (cause == "closed")
            camera->CloseCamera();
        // Starts here so that messages from opening, losing or closing the camera are not counted.
        // Two queries follow, and one warning is allowed.
        MessageCapture log;
        QVERIFY(!Measures(*camera, position, roi));
        QVERIFY(!Measures(*camera, position, roi));
        const QStringList warnings = log.texts(QtWarningMsg);
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings[0].contains(QRegularExpression("^network thermal camera DS-1/IRCamera: temperature of " +
                                                         reason + ".*; its ROI is NG$")),
                 qPrintable(warnings[0]));
        // Another version is no query and leaves the result.
        QVariant result(5);
        // The last argument is 1 where the queries above pass 0. The result has to keep its 5,
        // neither emptied nor replaced.
        camera->GetTemperature(QVariant(QJsonObject{{"detect", 1}, {"funcNO", 2}}), result, 1);
        QCOMPARE(result.toInt(), 5);
    }

    // New rules drop the readings of the old ones.
    void newRulesWaitForTheirReadings()
    {
        stubs_->addDevice(DeviceA, "DS-1", 1, Password, 16, 0, 0);
        HikIRCamera *camera = OpenRecord(0, 4);
        QVERIFY(camera);
        CammerSingleton detection(4);
        Fill(detection);
        camera->SetTemperatureRegions(QVariant::fromValue(&detection), 0);
        // Id 14 is position 1, ROI 3, which asks for the average, so the query below gives 33.
        const NetDvrThermometryUpload upload = Upload(14, 1, 0, 30, 33, 36);
        stubs_->upload(DeviceA, 1, &upload);
        QCOMPARE(Reading(*camera, 1, 3), 33);
        // The same regions are sent again, and the reading of 33 must still go. It was measured
        // under the rules that were just replaced.
        camera->SetTemperatureRegions(QVariant::fromValue(&detection), 0);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no reading of rule 14"));
        QVERIFY(!Measures(*camera, 1, 3));
    }

    void uploadLogsAndPointLimit()
    {
        stubs_->addDevice(DeviceA, "DS-1", 1, Password, 16, 0, 0);
        HikIRCamera *camera = OpenRecord(0, 0);
        QVERIFY(camera);
        MessageCapture log;
        // No regions have been set and id 50 lies beyond the 40 rules, yet the reading is logged
        // all the same. A point reading leaves two lines, first the general data with the decoded
        // time and then the temperature.
        const NetDvrThermometryUpload point = Upload(50, 0, 70, 0, 0, 0);
        stubs_->upload(DeviceA, 1, &point);
        QCOMPARE(log.texts().first(),
                 QString("实时测温结果:byRuleID[50]wPresetNo[1]byRuleCalibType[0]byThermometryUnit[0]byDataType[0]"
                         "dwAbsTime[20240517083015]\n"));
        QCOMPARE(log.texts().at(1), QString("点测温信息:fTemperature[70.000000]\n"));
    }

    // Every camera registers the process-wide exception callback; the event still reaches the camera
    // whose login it names.
    void lossEventsReachTheRightCamera()
    {
        stubs_->setLocalAddresses("127.0.0.1,127.0.1.1");
        stubs_->addDevice(DeviceA, "DS-A", 1, Password, 16, 0, 0);
        stubs_->addDevice(DeviceB, "DS-B", 1, Password, 16, 0, 0);
        // OpenRecord() enumerates each time, and the devices come in the order of the local
        // addresses. Record 0 is therefore DeviceA and record 1 DeviceB.
        HikIRCamera *a = OpenRecord(0, 0);
        HikIRCamera *b = OpenRecord(1, 1);
        QVERIFY(a && b);
        QCOMPARE(a->GetSerialNumber(), QString("DS-A/IRCamera"));
        MessageCapture log;
        stubs_->setLost(DeviceA, 1);
        QVERIFY(!a->IsConnected());
        QVERIFY(!a->Reconnect());
        QVERIFY(b->IsConnected());
        // The complete log is compared, so it also shows that the other camera reported nothing
        // and that the failed Reconnect() added no line.
        QCOMPARE(log.texts(), (QStringList{"预览时重连", "camera DS-A/IRCamera disconnect"}));
        log.clear();
        stubs_->setLost(DeviceA, 0);
        QVERIFY(a->Reconnect());
        QCOMPARE(log.texts(), (QStringList{"预览时重连成功", "camera DS-A/IRCamera reconnect"}));
        // The same in the other direction: the second camera is lost and the first, which has
        // reconnected, stays connected.
        stubs_->setLost(DeviceB, 1);
        QVERIFY(a->IsConnected());
        QVERIFY(!b->IsConnected());
    }

    void previewPicturesArriveAsFrames_data()
    {
        QTest::addColumn<bool>("colour");
        QTest::newRow("grey") << false;
        QTest::newRow("colour") << true;
    }
    void previewPicturesArriveAsFrames()
    {
        QFETCH(bool, colour);
        stubs_->addDevice(DeviceA, "DS-1", 1, Password, 16, 0, 0);
        HikIRCamera *camera = OpenRecord(0, 0, colour);
        QVERIFY(camera);
        QVERIFY(camera->StartGrabbing());
        QVERIFY(camera->StartGrabbing());  // already running
        QCOMPARE(stubs_->previews(), 1);
        // A grey frame has one byte per pixel and a colour frame four, so 640 x 480 gives 307200
        // or 1228800 bytes.
        const int w = 640, h = 480, bytes = w * h * (colour ? 4 : 1);
        // YV12 holds a full-size plane of brightness followed by two colour planes of a quarter of
        // the size, 640 * 480 * 3 / 2 = 460800 bytes in all. The value 128 in the colour planes
        // means no colour, and the brightness is filled in separately on the next line.
        std::vector<uchar> picture(size_t(YV12PictureBytes(w, h)), 128);
        std::fill(picture.begin(), picture.begin() + w * h, 200);
        std::vector<uchar> expected(static_cast<size_t>(bytes)), frame(static_cast<size_t>(bytes), 0);
        // The expected frame comes from the project's own conversion, so this test checks the way
        // from the preview to GetFrame() and not the conversion's arithmetic.
        QVERIFY(colour ? ConvertYV12ToRGB32(picture.data(), expected.data(), w, h)
                       : ConvertYV12ToGray(picture.data(), expected.data(), w, h));
        // The player starts some time after StartGrabbing() returns. A picture pushed before it
        // plays would have nowhere to go, so wait for its port 0.
        QTRY_VERIFY(stubs_->playerCalls().contains("PlayM4_Play 0"));
        QCOMPARE(stubs_->pushFrame(DeviceA, 1, w, h, picture.data(), int(picture.size())), 1);
        QVERIFY(WaitForFrame(*camera, frame.data()));
        QVERIFY(frame == expected);
        int count = 0;
        // Asking also starts the count again. That is why the second check below expects 1 and not
        // 2, and it shows that the pictures dropped in between were not counted.
        QVERIFY(camera->FramesSinceLastCheck(&count));
        QCOMPARE(count, 1);

        // A picture of another size is dropped, said once; the next one of the right size arrives.
        MessageCapture log;
        std::vector<uchar> small(size_t(YV12PictureBytes(320, 240)), 50);
        stubs_->pushFrame(DeviceA, 1, 320, 240, small.data(), int(small.size()));
        stubs_->pushFrame(DeviceA, 1, 320, 240, small.data(), int(small.size()));
        std::fill(picture.begin(), picture.begin() + w * h, 10);
        // Right dimensions but one byte missing, so the length has to be checked as well as the
        // width and height before the picture is copied.
        stubs_->pushFrame(DeviceA, 1, w, h, picture.data(), int(picture.size()) - 1);  // one byte short
        stubs_->pushFrame(DeviceA, 1, w, h, picture.data(), int(picture.size()));
        QVERIFY(WaitForFrame(*camera, frame.data()));
        // Brightness 10 arrives as 10 in both modes, because colour planes of 128 add nothing to
        // it. It also shows that this is the last picture and not the earlier one of 200.
        QCOMPARE(int(frame[0]), 10);
        QVERIFY(camera->FramesSinceLastCheck(&count));
        QCOMPARE(count, 1);
        QCOMPARE(log.texts(QtWarningMsg).filter("does not fit the stream's 640 x 480").size(), 1);
    }

    void closeStopsThePreviewAndTheThread()
    {
        stubs_->addDevice(DeviceA, "DS-1", 1, Password, 16, 0, 1);  // moving pictures
        HikIRCamera *camera = OpenRecord(0, 0);
        QVERIFY(camera);
        QVERIFY(camera->StartGrabbing());
        std::vector<uchar> frame(640 * 480);
        QVERIFY(WaitForFrame(*camera, frame.data()));
        // The camera owns its grabbing thread as a child object, so it can be found without an
        // accessor. The pointer is good until CloseCamera(), after which the camera has no such
        // child any more.
        QThread *thread = camera->findChild<QThread *>();
        QVERIFY(thread && thread->isRunning());
        camera->StopGrabbing();
        // Checked without waiting: StopGrabbing() may return only once the thread has ended, with
        // the preview closed and the player's port given back.
        QVERIFY(thread->isFinished());
        QCOMPARE(stubs_->previews(), 0);
        QCOMPARE(stubs_->portsInUse(), 0);
        // Grabbing again starts the same thread again.
        QVERIFY(camera->StartGrabbing());
        QVERIFY(thread->isRunning());
        QVERIFY(WaitForFrame(*camera, frame.data()));
        stubs_->calls();
        camera->CloseCamera();
        QVERIFY(!camera->IsConnected());
        QVERIFY(!camera->findChild<QThread *>());
        QCOMPARE(stubs_->previews(), 0);
        QCOMPARE(stubs_->openLogins(), 0);
        QCOMPARE(stubs_->portsInUse(), 0);
        const QStringList calls = stubs_->calls();
        // The preview runs under the login, so it has to be stopped before the logout.
        QVERIFY(calls.lastIndexOf("NET_DVR_StopRealPlay") < calls.lastIndexOf("NET_DVR_Logout"));
        // The player is taken down in the reverse order of its setup: playing stops, the stream is
        // closed, and the port is freed last.
        QCOMPARE(stubs_->playerCalls().mid(stubs_->playerCalls().size() - 3),
                 (QStringList{"PlayM4_Stop 0", "PlayM4_CloseStream 0", "PlayM4_FreePort 0"}));
    }

    void fullPlayerBufferDropsTheBlock()
    {
        stubs_->addDevice(DeviceA, "DS-1", 1, Password, 16, 0, 0);
        HikIRCamera *camera = OpenRecord(0, 0);
        QVERIFY(camera && camera->StartGrabbing());
        QTRY_VERIFY(stubs_->playerCalls().contains("PlayM4_Play 0"));
        // Makes the player refuse the next block, as it does when its buffer is full. The block
        // with 77 has to be dropped and not sent again; otherwise the first frame out would be 77
        // and not 99.
        stubs_->failInputs(1);
        std::vector<uchar> picture(size_t(YV12PictureBytes(640, 480)), 128), frame(640 * 480);
        std::fill(picture.begin(), picture.begin() + 640 * 480, 77);
        stubs_->pushFrame(DeviceA, 1, 640, 480, picture.data(), int(picture.size()));
        std::fill(picture.begin(), picture.begin() + 640 * 480, 99);
        stubs_->pushFrame(DeviceA, 1, 640, 480, picture.data(), int(picture.size()));
        QVERIFY(WaitForFrame(*camera, frame.data()));
        QCOMPARE(int(frame[0]), 99);
    }

    // Through the registry: both channels of one device open as two cameras, each knowing its slot.
    void registryOpensBothChannels()
    {
        stubs_->addDevice(DeviceA, "DS-1", 2, Password, 19, 76, 0);
        // Slot 1 is going to be the visible camera. The thermal camera in slot 0 must still write
        // range 0 in the check below; a 1 there would mean it had read the wrong slot's value.
        record_.slot[Slot::Contrast0 + 1] = 1;
        // The registry is shared by the whole process, so it is emptied before the vendor mask
        // limits the search to this driver's bit and the cameras are enumerated.
        ResetCameraRegistry();
        CameraVendorMask = 0x10;
        EnumerateCameras();
        QCOMPARE(CameraInfoList.size(), 2);
        const QList<CameraInterface *> opened = OpenCameras(&record_);
        QCOMPARE(opened.size(), 2);
        QVERIFY(!CameraSimulation);
        QCOMPARE(opened[0]->GetCameraKind(), int(CAMERA_THERMAL));
        QCOMPARE(opened[1]->GetCameraKind(), int(CAMERA_VISIBLE));
        QVERIFY(opened[0]->GetSerialNumber() != opened[1]->GetSerialNumber());
        QCOMPARE(Byte(stubs_->written(HcNetSdk::NET_DVR_SET_THERMOMETRY_BASICPARAM, 2), 7), 0);
        // The registry, not cameras_, holds these cameras. Resetting it closes them, so the
        // pointers in `opened` must not be used afterwards, and no login may be left over.
        ResetCameraRegistry();
        QCOMPARE(stubs_->openLogins(), 0);
    }

    // The channel-qualified keys let the stored binding put each channel in its own slot.
    void storedBindingPlacesEachChannel()
    {
        stubs_->addDevice(DeviceA, "DS-1", 2, Password, 19, 76, 0);
        ResetCameraRegistry();
        CameraVendorMask = 0x10;
        std::memset(CameraSerials, 0, sizeof CameraSerials);
        // Bound in the reverse of the enumeration order, which puts the thermal channel first. The
        // list can come out this way only if the stored binding was followed.
        std::strcpy(CameraSerials[0], "DS-1/RGBCamera");
        std::strcpy(CameraSerials[1], "DS-1/IRCamera");
        EnumerateCameras();
        QCOMPARE(CameraInfoList.size(), 2);
        QCOMPARE(CameraInfoList[0].extraText, QString("RGBCamera"));
        QCOMPARE(CameraInfoList[1].extraText, QString("IRCamera"));
        // The serials are global, and a binding left here would reorder the cameras of later
        // tests.
        std::memset(CameraSerials, 0, sizeof CameraSerials);
        ResetCameraRegistry();
    }

    void driverListHasTheThermalCamera()
    {
        bool found = false;
        for (const CameraDriver &driver : CameraDriverList()) {
            if (driver.vendorBit != 0x10)
                continue;
            // makePrototype() hands over a new object, which the caller has to delete.
            std::unique_ptr<CameraInterface> prototype(driver.makePrototype());
            found = prototype->GetInterfaceID() == "hikircamera_IID";
        }
        QVERIFY(found);
    }

private:
    // Enumerates and opens record `index` as camera slot `slot`.
    HikIRCamera *OpenRecord(int index, int slot = 0, bool colour = false)
    {
        // Lives only for this call, so the camera it creates must not depend on it later.
        HikIRCamera prototype;
        QList<CameraInfo> devices = prototype.EnumerateDevices();
        if (index >= devices.size())
            return nullptr;
        devices[index].cameraSlot = slot;
        auto *camera = static_cast<HikIRCamera *>(prototype.CreateInstance(devices[index]));
        // The colour mode is set before the open, so the frame format is settled by the time
        // grabbing starts.
        camera->SetColorMode(colour);
        // Stored before the open is tried, so a camera that fails to open is destroyed as well.
        // The pointer returned is not the caller's to delete and is good until cleanup().
        cameras_.emplace_back(camera);
        return camera->OpenCamera() ? camera : nullptr;
    }

    // Temperature-alarm ROIs: position 0 ROI 2 (rectangle, minimum, compensation -4, emissivity 0.95,
    // reflected -5) and ROI 12 (beyond its rules); position 1 ROI 2 (triangle, maximum, -3), ROI 3
    // (rectangle, average), ROI 4 (circle, no rule) and ROI 5 (a defect ROI).
    static void Fill(CammerSingleton &detection)
    {
        // Starts from one empty list for each position, since the lambda below reaches into the
        // lists by position.
        detection.roiLists.clear();
        for (int d = 0; d < MaxPositions; ++d)
            detection.roiLists.append(QList<ROIInterface *>());
        auto add = [&detection](int d, int j, ROIInterface *shape, int kind, int code, int type, int compensation) {
            // Fills up with plain rectangles so that the shape lands exactly at index j: for j = 2
            // two of them come first. Within one position the calls must go by rising j, because a
            // shape added later with a smaller j would be appended at the end, away from the
            // settings stored for it.
            while (detection.roiLists[d].size() < j)
                detection.roiLists[d].append(new ClustomRect);
            detection.roiLists[d].append(shape);
            detection.roiCount[d] = detection.roiLists[d].size();
            const int s = RoiSlot(d, j);
            detection.shapeKind[s] = kind;
            detection.funcCode[s] = code;
            // Two 16-bit halves: the compensation above, the emissivity in percent below. -4
            // becomes 0xFFFC and the word 0xFFFC005F. Going through unsigned types keeps the sign
            // from spreading and avoids shifting a negative number.
            detection.minWH[s] = int32_t((uint32_t(uint16_t(compensation)) << 16) | 95u);
            // The upper half selects the temperature to report: 0 the minimum, 1 the average, 2
            // the maximum.
            detection.sensitivity[s] = int32_t(uint32_t(type) << 16);
            // The reflected temperature sits in the upper half as a signed 16-bit number, so -5 is
            // stored as 0xFFFB0000.
            detection.area[s] = int32_t(uint32_t(uint16_t(-5)) << 16);
        };
        auto rect = [](int x, int y, int w, int h) {
            auto *shape = new ClustomRect;
            shape->setRect(x, y, w, h);
            return shape;
        };
        const QPoint triangle[3] = {{0, 0}, {320, 0}, {320, 480}};
        // After position, ROI and shape come the kind of shape (1 rectangle, 2 polygon, 4 circle),
        // the function code (9 for the temperature alarm), the temperature to report and the
        // compensation.
        add(0, 2, rect(100, 100, 100, 40), 1, 9, 0, -4);
        add(0, 12, rect(10, 10, 20, 20), 1, 9, 0, 0);
        add(1, 2, new RePolygon(3, triangle), 2, 9, 2, -3);
        add(1, 3, rect(0, 0, 64, 48), 1, 9, 1, 0);
        auto *circle = new Circle;
        circle->SetCircle(100, 100, 20, 0);
        add(1, 4, circle, 4, 9, 0, 0);
        add(1, 5, rect(0, 0, 64, 48), 1, 0, 0, 0);
    }

    std::unique_ptr<Stubs> stubs_;
    std::unique_ptr<TestWorkDir> work_;
    std::vector<std::unique_ptr<HikIRCamera>> cameras_;
    // SysParamLive points here from initTestCase() on, so this has to stay one object for the
    // whole run.
    SysParam record_;
};

// Runs without a graphical application. The event loop that qWait and QTRY_VERIFY need is there
// all the same, so the test also works on a machine without a display.
QTEST_GUILESS_MAIN(TestHikIRCamera)
#include "tst_hikircamera.moc"
