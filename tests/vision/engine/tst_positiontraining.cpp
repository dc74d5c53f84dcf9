// Position training from plain inputs: feature mask, locator target and window, position mask, models, norm.
#include <QtTest>

#include <opencv2/imgproc.hpp>

#include "core/system/globals.h"
#include "syntheticimages.h"
#include "vision/record/cammerdata.h"
#include "vision/shapes/createroi.h"
#include "vision/models/defectmodel.h"
#include "vision/engine/positiontraining.h"
#include "vision/models/registermodel.h"
#include "vision/shapes/roiinterface.h"
#include "vision/models/similaritymodel.h"
#include "vision/models/targetlocator.h"

using Roi = PositionTraining::Roi;

namespace {
Roi RectRoi(int code, const cv::Rect &r, int a = 0, int b = 0)
{
    Roi roi;
    roi.funcCode = code;
    roi.rect = r;
    roi.mask = cv::Mat(r.size(), CV_8UC1, cv::Scalar(255));
    roi.minWH = a;
    roi.sensitivity = b;
    return roi;
}

Roi CircleRoi(int code, const cv::Rect &square)
{
    Roi roi = RectRoi(code, square);
    roi.mask.setTo(0);
    cv::circle(roi.mask, cv::Point(square.width / 2, square.height / 2), square.width / 2, cv::Scalar(255), cv::FILLED);
    return roi;
}

struct Models
{
    DefectModel defects[MaxRois];
    SimilarityModel similarities[MaxRois];
    cv::Mat positionMask;
    double norm = -1;
};
}  // namespace

class TestPositionTraining : public QObject
{
    Q_OBJECT
private slots:
    void featureMaskDefaultsToRegion()
    {
        const cv::Mat mask = PositionTraining::FeatureMask(1920, 1080, {RectRoi(0, cv::Rect(10, 10, 50, 50))});
        QCOMPARE(cv::countNonZero(mask), 1440 * 810);
        QCOMPARE(cv::countNonZero(mask(cv::Rect(480, 270, 1440, 810))), 1440 * 810);
    }

    void featureMaskFromAngleCorrectionRois()
    {
        const std::vector<Roi> rois{CircleRoi(10, cv::Rect(100, 100, 60, 60)), RectRoi(10, cv::Rect(300, 50, 40, 30))};
        const cv::Mat mask = PositionTraining::FeatureMask(640, 480, rois);
        QCOMPARE(cv::countNonZero(mask), cv::countNonZero(rois[0].mask) + 40 * 30);
        QCOMPARE(int(mask.at<uchar>(100, 100)), 0);  // corner of the circle's square
        QCOMPARE(int(mask.at<uchar>(130, 130)), 255);
        // A last angle-correction ROI with an empty rectangle adds the default region.
        const cv::Mat withEmpty = PositionTraining::FeatureMask(640, 480, {rois[0], RectRoi(10, cv::Rect(0, 0, 0, 10))});
        QCOMPARE(cv::countNonZero(withEmpty(PositionTraining::DefaultRegion(640, 480))), 480 * 360);
    }

    void defaultTargetAndWindow()
    {
        const PositionTraining::Target t = PositionTraining::ChooseTarget(1920, 1080, {});
        QCOMPARE(t.rect, cv::Rect(480, 270, 1440, 810));
        QCOMPARE(t.reference, cv::Point(1200, 675));
        QCOMPARE(t.parameter, 5);
        QCOMPARE(t.mask.size(), cv::Size(1440, 810));
        QCOMPARE(cv::countNonZero(t.mask), 1440 * 810);
        QCOMPARE(PositionTraining::SearchWindow(t.rect, 1920, 1080, 20), cv::Rect(460, 250, 1460, 830));
    }

