// The GenICam layer's pixel conversion to packed RGB: each format's frame exact and one byte short, a
// destination one byte short and a format it does not convert; frames the library could not complete,
// from the simulated camera on 127.0.0.1.
#include <QtTest>

#include <atomic>
#include <mutex>

#include "glibcriticals.h"
#include "platform/genicamdevice.h"
#include "simulatedgigecamera.h"
#include "simulatorlock.h"

namespace {
using Sim = SimulatedGigeCamera;
constexpr int FrameWaitMs = 20000;
constexpr int Width = 8;
constexpr int Height = 6;
constexpr int Pixels = Width * Height;
}  // namespace

class TestGenICamDevice : public QObject
{
    Q_OBJECT
private slots:
    void convertPixelType_data()
    {
        QTest::addColumn<quint32>("format");
        QTest::addColumn<int>("frameBytes");
        QTest::addColumn<int>("dstBytes");
        QTest::addColumn<quint32>("status");
        const quint32 ok = GenICamDevice::Ok;
        const quint32 size = GenICamDevice::ErrorBufferSize;
        const int rgb = 3 * Pixels;
        QTest::newRow("Mono8 exact") << GenICamDevice::PixelMono8 << Pixels << rgb << ok;
        QTest::newRow("Mono8 one byte short") << GenICamDevice::PixelMono8 << Pixels - 1 << rgb << size;
        QTest::newRow("BayerRG8 exact") << GenICamDevice::PixelBayerRG8 << Pixels << rgb << ok;
        QTest::newRow("BayerRG8 one byte short") << GenICamDevice::PixelBayerRG8 << Pixels - 1 << rgb << size;
        QTest::newRow("RGB8 exact") << GenICamDevice::PixelRgb8 << rgb << rgb << ok;
        // One byte a pixel would do for the other formats; RGB8 needs three.
        QTest::newRow("RGB8 of one byte a pixel") << GenICamDevice::PixelRgb8 << Pixels << rgb << size;
        QTest::newRow("RGB8 one byte short") << GenICamDevice::PixelRgb8 << rgb - 1 << rgb << size;
        QTest::newRow("destination one byte short") << GenICamDevice::PixelMono8 << Pixels << rgb - 1 << size;
        QTest::newRow("Mono16 is not converted") << 0x01100007u << 2 * Pixels << rgb
                                                 << GenICamDevice::ErrorPixelFormat;
    }

    // A refused conversion leaves the destination untouched; an accepted one fills all of it.
    void convertPixelType()
    {
        QFETCH(quint32, format);
        QFETCH(int, frameBytes);
        QFETCH(int, dstBytes);
        QFETCH(quint32, status);
        QByteArray frame(frameBytes, '\x40');
        QByteArray dst(3 * Pixels, '\x11');
        GenICamDevice::Frame f;
        f.data = reinterpret_cast<const uchar *>(frame.constData());
        f.length = frame.size();
        f.width = Width;
        f.height = Height;
        f.pixelType = format;
        QCOMPARE(GenICamDevice::ConvertPixelType(f, GenICamDevice::PixelRgb8, reinterpret_cast<uchar *>(dst.data()),
                                                 dstBytes),
                 status);
        if (status != GenICamDevice::Ok)
            QCOMPARE(dst, QByteArray(3 * Pixels, '\x11'));
        else if (format == GenICamDevice::PixelBayerRG8)
            QVERIFY(!dst.contains('\x11'));  // every pixel written; the border is the demosaic's own
        else
            QCOMPARE(dst, QByteArray(3 * Pixels, '\x40'));
    }

    void onlyRgb8IsMade()
    {
        const QByteArray frame(Pixels, '\x40');
        QByteArray dst(4 * Pixels, '\0');
        GenICamDevice::Frame f;
        f.data = reinterpret_cast<const uchar *>(frame.constData());
        f.length = frame.size();
        f.width = Width;
        f.height = Height;
        f.pixelType = GenICamDevice::PixelMono8;
        QCOMPARE(GenICamDevice::ConvertPixelType(f, 0x02200015u, reinterpret_cast<uchar *>(dst.data()), dst.size()),
                 GenICamDevice::ErrorParameter);
    }

    // Frames the library could not complete (packets lost while the stream thread was held up, as under
    // a load) reach the frame callback with their status and nothing else, and the library is asked
    // nothing it asserts on for them: it keeps a frame's size and pixel format to itself unless it was
    // completed.
    void failedFramesComeWithTheirStatusAlone()
    {
        SimulatorLock lock;
        Sim::Setup setup;
        setup.width = 640;
        setup.height = 480;
        setup.framePeriodUs = 1000;
        Sim sim(setup);
        QVERIFY(sim.Start());
        GenICamDevice::SetProbeAddresses({QString::fromLatin1(Sim::TestAddress)});
        auto probeAll = qScopeGuard([] { GenICamDevice::SetProbeAddresses({}); });
        const QList<GenICamDevice::Info> found = GenICamDevice::Enumerate(GenICamDevice::LayerGige);
        QCOMPARE(found.size(), 1);
        std::unique_ptr<GenICamDevice> device = GenICamDevice::Create(found.first());
        QVERIFY(device);
        QCOMPARE(device->Open(1), GenICamDevice::Ok);

        std::mutex seenMutex;
        int complete = 0;
        QList<GenICamDevice::Frame> failed;  // under seenMutex
        std::atomic<bool> heldUp{false};
        device->RegisterFrameCallback([&](const GenICamDevice::Frame &frame) {
            // Once, the stream thread waits until the camera has sent far more than the socket holds.
            if (frame.status == GenICamDevice::FrameComplete && !heldUp.exchange(true)) {
                const quint64 until = sim.FramesFilled() + 300;
                QElapsedTimer waited;
                waited.start();
                while (sim.FramesFilled() < until && waited.elapsed() < FrameWaitMs)
                    QThread::msleep(1);
            }
            std::lock_guard<std::mutex> guard(seenMutex);
            if (frame.status == GenICamDevice::FrameComplete)
                ++complete;
            else
                failed << frame;
        });
        GLibCriticals criticals;
        QCOMPARE(device->StartGrabbing(), GenICamDevice::Ok);
        // A failed frame may come before the first complete one: both are waited for.
        auto bothSeen = [&] {
            std::lock_guard<std::mutex> guard(seenMutex);
            return !failed.isEmpty() && complete > 0;
        };
        QTRY_VERIFY_WITH_TIMEOUT(bothSeen(), FrameWaitMs);
        device->StopGrabbing();
        device->Close();
        const QStringList said = criticals.texts();
        QVERIFY2(said.isEmpty(), qPrintable(said.join(QLatin1Char('\n'))));
        std::lock_guard<std::mutex> guard(seenMutex);
        QVERIFY(complete > 0);
        for (const GenICamDevice::Frame &frame : failed) {
            QVERIFY(!GenICamDevice::FrameStatusText(frame.status).isEmpty());
            QVERIFY(!frame.data);
            QCOMPARE(frame.length, 0);
            QCOMPARE(frame.width, 0);
            QCOMPARE(frame.height, 0);
            QCOMPARE(frame.pixelType, 0u);
        }
    }
};

QTEST_MAIN(TestGenICamDevice)
#include "tst_genicamdevice.moc"
