// Training of one detection position from plain inputs: registration features, locator set-up, position
// mask, template norm and the defect and similarity models of the position's ROIs. The detection engine
// gathers the inputs from its camera view and record and keeps the results.
#pragma once

#include <array>
#include <vector>

#include <opencv2/core.hpp>

#include "vision/record/cammersingleton.h"

class CammerData;
class CammerSingleton;
class DefectModel;
class RegisterModel;
class SimilarityModel;
class TargetLocator;

class PositionTraining
{
public:
    // One ROI of the position, index = ROI number: function code, bounding rectangle, the 8-bit mask
    // of that rectangle's size (255 inside the shape), parameters A and B.
    struct Roi
    {
        int funcCode = 0;
        cv::Rect rect;
        cv::Mat mask;
        int minWH = 0;
        int sensitivity = 0;
    };

    // What the locator is set up from: target rectangle, its edge mask and its parameter, and the
    // reference point (the rectangle's centre).
    struct Target
    {
        cv::Rect rect;
        cv::Mat mask;
        int parameter = 0;
        cv::Point reference;
    };

    static constexpr int MinTemplateKeypoints = 300;
    static constexpr int DefaultTargetParameter = 5;
    static constexpr int CannyLow = 100;
    static constexpr int CannyHigh = 150;

    // The ROIs of position d of a record, with their masks from the matching mask table.
    static std::vector<Roi> RoisOf(const CammerSingleton &record, const std::array<cv::Mat, RoiSlots> &masks, int d);
    // Template 0 of position d and the used templates as 8-bit grey images of the frame's size; frames of
    // 4-byte cameras are converted by grey value (greyChannel non-zero) or by hue, else wrapped.
    static void GreyTemplates(const CammerData &data, int d, int templatesKept, int greyChannel, cv::Mat &template0,
                              std::vector<cv::Mat> &used);

    // From a quarter into the image to its right and bottom edges.
    static cv::Rect DefaultRegion(int width, int height);

    // Registration set-up: the feature mask from the angle-correction ROIs (or the default region),
    // then the template's features. Returns the model's report (at least 300 keypoints).
    static cv::Mat FeatureMask(int width, int height, const std::vector<Roi> &rois);
    static bool InitRegister(RegisterModel &model, const cv::Mat &template0, const std::vector<Roi> &rois);

    // Locator set-up: target from the first positioning ROI with a non-empty rectangle, else the default
    // region; rotation range from the record (0 = none); search window = target widened by maxOffset.
    static Target ChooseTarget(int width, int height, const std::vector<Roi> &rois);
    static int RotationRange(int rotationRangeSlot, int motionCorrectionSlot);
    static cv::Rect SearchWindow(const cv::Rect &target, int width, int height, int maxOffset);
    static bool InitLocate(TargetLocator &locator, cv::Point &reference, cv::Rect &window, const cv::Mat &template0,
                           const std::vector<Roi> &rois, int rotationRange, int maxOffset);

    // Indices of the templates used: enabled ones (enabled.size() = templates kept), in order, until
    // `total` have been taken.
    static std::vector<int> UsedTemplates(const std::vector<int> &enabled, int total);
    // Valid-pixel mask of the whole frame: 255 examined, 0 ignored (painted mask or ignore ROI shape).
    static cv::Mat PositionMask(const cv::Mat &ignoreMask, const std::vector<Roi> &rois, const cv::Size &frameSize);
    // L2 norm of the position's template 0 (8-bit grey), the brightness target of detection.
    static double TemplateNorm(const cv::Mat &template0);
    // Model training of a position: defects and similarities point at the position's 50 models; the
    // templates are the used ones, 8-bit grey of the frame's size.
    static void Train(DefectModel *defects, SimilarityModel *similarities, cv::Mat &positionMask,
                      double &templateNorm, const cv::Mat &template0, const cv::Mat &ignoreMask,
                      const std::vector<Roi> &rois, const std::vector<cv::Mat> &templates, int differenceFactor);
};
