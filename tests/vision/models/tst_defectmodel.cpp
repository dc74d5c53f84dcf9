// Defect model: learnt bands per pixel, best-of-N comparison, masks and the untrained cases.
#include <QtTest>

#include <opencv2/imgproc.hpp>

#include "vision/models/defectmodel.h"

namespace {
const cv::Size RoiSize(40, 30);

cv::Mat Full(int value) { return cv::Mat(RoiSize, CV_8UC1, cv::Scalar(value)); }

DefectModel Trained(const std::vector<int> &values, int tolerance, int factor, const cv::Mat &mask = Full(255))
{
    DefectModel model;
    model.Init(RoiSize.width, RoiSize.height, mask, DefectModel::BandMode);
    for (int v : values)
        model.AddSample(Full(v));
    model.Train(tolerance, factor, 100, 150);
    return model;
}

bool Flagged(DefectModel &model, int value)
{
    cv::Mat out = Full(7);
    model.Compare(Full(value), out);
    return cv::countNonZero(out) == RoiSize.area();
}
}  // namespace

class TestDefectModel : public QObject
{
    Q_OBJECT
private slots:
    void bandEnds_data()
    {
        QTest::addColumn<QVector<int>>("samples");
        QTest::addColumn<int>("tolerance");
        QTest::addColumn<int>("factor");
        QTest::addColumn<int>("lower");
        QTest::addColumn<int>("upper");
        QTest::newRow("two samples, factor 0: range widened by tolerance") << QVector<int>{100, 110} << 25 << 0 << 75 << 135;
        QTest::newRow("two samples, factor 2: mean +- tolerance when above 2 sigma") << QVector<int>{100, 110} << 25 << 2 << 80 << 130;
        QTest::newRow("two samples, factor 3, small tolerance: 3 sigma") << QVector<int>{100, 110} << 5 << 3 << 90 << 120;
        QTest::newRow("one sample away from edges") << QVector<int>{200} << 25 << 0 << 175 << 225;
        QTest::newRow("one sample, upper end capped") << QVector<int>{230} << 60 << 0 << 170 << 255;
        QTest::newRow("no sample accepts everything") << QVector<int>{} << 25 << 0 << 0 << 255;
        QTest::newRow("no sample, factor 2") << QVector<int>{} << 25 << 2 << 0 << 255;
    }
    void bandEnds()
    {
        QFETCH(QVector<int>, samples);
        QFETCH(int, tolerance);
        QFETCH(int, factor);
        QFETCH(int, lower);
        QFETCH(int, upper);
        DefectModel model = Trained(std::vector<int>(samples.begin(), samples.end()), tolerance, factor);
        QVERIFY(model.IsTrained());
        QCOMPARE(model.CurrentMode(), int(DefectModel::BandMode));
        double lo = 0, hi = 0;
        cv::minMaxLoc(model.Lower(), &lo, &hi);
        QCOMPARE(int(lo), lower);
        QCOMPARE(int(hi), lower);
        cv::minMaxLoc(model.Upper(), &lo, &hi);
        QCOMPARE(int(lo), upper);
        QCOMPARE(int(hi), upper);
        QCOMPARE(Flagged(model, upper), false);
        QCOMPARE(Flagged(model, lower), false);
        if (upper < 255)
            QVERIFY(Flagged(model, upper + 1));
        if (lower > 0)
            QVERIFY(Flagged(model, lower - 1));
        QCOMPARE(model.SampleCount(), 0);
    }

    // One template with a straight step, dark (60) in columns 0 to 5 and bright (200) in 6 to 11: its edge
    // is column 5, and the factor's square element widens it. Each character is one column of every row:
    // E edge zone (band 0..255), d dark band 35..85, b bright band 175..225 (tolerance 25).
    void singleSampleEdgeZone_data()
    {
        QTest::addColumn<int>("factor");
        QTest::addColumn<QByteArray>("columns");
        QTest::newRow("factor 0: the edge column only") << 0 << QByteArray("dddddEbbbbbb");
        QTest::newRow("factor 1: the edge column only") << 1 << QByteArray("dddddEbbbbbb");
        QTest::newRow("factor 2: and the column after it") << 2 << QByteArray("dddddEEbbbbb");
        QTest::newRow("factor 3: one column either side, two away stay banded") << 3 << QByteArray("ddddEEEbbbbb");
    }
    void singleSampleEdgeZone()
    {
        QFETCH(int, factor);
        QFETCH(QByteArray, columns);
        const cv::Size size(12, 6);
        cv::Mat sample(size, CV_8UC1, cv::Scalar(60));
        sample(cv::Rect(6, 0, 6, 6)).setTo(200);
        DefectModel model;
        model.Init(size.width, size.height, cv::Mat(size, CV_8UC1, cv::Scalar(255)), DefectModel::BandMode);
        model.AddSample(sample);
        model.Train(25, factor, 100, 150);
        for (int r = 0; r < size.height; ++r) {
            QByteArray seen;
            for (int c = 0; c < size.width; ++c) {
                const int lo = model.Lower().at<uchar>(r, c);
                const int hi = model.Upper().at<uchar>(r, c);
                seen += lo == 0 && hi == 255 ? 'E' : lo == 35 && hi == 85 ? 'd' : lo == 175 && hi == 225 ? 'b' : '?';
            }
            QCOMPARE(seen, columns);
        }
    }

