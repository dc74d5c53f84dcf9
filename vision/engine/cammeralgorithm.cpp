// The detection engine of one camera.
#include "vision/engine/cammeralgorithm.h"

#include <algorithm>
#include <cstring>

#include <QDebug>
#include <opencv2/imgproc.hpp>

#include "core/params/sysparam.h"
#include "vision/stationcontext.h"
#include "vision/record/cammerdata.h"
#include "vision/record/funccodes.h"
#include "vision/models/imagehelpers.h"
#include "vision/engine/resulthandoff.h"
#include "vision/shapes/roiinterface.h"

namespace {
const SysParam &Param()
{
    return *SysParamLive;
}

void CopyFrame(const cv::Mat &from, cv::Mat &to)
{
    std::memcpy(to.data, from.data, from.total() * from.elemSize());
}


cv::Rect RectOf(const ROIInterface *shape)
{
    return cv::Rect(shape->x(), shape->y(), shape->width(), shape->height());
}
}  // namespace

CammerAlgorithm::CammerAlgorithm(CammerSingleton *record, CammerData *view, StationContext *plant)
    : record_(record),
      view_(view),
      plant_(plant ? plant : StationContext::AtRest()),
      grayChannel_(Param().slot[Slot::GreyChannel] != 0),
      defects_(RoiSlots),
      similarities_(RoiSlots)
{
    // Registration draws from a state of its own, so a frame gets the same verdict on whichever
    // thread, and after whatever other work, it is evaluated.
    for (int d = 0; d < MaxPositions; ++d)
        registers_[d].SetSeed(RegisterModel::SeedFor(view_->cameraIndex, d));
    for (int d = 0; d < MaxPositions; ++d) {
        if (Param().slot[Slot::PositionEnabled0 + d] == 0)
            continue;
        // Positions beyond those in use have no templates; they stay untrained until the next start.
        if (!HasPosition(d))
            continue;
        InitRegister(d);
        InitLocate(d);
        Train(d);
    }
}

int CammerAlgorithm::CameraIndex() const
{
    return view_->cameraIndex;
}

bool CammerAlgorithm::HasPosition(int d) const
{
    return d >= 0 && d < view_->positions && d < MaxPositions;
}

void CammerAlgorithm::InRangeMask(const cv::Mat &src, cv::Mat &dst, int lo, int hi)
{
    cv::Mat inverted, upper, lower;
    cv::bitwise_not(src, inverted);
    cv::threshold(inverted, upper, 255 - lo, 255, cv::THRESH_BINARY_INV);
    cv::threshold(src, lower, hi, 255, cv::THRESH_BINARY_INV);
    cv::bitwise_and(upper, lower, dst);
}

cv::Mat CammerAlgorithm::DetectionImage(const cv::Mat &frame)
{
    if (!view_->fourBytePixels)
        return frame;
    ToDetectionPicture(frame, view_->greyFrame, grayChannel_);
    return view_->greyFrame;
}

bool CammerAlgorithm::Register(int d)
{
    CammerData &v = *view_;
    if (Param().slot[Slot::AngleCorrectionByRegistration] == 0 || v.fourBytePixels || !HasPosition(d)) {
        CopyFrame(v.rawFrame, v.alignedFrame);
        return true;
    }
    cv::Mat aligned = v.alignedFrame;
    const bool ok = registers_[d].Align(v.rawFrame, aligned, MatchConfidence);
    // The aligned image must land in the view's own buffer; anything else counts as a failure.
    if (ok && aligned.data == v.alignedFrame.data) {
        alignFailureReported_[d] = false;
        return true;
    }
    CopyFrame(v.rawFrame, v.alignedFrame);
    // Once per run of failures, so that a position that cannot align does not fill the log every cycle.
    if (!alignFailureReported_[d]) {
        alignFailureReported_[d] = true;
        const RegisterModel::Alignment &a = registers_[d].LastAlignment();
        qWarning("camera %d position %d: frame not aligned (template keypoints %d, frame keypoints %d, matches %d, "
                 "inliers %d, homography %s), checked as grabbed",
                 v.cameraIndex, d, a.templateKeypoints, a.frameKeypoints, a.matches, a.inliers,
                 !a.homographyFound ? "none" : (a.plausible ? "plausible" : "implausible"));
    }
    return true;
}

