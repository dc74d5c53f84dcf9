// Registration and defect model together: a defect drawn on a shifted, turned frame is found at its place
// in template coordinates once the frame is aligned, and a clean frame shows no defect.
#include <QtTest>

#include <opencv2/imgproc.hpp>

#include "core/system/globals.h"
#include "syntheticimages.h"
#include "vision/models/defectmodel.h"
#include "vision/record/funccodes.h"
#include "vision/engine/positiontraining.h"
#include "vision/models/registermodel.h"
#include "vision/models/similaritymodel.h"

using namespace SyntheticImages;

namespace {
const cv::Size FullHd(1920, 1080);
const cv::Rect DefectRoi(1000, 500, 400, 300);
const cv::Rect Defect(1180, 610, 24, 18);  // template coordinates

struct Position
{
    RegisterModel registration;
    DefectModel defects[MaxRois];
    SimilarityModel similarities[MaxRois];
    cv::Mat positionMask;
    double norm = 0;
};

const cv::Mat &Template()
{
    static const cv::Mat t = Texture(FullHd, 77);
    return t;
}

// The defect ROI's marked pixels after alignment, opened with a 3 x 3 element as detection does.
cv::Mat DefectPixels(Position &p, const cv::Mat &frame)
{
    cv::Mat aligned = frame.clone();
    if (!p.registration.Align(frame, aligned, 0.4f))
        return cv::Mat();
    cv::Mat marked = cv::Mat::zeros(DefectRoi.size(), CV_8UC1);
    p.defects[0].Compare(aligned(DefectRoi), marked);
    cv::morphologyEx(marked, marked, cv::MORPH_OPEN,
                     cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(3, 3)), cv::Point(-1, -1), 1,
                     cv::BORDER_CONSTANT, cv::Scalar(0));
    return marked;
}
}  // namespace

class TestDefectModelRegistered : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        PositionTraining::Roi roi;
        roi.funcCode = FuncCode::Defect;
        roi.rect = DefectRoi;
        roi.mask = cv::Mat(DefectRoi.size(), CV_8UC1, cv::Scalar(255));
        roi.sensitivity = 40;
        QVERIFY(PositionTraining::InitRegister(position.registration, Template(), {roi}));
        PositionTraining::Train(position.defects, position.similarities, position.positionMask, position.norm,
                                Template(), cv::Mat(), {roi}, {Template()}, 1);
        QVERIFY(position.defects[0].IsTrained());
    }

    void defectFoundAtItsTemplatePlace()
    {
        cv::Mat part = Template().clone();
        cv::rectangle(part, Defect, cv::Scalar(255), cv::FILLED);
        const cv::Mat frame = Turned(part, cv::Point2f(960, 540), 2.0, -18, 11, 0);
        const cv::Mat marked = DefectPixels(position, frame);
        QVERIFY(!marked.empty());
        std::vector<std::vector<cv::Point>> contours;
        cv::findContours(marked, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
        QVERIFY(!contours.empty());
        cv::Rect box;
        double biggest = 0;
        for (const auto &c : contours) {
            if (cv::contourArea(c) > biggest) {
                biggest = cv::contourArea(c);
                box = cv::boundingRect(c) + DefectRoi.tl();
            }
        }
        QVERIFY2(std::abs(box.x - Defect.x) <= 1 && std::abs(box.y - Defect.y) <= 1 &&
                     std::abs(box.br().x - Defect.br().x) <= 1 && std::abs(box.br().y - Defect.br().y) <= 1,
                 qPrintable(QString("%1,%2 %3x%4").arg(box.x).arg(box.y).arg(box.width).arg(box.height)));
    }

    void cleanFrameShowsNoDefect()
    {
        const cv::Mat frame = Turned(Template(), cv::Point2f(960, 540), 2.0, -18, 11, 0);
        const cv::Mat marked = DefectPixels(position, frame);
        QVERIFY(!marked.empty());
        QCOMPARE(cv::countNonZero(marked), 0);
    }

private:
    Position position;
};

QTEST_GUILESS_MAIN(TestDefectModelRegistered)
#include "tst_defectmodel_registered.moc"
