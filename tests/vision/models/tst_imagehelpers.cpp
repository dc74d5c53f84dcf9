// Image helpers: grey and hue values, byte orders, shifts, rotation, clamps and handle tolerances.
#include <QtTest>

#include <opencv2/imgproc.hpp>

#include "vision/models/imagehelpers.h"

namespace {
uint32_t Pixel(int b0, int b1, int b2, int b3 = 0)
{
    return uint32_t(b0) | uint32_t(b1) << 8 | uint32_t(b2) << 16 | uint32_t(b3) << 24;
}

// Centre of the bright pixels of an 8-bit image.
QPointF BrightCentre(const cv::Mat &image, int threshold = 128)
{
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < image.rows; ++y)
        for (int x = 0; x < image.cols; ++x)
            if (image.at<uint8_t>(y, x) >= threshold) {
                sx += x;
                sy += y;
                ++n;
            }
    return n ? QPointF(sx / n, sy / n) : QPointF(-1, -1);
}
}  // namespace

class TestImageHelpers : public QObject
{
    Q_OBJECT
private slots:
    void greyValue_data()
    {
        QTest::addColumn<int>("b0");
        QTest::addColumn<int>("b1");
        QTest::addColumn<int>("b2");
        QTest::addColumn<int>("grey");
        QTest::newRow("white gives 254") << 255 << 255 << 255 << 254;
        QTest::newRow("black") << 0 << 0 << 0 << 0;
        QTest::newRow("byte 0 weighs 0.299") << 255 << 0 << 0 << 76;
        QTest::newRow("byte 1 weighs 0.587") << 0 << 255 << 0 << 149;
        QTest::newRow("byte 2 weighs 0.114") << 0 << 0 << 255 << 29;
    }
    void greyValue()
    {
        QFETCH(int, b0);
        QFETCH(int, b1);
        QFETCH(int, b2);
        QFETCH(int, grey);
        // Byte 3 is never read.
        const uint32_t src[2] = {Pixel(b0, b1, b2), Pixel(b0, b1, b2, 0xFF)};
        uint8_t dst[2] = {};
        RgbToGray(dst, src, 2, 1);
        QCOMPARE(int(dst[0]), grey);
        QCOMPARE(int(dst[1]), grey);
    }

    void hueValue_data()
    {
        QTest::addColumn<int>("b0");
        QTest::addColumn<int>("b1");
        QTest::addColumn<int>("b2");
        QTest::addColumn<int>("hue");
        QTest::newRow("byte 0 only") << 255 << 0 << 0 << 0;
        QTest::newRow("byte 1 only") << 0 << 255 << 0 << 85;
        QTest::newRow("byte 2 only") << 0 << 0 << 255 << 170;
        QTest::newRow("just below a full turn") << 255 << 0 << 1 << 254;
        QTest::newRow("tie of bytes 0 and 1") << 255 << 255 << 0 << 42;
        QTest::newRow("grey has no hue") << 128 << 128 << 128 << 0;
        QTest::newRow("black") << 0 << 0 << 0 << 0;
    }
    void hueValue()
    {
        QFETCH(int, b0);
        QFETCH(int, b1);
        QFETCH(int, b2);
        QFETCH(int, hue);
        const uint32_t src[1] = {Pixel(b0, b1, b2, 0x7F)};
        uint8_t dst[1] = {};
        RgbToHue(dst, src, 1, 1);
        QCOMPARE(int(dst[0]), hue);
    }

    // The detection's picture lands in the caller's buffer (the view's grey frame), also from a
    // picture that is a part of a larger one.
    void detectionPictureGreyOrHueInPlace_data()
    {
        QTest::addColumn<bool>("greyChannel");
        QTest::addColumn<int>("value");
        QTest::newRow("grey") << true << 149;
        QTest::newRow("hue") << false << 85;
    }
    void detectionPictureGreyOrHueInPlace()
    {
        QFETCH(bool, greyChannel);
        QFETCH(int, value);
        cv::Mat whole(3, 4, CV_8UC4, cv::Scalar(0, 0, 0, 0));
        whole(cv::Rect(1, 1, 2, 2)).setTo(cv::Scalar(0, 255, 0, 0));
        const cv::Mat part = whole(cv::Rect(1, 1, 2, 2));
        cv::Mat dst(2, 2, CV_8UC1, cv::Scalar(7));
        const uchar *buffer = dst.data;
        ToDetectionPicture(part, dst, greyChannel);
        QVERIFY(dst.data == buffer);
        QCOMPARE(cv::countNonZero(dst == value), 4);
    }