void CammerAlgorithm::Locate()
{
    Locate(plant_->CurrentPosition());
}

void CammerAlgorithm::Locate(int p)
{
    CammerData &v = *view_;
    if (Param().slot[Slot::MotionCorrection] == -1 || p < 0 || p >= MaxPositions || !locators_[p].IsReady() ||
        v.fourBytePixels) {
        CopyFrame(v.alignedFrame, v.positionedFrame);
        return;
    }
    const cv::Rect window = windows_[p] & cv::Rect(0, 0, v.imageWidth, v.imageHeight);
    if (window.width <= 0 || window.height <= 0) {
        CopyFrame(v.alignedFrame, v.positionedFrame);
        return;
    }
    const cv::Mat search = v.alignedFrame(window).clone();
    int dx = 0, dy = 0;
    double score = 0, angle = 0;
    if (!locators_[p].Locate(search, 0, dx, dy, score, angle)) {
        CopyFrame(v.alignedFrame, v.positionedFrame);
        return;
    }
    dx -= window.x;
    dy -= window.y;
    const int range = Param().slot[Slot::LocatorRotationRange];
    if (range >= 1 && range <= 180)
        RotateImage(v.alignedFrame, v.positionedFrame, cv::Point(dx, dy), references_[p], angle);
    else
        ShiftImage(v.alignedFrame, v.positionedFrame, dx, dy);
}

int CammerAlgorithm::GuardError(int d, int i, cv::Rect &rect) const
{
    const int slot = RoiSlot(d, i);
    const cv::Mat &roiMask = view_->liveRoiMasks[slot];
    if (roiMask.rows == 0 || roiMask.cols == 0)
        return ErrorNoRoiMask;
    const cv::Mat &positionMask = positionMasks_[d];
    if (positionMask.rows == 0 || positionMask.cols == 0)
        return ErrorUntrained;
    const ROIInterface *shape = CammerData::Shape(*record_, d, i);
    rect = shape ? RectOf(shape) : cv::Rect();
    if (rect.width < 1 || rect.height < 1)
        return ErrorEmptyRect;
    // Shapes keep inside the image and their masks follow them; a pair that does not fit cannot be cut.
    if ((rect & cv::Rect(0, 0, view_->imageWidth, view_->imageHeight)) != rect) {
        qWarning("camera %d position %d ROI %d: rectangle %d,%d %dx%d leaves the %dx%d image", view_->cameraIndex, d,
                 i, rect.x, rect.y, rect.width, rect.height, view_->imageWidth, view_->imageHeight);
        return ErrorEmptyRect;
    }
    if (roiMask.size() != rect.size() || roiMask.type() != CV_8UC1) {
        qWarning("camera %d position %d ROI %d: mask %dx%d does not fit the rectangle %dx%d", view_->cameraIndex, d,
                 i, roiMask.cols, roiMask.rows, rect.width, rect.height);
        return ErrorNoRoiMask;
    }
    return 0;
}

void CammerAlgorithm::PrepareDetect(int d)
{
    preparedPosition_ = d;
    temperaturePrepared_.fill(false);
    if (d < 0 || d >= MaxPositions || Param().slot[Slot::CameraEnabled0 + view_->cameraIndex] == 0)
        return;
    const int count = std::clamp(record_->roiCount[d], 0, MaxRois);
    for (int i = 0; i < count; ++i) {
        cv::Rect rect;
        if (record_->funcCode[RoiSlot(d, i)] != FuncCode::Temperature || GuardError(d, i, rect) != 0)
            continue;
        preparedTemperatures_[i] = temperatureOf ? temperatureOf(d, i) : 0;
        temperaturePrepared_[i] = true;
    }
}

