// Training of one detection position from plain inputs.
#include "vision/engine/positiontraining.h"

#include <algorithm>

#include <QtGlobal>
#include <opencv2/imgproc.hpp>

#include "core/system/globals.h"
#include "vision/record/cammerdata.h"
#include "vision/models/defectmodel.h"
#include "vision/record/funccodes.h"
#include "vision/models/imagehelpers.h"
#include "vision/models/registermodel.h"
#include "vision/shapes/roiinterface.h"
#include "vision/models/similaritymodel.h"
#include "vision/models/targetlocator.h"

namespace {
bool HasArea(const cv::Rect &r)
{
    return r.width > 0 && r.height > 0;
}

// A ROI's rectangle and mask fit together and lie inside the frame.
bool UsableRoi(const PositionTraining::Roi &roi, const cv::Size &frame)
{
    return HasArea(roi.rect) && (roi.rect & cv::Rect(0, 0, frame.width, frame.height)) == roi.rect &&
           roi.mask.type() == CV_8UC1 && roi.mask.size() == roi.rect.size();
}
}  // namespace

std::vector<PositionTraining::Roi> PositionTraining::RoisOf(const CammerSingleton &record,
                                                           const std::array<cv::Mat, RoiSlots> &masks, int d)
{
    std::vector<Roi> rois;
    if (d < 0 || d >= MaxPositions)
        return rois;
    const int count = std::min(std::max(0, static_cast<int>(record.roiCount[d])), MaxRois);
    for (int i = 0; i < count; ++i) {
        const int slot = d * MaxRois + i;
        Roi roi;
        roi.funcCode = record.funcCode[slot];
        roi.minWH = record.minWH[slot];
        roi.sensitivity = record.sensitivity[slot];
        roi.mask = masks[slot];
        if (const ROIInterface *shape = CammerData::Shape(record, d, i))
            roi.rect = cv::Rect(shape->x(), shape->y(), shape->width(), shape->height());
        rois.push_back(roi);
    }
    return rois;
}

void PositionTraining::GreyTemplates(const CammerData &data, int d, int templatesKept, int greyChannel,
                                     cv::Mat &template0, std::vector<cv::Mat> &used)
{
    used.clear();
    template0.release();
    if (d < 0 || d >= static_cast<int>(data.templates.size()))
        return;
    const std::vector<cv::Mat> &all = data.templates[d];
    auto grey = [&](const cv::Mat &t) {
        if (!data.fourBytePixels)
            return cv::Mat(data.imageHeight, data.imageWidth, CV_8UC1, t.data, t.step).clone();
        cv::Mat out;
        ToDetectionPicture(t, out, greyChannel != 0);
        return out;
    };
    if (!all.empty() && !all[0].empty())
        template0 = grey(all[0]);
    std::vector<int> enabled(static_cast<size_t>(std::max(0, templatesKept)), 0);
    const std::vector<int> &flags = data.templateEnabled[d];
    for (size_t k = 0; k < enabled.size() && k < flags.size() && k < all.size(); ++k)
        enabled[k] = flags[k];
    for (int k : UsedTemplates(enabled, data.templateTotal[d]))
        if (!all[k].empty())
            used.push_back(k == 0 && !template0.empty() ? template0 : grey(all[k]));
}

cv::Rect PositionTraining::DefaultRegion(int width, int height)
{
    return cv::Rect(width / 4, height / 4, 3 * width / 4, 3 * height / 4);
}

cv::Mat PositionTraining::FeatureMask(int width, int height, const std::vector<Roi> &rois)
{
    cv::Mat mask = cv::Mat::zeros(height, width, CV_8UC1);
    bool any = false;
    cv::Rect last;
    for (const Roi &roi : rois) {
        if (roi.funcCode != FuncCode::AngleCorrection)
            continue;
        any = true;
        last = roi.rect;
        if (UsableRoi(roi, mask.size()))
            roi.mask.copyTo(mask(roi.rect));
    }
    if (!any || !HasArea(last))
        mask(DefaultRegion(width, height)).setTo(255);
    return mask;
}

bool PositionTraining::InitRegister(RegisterModel &model, const cv::Mat &template0, const std::vector<Roi> &rois)
{
    const cv::Mat mask = FeatureMask(template0.cols, template0.rows, rois);
    return model.Prepare(template0, mask, MinTemplateKeypoints);
}

PositionTraining::Target PositionTraining::ChooseTarget(int width, int height, const std::vector<Roi> &rois)
{
    Target target;
    const cv::Size frame(width, height);
    // One ROI gives rectangle, mask and parameter, so that the template crop and its mask always agree.
    for (const Roi &roi : rois) {
        if (roi.funcCode != FuncCode::Positioning || !UsableRoi(roi, frame))
            continue;
        target.rect = roi.rect;
        target.mask = roi.mask.clone();
        target.parameter = roi.minWH;
        break;
    }
    if (!HasArea(target.rect)) {
        target.rect = DefaultRegion(width, height);
        target.mask = cv::Mat(3 * height / 4, 3 * width / 4, CV_8UC1, cv::Scalar(255));
        target.parameter = DefaultTargetParameter;
    }
    target.reference = cv::Point(target.rect.x + target.rect.width / 2, target.rect.y + target.rect.height / 2);
    return target;
}

