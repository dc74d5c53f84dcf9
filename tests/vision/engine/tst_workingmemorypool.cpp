// The pool of large image buffers: a freed large buffer serves the next one of its size or a little
// smaller on any thread, small ones stay malloc's, a size no longer asked for goes back, no buffer is ever
// handed to two owners at once, the pool installed (as keeping the evaluation's working memory installs it)
// serves every cv::Mat and out of use keeps nothing, and registration and verdicts come out bit for bit as
// with malloc's buffers.
#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "cammerfixture.h"
#include "syntheticimages.h"
#include "vision/engine/parallelevaluation.h"
#include "vision/engine/workingmemorypool.h"
#include "vision/record/funccodes.h"

namespace {
// A matrix whose buffer comes from `pool`.
cv::Mat MadeBy(WorkingMemoryPool &pool, int rows, int cols, int type)
{
    cv::Mat m;
    m.allocator = &pool;
    m.create(rows, cols, type);
    return m;
}

// What one evaluation of position 0 left: the registration, the aligned frame and every verdict.
struct Evaluated
{
    cv::Mat homography;
    cv::Mat aligned;
    std::vector<int> values;
    std::vector<int> oks;
};

Evaluated EvaluatedOf(const CammerFixture &f)
{
    Evaluated e;
    e.homography = f.engine->Registration(0).LastAlignment().homography.clone();
    e.aligned = f.data->alignedFrame.clone();
    for (int i = 0; i < f.data->liveRecord.roiCount[0]; ++i) {
        e.values.push_back(f.data->roiValue[i]);
        e.oks.push_back(f.data->roiOk[i]);
    }
    return e;
}

bool Same(const Evaluated &a, const Evaluated &b)
{
    return a.homography.size() == b.homography.size() && cv::countNonZero(a.homography != b.homography) == 0 &&
           cv::countNonZero(a.aligned != b.aligned) == 0 && a.values == b.values && a.oks == b.oks;
}
}  // namespace

class TestWorkingMemoryPool : public QObject
{
    Q_OBJECT
private slots:
    void largeBufferServesTheNextOfItsSize_data()
    {
        QTest::addColumn<int>("firstBytes");
        QTest::addColumn<int>("secondBytes");
        QTest::addColumn<bool>("otherThread");
        QTest::addColumn<bool>("reused");
        const int pyramid = 1886 * 1060 * 4;
        QTest::newRow("pyramid image, taken again on this thread") << pyramid << pyramid << false << true;
        QTest::newRow("pyramid image, taken again on another thread") << pyramid << pyramid << true << true;
        QTest::newRow("smallest pooled size") << (1 << 20) << (1 << 20) << true << true;
        QTest::newRow("descriptors of a few keypoints fewer") << 2000000 << 1950000 << false << true;
        QTest::newRow("descriptors of a few keypoints more get their own") << 1950000 << 2000000 << false << false;
        QTest::newRow("a buffer far smaller gets its own") << 2000000 << 1200000 << false << false;
    }
    void largeBufferServesTheNextOfItsSize()
    {
        QFETCH(int, firstBytes);
        QFETCH(int, secondBytes);
        QFETCH(bool, otherThread);
        QFETCH(bool, reused);
        WorkingMemoryPool pool;
        const uchar *first = nullptr;
        {
            cv::Mat m = MadeBy(pool, 1, firstBytes, CV_8UC1);
            first = m.data;
            QVERIFY(pool.BytesInUse() >= size_t(firstBytes));
        }
        QCOMPARE(pool.BytesInUse(), size_t(0));
        const size_t keptFirst = pool.BytesKept();
        QVERIFY(keptFirst >= size_t(firstBytes));
        const uchar *second = nullptr;
        const auto take = [&] {
            cv::Mat m = MadeBy(pool, 1, secondBytes, CV_8UC1);
            m.setTo(7);
            second = m.data;
        };
        if (otherThread)
            std::thread(take).join();
        else
            take();
        QCOMPARE(second == first, reused);
        if (reused)
            QCOMPARE(pool.BytesKept(), keptFirst);
        else
            QVERIFY(pool.BytesKept() >= keptFirst + size_t(secondBytes));
    }

    void smallBufferStaysMallocs()
    {
        WorkingMemoryPool pool;
        MadeBy(pool, 1, int(WorkingMemoryPool::SmallestPooled) - 1, CV_8UC1);
        QCOMPARE(pool.BytesKept(), size_t(0));
        QCOMPARE(pool.BytesInUse(), size_t(0));
    }

    // Buffers of a size asked for in every round stay; one of a size no longer asked for is given back
    // once as many other buffers were handed out as the pool waits for.
    void sizeNoLongerAskedForGoesBack()
    {
        WorkingMemoryPool pool;
        const size_t old = 3 << 20, current = 2 << 20;
        MadeBy(pool, 1, int(old), CV_8UC1);
        for (uint64_t k = 0; k < WorkingMemoryPool::StaleAfter / 2; ++k)
            MadeBy(pool, 1, int(current), CV_8UC1);
        QCOMPARE(pool.BytesKept(), old + current);
        for (uint64_t k = 0; k < WorkingMemoryPool::StaleAfter; ++k)
            MadeBy(pool, 1, int(current), CV_8UC1);
        QCOMPARE(pool.BytesKept(), current);
        pool.Release();
        QCOMPARE(pool.BytesKept(), size_t(0));
    }

