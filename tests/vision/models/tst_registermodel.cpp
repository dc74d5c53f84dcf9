// Image registration: work scale, alignment of a shifted and turned frame, identity, failures, implausible warps,
// the same matches and homography as the stitching module's matcher gives from the model's seed, whatever
// the calling thread's random state and however many threads share the work.
#include <QtTest>

#include <thread>

#include <opencv2/calib3d.hpp>
#include <opencv2/flann.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/stitching/detail/matchers.hpp>

#include "syntheticimages.h"
#include "vision/models/registermodel.h"
#include "vision/models/splitwork.h"

using namespace SyntheticImages;

Q_DECLARE_METATYPE(cv::Mat)

namespace {
const cv::Size FullHd(1920, 1080);
const cv::Point Marker(1250, 720);

// A textured 1080p template with a marker cross inside the usual feature region.
const cv::Mat &Template1080()
{
    static const cv::Mat image = [] {
        cv::Mat t = Texture(FullHd, 42);
        cv::rectangle(t, cv::Rect(Marker.x - 20, Marker.y - 20, 41, 41), cv::Scalar(128), cv::FILLED);
        cv::line(t, Marker - cv::Point(15, 0), Marker + cv::Point(15, 0), cv::Scalar(255), 3);
        cv::line(t, Marker - cv::Point(0, 15), Marker + cv::Point(0, 15), cv::Scalar(0), 3);
        return t;
    }();
    return image;
}

// The feature region a position without angle-correction ROI uses.
cv::Mat DefaultMask(const cv::Size &size)
{
    cv::Mat mask = cv::Mat::zeros(size, CV_8UC1);
    mask(cv::Rect(size.width / 4, size.height / 4, 3 * size.width / 4, 3 * size.height / 4)).setTo(255);
    return mask;
}

// Where the marker patch of the template sits in `image`, searched near its own place.
cv::Point2d MarkerIn(const cv::Mat &image)
{
    const cv::Rect patch(Marker.x - 30, Marker.y - 30, 61, 61);
    const cv::Rect around(patch.x - 15, patch.y - 15, patch.width + 30, patch.height + 30);
    cv::Mat result;
    cv::matchTemplate(image(around), Template1080()(patch), result, cv::TM_SQDIFF);
    cv::Point best;
    cv::minMaxLoc(result, nullptr, nullptr, &best);
    return cv::Point2d(around.x + best.x + 30, around.y + best.y + 30);
}

// What registration found for one frame, and the calling thread's random state afterwards.
struct Found
{
    std::vector<cv::KeyPoint> keypoints;
    int matches = 0;
    cv::Mat homography;
    uint64 stateAfter = 0;
};

// The frame -> template homography by the stitching module's best-of-two-nearest matcher, from the
// given random state of the calling thread.
Found ByStitchingMatcher(const RegisterModel &model, const cv::Mat &frame, uint64 state)
{
    cv::theRNG().state = state;
    std::vector<cv::detail::ImageFeatures> features = model.Features();
    ComputeSiftFeatures(model, frame, features[0], 0);
    Found found;
    found.keypoints = features[0].keypoints;
    std::vector<cv::detail::MatchesInfo> pairwise;
    cv::detail::BestOf2NearestMatcher matcher(false, 0.4f, 6, 6);
    matcher(features, pairwise);
    const std::vector<cv::DMatch> &matches = pairwise[1].matches;
    found.matches = int(matches.size());
    std::vector<cv::Point2f> from, to;
    for (const cv::DMatch &m : matches) {
        from.push_back(features[0].keypoints[m.queryIdx].pt / model.Scale());
        to.push_back(features[1].keypoints[m.trainIdx].pt / model.Scale());
    }
    std::vector<uchar> inliers;
    if (matches.size() >= 4)
        found.homography = cv::findHomography(from, to, cv::RANSAC, 3.0, inliers, 2000, 0.995);
    found.stateAfter = cv::theRNG().state;
    return found;
}

// Align from the given random state of the calling thread.
Found ByAlign(RegisterModel &model, const cv::Mat &frame, uint64 state, cv::Mat *alignedOut = nullptr)
{
    cv::theRNG().state = state;
    cv::Mat aligned(frame.size(), CV_8UC1, cv::Scalar(0));
    model.Align(frame, aligned, 0.4f);
    if (alignedOut)
        *alignedOut = aligned;
    Found found;
    found.keypoints = model.Features()[0].keypoints;
    found.matches = model.LastAlignment().matches;
    found.homography = model.LastAlignment().homography;
    found.stateAfter = cv::theRNG().state;
    return found;
}

bool SameKeypoints(const std::vector<cv::KeyPoint> &a, const std::vector<cv::KeyPoint> &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].pt != b[i].pt || a[i].size != b[i].size || a[i].angle != b[i].angle || a[i].octave != b[i].octave)
            return false;
    return true;
}
}  // namespace