int PositionTraining::RotationRange(int rotationRangeSlot, int motionCorrectionSlot)
{
    if (rotationRangeSlot >= 1 && rotationRangeSlot <= 180)
        return rotationRangeSlot;
    return motionCorrectionSlot;
}

cv::Rect PositionTraining::SearchWindow(const cv::Rect &target, int width, int height, int maxOffset)
{
    const long s = maxOffset;
    const long left = std::max(0L, target.x - s);
    const long top = std::max(0L, target.y - s);
    const long right = std::min(static_cast<long>(width), target.x + target.width + s);
    const long bottom = std::min(static_cast<long>(height), target.y + target.height + s);
    if (right - left <= 0 || bottom - top <= 0)
        return cv::Rect(0, 0, 0, 0);
    return cv::Rect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                    static_cast<int>(bottom - top));
}

bool PositionTraining::InitLocate(TargetLocator &locator, cv::Point &reference, cv::Rect &window,
                                  const cv::Mat &template0, const std::vector<Roi> &rois, int rotationRange,
                                  int maxOffset)
{
    const int width = template0.cols;
    const int height = template0.rows;
    const Target target = ChooseTarget(width, height, rois);
    reference = target.reference;
    const cv::Mat crop = template0(target.rect);
    window = SearchWindow(target.rect, width, height, maxOffset);
    return locator.Setup(crop, 0.0, 0, rotationRange, reference.x, reference.y, 0, 255, target.mask,
                         target.parameter, 0);
}

std::vector<int> PositionTraining::UsedTemplates(const std::vector<int> &enabled, int total)
{
    std::vector<int> used;
    for (int k = 0; k < static_cast<int>(enabled.size()) && static_cast<int>(used.size()) < total; ++k)
        if (enabled[k])
            used.push_back(k);
    return used;
}

cv::Mat PositionTraining::PositionMask(const cv::Mat &ignoreMask, const std::vector<Roi> &rois,
                                       const cv::Size &frameSize)
{
    cv::Mat mask;
    if (ignoreMask.type() == CV_8UC1 && ignoreMask.size() == frameSize) {
        mask = ignoreMask.clone();
    } else {
        if (!ignoreMask.empty())
            qWarning("position training: ignore mask %dx%d does not fit the %dx%d frame, not used", ignoreMask.cols,
                     ignoreMask.rows, frameSize.width, frameSize.height);
        mask = cv::Mat::zeros(frameSize, CV_8UC1);
    }
    const cv::Rect frame(0, 0, frameSize.width, frameSize.height);
    for (const Roi &roi : rois) {
        if (roi.funcCode != FuncCode::IgnoreArea || !HasArea(roi.rect))
            continue;
        const cv::Rect part = roi.rect & frame;
        if (!HasArea(part) || roi.mask.type() != CV_8UC1 || roi.mask.size() != roi.rect.size())
            continue;
        // The shape adds to what the painted mask ignores; it never re-opens painted pixels around it.
        cv::Mat target = mask(part);
        cv::bitwise_or(target, roi.mask(cv::Rect(part.tl() - roi.rect.tl(), part.size())), target);
    }
    cv::bitwise_not(mask, mask);
    return mask;
}

double PositionTraining::TemplateNorm(const cv::Mat &template0)
{
    return template0.empty() ? 0.0 : cv::norm(template0, cv::NORM_L2);
}

void PositionTraining::Train(DefectModel *defects, SimilarityModel *similarities, cv::Mat &positionMask,
                             double &templateNorm, const cv::Mat &template0, const cv::Mat &ignoreMask,
                             const std::vector<Roi> &rois, const std::vector<cv::Mat> &templates,
                             int differenceFactor)
{
    for (int i = 0; i < MaxRois; ++i) {
        if (defects[i].IsTrained())
            defects[i].Reset();
        similarities[i].Clear();
    }
    const cv::Size frame = template0.size();
    positionMask = PositionMask(ignoreMask, rois, frame);
    // Brightness matching scales every frame to one norm per position: template 0's, whatever ROIs the
    // position has.
    templateNorm = TemplateNorm(template0);

    const int count = std::min(static_cast<int>(rois.size()), MaxRois);
    for (int i = 0; i < count; ++i) {
        const Roi &roi = rois[i];
        if (roi.funcCode != FuncCode::Defect && roi.funcCode != FuncCode::Similarity)
            continue;
        if (!HasArea(roi.rect))
            continue;
        if (!UsableRoi(roi, frame)) {
            qWarning("position training: ROI %d (%d,%d %dx%d) does not fit the frame or its mask, not trained", i,
                     roi.rect.x, roi.rect.y, roi.rect.width, roi.rect.height);
            continue;
        }
        cv::Mat valid;
        cv::bitwise_and(positionMask(roi.rect), roi.mask, valid);
        const bool similarity = roi.funcCode == FuncCode::Similarity;
        if (similarity)
            similarities[i].SetMask(roi.rect.width, roi.rect.height, valid);
        else
            defects[i].Init(roi.rect.width, roi.rect.height, valid, DefectModel::BandMode);
        for (const cv::Mat &image : templates) {
            if (image.size() != frame || image.type() != CV_8UC1)
                continue;
            const cv::Mat crop = image(roi.rect);
            if (similarity)
                similarities[i].AddImage(crop);
            else
                defects[i].AddSample(crop);
        }
        if (similarity)
            similarities[i].Train();
        else
            defects[i].Train(roi.sensitivity, differenceFactor, CannyLow, CannyHigh);
    }
}