DetectionOutcome CammerAlgorithm::Measure(int d)
{
    CammerData &v = *view_;
    const SysParam &param = Param();
    DetectionOutcome outcome;
    outcome.camera = v.cameraIndex;
    outcome.position = d;

    v.overallOk = v.ordinaryOk = v.temperatureOk = true;
    if (d < 0 || d >= MaxPositions)
        return outcome;
    const int count = std::clamp(record_->roiCount[d], 0, MaxRois);
    for (int i = 0; i < count; ++i)
        v.roiOk[RoiSlot(d, i)] = true;
    if (param.slot[Slot::CameraEnabled0 + v.cameraIndex] == 0)
        return outcome;
    outcome.detectTime = QDateTime::currentDateTime();

    const cv::Mat frame = DetectionImage(v.positionedFrame);
    cv::Mat source = frame;
    if (param.slot[Slot::MatchTemplateBrightness] != 0 && templateNorms_[d] > 0) {
        cv::normalize(frame, normalized_, templateNorms_[d], 0, cv::NORM_L2, -1);
        source = normalized_;
    }
    v.defectOverlay.setTo(0);

    const RoiCheck::Settings settings = RoiCheck::Settings::From(param);
    const bool temperatureStops = param.slot[Slot::TempAlarmNoStop] == 0;
    for (int i = 0; i < count; ++i) {
        const int s = RoiSlot(d, i);
        const int code = record_->funcCode[s];
        const int a = record_->minWH[s], b = record_->sensitivity[s], c = record_->area[s];
        if (RoiCheck::IsUnmeasured(code)) {
            v.roiValue[s] = 0;
            v.defectBoxes[s].count = 0;
            continue;
        }
        cv::Rect r;
        const int error = GuardError(d, i, r);
        if (error != 0) {
            // Shown and reported like any NG ROI, without boxes.
            v.overallOk = false;
            v.roiOk[s] = false;
            (code == FuncCode::Temperature ? v.temperatureOk : v.ordinaryOk) = false;
            v.defectBoxes[s].count = 0;
            outcome.errorCodes.append(error);
            continue;
        }
        const cv::Mat grey = source(r);
        cv::Mat overlay = v.defectOverlay(r);
        cv::Mat valid;
        cv::bitwise_and(positionMasks_[d](r), v.liveRoiMasks[s], valid);
        cv::Mat measured = cv::Mat::zeros(r.size(), CV_8UC1);
        int value = 0;
        bool temperatureMeasured = true;

        if (code == FuncCode::Temperature) {
            const std::optional<int> temperature =
                (preparedPosition_ == d && temperaturePrepared_[i]) ? preparedTemperatures_[i]
                                                                     : (temperatureOf ? temperatureOf(d, i) : 0);
            // A failed measurement is no value: the ROI fails, and 0 goes on as the camera's figure.
            temperatureMeasured = temperature.has_value();
            value = temperature.value_or(0);
            v.roiValue[s] = value;
            v.defectBoxes[s].count = 0;
            outcome.temperatures.append(value);
        } else {
            int low = 0, high = 0;
            const int kernel = RoiCheck::KernelSize(code, a, settings);
            if (code == FuncCode::Defect) {
                DefectModel &model = defects_[s];
                if (model.IsTrained()) {
                    model.Compare(grey, measured);
                } else if (!untrainedReported_[s]) {
                    untrainedReported_[s] = true;
                    qWarning("camera %d position %d ROI %d: defect model not trained, the ROI finds nothing",
                             v.cameraIndex, d, i + 1);
                }
            } else if (code == FuncCode::Similarity) {
                cv::Mat scoreOut = cv::Mat::zeros(r.size(), CV_8UC1);
                value = static_cast<int>(similarities_[s].Score(grey.clone(), scoreOut));
            } else if (RoiCheck::GreyRange(code, a, b, low, high)) {
                RoiCheck::RangeMeasure(code, grey, valid, low, high, kernel, measured);
            }
            cv::Mat result;
            int contours = 0;
            const int area = RoiCheck::ContourMeasure(measured, kernel, result, contours, &v.defectBoxes[s], r.tl());
            result.copyTo(overlay);
            if (code == FuncCode::WhiteCount)
                value = contours;  // every spot counts, not only the stored boxes
            else if (code != FuncCode::Similarity)
                value = area;
            v.roiValue[s] = value;
        }

        QList<int> detail;
        const bool ok = RoiCheck::Judge(code, value, a, b, c, settings, detail) && temperatureMeasured;
        v.roiOk[s] = ok;
        if (code == FuncCode::Temperature)
            v.temperatureOk = v.temperatureOk && ok;
        else
            v.ordinaryOk = v.ordinaryOk && ok;
        if (!ok && (code != FuncCode::Temperature || temperatureStops))
            v.overallOk = false;
        outcome.details.append(detail);
        outcome.results.append(ok ? 1 : 0);
    }
    outcome.handOn = !outcome.results.isEmpty();
    outcome.verdict = v.overallOk;
    return outcome;
}

