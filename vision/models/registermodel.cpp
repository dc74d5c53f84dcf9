// Registration of a frame onto a position's template.
#include "vision/models/registermodel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

#include <opencv2/calib3d.hpp>
#include <opencv2/features2d.hpp>
#include <opencv2/flann.hpp>
#include <opencv2/imgproc.hpp>

#include "vision/models/splitwarp.h"
#include "vision/models/splitwork.h"

namespace {
constexpr double MinAxisScale = 0.5;
constexpr double MaxAxisScale = 2.0;
// Cosine of the angle between the mapped image axes; 0.25 is about 14 degrees away from square.
constexpr double MaxShearCosine = 0.25;
// Two nearest neighbours need two points on each side.
constexpr size_t MinMatchKeypoints = 2;
// Query rows searched by one task.
constexpr int SearchBlock = 64;

// The matching below gives exactly the matches of the stitching module's best-of-two-nearest matcher
// (CPU path) for the frame -> template pair, started from the model's seed: the same FLANN KD-tree index
// (4 trees) and search (32 checks) that its FlannBasedMatcher builds for each direction, the same ratio
// test and the same union of the two directions. FLANN draws the trees from the calling thread's random
// state; each index here is drawn from the state the matcher would have had at that point, and the
// thread's own state is put back. The searches draw nothing and are spread over OpenCV's threads.
struct BuiltIndex
{
    std::shared_ptr<cv::flann::Index> index;
    uint64 stateAfter = 0;
};

BuiltIndex BuildIndex(const cv::Mat &descriptors, uint64 state)
{
    cv::RNG &rng = cv::theRNG();
    const uint64 own = rng.state;
    rng.state = state;
    BuiltIndex built;
    built.index = std::make_shared<cv::flann::Index>(descriptors, cv::flann::KDTreeIndexParams());
    built.stateAfter = rng.state;
    rng.state = own;
    return built;
}

// Ratio-test winners of every query row against the index, -1 where the nearest neighbour is not
// clearly better than the second: FlannBasedMatcher's distances (square roots of FLANN's squared L2)
// and the stitching matcher's test.
void SearchRows(cv::flann::Index &index, const cv::Mat &queries, const cv::Range &rows, float matchConf,
                std::vector<int> &best, std::vector<float> &distance)
{
    if (rows.empty())
        return;
    cv::Mat indices, dists;
    index.knnSearch(queries.rowRange(rows), indices, dists, 2, cv::flann::SearchParams());
    for (int r = 0; r < indices.rows; ++r) {
        const int q = rows.start + r;
        best[q] = -1;
        const int *i = indices.ptr<int>(r);
        const float *d = dists.ptr<float>(r);
        if (i[0] < 0 || i[1] < 0)
            continue;
        const float d0 = std::sqrt(d[0]), d1 = std::sqrt(d[1]);
        if (d0 < (1.f - matchConf) * d1) {
            best[q] = i[0];
            distance[q] = d0;
        }
    }
}

int Blocks(int rows)
{
    return (rows + SearchBlock - 1) / SearchBlock;
}

cv::Range Block(int k, int rows)
{
    return cv::Range(k * SearchBlock, std::min(rows, (k + 1) * SearchBlock));
}

// Runs search(t) for every block t of `rows` query rows: over OpenCV's threads (parts 0), in this
// thread (1), or split over `parts` threads of the camera's own share.
void SearchBlocks(int rows, int parts, const std::function<void(int block)> &search)
{
    const int blocks = Blocks(rows);
    if (parts == 0) {
        cv::parallel_for_(cv::Range(0, blocks), [&](const cv::Range &tasks) {
            for (int t = tasks.start; t < tasks.end; ++t)
                search(t);
        });
        return;
    }
    SplitWork::Run(parts, [&](int k) {
        for (int t = blocks * k / parts; t < blocks * (k + 1) / parts; ++t)
            search(t);
    });
}

// Matches frame -> template (query indices into the frame, train indices into the template) in the
// stitching matcher's order: frame -> template winners by frame keypoint, then template -> frame
// winners by template keypoint that are not already a pair. The frame's index is drawn from
// `frameIndexState`, the state after the template's index. Every row is searched on its own, so how
// the rows are shared out changes no match.
void MatchBothWays(const cv::Mat &frameDescriptors, const cv::Mat &templateDescriptors,
                   cv::flann::Index &templateIndex, uint64 frameIndexState, float matchConf,
                   std::vector<cv::DMatch> &matches)
{
    const int frameRows = frameDescriptors.rows, templateRows = templateDescriptors.rows;
    std::vector<int> forward(frameRows, -1), backward(templateRows, -1);
    std::vector<float> forwardDistance(frameRows), backwardDistance(templateRows);
    const auto searchForward = [&](int t) {
        SearchRows(templateIndex, frameDescriptors, Block(t, frameRows), matchConf, forward, forwardDistance);
    };
    const int share = SplitWork::Share();
    BuiltIndex frameSide;
    if (share == 1) {
        // One thread, no core to spare: a helper would only take turns with the cameras' threads.
        SearchBlocks(frameRows, 1, searchForward);
        frameSide = BuildIndex(frameDescriptors, frameIndexState);
    } else {
        // The frame's index is built on a helper thread while the frame is searched, so the two overlap
        // also when OpenCV runs the search serially (another camera's loop runs); with a share of
        // threads the others search the frame's rows meanwhile.
        const int searchers = std::max(1, share - 1);
        SplitWork::Run(searchers + 1, [&](int k) {
            if (k == searchers)
                frameSide = BuildIndex(frameDescriptors, frameIndexState);
            else if (share == 0)
                SearchBlocks(frameRows, 0, searchForward);
            else
                for (int t = Blocks(frameRows) * k / searchers; t < Blocks(frameRows) * (k + 1) / searchers; ++t)
                    searchForward(t);
        });
    }
    SearchBlocks(templateRows, share, [&](int t) {
        SearchRows(*frameSide.index, templateDescriptors, Block(t, templateRows), matchConf, backward,
                   backwardDistance);
    });

    matches.clear();
    for (int q = 0; q < frameRows; ++q)
        if (forward[q] >= 0)
            matches.emplace_back(q, forward[q], 0, forwardDistance[q]);
    for (int q = 0; q < templateRows; ++q) {
        const int f = backward[q];
        if (f >= 0 && forward[f] != q)
            matches.emplace_back(f, q, backwardDistance[q]);
    }
}
}  // namespace

