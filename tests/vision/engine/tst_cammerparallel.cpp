// Several cameras evaluated at once, whichever way they share the cores with OpenCV's threads: every
// camera gets the results it gets alone, and the operator-log lines, the temperature list and the result
// records follow camera order; and one frame gets the same registration and verdict on whichever thread,
// in whichever order and after whatever other work it is evaluated. Each camera's image work keeps to one
// thread of its own, where the memory it freed last time waits for it.
#include <QtConcurrent>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

#include <opencv2/flann.hpp>
#include <opencv2/imgproc.hpp>

#include "cammerfixture.h"
#include "results/temperaturechartdata.h"
#include "syntheticimages.h"
#include "vision/record/funccodes.h"
#include "vision/engine/parallelevaluation.h"

namespace {
const cv::Size Frame(800, 600);

// What one evaluation of position 0 left: the registration, the aligned frame and every verdict.
struct Evaluated
{
    cv::Mat homography;
    int matches = 0;
    cv::Mat aligned;
    std::vector<int> values;
    std::vector<int> oks;
    bool overallOk = false;
};

Evaluated EvaluatedOf(const CammerFixture &f)
{
    Evaluated e;
    e.homography = f.engine->Registration(0).LastAlignment().homography.clone();
    e.matches = f.engine->Registration(0).LastAlignment().matches;
    e.aligned = f.data->alignedFrame.clone();
    for (int i = 0; i < f.data->liveRecord.roiCount[0]; ++i) {
        e.values.push_back(f.data->roiValue[i]);
        e.oks.push_back(f.data->roiOk[i]);
    }
    e.overallOk = f.data->overallOk;
    return e;
}

QString Differences(const Evaluated &a, const Evaluated &b)
{
    QStringList out;
    if (a.homography.size() != b.homography.size() || cv::countNonZero(a.homography != b.homography) != 0)
        out << "homography";
    if (a.matches != b.matches)
        out << QString("matches %1 / %2").arg(a.matches).arg(b.matches);
    if (cv::countNonZero(a.aligned != b.aligned) != 0)
        out << "aligned frame";
    if (a.values != b.values || a.oks != b.oks || a.overallOk != b.overallOk)
        out << "verdicts";
    return out.join(", ");
}

// A camera (index 2) aligning a turned textured frame, with defect and spot checks on the aligned frame.
std::unique_ptr<CammerFixture> RegisteringCamera()
{
    auto f = std::make_unique<CammerFixture>(Frame.width, Frame.height, false, 2, 3, 2);
    f->param.slot[Slot::AngleCorrectionByRegistration] = 1;
    f->param.slot[Slot::PositionEnabled0 + 1] = 0;
    const cv::Mat scene = SyntheticImages::Texture(Frame, 77);
    f->AddRect(0, QRect(150, 150, 200, 150), FuncCode::Defect, 3, 10, 100);
    f->AddRect(0, QRect(450, 300, 200, 150), FuncCode::Defect, 3, 10, 100);
    f->AddRect(0, QRect(300, 200, 200, 200), FuncCode::WhiteArea, 0, 200, 2000);
    f->SetTemplate(0, 0, scene);
    f->BuildEngine();
    cv::Mat frame = SyntheticImages::Turned(scene, cv::Point2f(400, 300), 1.5, 9, -6, 0);
    cv::rectangle(frame, cv::Rect(500, 340, 12, 9), cv::Scalar(255), cv::FILLED);
    f->SetFrame(frame);
    return f;
}

// Work that draws from the thread's random state and leaves it elsewhere.
void OtherWork()
{
    cv::Mat noise(300, 128, CV_32F);
    cv::randu(noise, 0, 1);
    cv::flann::Index index(noise, cv::flann::KDTreeIndexParams());
}
}  // namespace

