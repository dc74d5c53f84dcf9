// Speed of registration and target location on 1080p frames, each against the OpenCV work it cannot avoid;
// registration also against the plain stitching-module pipeline it gives the same matches as, and its warp
// split over threads of our own against OpenCV's warp run serially.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include <opencv2/calib3d.hpp>
#include <opencv2/features2d.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/stitching/detail/matchers.hpp>

#include "syntheticimages.h"
#include "vision/engine/parallelevaluation.h"
#include "vision/engine/positiontraining.h"
#include "vision/models/registermodel.h"
#include "vision/models/shapemodel.h"
#include "vision/models/splitwarp.h"
#include "vision/models/targetlocator.h"

using namespace SyntheticImages;

namespace {
const cv::Size FullHd(1920, 1080);
const cv::Rect Target(700, 380, 400, 300);
const cv::Point Reference(Target.x + Target.width / 2, Target.y + Target.height / 2);

const cv::Mat &RegistrationTemplate()
{
    static const cv::Mat t = Texture(FullHd, 42);
    return t;
}

const cv::Mat &RegistrationFrame()
{
    static const cv::Mat f = Turned(RegistrationTemplate(), cv::Point2f(960, 540), 2.0, 23, -14, 0);
    return f;
}

const cv::Mat &PartTemplate()
{
    static const cv::Mat t = [] {
        // The part on a textured, low-contrast background so that the whole frame has to be searched.
        cv::Mat background = Relit(Texture(FullHd, 7), 0.25, 60);
        const cv::Mat part = PartScene(FullHd, Target, 0);
        cv::Mat scene = background.clone();
        part(Target).copyTo(scene(Target));
        return scene;
    }();
    return t;
}

const cv::Mat &PartFrame()
{
    static const cv::Mat f = Turned(PartTemplate(), Reference, 7.0, 60, -35, 70);
    return f;
}

void Align(benchmark::State &state)
{
    RegisterModel model;
    const cv::Mat mask = PositionTraining::FeatureMask(FullHd.width, FullHd.height, {});
    model.Prepare(RegistrationTemplate(), mask, 300);
    cv::Mat aligned(FullHd, CV_8UC1);
    for (auto _ : state) {
        const bool ok = model.Align(RegistrationFrame(), aligned, 0.4f);
        benchmark::DoNotOptimize(ok);
    }
}

// The same registration step by step with the stitching module: the frame's features, a best-of-two-nearest
// matcher made for the frame and released at once, every match as a point pair, RANSAC and the warp.
void AlignStitching(benchmark::State &state)
{
    RegisterModel model;
    const cv::Mat mask = PositionTraining::FeatureMask(FullHd.width, FullHd.height, {});
    model.Prepare(RegistrationTemplate(), mask, 300);
    std::vector<cv::detail::ImageFeatures> features = model.Features();
    cv::Mat aligned(FullHd, CV_8UC1);
    for (auto _ : state) {
        ComputeSiftFeatures(model, RegistrationFrame(), features[0], 0);
        std::vector<cv::detail::MatchesInfo> pairwise;
        cv::detail::BestOf2NearestMatcher matcher(false, 0.4f, 6, 6);
        matcher(features, pairwise);
        matcher.collectGarbage();
        std::vector<cv::Point2f> from, to;
        for (const cv::DMatch &m : pairwise[1].matches) {
            from.push_back(features[0].keypoints[m.queryIdx].pt / model.Scale());
            to.push_back(features[1].keypoints[m.trainIdx].pt / model.Scale());
        }
        cv::Mat h = from.size() >= 4 ? cv::findHomography(from, to, cv::RANSAC, 3.0, cv::noArray(), 2000, 0.995)
                                     : cv::Mat();
        if (!h.empty())
            cv::warpPerspective(RegistrationFrame(), aligned, h, FullHd, cv::INTER_LINEAR, cv::BORDER_CONSTANT, 0);
        benchmark::DoNotOptimize(aligned.data);
    }
}

// SIFT on the work image under the mask, ratio-test matching against the template descriptors and
// the full-size warp: what any SIFT registration of this frame costs.
void AlignFloor(benchmark::State &state)
{
    const float scale = std::sqrt(500000.0f / float(FullHd.area()));
    const cv::Ptr<cv::SIFT> sift = cv::SIFT::create(0, 3, 0.04, 10, 1.6);
    cv::Mat mask = PositionTraining::FeatureMask(FullHd.width, FullHd.height, {});
    cv::resize(mask, mask, cv::Size(), scale, scale, cv::INTER_LINEAR_EXACT);
    cv::Mat small;
    cv::resize(RegistrationTemplate(), small, cv::Size(), scale, scale, cv::INTER_LINEAR_EXACT);
    std::vector<cv::KeyPoint> templateKeys;
    cv::Mat templateDescriptors;
    sift->detectAndCompute(small, mask, templateKeys, templateDescriptors);
    const cv::Mat h = cv::getRotationMatrix2D(cv::Point2f(960, 540), 2.0, 1.0);
    cv::Mat h3 = cv::Mat::eye(3, 3, CV_64F);
    h.copyTo(h3(cv::Rect(0, 0, 3, 2)));
    cv::Mat aligned(FullHd, CV_8UC1);
    for (auto _ : state) {
        cv::Mat work;
        cv::resize(RegistrationFrame(), work, cv::Size(), scale, scale, cv::INTER_LINEAR_EXACT);
        std::vector<cv::KeyPoint> keys;
        cv::Mat descriptors;
        sift->detectAndCompute(work, mask, keys, descriptors);
        cv::FlannBasedMatcher matcher;
        std::vector<std::vector<cv::DMatch>> pairs;
        matcher.knnMatch(descriptors, templateDescriptors, pairs, 2);
        int good = 0;
        for (const auto &p : pairs)
            good += p.size() == 2 && p[0].distance < 0.6f * p[1].distance;
        cv::warpPerspective(RegistrationFrame(), aligned, h3, FullHd, cv::INTER_LINEAR, cv::BORDER_CONSTANT, 0);
        benchmark::DoNotOptimize(good);
    }
}

void Locate(benchmark::State &state)
{
    const int range = static_cast<int>(state.range(0));
    TargetLocator locator;
    const cv::Mat mask(Target.size(), CV_8UC1, cv::Scalar(255));
    locator.Setup(PartTemplate()(Target), 0.0, 0, range, Reference.x, Reference.y, 0, 255, mask, 5, 0);
    int dx = 0, dy = 0;
    double score = 0, angle = 0;
    for (auto _ : state) {
        const bool ok = locator.Locate(PartFrame(), 0, dx, dy, score, angle);
        benchmark::DoNotOptimize(ok);
    }
    state.counters["dx"] = dx;
    state.counters["dy"] = dy;
    state.counters["angle"] = angle;
}

// One normalised-correlation pass of the template over the frame at the shape model's coarsest level.
void LocateFloor(benchmark::State &state)
{
    const int levels = ShapeLevelCount(Target.height, Target.width);
    const double f = 1.0 / double(1 << (levels - 1));
    cv::Mat frame, templ;
    cv::resize(PartFrame(), frame, cv::Size(), f, f, cv::INTER_AREA);
    cv::resize(PartTemplate()(Target), templ, cv::Size(), f, f, cv::INTER_AREA);
    cv::Mat result;
    for (auto _ : state) {
        cv::matchTemplate(frame, templ, result, cv::TM_CCOEFF_NORMED);
        benchmark::DoNotOptimize(result.data);
    }
}

// A registration-like fit of a frame onto its template: a turn of a degree, a shift, a little perspective.
const cv::Mat &WarpHomography()
{
    static const cv::Mat h = (cv::Mat_<double>(3, 3) << 1.00234188719031, 0.0347812093347215, -21.5374012837421,
                              -0.0351207739912843, 0.998127340177219, 14.2836172091183, 1.27340918223e-06,
                              -2.08712340071e-06, 1.0);
    return h;
}

// The warp inside a one-item OpenCV loop: OpenCV runs only one parallel loop in the process, so its own
// loops go through serially here, as in every camera's thread but one while several cameras run at once.
template <typename Warp>
void WhileOpenCvLoopRuns(const Warp &warp)
{
    cv::parallel_for_(cv::Range(0, 1), [&warp](const cv::Range &) { warp(); });
}

void WarpOpenCvSerial(benchmark::State &state)
{
    cv::Mat aligned;
    for (auto _ : state) {
        WhileOpenCvLoopRuns([&] {
            cv::warpPerspective(RegistrationFrame(), aligned, WarpHomography(), FullHd, cv::INTER_LINEAR,
                                cv::BORDER_CONSTANT, cv::Scalar(0));
        });
        benchmark::DoNotOptimize(aligned.data);
    }
}

// The same warp, the same pixels, its rows split over state.range(0) threads of our own.
void WarpSplit(benchmark::State &state)
{
    const int parts = static_cast<int>(state.range(0));
    cv::Mat aligned;
    for (auto _ : state) {
        WhileOpenCvLoopRuns([&] { SplitWarpPerspective(RegistrationFrame(), aligned, WarpHomography(), parts); });
        benchmark::DoNotOptimize(aligned.data);
    }
}

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios() const
    {
        std::printf("\nRatios against the OpenCV floor measured in this run (real time):\n");
        Ratio("Align 1920x1080 / SIFT + matching + warp", "Align", "AlignFloor");
        Ratio("Align 1920x1080 / stitching-module pipeline (target <= 0.80)", "Align", "AlignStitching");
        Ratio("Locate, no rotation, whole frame / matchTemplate at coarsest level", "Locate/0", "LocateFloor");
        Ratio("Locate, rotation +-30 / matchTemplate at coarsest level", "Locate/30", "LocateFloor");
        Ratio("Locate, rotation +-180 / matchTemplate at coarsest level", "Locate/180", "LocateFloor");
        Ratio("Warp 1920x1080 split over 2 threads / OpenCV's warp, loops serial", "WarpSplit/2", "WarpOpenCvSerial");
        Ratio("Warp 1920x1080 split over 3 threads / OpenCV's warp, loops serial", "WarpSplit/3", "WarpOpenCvSerial");
    }

private:
    void Ratio(const char *label, const std::string &model, const std::string &floor) const
    {
        const auto m = Find(model), f = Find(floor);
        if (m < 0 || f <= 0)
            return;
        std::printf("  %-70s %8.2f\n", label, m / f);
    }
    double Find(const std::string &prefix) const
    {
        for (const auto &entry : times)
            if (entry.first.rfind(prefix + "/", 0) == 0 || entry.first == prefix)
                return entry.second;
        return -1;
    }

    std::map<std::string, double> times;
};
}  // namespace

BENCHMARK(Align)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(AlignStitching)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(AlignFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Locate)->Arg(0)->Arg(30)->Arg(180)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LocateFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(WarpOpenCvSerial)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(WarpSplit)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    // As the program does at start.
    ParallelEvaluation::KeepWorkingMemory(true);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    return 0;
}
