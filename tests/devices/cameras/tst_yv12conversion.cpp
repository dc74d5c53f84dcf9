// YV12 pictures of the network thermal camera converted to colour and grey frames: exact pixels,
// the chroma sample shared by a 2 x 2 block, and the sizes the converters refuse.
#include <QtTest>

#include <vector>

#include "devices/cameras/yv12conversion.h"

namespace {

// A w x h YV12 picture with every luma byte `y` and every chroma sample `v` and `u`.
std::vector<uchar> Picture(int w, int h, uchar y, uchar v, uchar u)
{
    // The planes follow one another as Y, V, U, and each chroma plane has a quarter of the luma's
    // bytes. A 2 x 2 picture is thus 4 bytes of Y, 1 of V and 1 of U.
    const int pixels = w * h;
    std::vector<uchar> picture(static_cast<size_t>(YV12PictureBytes(w, h)));
    std::fill(picture.begin(), picture.begin() + pixels, y);
    std::fill(picture.begin() + pixels, picture.begin() + pixels + pixels / 4, v);
    std::fill(picture.begin() + pixels + pixels / 4, picture.end(), u);
    return picture;
}

}  // namespace

class TestYV12Conversion : public QObject
{
    Q_OBJECT
private slots:
    // The columns list u before v, while Picture takes v before u; keep this in mind when adding
    // rows. Expected bytes are truncated, not rounded.
    void pixelValues_data()
    {
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("u");
        QTest::addColumn<int>("v");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("g");
        QTest::addColumn<int>("r");
        QTest::addColumn<int>("grey");
        // Blue is 255 + 1.732446 * 127, about 475, and clamps to 255. Red is 255 - 1.370705 * 128
        // = 79.5 and becomes 79.
        QTest::newRow("white luma, strong blue chroma clamps B and G") << 255 << 255 << 0 << 255 << 255 << 79 << 202;
        QTest::newRow("black without chroma") << 0 << 128 << 128 << 0 << 0 << 0 << 0;
        QTest::newRow("mid grey without chroma") << 100 << 128 << 128 << 100 << 100 << 100 << 100;
        // Red is 128 + 1.370705 * 127, about 302, and clamps to 255. Blue is 128 - 1.732446 * 28 =
        // 79.5 and becomes 79.
        QTest::newRow("strong red chroma clamps R, B truncates") << 128 << 100 << 255 << 79 << 58 << 255 << 119;
        // Blue and red fall to about -212 and -165 and must become 0 instead of wrapping round in
        // a byte. Grey is expected from the clamped colours: 0.587 * 189 = 110.9 gives 110.
        QTest::newRow("negative results clamp to 0") << 10 << 0 << 0 << 0 << 189 << 0 << 110;
    }
    void pixelValues()
    {
        QFETCH(int, y);
        QFETCH(int, u);
        QFETCH(int, v);
        QFETCH(int, b);
        QFETCH(int, g);
        QFETCH(int, r);
        QFETCH(int, grey);
        const auto picture = Picture(2, 2, uchar(y), uchar(v), uchar(u));
        std::vector<uchar> colour(16, 0xAA), mono(4, 0xAA);
        QVERIFY(ConvertYV12ToRGB32(picture.data(), colour.data(), 2, 2));
        QVERIFY(ConvertYV12ToGray(picture.data(), mono.data(), 2, 2));
        for (int p = 0; p < 4; ++p) {
            QCOMPARE(int(colour[p * 4 + 0]), b);
            QCOMPARE(int(colour[p * 4 + 1]), g);
            QCOMPARE(int(colour[p * 4 + 2]), r);
            // The fourth byte must be written as 0; the 0xAA filling would show it if it were
            // skipped.
            QCOMPARE(int(colour[p * 4 + 3]), 0);
            QCOMPARE(int(mono[p]), grey);
        }
    }

    // In a 4 x 2 picture chroma sample 1 belongs to the pixels (0, 2), (0, 3), (1, 2) and (1, 3) only;
    // the V plane comes before the U plane.
    void chromaSampleServesItsBlock()
    {
        auto picture = Picture(4, 2, 0, 128, 128);
        // The 8 luma bytes come first, so V occupies bytes 8 and 9 and U bytes 10 and 11.
        picture[8 + 1] = 255;  // V of sample 1
        std::vector<uchar> colour(32, 0xAA);
        QVERIFY(ConvertYV12ToRGB32(picture.data(), colour.data(), 4, 2));
        for (int i = 0; i < 2; ++i) {
            for (int j = 0; j < 4; ++j) {
                const int expectedRed = j >= 2 ? 174 : 0;  // int(1.370705 * 127)
                QCOMPARE(int(colour[(i * 4 + j) * 4 + 2]), expectedRed);
            }
        }
        // V goes back to neutral so that the second conversion shows the effect of U alone.
        picture[8 + 1] = 128;
        picture[8 + 2 + 0] = 255;  // U of sample 0
        QVERIFY(ConvertYV12ToRGB32(picture.data(), colour.data(), 4, 2));
        QCOMPARE(int(colour[0]), 220);  // int(1.732446 * 127)
        QCOMPARE(int(colour[(1 * 4 + 1) * 4]), 220);
        // Pixel (0, 2) belongs to chroma sample 1, whose U is still neutral, so its blue stays 0.
        QCOMPARE(int(colour[2 * 4]), 0);
    }

    void refusedPictures_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<bool>("nullInput");
        QTest::addColumn<bool>("nullOutput");
        QTest::newRow("width 1") << 1 << 4 << false << false;
        QTest::newRow("odd width") << 3 << 2 << false << false;
        QTest::newRow("odd height") << 2 << 3 << false << false;
        QTest::newRow("zero height") << 4 << 0 << false << false;
        // The product of -2 and -2 is a positive 4, so a check of the pixel count alone would let
        // this size through.
        QTest::newRow("negative size") << -2 << -2 << false << false;
        QTest::newRow("no picture") << 2 << 2 << true << false;
        QTest::newRow("no output") << 2 << 2 << false << true;
    }
    void refusedPictures()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(bool, nullInput);
        QFETCH(bool, nullOutput);
        const auto picture = Picture(4, 4, 200, 128, 128);  // larger than any refused size reads
        std::vector<uchar> colour(64, 0xAA), mono(16, 0xAA);
        const uchar *in = nullInput ? nullptr : picture.data();
        QVERIFY(!ConvertYV12ToRGB32(in, nullOutput ? nullptr : colour.data(), w, h));
        QVERIFY(!ConvertYV12ToGray(in, nullOutput ? nullptr : mono.data(), w, h));
        // A refusal must leave the output untouched, with no partial conversion. In the "no
        // output" row the buffers are not passed at all, so there only the return values count.
        QVERIFY(std::all_of(colour.begin(), colour.end(), [](uchar c) { return c == 0xAA; }));
        QVERIFY(std::all_of(mono.begin(), mono.end(), [](uchar c) { return c == 0xAA; }));
    }
};

QTEST_GUILESS_MAIN(TestYV12Conversion)
#include "tst_yv12conversion.moc"