class TestCammerParallel : public QObject
{
    Q_OBJECT
private slots:
    void sameAsOneAfterAnother_data()
    {
        QTest::addColumn<int>("sharing");
        QTest::newRow("nested OpenCV loops") << int(ParallelEvaluation::Sharing::Nested);
        QTest::newRow("a thread per camera") << int(ParallelEvaluation::Sharing::ThreadPerCamera);
        QTest::newRow("one OpenCV loop") << int(ParallelEvaluation::Sharing::OneLoop);
        QTest::newRow("by the cores") << int(ParallelEvaluation::Sharing::ByCores);
    }
    void sameAsOneAfterAnother()
    {
        QFETCH(int, sharing);
        const ParallelEvaluation::Sharing before = ParallelEvaluation::CurrentSharing();
        ParallelEvaluation::SetSharing(static_cast<ParallelEvaluation::Sharing>(sharing));
        constexpr int cameras = 6;
        std::vector<std::unique_ptr<CammerFixture>> fixtures;
        for (int c = 0; c < cameras; ++c)
            fixtures.push_back(std::make_unique<CammerFixture>(320, 240, false, 2, 3, c));
        StationState shared;
        QStringList log;
        shared.operatorLog = [&](const QString &line) { log.append(line); };
        QList<CammerAlgorithm *> engines;
        for (int c = 0; c < cameras; ++c) {
            CammerFixture &f = *fixtures[c];
            const int broken = f.AddRect(0, QRect(10, 10, 50, 50), FuncCode::Spot, 0x3200, 0, 1000);
            f.AddRect(0, QRect(70, 10, 50, 50), FuncCode::Temperature, 90, 0x10050, 0x140078);
            f.AddRect(0, QRect(130, 100, 100, 100), FuncCode::BlackArea, 0, 50, 400);
            if (c % 2)
                f.data->liveRoiMasks[broken] = cv::Mat();
            cv::Mat frame(240, 320, CV_8UC1, cv::Scalar(128));
            frame(cv::Rect(140, 110, 10 + 10 * c, 20)).setTo(0);
            f.SetFrame(frame);
            f.engine = std::make_unique<CammerAlgorithm>(&f.data->liveRecord, f.data.get(), &shared);
            f.engine->temperatureOf = [c](int, int) { return 100 + c; };
            engines.append(f.engine.get());
        }
        TemperatureChartData *store = TemperatureChartData::instance();
        const int queued = store->QueuedRows();
        QList<int> committed;
        ParallelEvaluation::Hooks hooks;
        hooks.beforeCommit = [&](int k) {
            committed.append(k);
            ResultRecord current = store->CurrentResult();
            current.camera = k;
            store->SetCurrentResult(current);
        };
        const QList<DetectionOutcome> outcomes = ParallelEvaluation::Run(engines, 0, 0, hooks);
        ParallelEvaluation::SetSharing(before);

        QCOMPARE(committed, (QList<int>{0, 1, 2, 3, 4, 5}));
        QCOMPARE(log, (QStringList{"REG RUN ERROR = 1, 0, -1", "REG RUN ERROR = 3, 0, -1",
                                   "REG RUN ERROR = 5, 0, -1"}));
        QCOMPARE(shared.temperatures, (QVector<int>{100, 101, 102, 103, 104, 105}));
        const QList<ResultRow> rows = store->QueuedRowList().mid(queued);
        QCOMPARE(rows.size(), cameras);
        for (int c = 0; c < cameras; ++c) {
            const CammerData &d = *fixtures[c]->data;
            const int area = 19 * (10 + 10 * c - 1) - 2;
            QCOMPARE(rows[c].camera, c);
            QCOMPARE(d.roiValue[2], area);
            QCOMPARE(d.roiOk[2], area <= 400);
            QCOMPARE(outcomes[c].verdict, d.overallOk);
            QCOMPARE(d.overallOk, c == 0);
            QCOMPARE(outcomes[c].results.size(), c % 2 ? 2 : 3);
        }
    }