    void greyToRgb32RepeatsTheByte()
    {
        const uint8_t src[3] = {0, 0x12, 0xFF};
        uint32_t dst[3] = {1, 1, 1};
        GrayToRgb32(src, dst, 3, 1);
        QCOMPARE(dst[0], 0u);
        QCOMPARE(dst[1], 0x121212u);
        QCOMPARE(dst[2], 0xFFFFFFu);
    }

    void bgr24ReversesTheColourBytes()
    {
        const uint8_t src[6] = {1, 2, 3, 4, 5, 6};
        uint8_t dst[8];
        std::memset(dst, 0xAA, sizeof dst);
        Bgr24ToRgb32(dst, src, 2, 1);
        const uint8_t expected[8] = {3, 2, 1, 0, 6, 5, 4, 0};
        QCOMPARE(QByteArray(reinterpret_cast<char *>(dst), 8), QByteArray(reinterpret_cast<const char *>(expected), 8));
    }

    void shift_data()
    {
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("dy");
        QTest::newRow("right and up") << 5 << -3;
        QTest::newRow("left and down") << -4 << 2;
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("out of the frame") << 40 << 0;
    }
    void shift()
    {
        QFETCH(int, dx);
        QFETCH(int, dy);
        cv::Mat src(20, 30, CV_8UC1);
        for (int y = 0; y < src.rows; ++y)
            for (int x = 0; x < src.cols; ++x)
                src.at<uint8_t>(y, x) = uint8_t(1 + (x + 7 * y) % 250);
        // dst is a window into a wider buffer: it must be written through its own stride.
        cv::Mat wide(20, 40, CV_8UC1, cv::Scalar(0xEE));
        cv::Mat dst = wide(cv::Rect(5, 0, 30, 20));
        ShiftImage(src, dst, dx, dy);
        for (int y = 0; y < src.rows; ++y)
            for (int x = 0; x < src.cols; ++x) {
                const int sx = x - dx, sy = y - dy;
                const int expected = (sx >= 0 && sx < src.cols && sy >= 0 && sy < src.rows) ? src.at<uint8_t>(sy, sx) : 0;
                QCOMPARE(int(dst.at<uint8_t>(y, x)), expected);
            }
        QCOMPARE(int(wide.at<uint8_t>(0, 0)), 0xEE);
        QCOMPARE(int(wide.at<uint8_t>(19, 39)), 0xEE);
    }

    void rotateByZeroIsIdentity()
    {
        cv::Mat src(48, 64, CV_8UC1);
        cv::randu(src, 0, 256);
        cv::Mat dst(48, 64, CV_8UC1, cv::Scalar(7));
        RotateImage(src, dst, cv::Point(0, 0), cv::Point(20, 30), 0.0);
        QCOMPARE(cv::norm(src, dst, cv::NORM_INF), 0.0);
    }

    void rotateWritesIntoTheCallersBuffer()
    {
        cv::Mat src(48, 64, CV_8UC1, cv::Scalar(9));
        std::vector<uint8_t> buffer(48 * 64, 0);
        cv::Mat dst(48, 64, CV_8UC1, buffer.data());
        RotateImage(src, dst, cv::Point(0, 0), cv::Point(32, 24), 0.0);
        QCOMPARE(int(buffer[48 * 64 / 2]), 9);
    }

    void rotateAndBackRestoresACross_data()
    {
        QTest::addColumn<double>("angle");
        QTest::newRow("10 degrees") << 10.0;
        QTest::newRow("-35 degrees") << -35.0;
        QTest::newRow("90 degrees") << 90.0;
    }
    void rotateAndBackRestoresACross()
    {
        QFETCH(double, angle);
        cv::Mat src = cv::Mat::zeros(120, 160, CV_8UC1);
        // A cross with arms of different length, off the rotation centre.
        cv::line(src, cv::Point(60, 50), cv::Point(100, 50), cv::Scalar(255), 3);
        cv::line(src, cv::Point(70, 35), cv::Point(70, 75), cv::Scalar(255), 3);
        const cv::Point centre(80, 60);
        cv::Mat once(src.size(), CV_8UC1), back(src.size(), CV_8UC1);
        RotateImage(src, once, cv::Point(0, 0), centre, angle);
        RotateImage(once, back, cv::Point(0, 0), centre, -angle);
        const QPointF a = BrightCentre(src), b = BrightCentre(back);
        QVERIFY2(qAbs(a.x() - b.x()) <= 1.0 && qAbs(a.y() - b.y()) <= 1.0,
                 qPrintable(QString("%1,%2 vs %3,%4").arg(a.x()).arg(a.y()).arg(b.x()).arg(b.y())));
        // The arm ends come back within a pixel too.
        QVERIFY(back.at<uint8_t>(50, 99) > 60 || back.at<uint8_t>(50, 98) > 60);
        QVERIFY(back.at<uint8_t>(36, 70) > 60 || back.at<uint8_t>(37, 70) > 60);
    }

