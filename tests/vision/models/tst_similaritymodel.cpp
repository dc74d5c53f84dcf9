// Similarity model: Pearson correlation values and invariance, scores against several templates.
#include <QtTest>

#include <cmath>

#include "vision/models/similaritymodel.h"

Q_DECLARE_METATYPE(std::vector<float>)

namespace {
const cv::Size RoiSize(8, 6);

// Two zero-mean, orthogonal +-1 patterns of equal norm over the 8 x 6 ROI.
int U(int, int c) { return c % 2 == 0 ? 1 : -1; }
int V(int, int c) { return (c / 2) % 2 == 0 ? 1 : -1; }

// 128 + a * U + b * V: correlates with U by a / sqrt(a^2 + b^2).
cv::Mat Pattern(int a, int b)
{
    cv::Mat m(RoiSize, CV_8UC1);
    for (int r = 0; r < m.rows; ++r)
        for (int c = 0; c < m.cols; ++c)
            m.at<uchar>(r, c) = static_cast<uchar>(128 + a * U(r, c) + b * V(r, c));
    return m;
}

float ScoreOf(const std::vector<cv::Mat> &templates, const cv::Mat &frame, const cv::Mat &mask)
{
    SimilarityModel model;
    model.Clear();
    model.SetMask(RoiSize.width, RoiSize.height, mask);
    for (const cv::Mat &t : templates)
        model.AddImage(t);
    model.Train();
    cv::Mat out(RoiSize, CV_8UC1, cv::Scalar(77));
    const float score = model.Score(frame, out);
    if (cv::countNonZero(out) != 0)
        return -1.0f;
    return score;
}

const cv::Mat FullMask(RoiSize, CV_8UC1, cv::Scalar(255));
}  // namespace

class TestSimilarityModel : public QObject
{
    Q_OBJECT
private slots:
    void pearson_data()
    {
        QTest::addColumn<std::vector<float>>("a");
        QTest::addColumn<std::vector<float>>("b");
        QTest::addColumn<double>("expected");
        QTest::newRow("equal") << std::vector<float>{1, 5, 3, 9} << std::vector<float>{1, 5, 3, 9} << 1.0;
        QTest::newRow("inverted") << std::vector<float>{10, 50, 30} << std::vector<float>{245, 205, 225} << -1.0;
        QTest::newRow("gain and offset") << std::vector<float>{10, 50, 30, 200} << std::vector<float>{36, 60, 48, 150} << 1.0;
        QTest::newRow("both constant") << std::vector<float>{7, 7, 7} << std::vector<float>{90, 90, 90} << 1.0;
        QTest::newRow("template constant") << std::vector<float>{7, 7, 7} << std::vector<float>{1, 2, 3} << 0.0;
        QTest::newRow("frame constant") << std::vector<float>{1, 2, 3} << std::vector<float>{4, 4, 4} << 0.0;
        QTest::newRow("empty") << std::vector<float>{} << std::vector<float>{1, 2} << 0.0;
        // r of (1,2,3,4) and (2,4,5,9): 11 / sqrt(5 * 26).
        QTest::newRow("known value") << std::vector<float>{1, 2, 3, 4} << std::vector<float>{2, 4, 5, 9}
                                     << 11.0 / std::sqrt(5.0 * 26.0);
        QTest::newRow("frame longer: its first values count") << std::vector<float>{1, 2, 3} << std::vector<float>{1, 2, 3, 100, 0} << 1.0;
    }
    void pearson()
    {
        QFETCH(std::vector<float>, a);
        QFETCH(std::vector<float>, b);
        QFETCH(double, expected);
        QVERIFY2(std::fabs(PearsonCorrelation(a, b) - expected) < 1e-12,
                 qPrintable(QString::number(PearsonCorrelation(a, b), 'g', 17)));
    }

    void score_data()
    {
        QTest::addColumn<QVector<int>>("templateAB");  // pairs (a, b), one per template
        QTest::addColumn<int>("frameA");
        QTest::addColumn<int>("frameB");
        QTest::addColumn<int>("expected");            // truncated score
        QTest::newRow("equal to a template") << QVector<int>{60, 27} << 60 << 27 << 100;
        QTest::newRow("inverted template scores 0") << QVector<int>{-60, -27} << 60 << 27 << 0;
        QTest::newRow("best of three: 0.62, 0.91, 0.75") << QVector<int>{40, 50, 60, 27, 60, 53} << 100 << 0 << 91;
        QTest::newRow("uniform against uniform") << QVector<int>{0, 0} << 0 << 0 << 100;
        QTest::newRow("uniform against texture") << QVector<int>{60, 27} << 0 << 0 << 0;
    }
    void score()
    {
        QFETCH(QVector<int>, templateAB);
        QFETCH(int, frameA);
        QFETCH(int, frameB);
        QFETCH(int, expected);
        std::vector<cv::Mat> templates;
        for (int k = 0; k + 1 < templateAB.size(); k += 2)
            templates.push_back(Pattern(templateAB[k], templateAB[k + 1]));
        const float s = ScoreOf(templates, Pattern(frameA, frameB), FullMask);
        QCOMPARE(int(s), expected);
    }

    void scoreIgnoresGainAndOffset()
    {
        const cv::Mat t = Pattern(60, 27);
        cv::Mat frame;
        t.convertTo(frame, CV_8U, 0.6, 30);
        QVERIFY(ScoreOf({t}, frame, FullMask) > 99.0f);
    }

    void maskSelectsPixels()
    {
        // Outside the mask the frame is garbage; inside it equals the template.
        const cv::Mat t = Pattern(60, 27);
        cv::Mat frame = t.clone();
        cv::Mat mask = FullMask.clone();
        mask(cv::Rect(0, 0, 8, 2)).setTo(0);
        frame(cv::Rect(0, 0, 8, 2)).setTo(3);
        QCOMPARE(int(ScoreOf({t}, frame, mask)), 100);
        QVERIFY(ScoreOf({t}, frame, FullMask) < 90.0f);
    }

    void emptyCasesScoreZero()
    {
        const cv::Mat t = Pattern(60, 27);
        QCOMPARE(ScoreOf({}, t, FullMask), 0.0f);
        QCOMPARE(ScoreOf({t}, t, cv::Mat::zeros(RoiSize, CV_8UC1)), 0.0f);
    }

    void clearDropsVectors()
    {
        SimilarityModel model;
        model.SetMask(RoiSize.width, RoiSize.height, FullMask);
        model.AddImage(Pattern(60, 27));
        model.Train();
        QCOMPARE(model.VectorCount(), 1);
        model.Clear();
        QCOMPARE(model.VectorCount(), 0);
        cv::Mat out(RoiSize, CV_8UC1);
        QCOMPARE(model.Score(Pattern(60, 27), out), 0.0f);
    }
};

QTEST_GUILESS_MAIN(TestSimilarityModel)
#include "tst_similaritymodel.moc"