class TestRegisterModel : public QObject
{
    Q_OBJECT
private slots:
    void workScale_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<float>("scale");
        QTest::addColumn<int>("maskWidth");
        QTest::addColumn<int>("maskHeight");
        QTest::newRow("1920 x 1080 is reduced") << 1920 << 1080 << std::sqrt(500000.0f / (1920 * 1080)) << 943 << 530;
        QTest::newRow("640 x 480 keeps its size") << 640 << 480 << 1.0f << 640 << 480;
    }
    void workScale()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(float, scale);
        QFETCH(int, maskWidth);
        QFETCH(int, maskHeight);
        RegisterModel model;
        QCOMPARE(model.Scale(), 1.0f);
        const cv::Mat blank(height, width, CV_8UC1, cv::Scalar(0));
        model.Prepare(blank, DefaultMask(blank.size()), 300);
        QCOMPARE(model.Scale(), scale);
        QCOMPARE(model.Mask().cols, maskWidth);
        QCOMPARE(model.Mask().rows, maskHeight);
    }

    void alignsShiftedAndTurnedFrame()
    {
        const cv::Mat &templ = Template1080();
        RegisterModel model;
        QVERIFY(model.Prepare(templ, DefaultMask(FullHd), 300));
        const cv::Mat frame = Turned(templ, cv::Point2f(960, 540), 2.0, 23, -14, 0);
        cv::Mat aligned(FullHd, CV_8UC1, cv::Scalar(7));
        QVERIFY(model.Align(frame, aligned, 0.4f));
        const cv::Point2d found = MarkerIn(aligned);
        QVERIFY2(std::fabs(found.x - Marker.x) <= 1 && std::fabs(found.y - Marker.y) <= 1,
                 qPrintable(QString("%1, %2").arg(found.x).arg(found.y)));
        const RegisterModel::Alignment &a = model.LastAlignment();
        QVERIFY(a.templateKeypoints >= 300);
        QVERIFY(a.frameKeypoints > 0);
        QVERIFY(a.matches >= a.inliers && a.inliers >= 4);
        QVERIFY(a.plausible);
    }

    // FLANN draws its trees from a random state, so the matches depend on it: from the model's seed, Align
    // must give exactly what the stitching matcher gives from that state, whatever the calling thread's
    // own state is, and leave that state alone.
    void matchesAsTheStitchingMatcher_data()
    {
        QTest::addColumn<cv::Mat>("templ");
        QTest::addColumn<cv::Mat>("frame");
        QTest::addColumn<bool>("masked");
        QTest::addColumn<quint64>("seed");
        const cv::Mat small = Texture(cv::Size(640, 480), 21);
        QTest::newRow("1080p turned, default seed")
            << Template1080() << Turned(Template1080(), cv::Point2f(960, 540), 2.0, 23, -14, 0) << true
            << quint64(RegisterModel::DefaultSeed);
        QTest::newRow("1080p turned, another seed")
            << Template1080() << Turned(Template1080(), cv::Point2f(960, 540), 2.0, 23, -14, 0) << true
            << quint64(0x1234567887654321ULL);
        QTest::newRow("640 x 480 relit and shifted, no mask")
            << small << Relit(Shifted(small, 7, 5, 0), 0.8, 20) << false << quint64(42);
        QTest::newRow("frame of another texture") << small << Texture(small.size(), 22) << false << quint64(7);
    }
    void matchesAsTheStitchingMatcher()
    {
        QFETCH(cv::Mat, templ);
        QFETCH(cv::Mat, frame);
        QFETCH(bool, masked);
        QFETCH(quint64, seed);
        RegisterModel model;
        model.SetSeed(seed);
        model.Prepare(templ, masked ? DefaultMask(templ.size()) : cv::Mat(), 300);
        const Found expected = ByStitchingMatcher(model, frame, seed);
        const uint64 threadState = 0x0badc0ffee0ddf00ULL;
        const Found found = ByAlign(model, frame, threadState);
        QVERIFY(SameKeypoints(found.keypoints, expected.keypoints));
        QCOMPARE(found.matches, expected.matches);
        QCOMPARE(found.homography.empty(), expected.homography.empty());
        if (!expected.homography.empty())
            QCOMPARE(cv::countNonZero(found.homography != expected.homography), 0);
        QCOMPARE(found.stateAfter, threadState);
    }

    // The same frame aligned on a fresh thread, as a pool thread would, matches a fresh main thread's first call.
    void freshThreadsAgree()
    {
        RegisterModel model;
        QVERIFY(model.Prepare(Template1080(), DefaultMask(FullHd), 300));
        const cv::Mat frame = Turned(Template1080(), cv::Point2f(960, 540), 2.0, 23, -14, 0);
        const Found expected = ByStitchingMatcher(model, frame, cv::RNG().state);
        Found found;
        std::thread([&] { found = ByAlign(model, frame, cv::theRNG().state); }).join();
        QCOMPARE(found.matches, expected.matches);
        QCOMPARE(cv::countNonZero(found.homography != expected.homography), 0);
    }

    // One frame aligned again and again: on fresh threads and on this one, from every thread state, after
    // other work that draws random numbers and builds FLANN indices, and after the seed was changed and set
    // back. Every time the same keypoints, matches, homography and aligned frame, bit for bit.
    void sameAlignmentOnAnyThread()
    {
        RegisterModel model;
        model.SetSeed(RegisterModel::SeedFor(3, 1));
        QVERIFY(model.Prepare(Template1080(), DefaultMask(FullHd), 300));
        const cv::Mat frame = Turned(Template1080(), cv::Point2f(960, 540), 2.0, 23, -14, 0);
        cv::Mat firstAligned;
        const Found first = ByAlign(model, frame, cv::theRNG().state, &firstAligned);
        QVERIFY(!first.homography.empty());
        const auto otherWork = [] {
            cv::Mat noise(200, 128, CV_32F);
            cv::randu(noise, 0, 1);
            cv::flann::Index index(noise, cv::flann::KDTreeIndexParams());
        };
        const auto same = [&](const Found &found, const cv::Mat &aligned) {
            return SameKeypoints(found.keypoints, first.keypoints) && found.matches == first.matches &&
                   found.homography.size() == first.homography.size() &&
                   cv::countNonZero(found.homography != first.homography) == 0 &&
                   cv::countNonZero(aligned != firstAligned) == 0;
        };
        for (const uint64 state : {0x1ULL, 0xfedcba9876543210ULL, 0xffffffffULL}) {
            Found found;
            cv::Mat aligned;
            std::thread([&] {
                otherWork();
                found = ByAlign(model, frame, state, &aligned);
            }).join();
            QVERIFY2(same(found, aligned), qPrintable(QString("thread state %1").arg(state, 0, 16)));
            otherWork();
            found = ByAlign(model, frame, state, &aligned);
            QVERIFY2(same(found, aligned), qPrintable(QString("this thread, state %1").arg(state, 0, 16)));
        }
        // A camera's share of threads: the search rows and the warp shared out among them, or all in its own.
        for (const int share : {1, 2, 3, 4}) {
            Found found;
            cv::Mat aligned;
            std::thread([&] {
                SplitWork::SetShare(share);
                found = ByAlign(model, frame, 5, &aligned);
            }).join();
            QVERIFY2(same(found, aligned), qPrintable(QString("split over %1 threads").arg(share)));
        }
        model.SetSeed(RegisterModel::SeedFor(3, 2));
        model.SetSeed(RegisterModel::SeedFor(3, 1));
        cv::Mat aligned;
        QVERIFY(same(ByAlign(model, frame, 99, &aligned), aligned));
    }

    // One keypoint has no second neighbour; the stitching matcher throws there, registration just fails.
    void singleKeypointFails()
    {
        cv::Mat templ = Texture(cv::Size(640, 480), 11);
        RegisterModel model;
        QVERIFY(model.Prepare(templ, cv::Mat(), 300));
        // A small lopsided spot on a flat background: SIFT finds it once.
        cv::Mat frame(templ.size(), CV_8UC1, cv::Scalar(128));
        cv::circle(frame, cv::Point(320, 240), 3, cv::Scalar(209), cv::FILLED);
        cv::circle(frame, cv::Point(323, 240), 1, cv::Scalar(209), cv::FILLED);
        cv::GaussianBlur(frame, frame, cv::Size(0, 0), 1);
        cv::Mat out(templ.size(), CV_8UC1, cv::Scalar(7));
        QVERIFY(!model.Align(frame, out, 0.4f));
        QCOMPARE(model.LastAlignment().frameKeypoints, 1);
        QCOMPARE(model.LastAlignment().matches, 0);
        QCOMPARE(cv::countNonZero(out != 7), 0);
    }

    // Setting a position up again keeps the features of an unchanged template; any change of the
    // template's pixels (also in its own buffer) or of the mask must give the new template's features.
    void preparedAgain_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("nothing changed") << "none";
        QTest::newRow("another template") << "template";
        QTest::newRow("one pixel changed in place") << "pixel";
        QTest::newRow("another mask") << "mask";
        QTest::newRow("mask dropped") << "no mask";
    }
    void preparedAgain()
    {
        QFETCH(QString, change);
        cv::Mat templ = Texture(cv::Size(640, 480), 31);
        cv::Mat mask = DefaultMask(templ.size());
        RegisterModel model;
        QVERIFY(model.Prepare(templ, mask, 300));
        if (change == "template")
            templ = Texture(templ.size(), 32);
        else if (change == "pixel")
            cv::circle(templ, cv::Point(400, 300), 8, cv::Scalar(255), cv::FILLED);
        else if (change == "mask")
            mask(cv::Rect(160, 120, 200, 200)).setTo(0);
        else if (change == "no mask")
            mask = cv::Mat();
        model.Prepare(templ, mask, 300);
        RegisterModel fresh;
        fresh.Prepare(templ, mask, 300);
        QVERIFY(SameKeypoints(model.Features()[1].keypoints, fresh.Features()[1].keypoints));
        const cv::Mat a = model.Features()[1].descriptors.getMat(cv::ACCESS_READ);
        const cv::Mat b = fresh.Features()[1].descriptors.getMat(cv::ACCESS_READ);
        QCOMPARE(a.size(), b.size());
        QCOMPARE(cv::countNonZero(a != b), 0);
        QCOMPARE(model.Mask().empty(), fresh.Mask().empty());
        if (!fresh.Mask().empty())
            QCOMPARE(cv::countNonZero(model.Mask() != fresh.Mask()), 0);
    }

    void identicalFrameGivesIdentity()
    {
        const cv::Mat &templ = Template1080();
        RegisterModel model;
        QVERIFY(model.Prepare(templ, DefaultMask(FullHd), 300));
        cv::Mat aligned(FullHd, CV_8UC1);
        QVERIFY(model.Align(templ, aligned, 0.4f));
        const cv::Mat h = model.LastAlignment().homography / model.LastAlignment().homography.at<double>(2, 2);
        const cv::Mat linear = h(cv::Rect(0, 0, 2, 2)) - cv::Mat::eye(2, 2, CV_64F);
        QVERIFY(cv::norm(linear, cv::NORM_INF) < 2e-3);
        QVERIFY(std::fabs(h.at<double>(0, 2)) < 0.5 && std::fabs(h.at<double>(1, 2)) < 0.5);
        QVERIFY(std::fabs(h.at<double>(2, 0)) < 1e-5 && std::fabs(h.at<double>(2, 1)) < 1e-5);
        cv::Mat diff;
        cv::absdiff(aligned(cv::Rect(100, 100, 1700, 880)), templ(cv::Rect(100, 100, 1700, 880)), diff);
        QVERIFY(cv::mean(diff)[0] < 2.0);
    }

    void blankTemplateNeverAligns()
    {
        const cv::Mat blank(480, 640, CV_8UC1, cv::Scalar(90));
        RegisterModel model;
        QVERIFY(!model.Prepare(blank, cv::Mat(), 300));
        QCOMPARE(model.LastAlignment().templateKeypoints, 0);
        const cv::Mat frame = Texture(blank.size(), 3);
        cv::Mat out(blank.size(), CV_8UC1, cv::Scalar(7));
        QVERIFY(!model.Align(frame, out, 0.4f));
        QCOMPARE(cv::countNonZero(out != 7), 0);
        QCOMPARE(model.LastAlignment().matches, 0);
    }

    void unpreparedModelAndEmptyFrameFail()
    {
        RegisterModel model;
        cv::Mat out;
        QVERIFY(!model.Align(Texture(cv::Size(320, 240), 5), out, 0.4f));
        QVERIFY(out.empty());
        QVERIFY(!model.Align(cv::Mat(), out, 0.4f));
    }

    void maskOfWrongSizeRefused()
    {
        RegisterModel model;
        const cv::Mat templ = Texture(cv::Size(640, 480), 9);
        QVERIFY(!model.Prepare(templ, cv::Mat::ones(100, 100, CV_8UC1), 10));
        QVERIFY(!model.Prepare(templ, cv::Mat::ones(480, 640, CV_16UC1), 10));
        QVERIFY(!model.Prepare(cv::Mat(), cv::Mat(), 0));
    }

    void frameWithoutCommonFeaturesFails()
    {
        const cv::Mat templ = Texture(cv::Size(640, 480), 11);
        RegisterModel model;
        QVERIFY(model.Prepare(templ, cv::Mat(), 300));
        cv::Mat out(templ.size(), CV_8UC1, cv::Scalar(7));
        QVERIFY(!model.Align(cv::Mat(templ.size(), CV_8UC1, cv::Scalar(128)), out, 0.4f));
        QCOMPARE(model.LastAlignment().frameKeypoints, 0);
        QCOMPARE(cv::countNonZero(out != 7), 0);
    }

    void zoomedFrameIsRejected()
    {
        // The part seen 2.5 times larger: features still match, but no fixed camera produces that warp.
        const cv::Mat templ = Texture(cv::Size(640, 480), 13);
        RegisterModel model;
        QVERIFY(model.Prepare(templ, cv::Mat(), 300));
        cv::Mat zoom = cv::getRotationMatrix2D(cv::Point2f(320, 240), 0.0, 2.5);
        cv::Mat frame;
        cv::warpAffine(templ, frame, zoom, templ.size(), cv::INTER_LINEAR, cv::BORDER_REFLECT);
        cv::Mat out(templ.size(), CV_8UC1, cv::Scalar(7));
        QVERIFY(!model.Align(frame, out, 0.4f));
        QVERIFY(model.LastAlignment().homographyFound);
        QVERIFY(!model.LastAlignment().plausible);
        QVERIFY(model.LastAlignment().inliers >= 4);
        QCOMPARE(cv::countNonZero(out != 7), 0);
    }

    void plausibleHomography_data()
    {
        QTest::addColumn<cv::Mat>("h");
        QTest::addColumn<bool>("plausible");
        const double a = 2.0 * CV_PI / 180.0;
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("identity") << cv::Mat(cv::Mat::eye(3, 3, CV_64F)) << true;
        QTest::newRow("2 degrees and a shift")
            << cv::Mat((cv::Mat_<double>(3, 3) << std::cos(a), -std::sin(a), 25, std::sin(a), std::cos(a), -14, 0, 0, 1)) << true;
        QTest::newRow("scaled by w") << cv::Mat((cv::Mat_<double>(3, 3) << 2, 0, 10, 0, 2, 4, 0, 0, 2)) << true;
        QTest::newRow("mild perspective") << cv::Mat((cv::Mat_<double>(3, 3) << 1, 0, 0, 0, 1, 0, 1e-5, 2e-5, 1)) << true;
        QTest::newRow("not finite") << cv::Mat((cv::Mat_<double>(3, 3) << 1, 0, nan, 0, 1, 0, 0, 0, 1)) << false;
        QTest::newRow("infinite") << cv::Mat((cv::Mat_<double>(3, 3) << inf, 0, 0, 0, 1, 0, 0, 0, 1)) << false;
        QTest::newRow("area x3") << cv::Mat((cv::Mat_<double>(3, 3) << 1.8, 0, 0, 0, 1.7, 0, 0, 0, 1)) << false;
        QTest::newRow("scale 0.4") << cv::Mat((cv::Mat_<double>(3, 3) << 0.4, 0, 0, 0, 0.4, 0, 0, 0, 1)) << false;
        QTest::newRow("one axis 2.2, area 1.1") << cv::Mat((cv::Mat_<double>(3, 3) << 2.2, 0, 0, 0, 0.5, 0, 0, 0, 1)) << false;
        QTest::newRow("mirrored") << cv::Mat((cv::Mat_<double>(3, 3) << -1, 0, 640, 0, 1, 0, 0, 0, 1)) << false;
        QTest::newRow("strong shear") << cv::Mat((cv::Mat_<double>(3, 3) << 1, 0.5, 0, 0, 1, 0, 0, 0, 1)) << false;
        QTest::newRow("frame corner behind the horizon") << cv::Mat((cv::Mat_<double>(3, 3) << 1, 0, 0, 0, 1, 0, -0.002, 0, 1)) << false;
        QTest::newRow("degenerate w") << cv::Mat((cv::Mat_<double>(3, 3) << 1, 0, 0, 0, 1, 0, 0, 0, 0)) << false;
    }
    void plausibleHomography()
    {
        QFETCH(cv::Mat, h);
        QFETCH(bool, plausible);
        QCOMPARE(RegisterModel::PlausibleHomography(h, cv::Size(640, 480)), plausible);
    }
};

QTEST_GUILESS_MAIN(TestRegisterModel)
#include "tst_registermodel.moc"
