// The REST thermal camera driver against the loopback stand-in camera: discovery at the configured
// addresses, opening, raw frames turned into palette, grey and temperature images, the measuring
// objects programmed byte for byte and queried by kind, the temperature table judged as the camera
// uses it, writes kept back while the camera does not answer, and a camera that is lost and found
// again. Its settings' writes are tst_camerafotricsettings.
#include <QRegularExpression>
#include <QtTest>

#include "platform/appsettings.h"
#include "core/params/sysparam.h"
#include "devices/cameras/camerafotric.h"
#include "devices/cameras/fotricpalette.h"
#include "devices/cameras/fotricrestclient.h"
#include "devices/cameras/thermalregions.h"
#include "fotricdriverfixture.h"
#include "messagecapture.h"
#include "portlock.h"
#include "vision/record/cammersingleton.h"
#include "vision/shapes/clustomrect.h"

namespace {
// Addresses of this test alone, so that it can run beside other tests on the fixed camera ports; the
// same test of another build takes turns with it through a lock of the address.
const std::string Here = "127.0.31.2";

// The default function code 9 and shape 1 make a region that the driver turns into a measuring
// object; other values let a test make one that it must skip. Settings share 32-bit fields: 5 <<
// 16 | 95 holds the offset in the upper half and hundredths of emissivity in the lower.
ThermalRegion Roi(int position, int index, QRect rect, int type, int func = 9, int shape = 1)
{
    ThermalRegion roi;
    roi.position = position;
    roi.roi = index;
    roi.funcCode = func;
    roi.shapeKind = shape;
    // The corners run clockwise from the top left. QRect's right and bottom are inclusive, so a
    // rectangle of 2 x 2 at the origin ends at (1, 1).
    roi.points = {rect.topLeft(), rect.topRight(), rect.bottomRight(), rect.bottomLeft()};
    roi.minWH = (5 << 16) | 95;                       // offset 5, emissivity 0.95
    roi.sensitivity = int32_t(uint32_t(type) << 16);  // temperature type
    // Going through uint16_t keeps the 16-bit pattern 0xFFFD of -3, and the shift is done unsigned
    // because shifting a negative number is not defined in older C++ standards.
    roi.area = int32_t(uint32_t(uint16_t(-3)) << 16);  // reflected temperature -3
    return roi;
}

// Colour frames hold four bytes a pixel in the order blue, green, red and a zero, so entries are
// compared in that form.
QByteArray Pixel(const FotricPalette::Rgb &p)
{
    const char bytes[4] = {char(p.b), char(p.g), char(p.r), 0};
    return QByteArray(bytes, 4);
}
}  // namespace

class TestCameraFotric : public QObject
{
    Q_OBJECT

    PortLock portLock_{QStringLiteral("thermal-camera-") + QString::fromStdString(Here)};  // before anything runs
    // Rebuilt for each test, so no reply, request or setting is carried over. It is declared after
    // the lock and so destroyed before it: the address is free again by the time another process
    // may take it.
    std::unique_ptr<FotricDriverFixture> fixture_;

    // Opens, grabs and waits for the first frame of `raw` (sensor 4 x 2 unless set otherwise).
    std::unique_ptr<CameraFotric> grab(const std::vector<uint16_t> &raw, bool colour, QByteArray *frame)
    {
        // The frame is set before the stream starts, so the first one delivered already has the
        // wanted values. The buffer can be sized only after the open, which is when the driver
        // learns the sensor's size.
        fixture_->fake().SetFrame(raw);
        auto camera = fixture_->open(colour);
        // QVERIFY returns without a value and cannot be used in a function that returns one, so a
        // failed open is passed on as null and checked by the caller.
        if (!camera)
            return nullptr;
        camera->StartGrabbing();
        int w = 0, h = 0;
        camera->GetImageSize(&w, &h);
        frame->fill(0, w * h * (colour ? 4 : 1));
        QElapsedTimer clock;
        clock.start();
        // GetFrame() is false as long as no new frame is there, so it is polled. After 5 seconds
        // the camera is returned all the same with the buffer still zero, and the caller's
        // comparisons have to notice it.
        while (!camera->GetFrame(reinterpret_cast<uchar *>(frame->data())) && clock.elapsed() < 5000)
            QTest::qWait(10);
        return camera;
    }

    // The requests the fake got, "METHOD path", without the answer watch's probes.
    QStringList sent() const
    {
        // The driver asks for the boot id at its own pace to see whether the camera answers. With
        // those requests left in, the lists would differ from run to run.
        QStringList requests;
        for (const auto &r : fixture_->fake().Requests())
            if (r.path != "/admin/boot-id")
                requests << QString::fromStdString(r.method + " " + r.path);
        return requests;
    }

    // The writes of an operator at a camera that may not answer: a region list that a newer one
    // replaces, two settings of which one is set twice, a calibration.
    static void writeEverything(CameraFotric &camera)
    {
        // The corner form of the constructor gives x from 1 to 3 and y from 0 to 1, so the newer
        // list can be told from the older one by its polygons.
        const QRect older(0, 0, 2, 2), newer(QPoint(1, 0), QPoint(3, 1));
        ThermalRegions regions;
        regions.valid = true;
        // The newer list lacks two objects of this one, position 0 ROI 0 and position 1 ROI 3. A
        // driver that merged the lists instead of replacing the older would send them later.
        regions.regions = {Roi(0, 0, older, 1), Roi(1, 0, older, 1), Roi(1, 1, older, 1), Roi(1, 3, older, 1)};
        camera.SetTemperatureRegions(QVariant::fromValue(regions), 0);
        // Through the general camera interface these reach the camera's own settings: 90 and later
        // 75 as emissivity 0.75, gamma 250 as a distance of 2.5, and automatic exposure as a
        // calibration.
        camera.SetExposure(90);
        camera.SetGamma(250);
        regions.regions = {Roi(1, 0, newer, 1), Roi(1, 1, newer, 2), Roi(0, 2, newer, 1)};
        camera.SetTemperatureRegions(QVariant::fromValue(regions), 0);
        camera.SetExposure(75);
        camera.SetAutoExposure(true);
    }

private slots:
    void init()
    {
        fixture_ = std::make_unique<FotricDriverFixture>(Here);
        QVERIFY(fixture_->started());
    }
    void cleanup() { fixture_.reset(); }

    void discoveryFindsTheCameraOnlyWhereItListens()
    {
        QVERIFY(fixture_->dir().writeFile(AppSettings::FileName(),
                                          "[fotric]\naddresses=127.0.31.1, 127.0.31.2, 127.0.31.3\n"));
        AppSettings::Reload();
        QCOMPARE(CameraFotric::DiscoveryAddresses(),
                 (QStringList{"127.0.31.1", "127.0.31.2", "127.0.31.3"}));
        const QList<CameraInfo> found = CameraFotric().EnumerateDevices();
        QCOMPARE(found.size(), 1);
        QCOMPARE(found[0].index, 0);
        QCOMPARE(found[0].secondIndex, -1);
        QCOMPARE(found[0].interfaceId, QString("fotriccamera_IID"));
        QCOMPARE(found[0].Key(), QByteArray("127.0.31.2"));
        QCOMPARE(found[0].Address(), QByteArray("127.0.31.2"));
    }

