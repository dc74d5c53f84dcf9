// The row-split perspective warp against cv::warpPerspective, bit for bit, and its fallbacks.
#include <QtTest>

#include <thread>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "vision/models/splitwarp.h"

namespace {
// What the destination holds before each warp. The pictures stay below it and an interpolation never
// exceeds its inputs, so a pixel that still holds it after the warp was never written.
constexpr int Unwritten = 255;

cv::Mat UnwrittenDestination(cv::Size size, int type) { return cv::Mat(size, type, cv::Scalar::all(Unwritten)); }

// Rows of `dst` that still hold Unwritten in every value, for the failure message.
QString UnwrittenRows(const cv::Mat &dst)
{
    QStringList rows;
    for (int y = 0; y < dst.rows; ++y) {
        const cv::Mat row = dst.row(y).reshape(1);
        if (cv::countNonZero(row != Unwritten) == 0)
            rows << QString::number(y);
    }
    return rows.isEmpty() ? QString() : QStringLiteral("rows never written: ") + rows.join(QLatin1Char(' '));
}

// Noise over a gradient: every coordinate or fraction that is one step off changes some pixel.
cv::Mat Textured(cv::Size size, int type, uint64_t seed)
{
    cv::Mat noise(size, type);
    cv::RNG rng(seed);
    rng.fill(noise, cv::RNG::UNIFORM, 0, 256);
    cv::Mat ramp(size, type);
    for (int y = 0; y < size.height; ++y)
        ramp.row(y).setTo(cv::Scalar::all((y * 255) / std::max(1, size.height - 1)));
    cv::Mat out;
    cv::addWeighted(noise, 0.7, ramp, 0.3, 0, out);
    cv::min(out, cv::Scalar::all(Unwritten - 1), out);
    return out;
}

cv::Mat Homography(const QString &kind, cv::Size size)
{
    const cv::Point2f centre(size.width / 2.0f, size.height / 2.0f);
    cv::Mat h = cv::Mat::eye(3, 3, CV_64F);
    const auto affine = [&h](const cv::Mat &a) { a.copyTo(h(cv::Rect(0, 0, 3, 2))); };
    if (kind == "identity") {
    } else if (kind == "shift") {
        h.at<double>(0, 2) = 0.37;
        h.at<double>(1, 2) = -0.61;
    } else if (kind == "half-step shift") {
        // Every source coordinate times INTER_TAB_SIZE lies halfway between two integers: the last bit of
        // the arithmetic and the rounding of ties decide each fraction.
        h.at<double>(0, 2) = 1.0 / 64;
        h.at<double>(1, 2) = -3.0 / 64;
    } else if (kind == "rotation") {
        affine(cv::getRotationMatrix2D(centre, 3.5, 1.0));
    } else if (kind == "scale down") {
        affine(cv::getRotationMatrix2D(centre, 0.0, 0.9));
    } else if (kind == "scale up") {
        affine(cv::getRotationMatrix2D(centre, 0.0, 1.1));
    } else if (kind == "perspective") {
        h = (cv::Mat_<double>(3, 3) << 0.97, 0.05, 12.5, -0.03, 1.02, -7.25, 1.1e-4, -6.3e-5, 1.0);
    } else if (kind == "mostly outside") {
        affine(cv::getRotationMatrix2D(centre, 20.0, 0.6));
        h.at<double>(0, 2) += size.width * 0.45;
        h.at<double>(1, 2) -= size.height * 0.3;
    } else if (kind == "registration fit") {
        h = (cv::Mat_<double>(3, 3) << 1.00234188719031, 0.0347812093347215, -21.5374012837421, -0.0351207739912843,
             0.998127340177219, 14.2836172091183, 1.27340918223e-06, -2.08712340071e-06, 1.0);
    }
    return h;
}

// Rows where the two differ, for the failure message.
QString Difference(const cv::Mat &a, const cv::Mat &b)
{
    if (a.size() != b.size() || a.type() != b.type())
        return QStringLiteral("size or type differs");
    cv::Mat diff;
    cv::absdiff(a.reshape(1), b.reshape(1), diff);
    const int count = cv::countNonZero(diff);
    if (count == 0)
        return QString();
    double largest = 0;
    cv::Point where;
    cv::minMaxLoc(diff, nullptr, &largest, nullptr, &where);
    return QStringLiteral("%1 values differ, up to %2 (first largest at row %3, value column %4)")
        .arg(count).arg(largest).arg(where.y).arg(where.x);
}

cv::Mat Reference(const cv::Mat &src, const cv::Mat &h)
{
    cv::Mat dst;
    cv::warpPerspective(src, dst, h, src.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(0));
    return dst;
}
}  // namespace

