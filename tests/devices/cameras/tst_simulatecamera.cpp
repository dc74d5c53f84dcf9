// The simulated camera: its fixed answers, the template pictures toggled by the manual trigger,
// the pictures it refuses, and the colour mode that cannot change under an open buffer.
#include <QtTest>

#include <QDir>
#include <QImage>

#include <cstring>
#include <memory>
#include <vector>

#include "devices/cameras/cameratype.h"
#include "devices/cameras/simulatecamera.h"
#include "testworkdir.h"

namespace {

// Drives the simulated camera through the general camera interface and checks what a caller sees:
// device list, fixed answers, frame bytes and colour mode. A helper creates a device from a
// prototype's own list, sets the colour mode and then opens it; the tests then call for a trigger
// and copy the frame into a buffer. The frame tests save small sets of grey BMP templates in a
// temporary work folder, so one grey value tells which picture was loaded. Buffers start as 0xEE,
// a value no template here uses, which separates copied bytes from untouched ones.
constexpr int W = 1920, H = 1080, Pixels = W * H;

// Builds an 8-bit palette picture whose entry i is grey level i, so the fill value is both the
// stored index and the visible grey. Value 10 therefore reaches an 8-bit frame as byte 10.
QImage GreyPicture(int width, int height, int value)
{
    QImage picture(width, height, QImage::Format_Indexed8);
    QVector<QRgb> table(256);
    for (int i = 0; i < 256; ++i)
        table[i] = qRgb(i, i, i);
    picture.setColorTable(table);
    picture.fill(value);
    return picture;
}

bool SavePicture(const QImage &picture, const QString &path)
{
    // QImage::save does not create missing folders, so the camera's template folder is made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return picture.save(path, "BMP");
}

// Opens simulated device `index` the way the registry's fallback does.
std::unique_ptr<CameraInterface> OpenSimulated(int index, bool colour = false)
{
    SimulateCamera prototype;
    std::unique_ptr<CameraInterface> camera(prototype.CreateInstance(prototype.EnumerateDevices().at(index)));
    // The mode has to be set before the open: a later change is refused, as
    // colourModeChangeAfterOpenNeverGrowsTheCopy checks.
    camera->SetColorMode(colour);
    if (!camera->OpenCamera())
        return nullptr;
    return camera;
}

// Compares the first, middle and last pixel and returns their common value, or 0xEE when they
// differ, so a partly filled frame cannot pass for a template. The buffer holds one byte per
// pixel, so the camera must have been opened in grey mode.
uchar FrameValue(CameraInterface &camera)
{
    std::vector<uchar> frame(Pixels, 0xEE);
    camera.GetFrame(frame.data());
    // The simulated frame is one grey level everywhere in these tests.
    return frame[Pixels / 2] == frame[0] && frame[Pixels - 1] == frame[0] ? frame[0] : 0xEE;
}

}  // namespace