void ComputeSiftFeatures(const RegisterModel &model, const cv::Mat &image, cv::detail::ImageFeatures &out,
                         int imageIndex)
{
    if (image.empty())
        return;
    const cv::Ptr<cv::Feature2D> sift = cv::SIFT::create(0, 3, 0.04, 10, 1.6);
    cv::Mat work;
    if (image.channels() == 3)
        cv::cvtColor(image, work, cv::COLOR_BGR2GRAY);
    else
        work = image;
    if (model.Scale() != 1.0f)
        cv::resize(work, work, cv::Size(0, 0), model.Scale(), model.Scale(), cv::INTER_LINEAR_EXACT);
    const cv::Mat &mask = model.Mask();
    const bool useMask = !mask.empty() && mask.type() == CV_8UC1 && mask.size() == work.size();
    if (useMask)
        cv::detail::computeImageFeatures(sift, work, out, mask);
    else
        cv::detail::computeImageFeatures(sift, work, out);
    out.img_idx = imageIndex;
}

RegisterModel::RegisterModel() : features(2) {}

void RegisterModel::SetSeed(uint64_t newSeed)
{
    if (newSeed == 0)
        newSeed = DefaultSeed;
    if (newSeed == seed)
        return;
    seed = newSeed;
    BuildTemplateIndex();
}

uint64_t RegisterModel::SeedFor(int camera, int position)
{
    // SplitMix64 of the pair: neighbouring cameras and positions get unrelated states, never 0.
    uint64_t z = (static_cast<uint64_t>(camera) << 32 | static_cast<uint32_t>(position)) + 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    z ^= z >> 31;
    return z ? z : DefaultSeed;
}

void RegisterModel::BuildTemplateIndex()
{
    templateIndex.reset();
    stateAfterTemplateIndex = 0;
    // A side with a single keypoint has no second neighbour: the stitching matcher throws there.
    if (features.size() != 2 || features[1].keypoints.size() < MinMatchKeypoints)
        return;
    const BuiltIndex built = BuildIndex(features[1].descriptors.getMat(cv::ACCESS_READ), seed);
    templateIndex = built.index;
    stateAfterTemplateIndex = built.stateAfter;
}

bool RegisterModel::Prepare(const cv::Mat &templ, const cv::Mat &newMask, int minKeypoints)
{
    if (features.size() != 2) {
        features.assign(2, cv::detail::ImageFeatures());
        prepared = Prepared();
        templateIndex.reset();
    }
    const double pixels = static_cast<double>(templ.rows) * templ.cols;
    if (pixels == 0)
        return false;
    scale = std::min(1.0f, std::sqrt(static_cast<float>(WorkPixels) / static_cast<float>(pixels)));
    cv::Mat scaledMask;
    if (!newMask.empty()) {
        if (newMask.type() != CV_8UC1 || newMask.size() != templ.size())
            return false;
        if (scale != 1.0f)
            cv::resize(newMask, scaledMask, cv::Size(0, 0), scale, scale, cv::INTER_LINEAR_EXACT);
        else
            scaledMask = newMask.clone();
    }
    // SIFT gives the same features for the same template under the same mask, so a position set up
    // again with an unchanged template (every position is, after any template update) keeps its own.
    const Prepared now{Fingerprint(templ), templ.size(), templ.type(), scale};
    const bool sameMask =
        scaledMask.empty() == mask.empty() &&
        (mask.empty() || (scaledMask.size() == mask.size() && cv::countNonZero(scaledMask != mask) == 0));
    if (prepared.valid && now.Matches(prepared) && sameMask)
        return static_cast<int>(features[1].keypoints.size()) >= minKeypoints;
    mask = scaledMask;
    ComputeSiftFeatures(*this, templ, features[1], 1);
    // Drawn once per preparation: with the seed fixed, every frame would draw the same index.
    BuildTemplateIndex();
    prepared = now;
    prepared.valid = true;
    return static_cast<int>(features[1].keypoints.size()) >= minKeypoints;
}

