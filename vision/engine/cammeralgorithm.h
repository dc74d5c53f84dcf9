// The detection engine of one camera: aligns the newest frame to the position's template, moves it onto
// the taught target, checks every ROI of the position by its function code, writes the verdicts into the
// camera's data and hands one result per position to the result store. It also trains the positions.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include <opencv2/core.hpp>

#include "core/system/globals.h"
#include "vision/record/cammersingleton.h"
#include "vision/models/defectmodel.h"
#include "vision/engine/detectionoutcome.h"
#include "vision/engine/positiontraining.h"
#include "vision/models/registermodel.h"
#include "vision/engine/roicheck.h"
#include "vision/models/similaritymodel.h"
#include "vision/models/targetlocator.h"

class CammerData;
class StationContext;

class CammerAlgorithm
{
public:
    static constexpr float MatchConfidence = 0.4f;
    // Detection error codes of a ROI that cannot be measured.
    static constexpr int ErrorNoRoiMask = -1;
    static constexpr int ErrorUntrained = -2;
    static constexpr int ErrorEmptyRect = -3;

    // Builds the engine on the camera's live record and data and trains every enabled position that
    // the data holds templates for; it logs and hands its temperatures to `plant` (null: the plant at
    // rest).
    CammerAlgorithm(CammerSingleton *record, CammerData *view, StationContext *plant = nullptr);
    CammerAlgorithm(const CammerAlgorithm &) = delete;
    CammerAlgorithm &operator=(const CammerAlgorithm &) = delete;

    // alignedFrame := rawFrame aligned to position d's template, or rawFrame unchanged. Always true.
    bool Register(int d);
    // positionedFrame := alignedFrame moved onto the reference point of the plant's current position (or
    // of `position`), or alignedFrame unchanged.
    void Locate();
    void Locate(int position);
    // Evaluates position d: PrepareDetect, Measure and Commit in one go.
    void Detect(int d);
    // Re-measures ROI i of position d of the working record into the overlay and its value, and repaints.
    void PreviewROI(int d, int i);
    // dst := 255 where lo <= src <= hi, else 0 (src 8-bit one channel).
    static void InRangeMask(const cv::Mat &src, cv::Mat &dst, int lo, int hi);

    // The evaluation in three steps, for running several cameras' image work at once:
    // PrepareDetect asks the camera what only the camera knows (temperatures; GUI thread); Measure does
    // the image work and writes the camera data's result fields, touching nothing shared; Commit writes
    // the operator log, the temperature list and the result store (GUI thread, in camera order).
    void PrepareDetect(int d);
    DetectionOutcome Measure(int d);
    void Commit(const DetectionOutcome &outcome);

    // Training of position d (each complete in itself, any order).
    void InitRegister(int d);
    void InitLocate(int d);
    void Train(int d);

    // Set by the camera view: a temperature-alarm ROI's temperature from the camera, and a repaint.
    // No value: the camera could not measure it, and the ROI is NG.
    std::function<std::optional<int>(int position, int roi)> temperatureOf;
    std::function<void()> repaint;

    // What training left, for the camera view and tests.
    const cv::Mat &PositionMask(int d) const { return positionMasks_[d]; }
    double TemplateNorm(int d) const { return templateNorms_[d]; }
    const TargetLocator &Locator(int d) const { return locators_[d]; }
    cv::Rect SearchWindow(int d) const { return windows_[d]; }
    const DefectModel &Defect(int slot) const { return defects_[slot]; }
    const SimilarityModel &Similarity(int slot) const { return similarities_[slot]; }
    // The camera (0 to 7) whose data the engine works on.
    int CameraIndex() const;
    // Position d's registration; its last alignment holds the keypoint, match and inlier counts.
    const RegisterModel &Registration(int d) const { return registers_[d]; }

private:
    // Position d has the buffers of a position in use.
    bool HasPosition(int d) const;
    // The 8-bit detection image of a frame: the frame itself, or its grey or hue conversion into greyFrame.
    cv::Mat DetectionImage(const cv::Mat &frame);
    // The guard of a measured ROI: 0, or the error code.
    int GuardError(int d, int i, cv::Rect &rect) const;
    // The ROIs of position d of the live record as training inputs.
    std::vector<PositionTraining::Roi> TrainingRois(int d) const;

    CammerSingleton *record_;
    CammerData *view_;
    StationContext *plant_;
    bool grayChannel_;  // grey (true) or hue for 4-byte frames, as set when the engine was built

    std::array<cv::Mat, MaxPositions> positionMasks_;
    std::vector<DefectModel> defects_;
    std::vector<SimilarityModel> similarities_;
    std::array<RegisterModel, MaxPositions> registers_;
    std::array<double, MaxPositions> templateNorms_{};
    std::array<TargetLocator, MaxPositions> locators_;
    std::array<cv::Point, MaxPositions> references_{};
    std::array<cv::Rect, MaxPositions> windows_{};
    // An untrained defect model has been reported since its position was last trained.
    std::array<bool, RoiSlots> untrainedReported_{};
    // A failed alignment has been reported since the position's last good one or its registration set-up.
    std::array<bool, MaxPositions> alignFailureReported_{};

    // Temperatures asked of the camera by PrepareDetect, by ROI of the position being evaluated.
    int preparedPosition_ = -1;
    std::array<std::optional<int>, MaxRois> preparedTemperatures_{};
    std::array<bool, MaxRois> temperaturePrepared_{};

    cv::Mat normalized_;  // brightness-matched detection image
};