class TestSimulateCamera : public QObject
{
    Q_OBJECT
private slots:
    void enumeratesTwoDevicesWithoutKeys()
    {
        SimulateCamera prototype;
        const QList<CameraInfo> devices = prototype.EnumerateDevices();
        QCOMPARE(devices.size(), 2);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(devices[i].index, i);
            QCOMPARE(devices[i].interfaceId, QString("simulatecamera_IID"));
            // Neither simulated device has a key, so the index is what tells the two apart.
            QVERIFY(devices[i].Key().isEmpty());
        }
        QCOMPARE(prototype.GetInterfaceID(), QString("simulatecamera_IID"));
    }

    void neverReportsLostAndNeverNewFrames()
    {
        auto camera = OpenSimulated(0);
        QCOMPARE(camera->GetCameraKind(), int(CAMERA_SIMULATED));
        QVERIFY(camera->StartGrabbing());
        QVERIFY(!camera->Reconnect());
        QVERIFY(camera->IsConnected());
        // The odd start value shows that the call succeeds without writing a count: 42 must still
        // be there afterwards.
        int count = 42;
        QVERIFY(camera->FramesSinceLastCheck(&count));
        QCOMPARE(count, 42);
        int w = 0, h = 0;
        camera->GetImageSize(&w, &h);
        QCOMPARE(w, W);
        QCOMPARE(h, H);
        QVERIFY(camera->GetSerialNumber().isEmpty());
        QVariant temperature;
        camera->GetTemperature(QVariant(), temperature, 0);
        QVERIFY(!temperature.isValid());
        // An invalid QVariant converts to 0, so a caller that skips the validity check reads 0
        // degrees.
        QCOMPARE(temperature.toInt(), 0);
        QVERIFY(camera->SetAutoExposure(false).isEmpty());
    }

    void frameIsBlackUntilTheFirstTrigger()
    {
        TestWorkDir dir;
        auto camera = OpenSimulated(0);
        // With 0xEE in every byte beforehand, the all-zero result proves that the whole frame was
        // copied although GetFrame returned false.
        std::vector<uchar> frame(Pixels, 0xEE);
        QVERIFY(!camera->GetFrame(frame.data()));  // copied, but never "new"
        QCOMPARE(frame, std::vector<uchar>(Pixels, 0));
    }

    void triggersToggleBetweenTheTwoTemplatesOfEachCamera()
    {
        TestWorkDir dir;
        QVERIFY(SavePicture(GreyPicture(W, H, 10), dir.filePath("cammer15/template0.bmp")));
        QVERIFY(SavePicture(GreyPicture(W, H, 20), dir.filePath("cammer15/template1.bmp")));
        QVERIFY(SavePicture(GreyPicture(W, H, 30), dir.filePath("cammer25/template0.bmp")));
        QVERIFY(SavePicture(GreyPicture(W, H, 40), dir.filePath("cammer25/template1.bmp")));
        auto first = OpenSimulated(0);
        auto second = OpenSimulated(1);
        // The third trigger must come back to template0. Triggering both cameras in turn also
        // shows that each keeps its own position and reads its own folder: device 0 uses cammer15
        // and device 1 cammer25.
        const QList<int> firstSeen = {10, 20, 10}, secondSeen = {30, 40, 30};
        for (int trigger = 0; trigger < 3; ++trigger) {
            first->LoadSimulatedFrame();
            second->LoadSimulatedFrame();
            QCOMPARE(int(FrameValue(*first)), firstSeen[trigger]);
            QCOMPARE(int(FrameValue(*second)), secondSeen[trigger]);
        }
    }

    // Each row spoils template0 in one way: wrong size, missing file, too many bits for a grey
    // camera, too few for a colour one. The grey value 99 would show up in the frame if such a
    // picture were taken.
    void unusablePictureKeepsTheFrameButStillToggles_data()
    {
        QTest::addColumn<QImage>("template0");
        QTest::addColumn<bool>("colour");
        QTest::newRow("1280 x 1024 picture") << GreyPicture(1280, 1024, 99) << false;
        QTest::newRow("no picture") << QImage() << false;
        QTest::newRow("32-bit picture for a grey camera")
            << GreyPicture(W, H, 99).convertToFormat(QImage::Format_RGB32) << false;
        QTest::newRow("8-bit picture for a colour camera") << GreyPicture(W, H, 99) << true;
    }
    void unusablePictureKeepsTheFrameButStillToggles()
    {
        QFETCH(QImage, template0);
        QFETCH(bool, colour);
        TestWorkDir dir;
        // A null image stands for the missing file, so nothing is saved in that row.
        if (!template0.isNull())
            QVERIFY(SavePicture(template0, dir.filePath("cammer15/template0.bmp")));
        // template1 must suit the camera's mode, because it is the picture that has to be accepted
        // after the refusal.
        QImage template1 = GreyPicture(W, H, 50);
        if (colour)
            template1 = template1.convertToFormat(QImage::Format_RGB32);
        QVERIFY(SavePicture(template1, dir.filePath("cammer15/template1.bmp")));
        auto camera = OpenSimulated(0, colour);
        const int bytes = colour ? 4 * Pixels : Pixels;
        std::vector<uchar> frame(bytes, 0xEE);

        camera->LoadSimulatedFrame();  // template0: refused
        camera->GetFrame(frame.data());
        QCOMPARE(frame, std::vector<uchar>(bytes, 0));
        camera->LoadSimulatedFrame();  // template1: taken
        camera->GetFrame(frame.data());
        // In colour mode bytes / 2 is 2 * Pixels, a multiple of 4, so it hits the first byte of a
        // pixel and not the unused fourth one. In grey mode it is simply a pixel in the middle.
        QCOMPARE(int(frame[bytes / 2]), 50);
        camera->LoadSimulatedFrame();  // template0 again: the frame stays template1's
        // Wiping the buffer makes sure the 50 read next comes from a new copy and is not left over
        // from the previous one.
        std::fill(frame.begin(), frame.end(), 0xEE);
        camera->GetFrame(frame.data());
        QCOMPARE(int(frame[bytes / 2]), 50);
    }

    // Asking for colour after the open must not make GetFrame copy 4 bytes per pixel out of a
    // 1-byte buffer (or into a reader's 1-byte buffer): the change is refused.
    void colourModeChangeAfterOpenNeverGrowsTheCopy_data()
    {
        QTest::addColumn<bool>("openedColour");
        QTest::newRow("opened grey, then colour asked") << false;
        QTest::newRow("opened colour, then grey asked") << true;
    }
    void colourModeChangeAfterOpenNeverGrowsTheCopy()
    {
        QFETCH(bool, openedColour);
        auto camera = OpenSimulated(0, openedColour);
        // Has to be registered before the call that warns. Qt Test fails the test if the expected
        // message never arrives, so the warning itself is checked too.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("colour mode change .* refused"));
        camera->SetColorMode(!openedColour);
        QCOMPARE(camera->IsColorMode(), openedColour);
        // The reader sizes its buffer by what the camera reports now; guard bytes follow it.
        const int bytes = (camera->IsColorMode() ? 4 : 1) * Pixels;
        std::vector<uchar> frame(bytes + 64, 0xEE);
        camera->GetFrame(frame.data());
        // The last byte inside the reported size must be written, which rules out a copy that is
        // too short; the loop below rules out one that is too long.
        QCOMPARE(frame[bytes - 1], uchar(0));
        for (int i = bytes; i < bytes + 64; ++i)
            QCOMPARE(frame[i], uchar(0xEE));
    }

    // Before the open the mode may change freely, and the last value set is the one that counts.
    void colourSetBeforeOpenSizesTheFrame()
    {
        SimulateCamera prototype;
        std::unique_ptr<CameraInterface> camera(prototype.CreateInstance(prototype.EnumerateDevices().at(0)));
        camera->SetColorMode(true);
        camera->SetColorMode(false);
        camera->SetColorMode(true);
        QVERIFY(camera->OpenCamera());
        QVERIFY(camera->IsColorMode());
    }

    // The pictures the build lays into the working folder: both cameras, both templates, in the
    // stored template format of a grey camera, and the camera takes them.
    void builtDemonstrationPicturesAreUsable()
    {
        const QString built = qEnvironmentVariable("MONITOR_TEST_BINARY_DIR") + "/workdir-template";
        TestWorkDir dir;
        for (const char *folder : {"cammer15", "cammer25"}) {
            QImage pictures[2];
            for (int t = 0; t < 2; ++t) {
                const QString name = QStringLiteral("%1/template%2.bmp").arg(folder).arg(t);
                pictures[t] = QImage(built + "/" + name);
                QVERIFY2(!pictures[t].isNull(), qPrintable(name));
                QCOMPARE(pictures[t].size(), QSize(W, H));
                QCOMPARE(pictures[t].format(), QImage::Format_Indexed8);
                QCOMPARE(pictures[t].colorCount(), 256);
                // Steps of 51 sample the palette at 0, 51, 102, 153, 204 and 255, both ends
                // included.
                for (int i = 0; i < 256; i += 51)
                    QCOMPARE(pictures[t].color(i), qRgb(i, i, i));
                QVERIFY(QDir().mkpath(dir.filePath(folder)));
                QVERIFY(QFile::copy(built + "/" + name, dir.filePath(name)));
            }
            // The part left in the mould makes a clear difference between the two.
            int changed = 0;
            // Every fourth pixel in both directions gives 480 * 270 = 129600 samples. A sample
            // counts as changed when the two grey indices differ by more than 60.
            for (int y = 0; y < H; y += 4)
                for (int x = 0; x < W; x += 4)
                    changed += qAbs(pictures[0].pixelIndex(x, y) - pictures[1].pixelIndex(x, y)) > 60;
            // More than one sample in fifty must differ, that is more than 129600 / 50 = 2592.
            QVERIFY2(changed > (W / 4) * (H / 4) / 50, qPrintable(QString::number(changed)));
        }
        auto camera = OpenSimulated(1);
        camera->LoadSimulatedFrame();
        std::vector<uchar> frame(Pixels);
        camera->GetFrame(frame.data());
        const QImage expected(dir.filePath("cammer25/template0.bmp"));
        // One memcmp over the whole picture is possible because QImage aligns rows to 4 bytes and
        // 1920 is a multiple of 4, so no padding lies between rows.
        QCOMPARE(std::memcmp(frame.data(), expected.constBits(), Pixels), 0);
    }
};

QTEST_GUILESS_MAIN(TestSimulateCamera)
#include "tst_simulatecamera.moc"