void CammerAlgorithm::Commit(const DetectionOutcome &outcome)
{
    for (int code : outcome.errorCodes)
        plant_->InsertRecord(QStringLiteral("REG RUN ERROR = %1, %2, %3")
                                   .arg(outcome.camera)
                                   .arg(outcome.position)
                                   .arg(code));
    for (int t : outcome.temperatures)
        plant_->AppendTemperature(outcome.camera, t);
    if (outcome.handOn)
        ResultHandOff::Hand(outcome);
}

void CammerAlgorithm::Detect(int d)
{
    PrepareDetect(d);
    const DetectionOutcome outcome = Measure(d);
    Commit(outcome);
}

void CammerAlgorithm::PreviewROI(int d, int i)
{
    CammerData &v = *view_;
    const CammerSingleton &work = v.workRecord;
    if (d < 0 || d >= MaxPositions || i < 0 || i >= MaxRois)
        return;
    const int s = RoiSlot(d, i);
    v.defectOverlay.setTo(0);
    v.roiValue[s] = 0;
    v.defectBoxes[s].count = 0;
    if (i >= work.roiCount[d])
        return;
    const int code = work.funcCode[s];
    if (code == FuncCode::Defect || code == FuncCode::Similarity || RoiCheck::IsUnmeasured(code)) {
        if (repaint)
            repaint();
        return;
    }
    const ROIInterface *shape = CammerData::Shape(work, d, i);
    const cv::Rect r = shape ? RectOf(shape) : cv::Rect();
    if (r.width <= 0 || r.height <= 0)
        return;
    cv::Mat picture;
    if (v.fourBytePixels) {
        picture = v.greyFrame;
    } else {
        if (!HasPosition(d) || v.shownTemplate < 0 || v.shownTemplate >= v.templateCount)
            return;
        picture = v.templates[d][v.shownTemplate];
    }
    const cv::Mat &editMask = v.editRoiMasks[s];
    const cv::Mat &positionMask = positionMasks_[d];
    // Without training or with a mask that does not fit there is nothing sound to preview.
    if ((r & cv::Rect(0, 0, v.imageWidth, v.imageHeight)) != r || editMask.size() != r.size() ||
        editMask.type() != CV_8UC1 || positionMask.empty()) {
        if (repaint)
            repaint();
        return;
    }
    const RoiCheck::Settings settings = RoiCheck::Settings::From(Param());
    const int a = work.minWH[s], b = work.sensitivity[s];
    cv::Mat valid;
    cv::bitwise_and(positionMask(r), editMask, valid);
    cv::Mat result = cv::Mat::zeros(r.size(), CV_8UC1);
    int low = 0, high = 0;
    if (code != FuncCode::DefectUnmeasured && code != FuncCode::Temperature) {
        RoiCheck::GreyRange(code, a, b, low, high);
        const int kernel = code == FuncCode::WhiteCount ? std::max(1, a) : std::max(1, settings.smallestSpot);
        cv::Mat measured;
        RoiCheck::RangeMeasure(code, picture(r), valid, low, high, kernel, measured);
        int contours = 0;
        const int area = RoiCheck::ContourMeasure(measured, kernel, result, contours);
        result.copyTo(v.defectOverlay(r));
        v.roiValue[s] = code == FuncCode::WhiteCount ? contours : area;
    }
    v.previewShown = true;
    if (repaint)
        repaint();
}