    void targetFromPositioningRoi()
    {
        const std::vector<Roi> rois{RectRoi(3, cv::Rect(0, 0, 0, 0), 9), RectRoi(0, cv::Rect(5, 5, 10, 10)),
                                    RectRoi(3, cv::Rect(100, 100, 200, 150), 7)};
        const PositionTraining::Target t = PositionTraining::ChooseTarget(1920, 1080, rois);
        QCOMPARE(t.rect, cv::Rect(100, 100, 200, 150));
        QCOMPARE(t.parameter, 7);
        QCOMPARE(t.mask.size(), t.rect.size());
        QCOMPARE(t.reference, cv::Point(200, 175));
        QCOMPARE(PositionTraining::SearchWindow(t.rect, 1920, 1080, 8000), cv::Rect(0, 0, 1920, 1080));
        QCOMPARE(PositionTraining::SearchWindow(cv::Rect(0, 0, 0, 0), 1920, 1080, -5), cv::Rect(0, 0, 0, 0));
    }

    void rotationRange_data()
    {
        QTest::addColumn<int>("slot215");
        QTest::addColumn<int>("range");
        QTest::newRow("30 degrees") << 30 << 30;
        QTest::newRow("180 degrees") << 180 << 180;
        QTest::newRow("0: no rotation") << 0 << 0;
        QTest::newRow("181: no rotation") << 181 << 0;
        QTest::newRow("negative: no rotation") << -3 << 0;
    }
    void rotationRange()
    {
        QFETCH(int, slot215);
        QFETCH(int, range);
        QCOMPARE(PositionTraining::RotationRange(slot215, 0), range);
    }

    void locatorSetUpFindsTheTemplateItself_data()
    {
        QTest::addColumn<int>("range");
        QTest::addColumn<int>("mode");
        QTest::newRow("no rotation") << 0 << int(TargetLocator::Shape);
        QTest::newRow("rotation 30") << 30 << int(TargetLocator::ShapeRotated);
    }
    void locatorSetUpFindsTheTemplateItself()
    {
        QFETCH(int, range);
        QFETCH(int, mode);
        const cv::Rect target(200, 150, 240, 160);
        const cv::Mat templ = SyntheticImages::PartScene(cv::Size(640, 480), target);
        TargetLocator locator;
        cv::Point reference;
        cv::Rect window;
        QVERIFY(PositionTraining::InitLocate(locator, reference, window, templ, {RectRoi(3, target, 4)}, range, 30));
        QCOMPARE(locator.CurrentMode(), mode);
        QCOMPARE(locator.Parameter(), 4);
        QCOMPARE(reference, cv::Point(320, 230));
        QCOMPARE(window, cv::Rect(170, 120, 300, 220));
        int dx = 9, dy = 9;
        double score = 0, angle = 9;
        QVERIFY(locator.Locate(templ(window).clone(), 0, dx, dy, score, angle));
        QCOMPARE(dx - window.x, 0);
        QCOMPARE(dy - window.y, 0);
        QVERIFY2(std::fabs(angle) <= 0.2 + 1e-4, qPrintable(QString::number(angle)));
    }

    void registrationSetUp()
    {
        RegisterModel model;
        QVERIFY(!PositionTraining::InitRegister(model, cv::Mat(480, 640, CV_8UC1, cv::Scalar(50)), {}));
        QVERIFY(PositionTraining::InitRegister(model, SyntheticImages::Texture(cv::Size(640, 480), 1), {}));
        QCOMPARE(cv::countNonZero(model.Mask()), 480 * 360);
    }

    void usedTemplates()
    {
        std::vector<int> enabled(10, 0);
        enabled[0] = enabled[2] = enabled[5] = 1;
        QCOMPARE(PositionTraining::UsedTemplates(enabled, 2), (std::vector<int>{0, 2}));
        QCOMPARE(PositionTraining::UsedTemplates(enabled, 9), (std::vector<int>{0, 2, 5}));
        QCOMPARE(PositionTraining::UsedTemplates(enabled, 0), std::vector<int>{});
    }