    void maskedPixelsNeverDefects_data()
    {
        QTest::addColumn<int>("factor");
        QTest::newRow("band") << 0;
        QTest::newRow("best of N") << DefectModel::BestOfNFactor;
    }
    void maskedPixelsNeverDefects()
    {
        QFETCH(int, factor);
        cv::Mat mask = Full(255);
        mask(cv::Rect(0, 0, 10, 30)).setTo(0);
        DefectModel model = Trained({100, 110}, 5, factor, mask);
        cv::Mat out = Full(0);
        model.Compare(Full(250), out);
        QCOMPARE(cv::countNonZero(out(cv::Rect(0, 0, 10, 30))), 0);
        QCOMPARE(cv::countNonZero(out(cv::Rect(10, 0, 30, 30))), 30 * 30);
    }

    void bestOfNReturnsClosestTemplate()
    {
        const cv::Mat frame = Full(100);
        cv::Mat s0 = frame.clone(), s1 = frame.clone(), s2 = frame.clone();
        s0(cv::Rect(0, 0, 10, 4)).setTo(180);    // 40 differing pixels
        s1(cv::Rect(0, 10, 12, 1)).setTo(20);    // 12
        s2(cv::Rect(0, 20, 6, 2)).setTo(180);    // 12, a tie: the earlier sample wins
        DefectModel model;
        model.Init(RoiSize.width, RoiSize.height, Full(255), DefectModel::BandMode);
        for (const cv::Mat &s : {s0, s1, s2})
            model.AddSample(s);
        model.Train(25, DefectModel::BestOfNFactor, 100, 150);
        QCOMPARE(model.CurrentMode(), int(DefectModel::BestOfNMode));
        QCOMPARE(model.SampleCount(), 3);
        cv::Mat out = Full(0);
        model.Compare(frame, out);
        QCOMPARE(cv::countNonZero(out), 12);
        QCOMPARE(cv::countNonZero(out(cv::Rect(0, 10, 12, 1))), 12);
    }

    void bestOfNToleranceIsInclusive()
    {
        DefectModel model = Trained({100}, 25, DefectModel::BestOfNFactor);
        QCOMPARE(Flagged(model, 125), false);
        QCOMPARE(Flagged(model, 75), false);
        QVERIFY(Flagged(model, 126));
        QVERIFY(Flagged(model, 74));
    }

    void bestOfNWithoutSampleFlagsNothing()
    {
        DefectModel model = Trained({}, 25, DefectModel::BestOfNFactor);
        QVERIFY(model.IsTrained());
        cv::Mat out = Full(9);
        model.Compare(Full(255), out);
        QCOMPARE(cv::countNonZero(out), 0);
    }

    void untrainedLeavesOutputAlone()
    {
        DefectModel model;
        model.Init(RoiSize.width, RoiSize.height, Full(255), DefectModel::BandMode);
        model.AddSample(Full(100));
        cv::Mat out = Full(9);
        model.Compare(Full(255), out);
        QCOMPARE(cv::countNonZero(out == 9), RoiSize.area());
    }

    void resetOfBestOfNDropsSamples()
    {
        DefectModel model = Trained({100, 120}, 25, DefectModel::BestOfNFactor);
        model.Reset();
        QVERIFY(!model.IsTrained());
        QCOMPARE(model.SampleCount(), 0);
        model.Init(RoiSize.width, RoiSize.height, Full(255), DefectModel::BandMode);
        model.AddSample(Full(50));
        model.Train(10, 0, 100, 150);
        QVERIFY(Flagged(model, 100));
        QCOMPARE(Flagged(model, 55), false);
    }
};

QTEST_GUILESS_MAIN(TestDefectModel)
#include "tst_defectmodel.moc"