    // Threads taking and freeing buffers of a few sizes at once: each finds in its buffers what it wrote.
    void everyBufferHasOneOwner()
    {
        WorkingMemoryPool pool;
        constexpr int threads = 8, rounds = 150;
        const int sizes[] = {1 << 20, 3 << 19, 2 << 20, 300 << 10};
        std::atomic<int> wrong{0};
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t) {
            workers.emplace_back([&, t] {
                std::vector<cv::Mat> held;
                for (int r = 0; r < rounds; ++r) {
                    const uchar mark = uchar(t * rounds + r);
                    held.push_back(MadeBy(pool, 1, sizes[(t + r) % 4], CV_8UC1));
                    held.back().setTo(mark);
                    std::this_thread::yield();
                    if (held.size() == 3) {
                        const uchar expected = uchar(mark - 2);
                        double lo = 0, hi = 0;
                        cv::minMaxLoc(held.front(), &lo, &hi);
                        if (lo != expected || hi != expected)
                            ++wrong;
                        held.erase(held.begin());
                    }
                }
            });
        }
        for (std::thread &w : workers)
            w.join();
        QCOMPARE(wrong.load(), 0);
        QCOMPARE(pool.BytesInUse(), size_t(0));
        QVERIFY(pool.BytesKept() > 0);
    }

    void installedServesEveryMatAndOutOfUseKeepsNothing()
    {
        WorkingMemoryPool &pool = WorkingMemoryPool::Instance();
        WorkingMemoryPool::Install(true);
        const size_t inUse = pool.BytesInUse();
        cv::Mat before(1080, 1920, CV_32F, cv::Scalar(1));
        QCOMPARE(before.u->currAllocator, static_cast<const cv::MatAllocator *>(&pool));
        QVERIFY(pool.BytesInUse() >= inUse + 1080 * 1920 * 4);
        cv::Mat blurred;
        cv::GaussianBlur(before, blurred, cv::Size(5, 5), 1.5);
        blurred.release();
        QVERIFY(pool.BytesKept() > 0);

        WorkingMemoryPool::Install(false);
        QCOMPARE(cv::Mat::getDefaultAllocator(), cv::Mat::getStdAllocator());
        QCOMPARE(pool.BytesKept(), size_t(0));
        // Made while the pool was in use, freed after: given straight back.
        before.release();
        QCOMPARE(pool.BytesKept(), size_t(0));
        QCOMPARE(pool.BytesInUse(), inUse);
        cv::Mat after(1080, 1920, CV_32F);
        QCOMPARE(after.u->currAllocator, cv::Mat::getStdAllocator());
    }

    // Keeping the working memory, as the program asks at start, is what puts the pool under the
    // evaluation: a frame's buffer made on any thread comes from it; not keeping it, from malloc again.
    void keepingTheWorkingMemoryInstallsThePool_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::newRow("kept: the pool's") << true;
        QTest::newRow("not kept: malloc's") << false;
    }
    void keepingTheWorkingMemoryInstallsThePool()
    {
        QFETCH(bool, keep);
        ParallelEvaluation::KeepWorkingMemory(keep);
        auto back = qScopeGuard([] { ParallelEvaluation::KeepWorkingMemory(false); });
        const cv::MatAllocator *made = nullptr;
        std::thread([&made] {
            cv::Mat frame(1080, 1920, CV_8UC1);
            made = frame.u->currAllocator;
        }).join();
        const cv::MatAllocator *expected = keep ? static_cast<const cv::MatAllocator *>(&WorkingMemoryPool::Instance())
                                                : cv::Mat::getStdAllocator();
        QCOMPARE(made, expected);
    }

    // A camera aligning a turned textured frame and checking it, evaluated with malloc's buffers and
    // then several times with the pool's, which come back holding the last frame's pixels.
    void sameRegistrationAndVerdicts()
    {
        const cv::Size frameSize(800, 600);
        CammerFixture f(frameSize.width, frameSize.height, false, 2, 3, 2);
        f.param.slot[Slot::AngleCorrectionByRegistration] = 1;
        f.param.slot[Slot::PositionEnabled0 + 1] = 0;
        const cv::Mat scene = SyntheticImages::Texture(frameSize, 77);
        f.AddRect(0, QRect(150, 150, 200, 150), FuncCode::Defect, 3, 10, 100);
        f.AddRect(0, QRect(450, 300, 200, 150), FuncCode::Defect, 3, 10, 100);
        f.AddRect(0, QRect(300, 200, 200, 200), FuncCode::WhiteArea, 0, 200, 2000);
        f.SetTemplate(0, 0, scene);
        f.BuildEngine();
        cv::Mat frame = SyntheticImages::Turned(scene, cv::Point2f(400, 300), 1.5, 9, -6, 0);
        cv::rectangle(frame, cv::Rect(500, 340, 12, 9), cv::Scalar(255), cv::FILLED);
        f.SetFrame(frame);
        f.Evaluate(0);
        const Evaluated expected = EvaluatedOf(f);
        QVERIFY(!expected.homography.empty());

        WorkingMemoryPool::Install(true);
        std::vector<bool> same;
        for (int round = 0; round < 3; ++round) {
            f.Evaluate(0);
            same.push_back(Same(EvaluatedOf(f), expected));
        }
        const bool pooled = WorkingMemoryPool::Instance().BytesKept() > 0;
        WorkingMemoryPool::Install(false);
        QVERIFY(pooled);
        QCOMPARE(same, std::vector<bool>(3, true));
    }
};

QTEST_GUILESS_MAIN(TestWorkingMemoryPool)
#include "tst_workingmemorypool.moc"