    // Nothing at the addresses, as on a panel without this camera: one line saying where it looked.
    void discoveryThatFindsNothingSaysSoOnce()
    {
        QVERIFY(fixture_->dir().writeFile(AppSettings::FileName(), "[fotric]\naddresses=127.0.31.1, 127.0.31.3\n"));
        AppSettings::Reload();
        // The capture begins after the settings are loaded, so it holds the messages of the search
        // and the comparison can demand one exact line.
        MessageCapture log;
        QVERIFY(CameraFotric().EnumerateDevices().isEmpty());
        QCOMPARE(log.texts(QtInfoMsg),
                 QStringList{"thermal camera: none found; nothing answered \"/admin/boot-id\" on port 10080 at "
                             "127.0.31.1, 127.0.31.3"});
        QVERIFY(log.texts(QtWarningMsg).isEmpty());
    }

    void discoveryDefaultsToTheFactoryAddresses()
    {
        QCOMPARE(CameraFotric::DiscoveryAddresses().size(), 4);
        for (const QString &a : CameraFotric::DiscoveryAddresses())
            QVERIFY(!a.startsWith("127."));
    }

    void beforeTheOpen()
    {
        CameraFotric camera(FotricDriverFixture::Record(Here));
        int w = 0, h = 0;
        camera.GetImageSize(&w, &h);
        QCOMPARE(QSize(w, h), QSize(1920, 1080));
        // Large enough for one byte a pixel at the size reported before the open, so the buffer
        // would hold a grey frame of that size.
        QByteArray frame(1920 * 1080, 0);
        QVERIFY(!camera.GetFrame(reinterpret_cast<uchar *>(frame.data())));
        QCOMPARE(camera.GetInterfaceID(), QString("fotriccamera_IID"));
        QCOMPARE(camera.GetSerialNumber(), QString("127.0.31.2"));
        QCOMPARE(camera.GetCameraKind(), 2);
        // A camera that is not open measures nothing: no value, so its ROI fails.
        QVariant result(5);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("temperature of P0 .* not measured, the camera is not open"));
        camera.GetTemperature(QJsonObject{{"detect", 0}, {"funcNO", 0}}, result, 0);
        QVERIFY(!result.isValid());
    }

    void openTakesTheSensorSizeAndAutoCalibration()
    {
        auto camera = fixture_->open();
        QVERIFY(camera);
        int w = 0, h = 0;
        camera->GetImageSize(&w, &h);
        QCOMPARE(QSize(w, h), QSize(4, 2));
        // Comparing the whole list also checks the number: one open sends this setting once. The
        // line break belongs to the body as it is sent.
        QCOMPARE(fixture_->fake().BodiesOf("PUT", "/sensor/cali-mode"), std::vector<std::string>{"\"auto\"\n"});
    }

    void openFailsWithAWarning_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("warning");
        QTest::newRow("no boot id") << "GET" << "/admin/boot-id" << "" << "does not answer";
        QTest::newRow("sensor too large") << "GET" << "/sensor/dimension" << R"({"w":5000,"h":2})"
                                          << "reports a sensor of 5000 x 2";
        QTest::newRow("sensor size unread") << "GET" << "/sensor/dimension" << "" << "reports a sensor of 0 x 0";
        QTest::newRow("no table") << "GET" << "/sensor/lut" << "" << "no temperature table";
    }
    void openFailsWithAWarning()
    {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QString, body);
        QFETCH(QString, warning);
        if (body.isEmpty())
            fixture_->fake().RemoveReply(method.toStdString(), path.toStdString());
        else
            fixture_->fake().SetReply(method.toStdString(), path.toStdString(), {200, body.toStdString(), 0});
        // A missing table causes two warnings. Each expected message is announced by its own call,
        // and QTest fails the test if an announced one does not come.
        if (path == "/sensor/lut")
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no factory table number"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(warning)));
        QVERIFY(!fixture_->open());
    }

    void openFailsWhereNoCameraListens()
    {
        fixture_->fake().Stop();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("thermal camera 127.0.31.2 does not answer"));
        QVERIFY(!fixture_->open());
    }

    void colourFrameTakesPaletteEntries()
    {
        QByteArray frame;
        // The palette is stretched over the frame's own range, here 1000 to 3000, with the index
        // rounded down: 1500 gives 500 x 255 / 2000 = 63 and 2999 gives 254, so just the hottest
        // value takes entry 255.
        auto camera = grab({1000, 2000, 3000, 1500, 1000, 1000, 3000, 2999}, true, &frame);
        QVERIFY(camera);
        QCOMPARE(frame.size(), 4 * 8);
        const auto &palette = FotricPalette::Entries();
        QCOMPARE(frame.mid(0, 4), Pixel(palette[0]));
        QCOMPARE(frame.mid(4, 4), Pixel(palette[127]));  // (1000 x 255) / 2000
        QCOMPARE(frame.mid(8, 4), Pixel(palette[255]));
        QCOMPARE(frame.mid(12, 4), Pixel(palette[63]));
        QCOMPARE(frame.mid(28, 4), Pixel(palette[254]));
    }

    void equalRawValuesTakeEntryZero()
    {
        QByteArray frame;
        // With all values equal the range is zero, and the index formula would divide by zero. The
        // driver has to treat this case apart and use the first entry.
        auto camera = grab(std::vector<uint16_t>(8, 4321), true, &frame);
        QVERIFY(camera);
        for (int i = 0; i < 8; ++i)
            QCOMPARE(frame.mid(4 * i, 4), Pixel(FotricPalette::Entries()[0]));
    }

    void greyFrameIsFilteredGreyOfThePalette()
    {
        // Cold left half, hot right half: the filters keep the edge, each half its palette grey.
        fixture_->fake().SetSensor(16, 8);
        std::vector<uint16_t> raw(16 * 8);
        for (int i = 0; i < 16 * 8; ++i)
            raw[size_t(i)] = (i % 16) < 8 ? 2000 : 9000;
        QByteArray frame;
        auto camera = grab(raw, false, &frame);
        QVERIFY(camera);
        QCOMPARE(frame.size(), 16 * 8);
        // Repeats the conversion in whole numbers: each weight is scaled by 1024 and each product
        // cut to an integer before the sum. Rounding once at the end could differ by one and break
        // the exact comparison. The weight 0.299 goes with blue and 0.114 with red.
        const auto grey = [](const FotricPalette::Rgb &p) {
            return (int(p.b * 0.299 * 1024) + int(p.g * 0.587 * 1024) + int(p.r * 0.114 * 1024)) / 1024;
        };
        const int cold = grey(FotricPalette::Entries()[0]), hot = grey(FotricPalette::Entries()[255]);
        QCOMPARE(cold, 14);
        for (int y = 0; y < 8; ++y) {
            // Columns 2 and 13 lie well inside the two halves, whose border runs between columns 7
            // and 8, so the filters mix no value of the other half into them.
            QCOMPARE(int(uchar(frame[y * 16 + 2])), cold);
            QCOMPARE(int(uchar(frame[y * 16 + 13])), hot);
        }
    }

    void temperatureImageClampsToTheTable()
    {
        // The stand-in's factory list runs from 1000 (-20 degrees) to 16000 (130 degrees).
        QByteArray frame;
        // The list rises by 150 degrees over 15000 raw steps, 0.01 degrees a step: 5500 gives -20
        // + 45 = 25 and 3000 gives 0. Raw values outside the list take the temperature of its
        // nearer end.
        auto camera = grab({500, 1000, 5500, 16000, 20000, 65535, 0, 3000}, false, &frame);
        QVERIFY(camera);
        const QList<float> expected{-20, -20, 25, 130, 130, 130, -20, 0};
        // The frame is four pixels wide, so index 5 is the pixel at x 1, y 1.
        for (int i = 0; i < 8; ++i)
            QVERIFY2(qAbs(camera->TemperatureAt(i % 4, i / 4) - expected[i]) < 0.01,
                     qPrintable(QStringLiteral("pixel %1: %2").arg(i).arg(camera->TemperatureAt(i % 4, i / 4))));
        // Clamping applies to the temperatures alone; the raw copy keeps 500, 20000 and 65535 as
        // they came.
        QCOMPARE(camera->RawCopy(), (std::vector<uint16_t>{500, 1000, 5500, 16000, 20000, 65535, 0, 3000}));
    }

    // A sensor that keeps sending the wrong size is said once an open, not once a frame.
    void wrongFrameSizeSaidOnceAnOpen()
    {
        // Nine values of 3 x 3 against a sensor of 4 x 2, so no frame that arrives fits.
        fixture_->fake().SetFrame(std::vector<uint16_t>(9, 1000), 3, 3);
        auto camera = fixture_->open();
        QVERIFY(camera);
        MessageCapture log;
        const auto dropped = [&log] { return log.texts(QtWarningMsg).filter("frame of 3 x 3 values dropped").size(); };
        camera->StartGrabbing();
        // Frames arrive while the test goes on, so the first warning is waited for.
        QTRY_COMPARE(dropped(), 1);
        uint32_t sent = fixture_->fake().FramesSent();
        // Three more wrong frames have to go out before the count is read again; checking at once
        // could pass just because no second frame had come yet.
        QTRY_VERIFY(fixture_->fake().FramesSent() >= sent + 3);
        QCOMPARE(dropped(), 1);
        camera->CloseCamera();
        // A new open makes the warning due again. The capture still holds the first one, so two
        // are expected.
        QVERIFY(camera->OpenCamera());
        camera->StartGrabbing();
        QTRY_COMPARE(dropped(), 2);
        sent = fixture_->fake().FramesSent();
        QTRY_VERIFY(fixture_->fake().FramesSent() >= sent + 3);
        QCOMPARE(dropped(), 2);
    }

    // Each impossible setting is said once however often it is pushed, and one does not silence another.
    void frameOfTheWrongSizeIsDropped()
    {
        fixture_->fake().SetFrame(std::vector<uint16_t>(9, 1000), 3, 3);
        auto camera = fixture_->open();
        QVERIFY(camera);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("frame of 3 x 3 values dropped"));
        camera->StartGrabbing();
        QTRY_VERIFY(fixture_->fake().FramesSent() >= 3);
        // Starts at -1 so that the 0 expected below must have been written by the call. Dropped
        // frames do not count as arrived, so a camera that sends nothing usable looks as if it
        // sent nothing.
        int count = -1;
        QVERIFY(!camera->FramesSinceLastCheck(&count));
        QCOMPARE(count, 0);
        QByteArray frame(8, 0);
        QVERIFY(!camera->GetFrame(reinterpret_cast<uchar *>(frame.data())));
    }

    void measuringObjectsAsSent()
    {
        // The target distance is kept for each camera in the parameter record. The region list
        // names camera 1, so slot Gamma0 + 1 is read and 150 has to appear in the bodies.
        fixture_->record().slot[Slot::Gamma0 + 1] = 150;  // target distance 1.5 m of camera 1
        auto camera = fixture_->open();
        QVERIFY(camera);
        ThermalRegions regions;
        regions.valid = true;
        regions.cameraIndex = 1;
        // The corners (10, 20) and (31, 40) have their middle at (20.5, 30). A point object
        // measures there, and the body carries x cut to 20.
        const QRect rect(QPoint(10, 20), QPoint(31, 40));
        // The position decides the object: position 0 gives point P3, position 1 region R3,
        // position 2 region R2_4. The last three, with shape 4, function code 0 and position 4,
        // must give nothing.
        regions.regions = {Roi(0, 3, rect, 1),    Roi(1, 3, rect, 2),       Roi(2, 4, rect, 1),
                        Roi(1, 5, rect, 1, 9, 4), Roi(1, 6, rect, 1, 0), Roi(4, 1, rect, 1)};
        fixture_->fake().ClearRequests();
        camera->SetTemperatureRegions(QVariant::fromValue(regions), 0);
        // The bodies are compared as text, so the order of the keys and the form of the numbers
        // count. 0.95 has no exact binary form and is written with 17 digits.
        const std::string common = R"("alarm-t":100,"api-visible":true,)";
        const std::string params = R"("distance":150,"emissivity":0.94999999999999996,)";
        QCOMPARE(fixture_->fake().BodiesOf("PUT", "/isp/instrument/objects/points/P3"),
                 std::vector<std::string>{"{" + common + params +
                                          R"("label":"P3","mb-slot":0,"offset":5,"osd-visible":true,)"
                                          R"("pos":{"x":20,"y":30},"reflect-t":-3})" "\n"});
        // The polygon is sent from the top left downwards, the other way round from the corner
        // order in Roi().
        const std::string polygon =
            R"("polygon":[{"x":10.0,"y":20.0},{"x":10.0,"y":40.0},{"x":31.0,"y":40.0},{"x":31.0,"y":20.0}])";
        QCOMPARE(fixture_->fake().BodiesOf("PUT", "/isp/instrument/objects/regions/R3"),
                 std::vector<std::string>{"{" + common + R"("avg":true,)" + params +
                                          R"("label":"R3","layer":0,"max":true,"mb-slot":0,"min":true,)"
                                          R"("offset":5,"osd-visible":true,)" + polygon + R"(,"reflect-t":-3})" "\n"});
        QCOMPARE(fixture_->fake().BodiesOf("PUT", "/isp/instrument/objects/regions/R2_4").size(), size_t(1));
        // Circles, other function codes and positions beyond the fourth get no object.
        int puts = 0;
        for (const auto &r : fixture_->fake().Requests())
            puts += r.method == "PUT";
        // The three expected objects and no more, so none of the skipped regions was sent under
        // another path.
        QCOMPARE(puts, 3);
        // The type is remembered for each ROI slot for the later query; a slot without an object
        // has type 0.
        QCOMPARE(camera->TemperatureType(RoiSlot(1, 3)), 2);
        QCOMPARE(camera->TemperatureType(RoiSlot(1, 5)), 0);
    }

    void theCameraViewsRecordConvertsToRegions()
    {
        auto camera = fixture_->open();
        QVERIFY(camera);
        CammerSingleton record(0);
        // The record starts without lists, so one is added for each position before the test
        // reaches for index 1 and 2.
        for (int d = 0; d < MaxPositions; ++d)
            record.roiLists.append(QList<ROIInterface *>());
        auto *rect = new ClustomRect;
        // Width 2 and height 1 cover x from 2 to 3 and the single row y 1. The inclusive corners
        // make the polygon flat, which is why its points come in equal pairs below.
        rect->setRect(2, 1, 2, 1);
        record.roiLists[1].append(rect);
        record.roiCount[1] = 1;
        // The settings lie in flat arrays over all positions, and RoiSlot() finds the place of one
        // ROI. The list, the count and these fields have to agree for the ROI to be taken.
        record.funcCode[RoiSlot(1, 0)] = 9;
        record.shapeKind[RoiSlot(1, 0)] = 1;
        record.minWH[RoiSlot(1, 0)] = 100;
        // A later position's ROI reaches the camera as well.
        auto *later = new ClustomRect;
        later->setRect(1, 1, 2, 2);
        record.roiLists[2].append(later);
        record.roiCount[2] = 1;
        record.funcCode[RoiSlot(2, 0)] = 9;
        record.shapeKind[RoiSlot(2, 0)] = 1;
        record.minWH[RoiSlot(2, 0)] = 100;
        fixture_->fake().ClearRequests();
        camera->SetTemperatureRegions(QVariant::fromValue(&record), 0);
        const std::vector<std::string> bodies = fixture_->fake().BodiesOf("PUT", "/isp/instrument/objects/regions/R0");
        QCOMPARE(bodies.size(), size_t(1));
        QCOMPARE(fixture_->fake().BodiesOf("PUT", "/isp/instrument/objects/regions/R2_0").size(), size_t(1));
        QVERIFY(bodies[0].find(R"("polygon":[{"x":2.0,"y":1.0},{"x":2.0,"y":1.0},{"x":3.0,"y":1.0},{"x":3.0,"y":1.0}])") !=
                std::string::npos);
        // A call of a version other than 0 programs nothing.
        fixture_->fake().ClearRequests();
        camera->SetTemperatureRegions(QVariant::fromValue(&record), 1);
        QVERIFY(fixture_->fake().Requests().empty());
    }

    void queriesByKindPerPosition_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("roi");
        QTest::addColumn<double>("expected");
        // The name of the object follows the position: P3 at position 0, R1 at position 1, R2_1
        // and R3_2 after it. The region's temperature type picks the statistic: 1 the average, 2
        // the maximum, 3 the minimum.
        QTest::newRow("position 0 asks its point") << 0 << 3 << 33.5;
        QTest::newRow("position 1 average") << 1 << 1 << 41.5;
        QTest::newRow("position 1 maximum") << 1 << 2 << 55.0;
        QTest::newRow("position 1 type 3 gives the minimum") << 1 << 3 << 20.25;
        QTest::newRow("position 2 reads its own region") << 2 << 1 << 61.0;
        QTest::newRow("position 3 reads its own region") << 3 << 2 << 72.0;
    }
    void queriesByKindPerPosition()
    {
        QFETCH(int, position);
        QFETCH(int, roi);
        QFETCH(double, expected);
        auto camera = fixture_->open();
        QVERIFY(camera);
        ThermalRegions regions;
        regions.valid = true;
        regions.cameraIndex = 0;
        const QRect r(0, 0, 2, 2);
        regions.regions = {Roi(0, 3, r, 1), Roi(1, 1, r, 1), Roi(1, 2, r, 2), Roi(1, 3, r, 3), Roi(2, 1, r, 1),
                        Roi(3, 2, r, 2)};
        // The regions have to be programmed before the query, because the query needs the type
        // remembered for the slot.
        camera->SetTemperatureRegions(QVariant::fromValue(regions), 0);
        fixture_->fake().SetObjectValue("P3", R"({"t":33.5})");
        // All three regions answer with the same three numbers, so the value that comes back shows
        // which statistic was read.
        for (const char *label : {"R1", "R2", "R3"})
            fixture_->fake().SetObjectValue(label, R"({"avg":{"t":41.5},"max":{"t":55},"min":{"t":20.25}})");
        fixture_->fake().SetObjectValue("R2_1", R"({"avg":{"t":61},"max":{"t":62},"min":{"t":60}})");
        fixture_->fake().SetObjectValue("R3_2", R"({"avg":{"t":71},"max":{"t":72},"min":{"t":70}})");
        QVariant result(99);
        camera->GetTemperature(QJsonObject{{"detect", position}, {"funcNO", roi}}, result, 0);
        // The value is handed out as a float. The numbers used here have exact binary forms, so
        // comparing them as doubles is sound.
        QCOMPARE(result.userType(), int(QMetaType::Float));
        QCOMPARE(result.toDouble(), expected);
    }

    // A failed query is no value: the result is emptied (the ROI is NG) and one WARNING names the
    // camera, the region and the reason; its repeats within the minute write nothing.
    void failedQueryGivesNoValue_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("reason");
        // The warnings count positions and ROIs from 1 while the object names count from 0, so
        // index 1 reads as ROI 2.
        const QString point = "P1 \\(position 1, ROI 2\\)";
        const QString region = "R1 \\(position 2, ROI 2\\)";
        // The body holds a good temperature, so the row shows that the status is looked at first.
        QTest::newRow("HTTP 500") << 0 << 500 << R"({"t":20})" << point + ".*HTTP status 500";
        QTest::newRow("an object the camera lacks") << 1 << 404 << "" << region + ".*HTTP status 404";
        QTest::newRow("closed without an answer") << 0 << 0 << "" << point + ".*Server returned nothing";
        QTest::newRow("malformed JSON") << 1 << 200 << "{\"max\":{\"t\":" << region + ".*reply is no JSON";
        // 70000 characters of padding pass the limit of 65536 bytes, although the temperature
        // stands at the very start.
        QTest::newRow("oversized JSON") << 0 << 200 << "{\"t\":20,\"pad\":\"" + QString(70000, 'x') + "\"}"
                                        << point + ".*longer than 65536 bytes";
        // Just 2000 characters long, so the size limit does not stop it; the parser has to give up
        // at the depth instead of running out of stack.
        QTest::newRow("nested 1000 deep") << 1 << 200 << QString(1000, '[') + QString(1000, ']')
                                          << region + ".*reply is no JSON";
        QTest::newRow("empty body") << 0 << 200 << "" << point + ".*no temperature \"t\"";
        QTest::newRow("no temperature") << 0 << 200 << "{}" << point + ".*no temperature \"t\"";
        QTest::newRow("temperature as text") << 0 << 200 << R"({"t":"20"})" << point + ".*no temperature";
        QTest::newRow("temperature as array") << 0 << 200 << R"({"t":[20]})" << point + ".*no temperature";
        QTest::newRow("temperature as true") << 0 << 200 << R"({"t":true})" << point + ".*no temperature";
        QTest::newRow("reply is an array") << 1 << 200 << R"([{"t":20}])" << region + ".*no temperature \"max\"";
        QTest::newRow("statistic is a number") << 1 << 200 << R"({"max":20})" << region + ".*no temperature \"max\"";
        QTest::newRow("statistic missing") << 1 << 200 << R"({"min":{"t":20}})" << region + ".*no temperature \"max\"";
        QTest::newRow("impossible temperature") << 0 << 200 << R"({"t":1e300})" << point + ".*is no measurement";
        QTest::newRow("below absolute zero") << 0 << 200 << R"({"t":-300})" << point + ".*is no measurement";
    }
    void failedQueryGivesNoValue()
    {
        QFETCH(int, position);
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, reason);
        auto camera = fixture_->open();
        QVERIFY(camera);
        ThermalRegions regions;
        regions.valid = true;
        // Type 2 makes the region's query look for the maximum, which is why the reasons for
        // regions name "max". The row with a minimum alone has to fail as well.
        regions.regions = {Roi(0, 1, QRect(0, 0, 2, 2), 1), Roi(1, 1, QRect(0, 0, 2, 2), 2)};
        camera->SetTemperatureRegions(QVariant::fromValue(regions), 0);
        const std::string path = std::string("/isp/instrument/objects/") + (position == 0 ? "points/P1" : "regions/R1") + "?value";
        fixture_->fake().SetReply("GET", path, {status, body.toStdString(), 0});
        MessageCapture log;
        // Asks twice: both must empty the result, while the second must not add a warning.
        for (int ask = 0; ask < 2; ++ask) {
            QVariant result(99);
            camera->GetTemperature(QJsonObject{{"detect", position}, {"funcNO", 1}}, result, 0);
            QVERIFY(!result.isValid());
        }
        const QStringList warnings = log.texts(QtWarningMsg);
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings[0].contains(QRegularExpression("^thermal camera 127.0.31.2: temperature of " + reason +
                                                         ".*; its ROI is NG$")),
                 qPrintable(warnings[0]));
        // A useless answer is still an answer. Taking it for silence would hold back further
        // queries to a camera that works.
        QVERIFY(!camera->Silent());
    }

    // A camera that accepts and never answers holds up one query: after its time-out the camera's
    // further queries fail at once without asking it, and it reports itself lost until it answers.
    void silentCameraHoldsUpOneQuery()
    {
        QByteArray frame;
        auto camera = grab(std::vector<uint16_t>(8, 5500), false, &frame);
        QVERIFY(camera);
        // A short time-out keeps the test quick; the warning names it, so the text expected below
        // has to change with it.
        camera->SetQueryTimeoutMs(300);
        ThermalRegions regions;
        regions.valid = true;
        const QRect r(0, 0, 2, 2);
        regions.regions = {Roi(0, 0, r, 1), Roi(1, 0, r, 1), Roi(1, 1, r, 2), Roi(1, 2, r, 3)};
        camera->SetTemperatureRegions(QVariant::fromValue(regions), 0);
        // The camera has to count as connected before it falls silent, otherwise the failed
        // reconnect further down would prove nothing.
        QTRY_VERIFY(camera->Reconnect());
        fixture_->fake().ClearRequests();
        fixture_->fake().SetSilent(true);
        MessageCapture log;
        const QList<QPair<int, int>> rois{{0, 0}, {1, 0}, {1, 1}, {1, 2}};
        // The first query uses up the time-out. The other three have to fail without a request, so
        // four ROIs cost one wait and not four.
        for (const auto &roi : rois) {
            QVariant result(99);
            camera->GetTemperature(QJsonObject{{"detect", roi.first}, {"funcNO", roi.second}}, result, 0);
            QVERIFY(!result.isValid());
        }
        QVERIFY(camera->Silent());
        const auto queries = [this] {
            int n = 0;
            for (const auto &request : fixture_->fake().Requests())
                n += request.path.find("?value") != std::string::npos;
            return n;
        };
        QTRY_COMPARE(queries(), 1);
        const QStringList warnings = log.texts(QtWarningMsg);
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings[0].contains("temperature of P0 (position 1, ROI 1) not measured, no answer within 300 ms"),
                 qPrintable(warnings[0]));
        // The lost-camera path: no frames count, not connected, no reconnect while it is silent.
        int count = 0;
        QVERIFY(!camera->FramesSinceLastCheck(&count));
        QVERIFY(!camera->IsConnected());
        QVERIFY(!camera->Reconnect());
        // Asking whether the camera is connected, or trying to reconnect, sends no measuring query
        // either.
        QCOMPARE(queries(), 1);
        // Once it answers again, it is found again and measures.
        fixture_->fake().SetSilent(false);
        // Nobody sends a query here: the driver finds out by its own watch that the camera answers
        // again.
        QTRY_VERIFY_WITH_TIMEOUT(!camera->Silent(), 10000);
        QTRY_VERIFY(camera->Reconnect());
        QVariant result;
        camera->GetTemperature(QJsonObject{{"detect", 1}, {"funcNO", 0}}, result, 0);
        QCOMPARE(result.toDouble(), 25.0);  // raw 5500
    }

    // Closing a silent camera ends its wait for an answer at once.
    void closingASilentCameraEndsTheWait()
    {
        auto camera = fixture_->open();
        QVERIFY(camera);
        camera->SetQueryTimeoutMs(200);
        fixture_->fake().SetSilent(true);
        QVariant result;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no answer within 200 ms"));
        camera->GetTemperature(QJsonObject{{"detect", 0}, {"funcNO", 0}}, result, 0);
        QVERIFY(camera->Silent());
        // Closing also clears the silent state, so the next open starts without the old verdict.
        camera->CloseCamera();
        QVERIFY(!camera->Silent());
        fixture_->fake().SetSilent(false);
        QVERIFY(camera->OpenCamera());
    }

    // A camera that stops answering holds up the caller (the GUI thread) for one request: every
    // write after it sends nothing and is kept back, the newest value of each setting and the newest
    // region list, and reaches the camera once when it answers again.
    void writesToASilentCameraAreKeptBack_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<bool>("gone");
        // In each row the camera receives at most the one request whose time-out shows the
        // silence. A camera gone from the network receives none.
        QTest::addColumn<QStringList>("whileSilent");  // the requests the camera got before it answered
        QTest::newRow("after a query timed out nothing is sent")
            << "query" << false << QStringList{"GET /isp/instrument/objects/points/P0?value"};
        QTest::newRow("programming several ROIs waits for the first one only")
            << "regions" << false << QStringList{"PUT /isp/instrument/objects/points/P0"};
        QTest::newRow("a settings write waits for its read only")
            << "settings" << false << QStringList{"GET /isp/instrument/jconfig"};
        QTest::newRow("a calibration waits once") << "calibrate" << false << QStringList{"POST /sensor/cali"};
        QTest::newRow("a camera gone from the network") << "regions" << true << QStringList();
    }
    void writesToASilentCameraAreKeptBack()
    {
        QFETCH(QString, first);
        QFETCH(bool, gone);
        QFETCH(QStringList, whileSilent);
        auto camera = fixture_->open();
        QVERIFY(camera);
        camera->SetQueryTimeoutMs(200);
        fixture_->fake().ClearRequests();
        if (gone)
            fixture_->fake().Stop();
        else
            fixture_->fake().SetSilent(true);
        MessageCapture log;
        // "regions" needs no step of its own, since writeEverything() begins with a region list
        // and its first object is then the request that times out.
        if (first == "query") {
            QVariant result;
            camera->GetTemperature(QJsonObject{{"detect", 0}, {"funcNO", 0}}, result, 0);
        } else if (first == "settings") {
            camera->SetExposure(90);
        } else if (first == "calibrate") {
            camera->SetAutoExposure(true);
        }
        writeEverything(*camera);
        QVERIFY(camera->Silent());
        QTRY_COMPARE(sent(), whileSilent);
        QStringList keptBack = log.texts(QtWarningMsg).filter("kept back until it answers again: ");
        // Six writes are held up, but the warning that they are kept back is written once.
        QCOMPARE(keptBack.size(), 1);
        QVERIFY2(keptBack[0].startsWith("thermal camera 127.0.31.2: "), qPrintable(keptBack[0]));

        fixture_->fake().ClearRequests();
        if (gone)
            QVERIFY(fixture_->fake().Start());
        else
            fixture_->fake().SetSilent(false);
        QTRY_VERIFY_WITH_TIMEOUT(!camera->Silent(), 10000);
        // Both settings share one read and one write of the configuration, then the objects follow
        // in the order of the newer list, and the calibration comes last. Point P0 and region R3
        // of the replaced list are gone.
        QStringList expected{"GET /isp/instrument/jconfig", "PUT /isp/instrument/jconfig",
                             "PUT /isp/instrument/objects/regions/R0", "PUT /isp/instrument/objects/regions/R1",
                             "PUT /isp/instrument/objects/points/P2", "POST /sensor/cali"};
        // Compared without waiting, so the driver has to stay silent in its own report until the
        // kept writes are out.
        QCOMPARE(sent(), expected);
        // The emissivity is the later 75 and not the 90 before it. The other keys are the camera's
        // own values, read first and written back unchanged.
        QCOMPARE(fixture_->fake().BodiesOf("PUT", "/isp/instrument/jconfig"),
                 std::vector<std::string>{R"({"ambient-t":20,"distance":2.5,"emissivity":0.75,"reflect-t":20,"rh":0.5})"
                                          "\n"});
        const std::vector<std::string> region = fixture_->fake().BodiesOf("PUT", "/isp/instrument/objects/regions/R1");
        QVERIFY(region[0].find(R"("polygon":[{"x":1.0,"y":0.0},{"x":1.0,"y":1.0},{"x":3.0,"y":1.0},{"x":3.0,"y":0.0}])") !=
                std::string::npos);
        // The slot had type 1 in the replaced list and has type 2 in the newer one, so the types
        // follow the list that was sent.
        QCOMPARE(camera->TemperatureType(RoiSlot(1, 1)), 2);
        QVERIFY(log.texts(QtInfoMsg).contains(
            "thermal camera 127.0.31.2 answers again; its temperatures are measured again, and what was kept back is "
            "sent: \"distance\", \"emissivity\", 3 measuring objects, a calibration"));
        // Nothing is left to send: the next write is the only request.
        fixture_->fake().ClearRequests();
        camera->SetAutoExposure(true);
        QCOMPARE(sent(), QStringList{"POST /sensor/cali"});
    }

    // An HTTP error is an answer: said where it was said before, not sent again, and the camera's
    // further writes go out.
    void httpErrorsOfWritesAreAnswers_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<int>("requests");
        // Three objects, a read and a write for each of the two settings, and one calibration make
        // 8 requests. When the configuration cannot be read both settings writes fall away, which
        // leaves 6.
        QTest::newRow("object write answered 500") << "PUT" << "/isp/instrument/objects/regions/R0" << "" << 8;
        QTest::newRow("configuration read answered 500")
            << "GET" << "/isp/instrument/jconfig" << "configuration unreadable, \"emissivity\" not written" << 6;
        QTest::newRow("configuration write answered 500") << "PUT" << "/isp/instrument/jconfig" << "" << 8;
        QTest::newRow("calibration answered 500") << "POST" << "/sensor/cali" << "" << 8;
    }
    void httpErrorsOfWritesAreAnswers()
    {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QString, warning);
        QFETCH(int, requests);
        auto camera = fixture_->open();
        QVERIFY(camera);
        camera->SetQueryTimeoutMs(200);
        fixture_->fake().SetReply(method.toStdString(), path.toStdString(), {500, "", 0});
        fixture_->fake().ClearRequests();
        MessageCapture log;
        ThermalRegions regions;
        regions.valid = true;
        const QRect r(0, 0, 2, 2);
        regions.regions = {Roi(1, 0, r, 1), Roi(1, 1, r, 2), Roi(0, 2, r, 1)};
        camera->SetTemperatureRegions(QVariant::fromValue(regions), 0);
        camera->SetExposure(75);
        camera->SetAutoExposure(true);
        camera->SetGamma(100);
        // A status of 500 shows that the camera is there, so the driver must go on sending instead
        // of keeping writes back.
        QVERIFY(!camera->Silent());
        QCOMPARE(sent().size(), requests);
        // One request for each object and for the calibration, so an error does not lead to a
        // second try.
        for (const char *object : {"regions/R0", "regions/R1", "points/P2"})
            QCOMPARE(fixture_->fake().BodiesOf("PUT", std::string("/isp/instrument/objects/") + object).size(), size_t(1));
        QCOMPARE(fixture_->fake().BodiesOf("POST", "/sensor/cali").size(), size_t(1));
        // The emissivity whose write failed is not carried into the next write.
        const std::vector<std::string> configs = fixture_->fake().BodiesOf("PUT", "/isp/instrument/jconfig");
        // The last configuration written is that of the distance. It is built on what the camera
        // reports, so the emissivity it refused must not show up in it.
        if (method == "PUT" && path == "/isp/instrument/jconfig")
            QCOMPARE(configs.back().find("\"emissivity\":0.75"), std::string::npos);
        QStringList expected;
        // Emissivity and distance are written one after the other and each fails at its own read,
        // so the same sentence comes twice with the name changed.
        if (!warning.isEmpty())
            expected << "thermal camera 127.0.31.2: " + warning << "thermal camera 127.0.31.2: " +
                                                                      QString(warning).replace("emissivity", "distance");
        QCOMPARE(log.texts(QtWarningMsg), expected);
    }

    // Closing and opening again while frames stream: the stream is stopped before its client goes.
    void closeAndReopenWhileStreaming()
    {
        // A frame each millisecond makes it likely that one is under way whenever the stream is
        // torn down.
        fixture_->fake().SetFrameIntervalMs(1);
        fixture_->fake().SetFrame(std::vector<uint16_t>(8, 3000));
        auto camera = fixture_->open();
        QVERIFY(camera);
        QByteArray frame(8, 0);
        // GetFrame hands a frame out once, so it is asked until it gives one.
        const auto frameArrives = [&] {
            QElapsedTimer clock;
            clock.start();
            while (!camera->GetFrame(reinterpret_cast<uchar *>(frame.data())))
                if (clock.elapsed() > 5000)
                    return false;
                else
                    QTest::qWait(5);
            return true;
        };
        for (int round = 0; round < 8; ++round) {
            camera->StartGrabbing();
            QVERIFY(frameArrives());
            // Odd rounds close first; even rounds open a camera that is still open and streaming,
            // so opening has to end the old stream by itself.
            if (round % 2)
                camera->CloseCamera();
            QVERIFY(camera->OpenCamera());
        }
        camera->CloseCamera();
        int count = 0;
        // The first call takes away what was counted before the close. After 50 ms, time enough
        // for dozens of frames, the second must find none.
        camera->FramesSinceLastCheck(&count);
        QTest::qWait(50);
        QVERIFY(!camera->FramesSinceLastCheck(&count));
        QCOMPARE(count, 0);
    }

    void measuredOnTheFrameByTheStandIn()
    {
        QByteArray frame;
        auto camera = grab({5500, 5500, 6500, 6500, 5500, 5500, 6500, 7500}, false, &frame);
        QVERIFY(camera);
        ThermalRegions regions;
        regions.valid = true;
        regions.cameraIndex = 0;
        // The region covers columns 2 and 3 of both rows, the raw values 6500, 6500, 6500 and
        // 7500. Type 2 asks for the maximum: -20 + 6500 x 0.01 = 45.
        regions.regions = {Roi(1, 0, QRect(QPoint(2, 0), QPoint(3, 1)), 2)};
        camera->SetTemperatureRegions(QVariant::fromValue(regions), 0);
        QVariant result;
        camera->GetTemperature(QJsonObject{{"detect", 1}, {"funcNO", 0}}, result, 0);
        QCOMPARE(result.toDouble(), 45.0);  // raw 7500
    }

    // A factory list that gives no temperature for some raw value of its range, or does not rise with the
    // raw value there, or a table corrected for the camera's settings that is so where a scene can be: the
    // camera streams its picture but measures nothing, so its temperature ROIs are NG; one WARNING at the
    // first query names the raw value and what is wrong.
    void implausibleFactoryTableMeasuresNothing_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("config");  // the camera's settings; empty: the stand-in's own
        QTest::addColumn<QString>("said");    // the open's WARNING, after the camera's address
        const QString rising = R"([{"r":1000,"t":-20},{"r":60000,"t":150}])";
        QTest::newRow("absolute zero") << R"([{"r":1000,"t":-273.15},{"r":60000,"t":150}])" << ""
                                       << "gives -273.15 degrees Celsius for raw value 1000, which is no measurement";
        // Beyond single precision: infinite.
        QTest::newRow("infinite") << R"([{"r":1000,"t":-20},{"r":30000,"t":1e39},{"r":60000,"t":150}])" << ""
                                  << "gives no finite temperature for raw value 1000";
        // The list rises by 6020 degrees over 59000 steps. Raw value 50199 gives about 4999.97
        // degrees and 50200 about 5000.07, so the value named is the first above 5000.
        QTest::newRow("hotter than any measurement") << R"([{"r":1000,"t":-20},{"r":60000,"t":6000}])" << ""
                                                     << "degrees Celsius for raw value 50200";
        // The last raw value alone is wrong here and in the next row, so a check that stopped one
        // short of the end would pass both lists.
        QTest::newRow("too hot at the last raw value only")
            << R"([{"r":1000,"t":-20},{"r":60000,"t":150},{"r":60001,"t":6000}])" << ""
            << "gives 6000 degrees Celsius for raw value 60001, which is no measurement";
        QTest::newRow("colder at the last raw value only")
            << R"([{"r":1000,"t":-20},{"r":60000,"t":150},{"r":60001,"t":100}])" << ""
            << "gives 100 degrees Celsius for raw value 60001, no warmer than 150 degrees Celsius at raw value 60000";
        QTest::newRow("falling with the raw value") << R"([{"r":1000,"t":150},{"r":60000,"t":-20}])" << ""
                                                    << "for raw value 1001, no warmer than 150 degrees Celsius";
        QTest::newRow("one temperature for every raw value") << R"([{"r":1000,"t":30},{"r":60000,"t":30}])" << ""
                                                             << "gives 30 degrees Celsius for raw value 1001, no warmer";
        // Both ends read as 0 make the list flat, so it is refused at the first raw value that is
        // no warmer than the one before, not for its type.
        QTest::newRow("temperatures as text and null read as 0") << R"([{"r":1000,"t":"20"},{"r":60000,"t":null}])"
                                                                 << "" << "gives 0 degrees Celsius for raw value 1001";
        QTest::newRow("a reflected temperature of 1e38 spoils a good list")
            << rising << R"({"emissivity":0.95,"reflect-t":1e38,"ambient-t":20,"distance":1,"rh":0.5})"
            << "gives 150 degrees Celsius for raw value 60000, its warmest, which is below its reflected temperature "
               "of 1e+38 degrees Celsius: no scene gives a raw value it can measure";
    }
    void implausibleFactoryTableMeasuresNothing()
    {
        QFETCH(QString, list);
        QFETCH(QString, config);
        QFETCH(QString, said);
        fixture_->fake().SetReply("GET", "/sensor/luts/3?list", {200, list.toStdString(), 0});
        if (!config.isEmpty())
            fixture_->fake().SetReply("GET", "/isp/instrument/jconfig", {200, config.toStdString(), 0});
        fixture_->fake().SetObjectValue("P0", R"({"t":33.5})");
        MessageCapture log;
        QByteArray frame;
        auto camera = grab(std::vector<uint16_t>(8, 5500), false, &frame);
        // The open has to succeed in spite of the bad table; the warnings are printed to explain
        // it if it does not.
        QVERIFY2(camera, qPrintable(log.texts(QtWarningMsg).join('\n')));
        int frames = 0;
        QVERIFY(camera->FramesSinceLastCheck(&frames));  // it streams
        ThermalRegions regions;
        regions.valid = true;
        regions.regions = {Roi(0, 0, QRect(0, 0, 2, 2), 1)};
        camera->SetTemperatureRegions(QVariant::fromValue(regions), 0);
        QVariant result(99);
        camera->GetTemperature(QJsonObject{{"detect", 0}, {"funcNO", 0}}, result, 0);
        QVERIFY(!result.isValid());
        const QStringList warnings = log.texts(QtWarningMsg);
        // The verdict on the table comes first and the failed query second, and nothing else may
        // be warned of.
        QCOMPARE(warnings.size(), 2);
        QVERIFY2(warnings[0].startsWith("thermal camera 127.0.31.2: its temperature table, corrected for its "
                                        "settings, ") &&
                     warnings[0].contains(said) &&
                     warnings[0].endsWith("; the camera does not measure and its temperature ROIs are NG"),
                 qPrintable(warnings[0]));
        QVERIFY2(warnings[1].contains("temperature of P0 (position 1, ROI 1) not measured, its temperature table gives "
                                      "no plausible temperatures; its ROI is NG"),
                 qPrintable(warnings[1]));
    }

    // A plausible table after an implausible one: the next open measures again, and says so.
    void aPlausibleTableMeasuresAgain()
    {
        fixture_->fake().SetReply("GET", "/sensor/luts/3?list", {200, R"([{"r":1000,"t":-273.15},{"r":60000,"t":150}])", 0});
        fixture_->fake().SetObjectValue("P0", R"({"t":33.5})");
        auto camera = fixture_->open();
        QVERIFY(camera);
        MessageCapture log;
        QVariant result;
        // The table is judged at this first query and not at the open, which is why the capture
        // can begin after the open.
        camera->GetTemperature(QJsonObject{{"detect", 0}, {"funcNO", 0}}, result, 0);
        QVERIFY(!result.isValid());
        QCOMPARE(log.texts(QtWarningMsg).filter("which is no measurement").size(), 1);
        fixture_->fake().RemoveReply("GET", "/sensor/luts/3?list");
        fixture_->fake().SetReply("GET", "/sensor/luts/3?list", {200, R"([{"r":1000,"t":-20},{"r":60000,"t":150}])", 0});
        // Opening again without a close makes the driver read the list anew and drop its earlier
        // verdict.
        QVERIFY(camera->OpenCamera());
        camera->GetTemperature(QJsonObject{{"detect", 0}, {"funcNO", 0}}, result, 0);
        QCOMPARE(result.toDouble(), 33.5);
        QCOMPARE(log.texts(QtInfoMsg).filter("corrected for its settings, is plausible again; the camera measures").size(), 1);
    }

    // Realistic settings pushed to a camera with a list from -20 degrees: bare steel and other low
    // emissivities before a warm mould leave the correction's cold end below absolute zero, where no
    // scene is; the camera measures, and says nothing of its table.
    void realisticSettingsMeasure_data()
    {
        QTest::addColumn<int>("emissivity");  // hundredths
        QTest::addColumn<int>("reflected");   // degrees Celsius
        QTest::newRow("0.1 at 30 degrees") << 10 << 30;
        QTest::newRow("0.3 at 5 degrees") << 30 << 5;
        QTest::newRow("0.3 at 30 degrees") << 30 << 30;
        QTest::newRow("0.5 at 30 degrees") << 50 << 30;
        QTest::newRow("0.8 at 110 degrees") << 80 << 110;
    }
    void realisticSettingsMeasure()
    {
        QFETCH(int, emissivity);
        QFETCH(int, reflected);
        fixture_->fake().SetReply("GET", "/sensor/luts/3?list", {200, R"([{"r":1000,"t":-20},{"r":60000,"t":150}])", 0});
        fixture_->fake().SetObjectValue("P0", R"({"t":33.5})");
        MessageCapture log;
        QByteArray frame;
        // The list rises by 170 degrees over 59000 steps, so 41647 steps above its start are 120
        // degrees, and -20 + 120 = 100.
        auto camera = grab(std::vector<uint16_t>(8, 42647), false, &frame);  // 100 degrees by the list
        QVERIFY(camera);
        camera->SetEmissivity(emissivity);
        camera->SetReflectedTemperature(reflected);
        QVariant result;
        camera->GetTemperature(QJsonObject{{"detect", 0}, {"funcNO", 0}}, result, 0);
        QCOMPARE(result.toDouble(), 33.5);
        QVERIFY2(log.texts(QtWarningMsg).isEmpty(), qPrintable(log.texts(QtWarningMsg).join('\n')));
        // The temperature image is corrected for the settings written, from the next frame on.
        const double e = emissivity / 100.0;
        // The sensor sees the object's own radiation times e plus the reflected part times 1 - e,
        // each with the fourth power of the absolute temperature. Solved for the object, a reading
        // of 100 degrees with e 0.1 and 30 degrees reflected means about 313 degrees.
        const double own =
            std::pow((std::pow(373.15, 4) - (1 - e) * std::pow(reflected + 273.15, 4)) / e, 0.25) - 273.15;
        // A frame already converted still carries the old correction, so the value is waited for.
        QTRY_VERIFY2(qAbs(camera->TemperatureAt(0, 0) - own) < 0.1, qPrintable(QString::number(camera->TemperatureAt(0, 0))));
    }

    // The table is judged with the settings the camera measures with: those written after the open, and
    // again after each change of them, not those it held before.
    void judgedWithTheSettingsWritten_data()
    {
        QTest::addColumn<int>("held");      // the camera's reflected temperature at the open
        QTest::addColumn<QList<int>>("written");
        QTest::addColumn<bool>("measures");
        QTest::addColumn<QStringList>("said");  // the WARNINGs and INFOs about the table, in order
        // The list ends at 150 degrees. A reflected temperature of 200 lies above it, so no scene
        // could give a raw value inside the list.
        const QString refused = "gives 150 degrees Celsius for raw value 60000, its warmest, which is below its "
                                "reflected temperature of 200 degrees Celsius";
        const QString again = "is plausible again; the camera measures";
        QTest::newRow("held beyond the list, written realistic") << 200 << QList<int>{30} << true << QStringList();
        QTest::newRow("held realistic, written beyond the list") << 20 << QList<int>{200} << false << QStringList{refused};
        QTest::newRow("written beyond the list, then realistic")
            << 20 << QList<int>{200, 30} << true << QStringList{refused, again};
        // Writing 200 a second time leaves the reason the same, so it is said once. In the row
        // below the reason changes from 200 to 300 degrees and is said again.
        QTest::newRow("realistic, beyond the list twice, said once") << 20 << QList<int>{30, 200, 200} << false
                                                                     << QStringList{refused};
        QTest::newRow("beyond the list, then further") << 20 << QList<int>{200, 300} << false
                                                        << QStringList{refused, "temperature of 300 degrees Celsius"};
    }
    void judgedWithTheSettingsWritten()
    {
        QFETCH(int, held);
        QFETCH(QList<int>, written);
        QFETCH(bool, measures);
        QFETCH(QStringList, said);
        fixture_->fake().SetReply("GET", "/sensor/luts/3?list", {200, R"([{"r":1000,"t":-20},{"r":60000,"t":150}])", 0});
        fixture_->fake().SetObjectValue("P0", R"({"t":33.5})");
        Json::Value config(Json::objectValue);
        config["emissivity"] = 0.95;
        config["reflect-t"] = held;
        config["ambient-t"] = 20;
        config["distance"] = 1.0;
        config["rh"] = 0.5;
        // Written by a separate client before the open, so the driver meets these values as the
        // camera's own and not as something it was told.
        QCOMPARE(FotricRestClient(Here, "", "").WriteConfig(config), 200);
        auto camera = fixture_->open();
        QVERIFY(camera);
        MessageCapture log;
        QVariant result;
        // Each write is followed by a query, because the verdict on the table is given when a
        // temperature is asked for.
        for (int degrees : written) {
            camera->SetReflectedTemperature(degrees);
            camera->GetTemperature(QJsonObject{{"detect", 0}, {"funcNO", 0}}, result, 0);
        }
        QCOMPARE(result.isValid(), measures);
        QStringList table;
        // Warnings are listed before infos. That matches the order in time here, since the one row
        // with an info has it last.
        for (const QString &line : log.texts(QtWarningMsg) + log.texts(QtInfoMsg))
            if (line.contains("its temperature table, corrected for its settings"))
                table << line;
        // The number is compared before the texts, so an extra line fails the test and the loop
        // does not run past the list.
        QCOMPARE(table.size(), said.size());
        for (int i = 0; i < said.size(); ++i)
            QVERIFY2(table[i].contains(said[i]), qPrintable(table[i]));
    }

    // The one measuring object of a list times out: it stays kept back and is the first thing the
    // camera gets once it answers again.
    void theOnlyObjectThatTimedOutIsSentLater()
    {
        auto camera = fixture_->open();
        QVERIFY(camera);
        camera->SetQueryTimeoutMs(200);
        fixture_->fake().ClearRequests();
        fixture_->fake().SetSilent(true);
        MessageCapture log;
        ThermalRegions regions;
        regions.valid = true;
        // With a single object, the request that finds the camera silent is also the one to be
        // kept. A driver that kept just the objects after it would lose this one.
        regions.regions = {Roi(1, 2, QRect(0, 0, 2, 2), 1)};
        camera->SetTemperatureRegions(QVariant::fromValue(regions), 0);
        QVERIFY(camera->Silent());
        QVERIFY2(log.texts(QtWarningMsg).filter("kept back until it answers again: 1 measuring object").size() == 1,
                 qPrintable(log.texts(QtWarningMsg).join('\n')));
        QTRY_COMPARE(sent(), QStringList{"PUT /isp/instrument/objects/regions/R2"});
        fixture_->fake().ClearRequests();
        fixture_->fake().SetSilent(false);
        QTRY_VERIFY_WITH_TIMEOUT(!camera->Silent(), 10000);
        // The object goes out once after the return, and no other write goes with it. Like the
        // comparison above, this relies on the silent state ending after the sending.
        QCOMPARE(sent(), QStringList{"PUT /isp/instrument/objects/regions/R2"});
        QCOMPARE(fixture_->fake().BodiesOf("PUT", "/isp/instrument/objects/regions/R2").size(), size_t(1));
    }

    void lostAndFoundAgain()
    {
        QByteArray frame;
        auto camera = grab(std::vector<uint16_t>(8, 3000), false, &frame);
        QVERIFY(camera);
        // Succeeds once a frame has arrived, so it is tried until the stream is running.
        QTRY_VERIFY(camera->Reconnect());
        QVERIFY(camera->IsConnected());
        // The stream goes quiet: the third check without a reset reports the camera lost.
        fixture_->fake().Stop();
        QTest::qWait(100);
        // Takes the frame that may still be waiting, so that it cannot pass for a sign of life;
        // the pause before it lets the last ones arrive.
        camera->GetFrame(reinterpret_cast<uchar *>(frame.data()));
        QVERIFY(!camera->IsConnected());
        QVERIFY(!camera->IsConnected());
        QVERIFY(!camera->Reconnect());
        QVERIFY(fixture_->fake().Start());
        // The driver takes up the stream again by itself, without a new open, and then both the
        // connection and a frame have to be there.
        QTRY_VERIFY_WITH_TIMEOUT(camera->Reconnect(), 5000);
        QVERIFY(camera->IsConnected());
        QVERIFY(camera->GetFrame(reinterpret_cast<uchar *>(frame.data())));
    }

    void threeChecksWithoutResetReportLostAndClearTheFlag()
    {
        QByteArray frame;
        auto camera = grab(std::vector<uint16_t>(8, 3000), false, &frame);
        QVERIFY(camera);
        QTRY_VERIFY(camera->Reconnect());  // a frame is waiting; the count starts afresh
        // No new frame can reset the count from here on: two checks still pass and the third
        // reports the loss. Reconnect() then fails because it needs a frame that came after that.
        camera->StopGrabbing();
        QVERIFY(camera->IsConnected());
        QVERIFY(camera->IsConnected());
        QVERIFY(!camera->IsConnected());
        QVERIFY(!camera->Reconnect());
    }
};

// Creates an application without a GUI; its event loop is enough for the waiting macros used here.
QTEST_GUILESS_MAIN(TestCameraFotric)
#include "tst_camerafotric.moc"
