// Target locator: mode choice, and finding a moved, turned or relit part by its edges or grey values.
#include <QtTest>

#include "syntheticimages.h"
#include "vision/models/targetlocator.h"

using namespace SyntheticImages;

namespace {
const cv::Size Frame(800, 600);
const cv::Rect Target(250, 180, 300, 220);
const cv::Point Reference(Target.x + Target.width / 2, Target.y + Target.height / 2);
const int MaxOffset = 50;

cv::Mat Scene()
{
    static const cv::Mat scene = PartScene(Frame, Target);
    return scene;
}

cv::Rect Window()
{
    return cv::Rect(Target.x - MaxOffset, Target.y - MaxOffset, Target.width + 2 * MaxOffset,
                    Target.height + 2 * MaxOffset);
}

struct Found
{
    bool ok = false;
    int dx = 0, dy = 0;
    double score = 0, angle = 0;
};

// As the detection engine calls it: the window cut out of the frame, the shift in frame coordinates.
Found LocateIn(TargetLocator &locator, const cv::Mat &frame)
{
    Found f;
    const cv::Rect w = Window();
    const cv::Mat cut = frame(w).clone();
    f.ok = locator.Locate(cut, 0, f.dx, f.dy, f.score, f.angle);
    f.dx -= w.x;
    f.dy -= w.y;
    return f;
}

TargetLocator SetUp(int angleRange, int grey)
{
    TargetLocator locator;
    const cv::Mat mask(Target.size(), CV_8UC1, cv::Scalar(255));
    locator.Setup(Scene()(Target), 0.0, 0, angleRange, Reference.x, Reference.y, 0, grey, mask, 5, 0);
    return locator;
}
}  // namespace

class TestTargetLocator : public QObject
{
    Q_OBJECT
private slots:
    void modeChoice_data()
    {
        QTest::addColumn<int>("angleLow");
        QTest::addColumn<int>("angleRange");
        QTest::addColumn<int>("grey");
        QTest::addColumn<bool>("ready");
        QTest::addColumn<int>("mode");
        QTest::newRow("no rotation, grey 255: shape") << 0 << 0 << 255 << true << int(TargetLocator::Shape);
        QTest::newRow("range 30, grey 255: rotated shape") << 0 << 30 << 255 << true << int(TargetLocator::ShapeRotated);
        QTest::newRow("negative range fails") << 0 << -5 << 255 << false << -1;
        QTest::newRow("grey 0, no rotation: grey pyramid") << 0 << 0 << 0 << true << int(TargetLocator::GreyPyramid);
        QTest::newRow("grey 128, no rotation") << 0 << 0 << 128 << true << int(TargetLocator::GreyFixed);
        QTest::newRow("grey 128, range 30") << 0 << 30 << 128 << true << int(TargetLocator::GreyRotated);
    }
    void modeChoice()
    {
        QFETCH(int, angleLow);
        QFETCH(int, angleRange);
        QFETCH(int, grey);
        QFETCH(bool, ready);
        QFETCH(int, mode);
        TargetLocator locator;
        const cv::Mat templ = Scene()(Target);
        QCOMPARE(locator.Setup(templ, 0.0, angleLow, angleRange, 10, 20, 0, grey, cv::Mat(), 5, 0), ready);
        QCOMPARE(locator.IsReady(), ready);
        if (!ready)
            return;
        QCOMPARE(locator.CurrentMode(), mode);
        if (mode == TargetLocator::GreyPyramid) {
            QCOMPARE(locator.PyramidLevels(), 5);
            QCOMPARE(locator.ReferenceX(), 10 - templ.cols / 2);
        }
        if (mode == TargetLocator::GreyFixed || mode == TargetLocator::GreyRotated) {
            int dx = 0, dy = 0;
            double score = 0, angle = 0;
            QVERIFY(!locator.Locate(Scene(), 0, dx, dy, score, angle));
        }
    }