    void ignoreRoiAddsToPaintedMask()
    {
        // The painted mask ignores a 100 x 100 block; a circle ignore ROI lies inside it.
        cv::Mat painted = cv::Mat::zeros(480, 640, CV_8UC1);
        painted(cv::Rect(100, 100, 100, 100)).setTo(255);
        const Roi circle = CircleRoi(2, cv::Rect(120, 120, 60, 60));
        const Roi outside = RectRoi(2, cv::Rect(700, 500, 20, 20));
        const Roi elsewhere = CircleRoi(2, cv::Rect(400, 300, 50, 50));
        const cv::Mat mask = PositionTraining::PositionMask(painted, {circle, outside, elsewhere}, painted.size());
        QCOMPARE(int(mask.at<uchar>(120, 120)), 0);  // corner of the circle's square stays ignored
        QCOMPARE(int(mask.at<uchar>(150, 150)), 0);
        QCOMPARE(int(mask.at<uchar>(99, 99)), 255);
        QCOMPARE(int(mask.at<uchar>(325, 425)), 0);    // inside the second circle
        QCOMPARE(int(mask.at<uchar>(300, 400)), 255);  // its square's corner stays examined
        QCOMPARE(cv::countNonZero(mask), 640 * 480 - 100 * 100 - cv::countNonZero(elsewhere.mask));
        QCOMPARE(cv::countNonZero(painted), 100 * 100);  // the view's own mask is not changed
    }

    void trainsDefectAndSimilarityModels()
    {
        const cv::Size frame(320, 240);
        std::vector<cv::Mat> templates{cv::Mat(frame, CV_8UC1, cv::Scalar(100)), cv::Mat(frame, CV_8UC1, cv::Scalar(110))};
        templates[0](cv::Rect(150, 0, 170, 240)).setTo(40);
        templates[1](cv::Rect(150, 0, 170, 240)).setTo(30);
        const cv::Mat template0 = cv::Mat(frame, CV_8UC1, cv::Scalar(3));  // not among the used ones
        cv::Mat painted = cv::Mat::zeros(frame, CV_8UC1);
        painted(cv::Rect(10, 10, 5, 5)).setTo(255);
        const std::vector<Roi> rois{
            RectRoi(0, cv::Rect(10, 10, 40, 30), 0, 25),   // defect, partly under the painted mask
            RectRoi(0, cv::Rect(60, 60, 0, 30), 0, 25),    // defect with an empty rectangle
            RectRoi(6, cv::Rect(140, 10, 20, 20), 0, 80),  // similarity across the step
            RectRoi(1, cv::Rect(5, 5, 10, 10)),            // spot: no model
        };
        Models m;
        m.defects[3].Init(10, 10, cv::Mat(10, 10, CV_8UC1, cv::Scalar(255)), 0);
        m.defects[3].Train(5, 0, 100, 150);  // trained before; its ROI is no longer a defect ROI
        PositionTraining::Train(m.defects, m.similarities, m.positionMask, m.norm, template0, painted, rois,
                                templates, 0);

        QCOMPARE(m.positionMask.size(), frame);
        QCOMPARE(int(m.positionMask.at<uchar>(12, 12)), 0);
        QCOMPARE(int(m.positionMask.at<uchar>(20, 20)), 255);
        QCOMPARE(m.norm, cv::norm(template0, cv::NORM_L2));

        QVERIFY(m.defects[0].IsTrained());
        QCOMPARE(int(m.defects[0].Lower().at<uchar>(20, 20)), 75);
        QCOMPARE(int(m.defects[0].Upper().at<uchar>(20, 20)), 135);
        QCOMPARE(int(m.defects[0].Upper().at<uchar>(2, 2)), 0);  // ignored pixel: no band
        QVERIFY(!m.defects[1].IsTrained());
        QVERIFY(!m.defects[3].IsTrained());
        QCOMPARE(m.similarities[2].VectorCount(), 2);
        cv::Mat out(20, 20, CV_8UC1);
        QCOMPARE(int(m.similarities[2].Score(templates[1](cv::Rect(140, 10, 20, 20)).clone(), out)), 100);
    }