class TestSplitWarp : public QObject
{
    Q_OBJECT
private slots:
    void sameAsOpenCv_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<int>>("partCounts");
        const QSize fullHd(1920, 1080);
        const QList<int> upToFour{1, 2, 3, 4};
        for (const char *kind : {"identity", "shift", "half-step shift", "rotation", "scale down", "scale up", "perspective",
                                 "mostly outside", "registration fit"})
            QTest::addRow("%s, 1920x1080 grey", kind) << QString(kind) << fullHd << CV_8UC1 << upToFour;
        QTest::newRow("registration fit, 1920x1080 colour") << "registration fit" << fullHd << CV_8UC3 << upToFour;
        QTest::newRow("mostly outside, 1920x1080 colour") << "mostly outside" << fullHd << CV_8UC3 << upToFour;
        QTest::newRow("perspective, odd 637x479 grey") << "perspective" << QSize(637, 479) << CV_8UC1 << upToFour;
        QTest::newRow("rotation, odd 637x479 colour") << "rotation" << QSize(637, 479) << CV_8UC3 << upToFour;
        QTest::newRow("rotation, 12 rows: blocks wider than 64") << "rotation" << QSize(700, 12) << CV_8UC1 << upToFour;
        QTest::newRow("perspective, 5 rows colour") << "perspective" << QSize(333, 5) << CV_8UC3 << upToFour;
        QTest::newRow("rotation, 50 columns: one block column") << "rotation" << QSize(50, 300) << CV_8UC1 << upToFour;
        QTest::newRow("scale up, 13x9 colour") << "scale up" << QSize(13, 9) << CV_8UC3 << upToFour;
        // Heights the parts do not divide: the last part takes the rows left over.
        QTest::newRow("shift, 1024 rows in 3 parts") << "shift" << QSize(1280, 1024) << CV_8UC1 << QList<int>{3};
        QTest::newRow("rotation, 964 rows in 16 parts") << "rotation" << QSize(1288, 964) << CV_8UC3 << QList<int>{16};
    }
    void sameAsOpenCv()
    {
        QFETCH(QString, kind);
        QFETCH(QSize, size);
        QFETCH(int, type);
        QFETCH(QList<int>, partCounts);
        const cv::Size cvSize(size.width(), size.height());
        const cv::Mat src = Textured(cvSize, type, 1234);
        const cv::Mat h = Homography(kind, cvSize);
        const cv::Mat expected = Reference(src, h);
        for (int parts : partCounts) {
            // A destination of the right size and type is written in place, never made anew.
            cv::Mat dst = UnwrittenDestination(cvSize, type);
            const uchar *pixels = dst.data;
            SplitWarpPerspective(src, dst, h, parts);
            QCOMPARE(dst.data, pixels);
            const QString unwritten = UnwrittenRows(dst);
            QVERIFY2(unwritten.isEmpty(), qPrintable(QStringLiteral("%1 parts: %2").arg(parts).arg(unwritten)));
            const QString difference = Difference(dst, expected);
            QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("%1 parts: %2").arg(parts).arg(difference)));
        }
    }

    // Inputs the split does not cover give cv::warpPerspective's own result.
    void fallbacks_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("singular");
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("16-bit frame") << int(CV_16UC1) << false << false;
        QTest::newRow("four channels") << int(CV_8UC4) << false << false;
        QTest::newRow("singular homography") << int(CV_8UC1) << true << false;
        QTest::newRow("output is the input") << int(CV_8UC1) << false << true;
    }
    void fallbacks()
    {
        QFETCH(int, type);
        QFETCH(bool, singular);
        QFETCH(bool, inPlace);
        const cv::Size size(320, 200);
        cv::Mat src(size, type);
        cv::randu(src, 0, 256);
        cv::Mat h = Homography("perspective", size);
        if (singular)
            h.row(2).setTo(0);
        const cv::Mat expected = Reference(src, h);
        cv::Mat dst = inPlace ? src : cv::Mat();
        SplitWarpPerspective(src, dst, h, 3);
        const QString difference = Difference(dst, expected);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // Several cameras at once: each call its own frame, homography and output, all at the same time.
    void concurrentCalls()
    {
        const cv::Size size(1920, 1080);
        const QStringList kinds{"rotation", "perspective", "registration fit", "mostly outside", "scale up", "shift"};
        std::vector<cv::Mat> sources, homographies, expected;
        std::vector<QString> failures(kinds.size());
        for (int i = 0; i < kinds.size(); ++i) {
            sources.push_back(Textured(size, i % 2 ? CV_8UC3 : CV_8UC1, 77 + i));
            homographies.push_back(Homography(kinds[i], size));
            expected.push_back(Reference(sources[i], homographies[i]));
        }
        std::vector<std::thread> threads;
        for (int i = 0; i < kinds.size(); ++i)
            threads.emplace_back([&, i] {
                for (int round = 0; round < 3 && failures[i].isEmpty(); ++round) {
                    cv::Mat dst = UnwrittenDestination(sources[i].size(), sources[i].type());
                    SplitWarpPerspective(sources[i], dst, homographies[i], 2 + (i + round) % 3);
                    failures[i] = Difference(dst, expected[i]);
                }
            });
        for (std::thread &t : threads)
            t.join();
        for (int i = 0; i < kinds.size(); ++i)
            QVERIFY2(failures[i].isEmpty(), qPrintable(kinds[i] + ": " + failures[i]));
    }
};

QTEST_GUILESS_MAIN(TestSplitWarp)
#include "tst_splitwarp.moc"