    void rotateTurnsCounterClockwiseOnScreen()
    {
        cv::Mat src = cv::Mat::zeros(101, 101, CV_8UC1);
        cv::circle(src, cv::Point(80, 50), 3, cv::Scalar(255), cv::FILLED);  // right of the centre
        cv::Mat dst(src.size(), CV_8UC1);
        RotateImage(src, dst, cv::Point(0, 0), cv::Point(50, 50), 90.0);
        const QPointF c = BrightCentre(dst);
        QVERIFY(qAbs(c.x() - 50) <= 1 && qAbs(c.y() - 20) <= 1);  // now above it
    }

    void rotateShiftsFirst()
    {
        cv::Mat src = cv::Mat::zeros(101, 101, CV_8UC1);
        cv::circle(src, cv::Point(50, 50), 3, cv::Scalar(255), cv::FILLED);
        cv::Mat dst(src.size(), CV_8UC1);
        RotateImage(src, dst, cv::Point(12, -5), cv::Point(50, 50), 0.0);
        const QPointF c = BrightCentre(dst);
        QVERIFY(qAbs(c.x() - 62) <= 0.5 && qAbs(c.y() - 45) <= 0.5);
    }

    void clampSize_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("1") << 1 << 3;
        QTest::newRow("2") << 2 << 3;
        QTest::newRow("3") << 3 << 3;
        QTest::newRow("negative") << -50 << 3;
        QTest::newRow("637 stays") << 637 << 637;
        QTest::newRow("1000") << 1000 << 637;
    }
    void clampSize()
    {
        QFETCH(int, value);
        QFETCH(int, expected);
        int v = value;
        ClampSize(v, true, 640, 480);
        QCOMPARE(v, expected);
        int w = value;
        ClampSize(w, false, 480, 640);  // the second limit
        QCOMPARE(w, expected);
    }

    void clampRect_data()
    {
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<bool>("keepSize");
        QTest::addColumn<QRect>("expected");
        const auto coords = [](int l, int t, int r, int b) { QRect q; q.setCoords(l, t, r, b); return q; };
        QTest::newRow("move keeps size") << coords(-10, 5, 50, 60) << true << coords(3, 5, 63, 60);
        QTest::newRow("clip each edge") << coords(-10, 5, 50, 60) << false << coords(3, 5, 50, 60);
        QTest::newRow("move in from bottom right") << coords(600, 450, 700, 500) << true << coords(537, 427, 637, 477);
        QTest::newRow("clip at bottom right") << coords(600, 450, 700, 500) << false << coords(600, 450, 637, 477);
        QTest::newRow("reversed edges are swapped") << coords(50, 60, 10, 20) << false << coords(10, 20, 50, 60);
        QTest::newRow("inside unchanged") << coords(10, 10, 20, 20) << true << coords(10, 10, 20, 20);
    }
    void clampRect()
    {
        QFETCH(QRect, rect);
        QFETCH(bool, keepSize);
        QFETCH(QRect, expected);
        ClampRect(rect, 640, 480, keepSize);
        QCOMPARE(rect, expected);
    }

    void tolerance_data()
    {
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("tolerance");
        QTest::addColumn<bool>("near");
        QTest::newRow("15 apart, tolerance 20") << 100 << 115 << 20 << true;
        QTest::newRow("20 apart, tolerance 20") << 100 << 120 << 20 << false;
        QTest::newRow("tolerance 100 acts as 50") << 100 << 151 << 100 << false;
        QTest::newRow("49 apart within 50") << 100 << 149 << 100 << true;
        QTest::newRow("tolerance 0 acts as 3") << 100 << 102 << 0 << true;
        QTest::newRow("3 apart with tolerance 0") << 100 << 103 << 0 << false;
    }
    void tolerance()
    {
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(int, tolerance);
        QFETCH(bool, near);
        QCOMPARE(NearValue(a, b, tolerance), near);
        QCOMPARE(NearPoint(QPoint(a, 0), QPoint(b, 0), tolerance), near);
    }

    void nearValueInRangeNeedsTheRange()
    {
        QVERIFY(NearValueInRange(100, 105, 50, 40, 60, 20));
        QVERIFY(!NearValueInRange(100, 105, 61, 40, 60, 20));
        QVERIFY(NearValueInRange(100, 105, 60, 40, 60, 20));
        QVERIFY(!NearPoint(QPoint(0, 0), QPoint(0, 30), 20));
    }
};

QTEST_GUILESS_MAIN(TestImageHelpers)
#include "tst_imagehelpers.moc"
