// The whole system on a REST thermal camera: the main window finds the loopback stand-in camera at the
// configured address, shows its frames in the camera view, programs the region of the temperature-alarm
// ROI, and on each moulding cycle the camera's measured temperature reaches the Modbus temperature
// registers; the camera is lost when the stand-in stops and found again when it comes back.
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <opencv2/core.hpp>

#include "boardsimulator.h"
#include "core/system/globals.h"
#include "mainwindow/mojuwizard.h"
#include "core/params/sysparam.h"
#include "devices/cameras/camerafotric.h"
#include "devices/cameras/cameradriver.h"
#include "devices/cameras/cameraregistry.h"
#include "devices/io/controlport.h"
#include "devices/io/modbusserver.h"
#include "fakefotriccamera.h"
#include "mainwindowfixture.h"
#include "modbusreadback.h"
#include "portlock.h"
#include "mouldsetup.h"
#include "core/params/camerarecordtable.h"
#include "core/params/parametermanager.h"
#include "results/temperaturechartdata.h"
#include "vision/record/cammersingleton.h"
#include "vision/view/camerastation.h"
#include "vision/view/cammerwidget.h"
#include "vision/shapes/clustomrect.h"
#include "vision/record/funccodes.h"

namespace {
constexpr int Cavity = 1;
constexpr uint32_t Width = 160, Height = 120;
const QRect HotArea(QPoint(60, 40), QPoint(99, 79));

// A mould at 25 degrees (raw 5500) with the area under the ROI at `hotRaw`.
std::vector<uint16_t> Scene(uint16_t hotRaw)
{
    std::vector<uint16_t> raw(Width * Height, 5500);
    for (int y = HotArea.top(); y <= HotArea.bottom(); ++y)
        for (int x = HotArea.left(); x <= HotArea.right(); ++x)
            raw[size_t(y) * Width + size_t(x)] = hotRaw;
    return raw;
}

// Camera 1's cavity check: one rectangle temperature-alarm ROI reading the region's maximum, 0 to 100 degrees.
bool SaveTemperatureRoi()
{
    CammerSingleton record(0);
    for (int d = 0; d < MaxPositions; ++d)
        record.roiLists.append(QList<ROIInterface *>());
    auto *shape = new ClustomRect;
    shape->setRect(HotArea.x() - 5, HotArea.y() - 5, HotArea.width() + 10, HotArea.height() + 10);
    record.roiLists[Cavity].append(shape);
    const int slot = RoiSlot(Cavity, 0);
    record.roiCount[Cavity] = 1;
    record.funcCode[slot] = FuncCode::Temperature;
    record.shapeKind[slot] = 1;
    record.minWH[slot] = 100;                 // emissivity 1.00, no compensation
    record.sensitivity[slot] = (2 << 16) | 0;  // maximum, lower limit 0
    record.area[slot] = 100;                  // upper limit 100
    return EnsureCameraRecordTable(ParameterManager::instance()->ParamQuery(), 0) &&
           record.SaveToDB(ParameterManager::instance()->ParamQuery());
}

int Temperature0(ModbusServer &server)
{
    const QVector<int> r = ReadRegisters(server, 200, 2);
    return r.size() == 2 ? int(int32_t(uint32_t(r[0]) << 16 | uint32_t(r[1]))) : -1000;
}
}  // namespace

class TestThermalCycle : public QObject
{
    Q_OBJECT
private slots:
    void temperaturesReachTheModbusRegisters_data();
    void temperaturesReachTheModbusRegisters();

private:
    // The stand-in camera listens on the camera's own ports, which no setting moves: the same test of
    // another build takes turns with this one.
    PortLock portLock_{QStringLiteral("thermal-camera-127.0.32.7")};
};

// The camera's settings in the program's record, pushed to it when it opens: left as the record has
// them, or a low emissivity before a warm mould, whose correction leaves nothing a scene gives unmeasured.
void TestThermalCycle::temperaturesReachTheModbusRegisters_data()
{
    QTest::addColumn<int>("emissivity");  // hundredths; 0: the record's own settings
    QTest::addColumn<int>("reflected");   // degrees Celsius
    QTest::newRow("the record's own settings") << 0 << 0;
    QTest::newRow("emissivity 0.3 before 30 degrees") << 30 << 30;
}

