// Detection from training to verdict through the real engine: a 1080p template is trained, a frame of the
// part shifted and turned by 2 degrees is aligned (by registration, the target locator or both), and a defect
// drawn on the frame comes back NG with its box in template coordinates; the clean frame is OK.
#include <QtTest>

#include <opencv2/imgproc.hpp>

#include "cammerfixture.h"
#include "syntheticimages.h"
#include "vision/record/funccodes.h"

using namespace SyntheticImages;

Q_DECLARE_METATYPE(cv::Point)
Q_DECLARE_METATYPE(cv::Point2f)

namespace {
const cv::Size FullHd(1920, 1080);
const cv::Rect Target(600, 380, 300, 220);
const cv::Point Reference(Target.x + Target.width / 2, Target.y + Target.height / 2);
const cv::Rect DefectRoi(1000, 500, 400, 300);
const cv::Rect Defect(1180, 610, 24, 18);  // template coordinates
constexpr double Degrees = 2.0;

// A textured part with a positioning target (a part on a plain ground) pasted in.
const cv::Mat &Template()
{
    static const cv::Mat t = [] {
        cv::Mat image = Texture(FullHd, 77);
        PartScene(FullHd, Target)(Target).copyTo(image(Target));
        return image;
    }();
    return t;
}

QRect ToQRect(const cv::Rect &r)
{
    return QRect(r.x, r.y, r.width, r.height);
}

QString BoxText(const int32_t *box)
{
    return QStringLiteral("%1,%2..%3,%4").arg(box[0]).arg(box[1]).arg(box[2]).arg(box[3]);
}
}  // namespace

class TestDetectionEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void defectFoundInTemplateCoordinates_data()
    {
        QTest::addColumn<bool>("registration");
        QTest::addColumn<bool>("locator");
        QTest::addColumn<cv::Point2f>("centre");  // of the turn that makes the frame
        QTest::addColumn<cv::Point>("shift");
        QTest::newRow("registration, turned about the image centre, moved (-18, +11)")
            << true << false << cv::Point2f(960, 540) << cv::Point(-18, 11);
        QTest::newRow("target locator, turned about the target, moved (+14, -9)")
            << false << true << cv::Point2f(Reference) << cv::Point(14, -9);
        QTest::newRow("registration, then the locator on the aligned frame")
            << true << true << cv::Point2f(960, 540) << cv::Point(-18, 11);
    }
    void defectFoundInTemplateCoordinates()
    {
        QFETCH(bool, registration);
        QFETCH(bool, locator);
        QFETCH(cv::Point2f, centre);
        QFETCH(cv::Point, shift);

        CammerFixture f(FullHd.width, FullHd.height);
        f.param.slot[Slot::AngleCorrectionByRegistration] = registration ? 1 : 0;
        f.param.slot[Slot::MotionCorrection] = locator ? 0 : -1;
        f.param.slot[Slot::LocatorRotationRange] = 5;
        f.param.slot[Slot::LocatorMaxOffset] = 40;
        if (locator)
            f.AddRect(0, ToQRect(Target), FuncCode::Positioning, 5, 0, 0);
        const int slot = f.AddRect(0, ToQRect(DefectRoi), FuncCode::Defect, 3, 40, 100);
        f.SetTemplate(0, 0, Template());
        f.BuildEngine();
        QVERIFY(f.engine->Defect(slot).IsTrained());
        QCOMPARE(f.engine->Locator(0).IsReady(), locator);

        cv::Mat part = Template().clone();
        cv::rectangle(part, Defect, cv::Scalar(255), cv::FILLED);
        f.SetFrame(Turned(part, centre, Degrees, shift.x, shift.y, 0));
        f.Evaluate(0);
        QCOMPARE(f.engine->Registration(0).LastAlignment().plausible, registration);
        QVERIFY(!f.data->overallOk);
        QVERIFY(!f.data->roiOk[slot]);
        const DefectBoxes &boxes = f.data->defectBoxes[slot];
        QCOMPARE(boxes.count, 1);
        const int32_t *box = boxes.box[0];
        QVERIFY2(std::abs(box[0] - Defect.x) <= 1 && std::abs(box[1] - Defect.y) <= 1 &&
                     std::abs(box[2] - Defect.br().x) <= 1 && std::abs(box[3] - Defect.br().y) <= 1,
                 qPrintable(BoxText(box)));

        f.SetFrame(Turned(Template(), centre, Degrees, shift.x, shift.y, 0));
        f.Evaluate(0);
        QVERIFY2(f.data->overallOk, qPrintable(QString::number(f.data->roiValue[slot])));
        QVERIFY(f.data->roiOk[slot]);
        QCOMPARE(f.data->defectBoxes[slot].count, 0);
    }
};

QTEST_GUILESS_MAIN(TestDetectionEndToEnd)
#include "tst_detectionendtoend.moc"