    void findsShiftedTarget_data()
    {
        QTest::addColumn<int>("angleRange");
        QTest::addColumn<int>("grey");
        QTest::addColumn<int>("shiftX");
        QTest::addColumn<int>("shiftY");
        QTest::addColumn<double>("gain");
        QTest::addColumn<double>("offset");
        for (const auto &m : {std::make_tuple("shape", 0, 255), std::make_tuple("rotated shape", 30, 255),
                              std::make_tuple("grey pyramid", 0, 0)}) {
            const char *name = std::get<0>(m);
            const int range = std::get<1>(m), grey = std::get<2>(m);
            QTest::addRow("%s, unmoved", name) << range << grey << 0 << 0 << 1.0 << 0.0;
            QTest::addRow("%s, +12 -5", name) << range << grey << 12 << -5 << 1.0 << 0.0;
            QTest::addRow("%s, -30 +20", name) << range << grey << -30 << 20 << 1.0 << 0.0;
            QTest::addRow("%s, -30 +20 relit x0.6+30", name) << range << grey << -30 << 20 << 0.6 << 30.0;
            // Odd-sized model levels: an unturned part must not come out turned at these offsets.
            QTest::addRow("%s, -8 -10", name) << range << grey << -8 << -10 << 1.0 << 0.0;
            QTest::addRow("%s, -20 +5", name) << range << grey << -20 << 5 << 1.0 << 0.0;
        }
    }
    void findsShiftedTarget()
    {
        QFETCH(int, angleRange);
        QFETCH(int, grey);
        QFETCH(int, shiftX);
        QFETCH(int, shiftY);
        QFETCH(double, gain);
        QFETCH(double, offset);
        TargetLocator locator = SetUp(angleRange, grey);
        QVERIFY(locator.IsReady());
        const cv::Mat frame = Relit(Shifted(Scene(), shiftX, shiftY, 70), gain, offset);
        const Found f = LocateIn(locator, frame);
        QVERIFY(f.ok);
        QVERIFY2(std::abs(f.dx + shiftX) <= 1 && std::abs(f.dy + shiftY) <= 1,
                 qPrintable(QString("dx %1 dy %2").arg(f.dx).arg(f.dy)));
        if (angleRange > 0)
            QVERIFY2(std::fabs(f.angle) <= 0.2 + 1e-4, qPrintable(QString::number(f.angle)));
        else
            QCOMPARE(f.angle, 0.0);
    }

    void findsTurnedTarget_data()
    {
        QTest::addColumn<double>("degrees");
        QTest::addColumn<double>("gain");
        QTest::addColumn<double>("offset");
        QTest::newRow("+7") << 7.0 << 1.0 << 0.0;
        QTest::newRow("-12.5") << -12.5 << 1.0 << 0.0;
        QTest::newRow("+7 relit x0.6+30") << 7.0 << 0.6 << 30.0;
    }
    void findsTurnedTarget()
    {
        QFETCH(double, degrees);
        QFETCH(double, gain);
        QFETCH(double, offset);
        TargetLocator locator = SetUp(30, 255);
        const cv::Mat frame = Relit(Turned(Scene(), Reference, degrees, 9, -4, 70), gain, offset);
        const Found f = LocateIn(locator, frame);
        QVERIFY(f.ok);
        QVERIFY2(std::fabs(f.angle - degrees) <= 0.2 + 1e-4, qPrintable(QString::number(f.angle)));
        QVERIFY2(std::abs(f.dx + 9) <= 1 && std::abs(f.dy - 4) <= 1,
                 qPrintable(QString("dx %1 dy %2").arg(f.dx).arg(f.dy)));
    }

    void relitFrameGivesSameAnswer_data()
    {
        QTest::addColumn<int>("angleRange");
        QTest::newRow("shape") << 0;
        QTest::newRow("rotated shape") << 30;
    }
    void relitFrameGivesSameAnswer()
    {
        QFETCH(int, angleRange);
        TargetLocator locator = SetUp(angleRange, 255);
        const cv::Mat frame = Turned(Scene(), Reference, angleRange ? 4.0 : 0.0, 12, -5, 70);
        const Found plain = LocateIn(locator, frame);
        const Found relit = LocateIn(locator, Relit(frame, 0.6, 30));
        QVERIFY(plain.ok && relit.ok);
        QCOMPARE(relit.dx, plain.dx);
        QCOMPARE(relit.dy, plain.dy);
        QVERIFY(std::fabs(relit.angle - plain.angle) <= 0.1);
    }

    void notFoundWritesReferenceAsShift()
    {
        TargetLocator locator = SetUp(0, 255);
        int dx = 1, dy = 1;
        double score = 5, angle = 5;
        const cv::Mat blank(Window().size(), CV_8UC1, cv::Scalar(70));
        QVERIFY(!locator.Locate(blank, 0, dx, dy, score, angle));
        QCOMPARE(dx, Reference.x);
        QCOMPARE(dy, Reference.y);
        QCOMPARE(score, 0.0);
        QCOMPARE(angle, 0.0);
    }

    void searchImageSmallerThanTargetIsNotFound_data()
    {
        QTest::addColumn<int>("angleRange");
        QTest::addColumn<int>("grey");
        QTest::newRow("shape") << 0 << 255;
        QTest::newRow("rotated shape") << 30 << 255;
        QTest::newRow("grey pyramid") << 0 << 0;
    }
    void searchImageSmallerThanTargetIsNotFound()
    {
        QFETCH(int, angleRange);
        QFETCH(int, grey);
        TargetLocator locator = SetUp(angleRange, grey);
        int dx = 0, dy = 0;
        double score = 0, angle = 0;
        const cv::Mat small = Scene()(cv::Rect(Target.x, Target.y, Target.width - 20, Target.height)).clone();
        QVERIFY(!locator.Locate(small, 0, dx, dy, score, angle));
    }
};

QTEST_GUILESS_MAIN(TestTargetLocator)
#include "tst_targetlocator.moc"