void TestThermalCycle::temperaturesReachTheModbusRegisters()
{
    QFETCH(int, emissivity);
    QFETCH(int, reflected);
    FakeFotricCamera camera("127.0.32.7");
    camera.SetSensor(Width, Height);
    camera.SetFrame(Scene(9000));  // 60 degrees under the ROI
    QVERIFY(camera.Start());

    BoardSimulator board;
    QVERIFY(board.isValid());
    MainWindowFixture fixture;
    fixture.useIoDevice(board.devicePath());
    fixture.useThermalCameraAddresses("127.0.32.6, 127.0.32.7");
    CameraDriverList().clear();
    CameraDriverList().append({CameraFotric::VendorBit, [] { return new CameraFotric(); }});

    SysParam &r = fixture.record();
    r.slot[Slot::ProductDetection] = 0;
    r.DeriveFromIoMode();
    r.slot[Slot::TriggerDelay0 + Cavity] = 0;
    r.slot[Slot::MotionCorrection] = -1;
    r.slot[Slot::AngleCorrectionByRegistration] = 0;
    r.slot[Slot::TemperatureAlarmCheckOn] = 1;
    if (emissivity > 0) {
        r.slot[Slot::Exposure0] = emissivity;
        r.slot[Slot::Gain0] = reflected;
    }
    QVERIFY(SaveGrey(cv::Mat(int(Height), int(Width), CV_8UC1, cv::Scalar(40)), QStringLiteral("cammer12/template0.bmp")));
    QVERIFY(fixture.openParamStore());
    QVERIFY(SaveTemperatureRoi());
    TemperatureChartData::instance()->Init();

    MoJuWizard *window = fixture.build();
    QCOMPARE(CameraCount, 1);
    QVERIFY(!CameraSimulation);
    QCOMPARE(OpenedCameras.at(0)->GetInterfaceID(), QString("fotriccamera_IID"));
    QCOMPARE(OpenedCameras.at(0)->GetSerialNumber(), QString("127.0.32.7"));

    if (emissivity > 0) {
        const std::vector<std::string> written = camera.BodiesOf("PUT", "/isp/instrument/jconfig");
        QVERIFY(!written.empty());
        const QJsonObject config = QJsonDocument::fromJson(QByteArray::fromStdString(written.back())).object();
        QCOMPARE(config.value("emissivity").toDouble(), emissivity / 100.0);
        QCOMPARE(config.value("reflect-t").toInt(), reflected);
    }
    // The view programmed the ROI's region and shows the camera's frames.
    QCOMPARE(camera.BodiesOf("PUT", "/isp/instrument/objects/regions/R0").size(), size_t(1));
    window->plant()->StartIOThread();
    QVERIFY(board.waitForCommands(4, 60000));
    QTRY_VERIFY(camera.FramesSent() > 3);

    // A mould opens: the cavity check reads the region's maximum, 60 degrees.
    board.injectInputs(0x1);
    QTRY_COMPARE_WITH_TIMEOUT(Temperature0(*window->plant()->modbusServer), 60, 10000);

    // The next mould is hotter.
    camera.SetFrame(Scene(10500));  // 75 degrees
    board.injectInputs(0x0);
    QTRY_VERIFY(!window->plant()->controlPort->GetIO(false, 0));
    QTest::qWait(200);
    board.injectInputs(0x1);
    QTRY_COMPARE_WITH_TIMEOUT(Temperature0(*window->plant()->modbusServer), 75, 10000);

    // The stand-in stops: the view's watchdog reports the camera lost, and found again when it is back.
    CameraStation *station = window->plant()->Station(0);
    QVERIFY(station->cameraAlive);
    camera.Stop();
    QTRY_VERIFY_WITH_TIMEOUT(!station->cameraAlive, 15000);
    QVERIFY(camera.Start());
    QTRY_VERIFY_WITH_TIMEOUT(station->cameraAlive, 15000);
}

QTEST_MAIN(TestThermalCycle)
#include "tst_thermalcycle.moc"
