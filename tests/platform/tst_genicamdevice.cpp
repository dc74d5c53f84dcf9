// The GenICam layer's pixel conversion to packed RGB: each format's frame exact and one byte short, a
// destination one byte short and a format it does not convert.
#include <QtTest>

#include "platform/genicamdevice.h"

namespace {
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
};

QTEST_MAIN(TestGenICamDevice)
#include "tst_genicamdevice.moc"