    void cameraKeepsItsThread_data()
    {
        QTest::addColumn<int>("sharing");
        QTest::newRow("nested OpenCV loops") << int(ParallelEvaluation::Sharing::Nested);
        QTest::newRow("a thread per camera") << int(ParallelEvaluation::Sharing::ThreadPerCamera);
    }
    void cameraKeepsItsThread()
    {
        QFETCH(int, sharing);
        const ParallelEvaluation::Sharing before = ParallelEvaluation::CurrentSharing();
        ParallelEvaluation::SetSharing(static_cast<ParallelEvaluation::Sharing>(sharing));
        constexpr int cameras = 4;
        std::vector<std::unique_ptr<CammerFixture>> fixtures;
        QList<CammerAlgorithm *> engines;
        for (int c = 0; c < cameras; ++c) {
            fixtures.push_back(std::make_unique<CammerFixture>(160, 120, false, 2, 3, c));
            fixtures.back()->AddRect(0, QRect(10, 10, 50, 50), FuncCode::BlackArea, 0, 50, 400);
            engines.append(&fixtures.back()->BuildEngine());
        }
        QMutex mutex;
        QMap<int, QSet<QThread *>> threads;
        ParallelEvaluation::Hooks hooks;
        hooks.imageWork = [&](int k) {
            QMutexLocker lock(&mutex);
            threads[engines[k]->CameraIndex()].insert(QThread::currentThread());
        };
        for (int round = 0; round < 6; ++round) {
            // Other work keeps the shared pool's threads busy in between.
            std::vector<QFuture<void>> busy;
            for (int k = 0; k < QThread::idealThreadCount(); ++k)
                busy.push_back(QtConcurrent::run(ParallelEvaluation::Pool(), OtherWork));
            ParallelEvaluation::Run(engines, 0, 0, hooks);
            for (QFuture<void> &b : busy)
                b.waitForFinished();
        }
        ParallelEvaluation::SetSharing(before);
        QSet<QThread *> all;
        for (int c = 0; c < cameras; ++c) {
            QVERIFY2(threads[c].size() == 1, qPrintable(QString("camera %1 on %2 threads").arg(c).arg(threads[c].size())));
            all.unite(threads[c]);
        }
        QCOMPARE(all.size(), cameras);
        QVERIFY(threads[0].contains(QThread::currentThread()));
        while (!fixtures.empty())
            fixtures.pop_back();
    }

    // The registration of a camera's position draws from its own fixed random state: the same frame,
    // evaluated first on this thread, then on a fresh thread after other work, then by several engines
    // at once in one order and in the other (after the pool threads did other work), aligns bit for bit
    // the same and gets the same verdicts.
    void sameVerdictOnAnyThreadInAnyOrder()
    {
        const ParallelEvaluation::Sharing before = ParallelEvaluation::CurrentSharing();
        std::vector<std::unique_ptr<CammerFixture>> fixtures;
        for (int k = 0; k < 4; ++k)
            fixtures.push_back(RegisteringCamera());
        CammerFixture &first = *fixtures[0];
        cv::theRNG().state = 0x5eed;
        first.Evaluate(0);
        const Evaluated expected = EvaluatedOf(first);
        QVERIFY(!expected.homography.empty());
        QVERIFY(expected.matches >= 4);

        Evaluated again;
        std::thread([&] {
            OtherWork();
            first.Evaluate(0);
            again = EvaluatedOf(first);
        }).join();
        QVERIFY2(Differences(again, expected).isEmpty(), qPrintable(Differences(again, expected)));

        for (const bool reversed : {false, true}) {
            for (const auto sharing : {ParallelEvaluation::Sharing::ThreadPerCamera, ParallelEvaluation::Sharing::Nested}) {
                ParallelEvaluation::SetSharing(sharing);
                std::vector<QFuture<void>> busy;
                for (int k = 0; k < 2 * QThread::idealThreadCount(); ++k)
                    busy.push_back(QtConcurrent::run(ParallelEvaluation::Pool(), OtherWork));
                for (QFuture<void> &b : busy)
                    b.waitForFinished();
                QList<CammerAlgorithm *> engines;
                for (auto &f : fixtures)
                    engines.append(f->engine.get());
                if (reversed)
                    std::reverse(engines.begin(), engines.end());
                ParallelEvaluation::Run(engines, 0, 0);
                for (size_t k = 0; k < fixtures.size(); ++k) {
                    const QString diff = Differences(EvaluatedOf(*fixtures[k]), expected);
                    QVERIFY2(diff.isEmpty(), qPrintable(QString("engine %1%2: %3")
                                                            .arg(k)
                                                            .arg(reversed ? ", reversed" : "")
                                                            .arg(diff)));
                }
            }
        }
        ParallelEvaluation::SetSharing(before);
        // Each fixture puts back the system record it found.
        while (!fixtures.empty())
            fixtures.pop_back();
    }
};

QTEST_GUILESS_MAIN(TestCammerParallel)
#include "tst_cammerparallel.moc"
