// Edge shape model: levels, halving, gradients, edge extraction, angle lists and the search itself.
#include <QtTest>

#include <opencv2/imgproc.hpp>

#include "syntheticimages.h"
#include "vision/models/shapemodel.h"

using namespace SyntheticImages;

namespace {
cv::Mat Part(const cv::Size &size)
{
    return PartScene(size, cv::Rect(0, 0, size.width, size.height));
}

ShapeModel Built(const cv::Mat &templ, const cv::Mat &mask = cv::Mat())
{
    ShapeModel model;
    cv::Mat copy = templ.clone();
    BuildShapeModel(copy, mask, model);
    return model;
}
}  // namespace

class TestShapeModel : public QObject
{
    Q_OBJECT
private slots:
    void levelCount_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("cols");
        QTest::addColumn<int>("levels");
        QTest::newRow("29 short side") << 400 << 29 << 1;
        QTest::newRow("30") << 30 << 500 << 2;
        QTest::newRow("59") << 59 << 100 << 2;
        QTest::newRow("60 is not above 60") << 60 << 100 << 3;
        QTest::newRow("119") << 119 << 119 << 3;
        QTest::newRow("120") << 120 << 300 << 4;
        QTest::newRow("239") << 500 << 239 << 4;
        QTest::newRow("240") << 240 << 240 << 5;
        QTest::newRow("479") << 479 << 900 << 5;
        QTest::newRow("810 (default target of a 1080p frame)") << 810 << 1440 << 6;
    }
    void levelCount()
    {
        QFETCH(int, rows);
        QFETCH(int, cols);
        QFETCH(int, levels);
        QCOMPARE(ShapeLevelCount(rows, cols), levels);
    }

    void levelSizesOfModel()
    {
        const ShapeModel model = Built(Part(cv::Size(100, 60)));
        QCOMPARE(model.levels, 3);
        QCOMPARE(model.widths, (std::vector<int>{100, 50, 25}));
        QCOMPARE(model.heights, (std::vector<int>{60, 30, 15}));
        for (int l = 0; l < 3; ++l) {
            QVERIFY(model.counts[l] > 0);
            QCOMPARE(int(model.xOffsets[l].size()), model.counts[l]);
        }
        // Offsets of the odd-sized coarsest level end in .5, unit gradients have length 1.
        QCOMPARE(model.xOffsets[2][0] - std::floor(model.xOffsets[2][0]), 0.5f);
        QVERIFY(std::fabs(std::hypot(model.gx[0][0], model.gy[0][0]) - 1.0f) < 1e-5f);
    }

    void narrowTemplateHasOneLevel()
    {
        const ShapeModel model = Built(Part(cv::Size(29, 400)));
        QCOMPARE(model.levels, 1);
        QVERIFY(model.counts[0] > 0);
    }

    void maskLimitsPoints()
    {
        const cv::Mat templ = Part(cv::Size(120, 90));
        cv::Mat mask = cv::Mat::zeros(templ.size(), CV_8UC1);
        mask(cv::Rect(0, 0, 60, 90)).setTo(255);
        const ShapeModel all = Built(templ);
        const ShapeModel left = Built(templ, mask);
        QVERIFY(left.counts[0] > 0 && left.counts[0] < all.counts[0]);
        for (float x : left.xOffsets[0])
            QVERIFY(x < 0.0f);
    }

    void uniformTemplateIsNeverFound()
    {
        const cv::Mat templ(80, 100, CV_8UC1, cv::Scalar(120));
        const ShapeModel model = Built(templ);
        QVERIFY(model.levels > 0);
        for (int c : model.counts)
            QCOMPARE(c, 0);
        float position[2] = {5, 5}, angle = 5;
        for (bool rotate : {false, true}) {
            SearchParams params;
            params.startAngle = -10;
            params.endAngle = 10;
            QVERIFY(!FindShapeModel(Part(cv::Size(300, 200)), model, params, rotate, position, angle));
            QCOMPARE(position[0], 0.0f);
            QCOMPARE(angle, 0.0f);
        }
    }

    void halving()
    {
        const cv::Mat src = (cv::Mat_<uchar>(3, 5) << 1, 2, 3, 4, 9, 5, 6, 7, 9, 9, 200, 200, 200, 200, 200);
        cv::Mat dst;
        HalveImage(src, dst);
        QCOMPARE(dst.rows, 1);
        QCOMPARE(dst.cols, 2);
        QCOMPARE(int(dst.at<uchar>(0, 0)), 3);  // 14 / 4 truncated
        QCOMPARE(int(dst.at<uchar>(0, 1)), 5);  // 23 / 4 truncated
    }

    void unitGradientsMirrorTheBorder()
    {
        const cv::Mat image = Texture(cv::Size(37, 23), 7);
        cv::Mat gx, gy, mag;
        ComputeUnitGradients(image, gx, gy, mag);
        cv::Mat sx, sy;
        cv::Sobel(image, sx, CV_32F, 1, 0, 3, 1, 0, cv::BORDER_REFLECT_101);
        cv::Sobel(image, sy, CV_32F, 0, 1, 3, 1, 0, cv::BORDER_REFLECT_101);
        for (int r = 0; r < image.rows; ++r) {
            for (int c = 0; c < image.cols; ++c) {
                const bool corner = (r == 0 || r == image.rows - 1) && (c == 0 || c == image.cols - 1);
                const float m = std::hypot(sx.at<float>(r, c), sy.at<float>(r, c));
                if (corner || m == 0) {
                    QCOMPARE(mag.at<float>(r, c), 0.0f);
                    QCOMPARE(gx.at<float>(r, c), 0.0f);
                    continue;
                }
                QVERIFY(std::fabs(mag.at<float>(r, c) - m) < 1e-3f * m);
                QVERIFY(std::fabs(gx.at<float>(r, c) - sx.at<float>(r, c) / m) < 1e-5f);
                QVERIFY(std::fabs(gy.at<float>(r, c) - sy.at<float>(r, c) / m) < 1e-5f);
            }
        }
        // Filling only a region gives the same values there.
        const cv::Rect region(0, 5, 20, 18);
        cv::Mat rx(image.size(), CV_32F, cv::Scalar(9)), ry = rx.clone(), rm = rx.clone();
        ComputeUnitGradients(image, region, rx, ry, rm);
        QCOMPARE(cv::norm(rx(region), gx(region), cv::NORM_INF), 0.0);
        QCOMPARE(cv::norm(rm(region), mag(region), cv::NORM_INF), 0.0);
        QCOMPARE(rx.at<float>(0, 0), 9.0f);
    }

    void edgesNeedAStrictMaximum()
    {
        // A hard step gives two columns of equal magnitude: both are suppressed.
        cv::Mat step(20, 20, CV_8UC1, cv::Scalar(0));
        step(cv::Rect(10, 0, 10, 20)).setTo(200);
        cv::Mat edges;
        ExtractEdges(step, edges);
        QCOMPARE(cv::countNonZero(edges), 0);
        // A ramp 0, 100, 200 has its single maximum on the middle column.
        cv::Mat ramp = step.clone();
        ramp.col(10).setTo(100);
        ramp(cv::Rect(11, 0, 9, 20)).setTo(200);
        ExtractEdges(ramp, edges);
        QCOMPARE(cv::countNonZero(edges.col(10)), 18);
        QCOMPARE(cv::countNonZero(edges), 18);
    }

    void weakEdgesKeptOnlyNextToStrongOnes()
    {
        // Ramp 0, 6, 12: Sobel magnitude 48 on the middle column, weak. Ramp 0, 7, 14: 56, strong.
        cv::Mat faint(30, 30, CV_8UC1, cv::Scalar(0));
        faint.col(14).setTo(6);
        faint(cv::Rect(15, 0, 15, 30)).setTo(12);
        cv::Mat edges;
        ExtractEdges(faint, edges);
        QCOMPARE(cv::countNonZero(edges), 0);

        cv::Mat joined = faint.clone();
        joined(cv::Rect(14, 20, 1, 10)).setTo(7);
        joined(cv::Rect(15, 20, 15, 10)).setTo(14);
        ExtractEdges(joined, edges);
        QVERIFY(cv::countNonZero(edges(cv::Rect(0, 22, 30, 7))) > 0);
        // The weak run above touches the strong run below, so all of it is kept.
        QCOMPARE(cv::countNonZero(edges(cv::Rect(14, 1, 1, 18))), 18);
    }

    void angleLists_data()
    {
        QTest::addColumn<float>("start");
        QTest::addColumn<float>("end");
        QTest::addColumn<float>("step");
        QTest::addColumn<int>("fewest");
        QTest::addColumn<int>("most");
        QTest::newRow("coarsest of 3 levels, +-10") << -10.0f << 10.0f << 0.4f << 51 << 51;
        QTest::newRow("level 1 around 3.2") << 3.2f - 0.8f << 3.2f + 0.8f << 0.2f << 8 << 9;
        QTest::newRow("level 0 around -7.3") << -7.3f - 0.4f << -7.3f + 0.4f << 0.1f << 8 << 9;
        QTest::newRow("no rotation") << 0.0f << 0.0f << 0.1f << 1 << 1;
    }
    void angleLists()
    {
        QFETCH(float, start);
        QFETCH(float, end);
        QFETCH(float, step);
        QFETCH(int, fewest);
        QFETCH(int, most);
        const std::vector<float> angles = ShapeSearchAngles(start, end, step);
        QVERIFY(int(angles.size()) >= fewest && int(angles.size()) <= most);
        QCOMPARE(angles.front(), start);
        QVERIFY(std::fabs(angles[1 % angles.size()] - angles[0] - (angles.size() > 1 ? step : 0.0f)) < 1e-5f);
        QVERIFY(angles.back() <= end + 1e-4f);
    }

    void findsCentreOnUniformBackground_data()
    {
        QTest::addColumn<QSize>("qsize");
        QTest::addColumn<QPoint>("qtopLeft");
        QTest::newRow("even size") << QSize(120, 80) << QPoint(200, 150);
        QTest::newRow("odd size") << QSize(121, 81) << QPoint(333, 91);
        QTest::newRow("touching the image border") << QSize(120, 80) << QPoint(0, 0);
    }
    void findsCentreOnUniformBackground()
    {
        QFETCH(QSize, qsize);
        QFETCH(QPoint, qtopLeft);
        const cv::Size size(qsize.width(), qsize.height());
        const cv::Point topLeft(qtopLeft.x(), qtopLeft.y());
        const cv::Mat templ = Part(size);
        cv::Mat image(400, 500, CV_8UC1, cv::Scalar(templ.at<uchar>(0, 0)));
        templ.copyTo(image(cv::Rect(topLeft, size)));
        const ShapeModel model = Built(templ);
        float position[2], angle = 1;
        float score = 0;
        QVERIFY(FindShapeModel(image, model, SearchParams(), false, position, angle, &score));
        QCOMPARE(position[0], float(topLeft.x + size.width / 2));
        QCOMPARE(position[1], float(topLeft.y + size.height / 2));
        QCOMPARE(angle, 0.0f);
        QVERIFY(score > 0.95f);
    }

    void invertedContrastIsNotTheMatch()
    {
        const cv::Mat templ = Part(cv::Size(120, 80));
        cv::Mat image(300, 400, CV_8UC1, cv::Scalar(templ.at<uchar>(0, 0)));
        templ.copyTo(image(cv::Rect(100, 100, 120, 80)));
        image = 255 - image;
        float position[2], angle;
        const bool found = FindShapeModel(image, Built(templ), SearchParams(), false, position, angle);
        QVERIFY(!found || std::hypot(position[0] - 160, position[1] - 140) > 3);
    }

    void imageSmallerThanModelIsNotFound_data()
    {
        QTest::addColumn<QSize>("qimageSize");
        QTest::addColumn<bool>("rotate");
        QTest::newRow("narrower") << QSize(119, 200) << false;
        QTest::newRow("lower") << QSize(300, 79) << false;
        QTest::newRow("lower, rotated") << QSize(300, 79) << true;
        QTest::newRow("tiny") << QSize(3, 2) << true;
        QTest::newRow("empty") << QSize(0, 0) << false;
    }
    void imageSmallerThanModelIsNotFound()
    {
        QFETCH(QSize, qimageSize);
        const cv::Size imageSize(qimageSize.width(), qimageSize.height());
        QFETCH(bool, rotate);
        const cv::Mat templ = Part(cv::Size(120, 80));
        const cv::Mat image = imageSize.area() ? Part(imageSize) : cv::Mat();
        float position[2] = {1, 1}, angle = 1;
        SearchParams params;
        params.startAngle = -5;
        params.endAngle = 5;
        QVERIFY(!FindShapeModel(image, Built(templ), params, rotate, position, angle));
        QCOMPARE(position[0], 0.0f);
        QCOMPARE(position[1], 0.0f);
    }

    void rotatedSearchAtZeroEqualsPlainScore()
    {
        const cv::Mat templ = Part(cv::Size(121, 81));
        const ShapeModel model = Built(templ);
        cv::Mat image(200, 260, CV_8UC1, cv::Scalar(templ.at<uchar>(0, 0)));
        templ.copyTo(image(cv::Rect(50, 60, 121, 81)));
        cv::Mat gx, gy, mag;
        ComputeUnitGradients(image, gx, gy, mag);
        const cv::Rect window(90, 80, 40, 40);
        cv::Point plainBest, rotatedBest;
        const float plain = ScoreShape(model, 0, gx, gy, window, plainBest);
        std::vector<int> ox, oy;
        std::vector<float> rgx, rgy;
        RotateShapeLevel(model, 0, 0.0f, ox, oy, rgx, rgy);
        const float rotated = ScoreShapeRotated(ox, oy, rgx, rgy, gx, gy, window, false, 0.0f, rotatedBest);
        QCOMPARE(rotatedBest, plainBest);
        QVERIFY(std::fabs(rotated - plain) < 1e-5f);
        // Pruning against a threshold no candidate reaches leaves the window's first candidate.
        const float pruned = ScoreShapeRotated(ox, oy, rgx, rgy, gx, gy, window, true, 1.5f, rotatedBest);
        QCOMPARE(pruned, 0.0f);
        QCOMPARE(rotatedBest, window.tl());
    }
};

QTEST_GUILESS_MAIN(TestShapeModel)
#include "tst_shapemodel.moc"