    void roisFromRecord()
    {
        CammerSingleton record;
        RoiMaskTable masks;
        ROIInterface *circle = CreateROI(RoiKind::Circle);
        circle->setRect(10, 20, 30, 30);
        circle->UpdateRect();
        while (record.roiLists.size() < 2)
            record.roiLists.append(QList<ROIInterface *>());
        record.roiLists[1].append(circle);
        record.roiCount[1] = 1;
        record.funcCode[RoiSlot(1, 0)] = 6;
        record.minWH[RoiSlot(1, 0)] = 3;
        record.sensitivity[RoiSlot(1, 0)] = 80;
        masks[RoiSlot(1, 0)] = circle->CreateMask();
        const std::vector<Roi> rois = PositionTraining::RoisOf(record, masks, 1);
        QCOMPARE(int(rois.size()), 1);
        QCOMPARE(rois[0].funcCode, 6);
        QCOMPARE(rois[0].minWH, 3);
        QCOMPARE(rois[0].sensitivity, 80);
        QCOMPARE(rois[0].rect, cv::Rect(circle->x(), circle->y(), circle->width(), circle->height()));
        QCOMPARE(rois[0].mask.size(), rois[0].rect.size());
        QVERIFY(PositionTraining::RoisOf(record, masks, 0).empty());
    }

    void greyTemplatesOfTheView_data()
    {
        QTest::addColumn<bool>("fourBytes");
        QTest::newRow("grey camera") << false;
        QTest::newRow("colour camera") << true;
    }
    void greyTemplatesOfTheView()
    {
        QFETCH(bool, fourBytes);
        CammerData data(0, 64, 48, fourBytes, 2, 4);
        for (int k = 0; k < 4; ++k)
            data.templates[1][k].setTo(cv::Scalar::all(10 * (k + 1)));
        data.templateEnabled[1] = {0, 1, 0, 1};
        data.templateTotal[1] = 1;
        cv::Mat template0;
        std::vector<cv::Mat> used;
        PositionTraining::GreyTemplates(data, 1, 4, 1, template0, used);
        QCOMPARE(template0.type(), CV_8UC1);
        QCOMPARE(template0.size(), cv::Size(64, 48));
        QCOMPARE(int(used.size()), 1);
        QCOMPARE(used[0].type(), CV_8UC1);
        // Template 1 is the first enabled one; grey stays grey, an equal-channel colour frame keeps its
        // value up to the converter's rounding.
        QVERIFY(std::abs(used[0].at<uchar>(5, 5) - 20) <= (fourBytes ? 1 : 0));
        QVERIFY(std::abs(template0.at<uchar>(5, 5) - 10) <= (fourBytes ? 1 : 0));
    }

    void withoutTemplatesModelsAcceptEverything()
    {
        const cv::Size frame(160, 120);
        const cv::Mat template0(frame, CV_8UC1, cv::Scalar(60));
        const std::vector<Roi> rois{RectRoi(0, cv::Rect(10, 10, 40, 30), 0, 25), RectRoi(6, cv::Rect(60, 10, 20, 20), 0, 80)};
        Models m;
        PositionTraining::Train(m.defects, m.similarities, m.positionMask, m.norm, template0, cv::Mat(), rois, {}, 0);
        QVERIFY(m.defects[0].IsTrained());
        cv::Mat out(30, 40, CV_8UC1, cv::Scalar(9));
        m.defects[0].Compare(cv::Mat(30, 40, CV_8UC1, cv::Scalar(255)), out);
        QCOMPARE(cv::countNonZero(out), 0);
        QCOMPARE(m.similarities[1].VectorCount(), 0);
        // The norm comes from template 0 even without a used template.
        QCOMPARE(m.norm, cv::norm(template0, cv::NORM_L2));
        QCOMPARE(cv::countNonZero(m.positionMask), frame.area());
    }
};

QTEST_GUILESS_MAIN(TestPositionTraining)
#include "tst_positiontraining.moc"