std::vector<PositionTraining::Roi> CammerAlgorithm::TrainingRois(int d) const
{
    std::vector<PositionTraining::Roi> rois;
    const int count = std::clamp(record_->roiCount[d], 0, MaxRois);
    for (int i = 0; i < count; ++i) {
        const int s = RoiSlot(d, i);
        const ROIInterface *shape = CammerData::Shape(*record_, d, i);
        PositionTraining::Roi roi;
        roi.funcCode = record_->funcCode[s];
        roi.rect = shape ? RectOf(shape) : cv::Rect();
        roi.mask = view_->liveRoiMasks[s];
        roi.minWH = record_->minWH[s];
        roi.sensitivity = record_->sensitivity[s];
        rois.push_back(roi);
    }
    return rois;
}

void CammerAlgorithm::InitRegister(int d)
{
    CammerData &v = *view_;
    if (Param().slot[Slot::AngleCorrectionByRegistration] == 0 || v.fourBytePixels || !HasPosition(d) ||
        v.templateCount < 1)
        return;
    alignFailureReported_[d] = false;
    if (!PositionTraining::InitRegister(registers_[d], v.templates[d][0], TrainingRois(d)))
        qInfo("camera %d position %d: template 0 gave %zu keypoints for registration", v.cameraIndex, d,
              registers_[d].Features().size() > 1 ? registers_[d].Features()[1].keypoints.size() : size_t(0));
}

void CammerAlgorithm::InitLocate(int d)
{
    CammerData &v = *view_;
    const SysParam &param = Param();
    if (param.slot[Slot::MotionCorrection] == -1 || v.fourBytePixels || !HasPosition(d) || v.templateCount < 1)
        return;
    const int range =
        PositionTraining::RotationRange(param.slot[Slot::LocatorRotationRange], param.slot[Slot::MotionCorrection]);
    PositionTraining::InitLocate(locators_[d], references_[d], windows_[d], v.templates[d][0], TrainingRois(d),
                                 range, param.slot[Slot::LocatorMaxOffset]);
}

void CammerAlgorithm::Train(int d)
{
    CammerData &v = *view_;
    if (!HasPosition(d) || v.templateCount < 1)
        return;
    std::vector<cv::Mat> used;
    for (int k : PositionTraining::UsedTemplates(v.templateEnabled[d], v.templateTotal[d])) {
        if (v.fourBytePixels)
            used.push_back(DetectionImage(v.templates[d][k]).clone());
        else
            used.push_back(v.templates[d][k]);
    }
    const cv::Mat template0 = v.fourBytePixels ? DetectionImage(v.templates[d][0]).clone() : v.templates[d][0];
    PositionTraining::Train(&defects_[RoiSlot(d, 0)], &similarities_[RoiSlot(d, 0)], positionMasks_[d],
                            templateNorms_[d], template0, v.ignoreMask[d], TrainingRois(d), used,
                            Param().slot[Slot::DefectFactor]);
    std::fill(untrainedReported_.begin() + RoiSlot(d, 0), untrainedReported_.begin() + RoiSlot(d, MaxRois), false);
}