uint64_t RegisterModel::Fingerprint(const cv::Mat &image)
{
    // FNV-1a over 8-byte words, then the tail bytes; rows one by one, so views of larger images work too.
    uint64_t h = 1469598103934665603ULL;
    const size_t rowBytes = image.cols * image.elemSize();
    for (int y = 0; y < image.rows; ++y) {
        const uchar *row = image.ptr(y);
        size_t i = 0;
        for (; i + 8 <= rowBytes; i += 8) {
            uint64_t word;
            std::memcpy(&word, row + i, 8);
            h = (h ^ word) * 1099511628211ULL;
            h ^= h >> 29;
        }
        for (; i < rowBytes; ++i)
            h = (h ^ row[i]) * 1099511628211ULL;
    }
    return h;
}

bool RegisterModel::Align(const cv::Mat &frame, cv::Mat &dst, float matchConf)
{
    last = Alignment();
    last.templateKeypoints = static_cast<int>(features[1].keypoints.size());
    if (frame.empty())
        return false;
    ComputeSiftFeatures(*this, frame, features[0], 0);
    last.frameKeypoints = static_cast<int>(features[0].keypoints.size());
    if (!templateIndex)
        return false;
    // A side with a single keypoint has no second neighbour: the stitching matcher throws there.
    if (features[0].keypoints.size() < MinMatchKeypoints)
        return false;

    const cv::Mat templateDescriptors = features[1].descriptors.getMat(cv::ACCESS_READ);
    const cv::Mat frameDescriptors = features[0].descriptors.getMat(cv::ACCESS_READ);
    std::vector<cv::DMatch> matches;
    MatchBothWays(frameDescriptors, templateDescriptors, *templateIndex, stateAfterTemplateIndex, matchConf,
                  matches);
    last.matches = static_cast<int>(matches.size());
    if (matches.size() < 4)
        return false;

    std::vector<cv::Point2f> framePoints, templatePoints;
    framePoints.reserve(matches.size());
    templatePoints.reserve(matches.size());
    for (const cv::DMatch &m : matches) {
        framePoints.push_back(features[0].keypoints[m.queryIdx].pt / scale);
        templatePoints.push_back(features[1].keypoints[m.trainIdx].pt / scale);
    }
    std::vector<uchar> inlierMask;
    const cv::Mat h = cv::findHomography(framePoints, templatePoints, cv::RANSAC, 3.0, inlierMask, 2000, 0.995);
    if (h.empty())
        return false;
    last.homographyFound = true;
    last.homography = h.clone();
    last.inliers = static_cast<int>(std::count(inlierMask.begin(), inlierMask.end(), 1));
    // RANSAC also returns a model fitted to a handful of chance matches; such a warp would move the
    // part and the ROIs apart, which is worse than not aligning at all.
    last.plausible = PlausibleHomography(h, frame.size());
    if (!last.plausible)
        return false;
    const int share = SplitWork::Share();
    if (share > 1)
        SplitWarpPerspective(frame, dst, h, share);
    else
        cv::warpPerspective(frame, dst, h, frame.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(0));
    return true;
}

bool RegisterModel::PlausibleHomography(const cv::Mat &h, const cv::Size &frameSize)
{
    if (h.rows != 3 || h.cols != 3)
        return false;
    cv::Mat m;
    h.convertTo(m, CV_64F);
    for (int i = 0; i < 9; ++i)
        if (!std::isfinite(m.at<double>(i / 3, i % 3)))
            return false;
    const double w = m.at<double>(2, 2);
    if (std::fabs(w) < 1e-12)
        return false;
    m /= w;
    const double a = m.at<double>(0, 0), b = m.at<double>(0, 1);
    const double c = m.at<double>(1, 0), d = m.at<double>(1, 1);
    const double det = a * d - b * c;
    if (!(det >= MinAxisScale && det <= MaxAxisScale))
        return false;
    const double sx = std::hypot(a, c);
    const double sy = std::hypot(b, d);
    if (sx < MinAxisScale || sx > MaxAxisScale || sy < MinAxisScale || sy > MaxAxisScale)
        return false;
    if (std::fabs(a * b + c * d) / (sx * sy) > MaxShearCosine)
        return false;
    const double corners[4][2] = {{0, 0},
                                  {double(frameSize.width), 0},
                                  {0, double(frameSize.height)},
                                  {double(frameSize.width), double(frameSize.height)}};
    for (const auto &p : corners) {
        const double z = m.at<double>(2, 0) * p[0] + m.at<double>(2, 1) * p[1] + 1.0;
        if (!(z > 0))
            return false;
    }
    return true;
}
