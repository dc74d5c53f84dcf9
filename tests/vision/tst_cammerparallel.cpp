// Several cameras evaluated at once, whichever way they share the cores with OpenCV's threads: every
// camera gets the results it gets alone, and the operator-log lines, the temperature list and the result
// records follow camera order.
#include <QtTest>

#include <memory>
#include <vector>

#include "cammerfixture.h"
#include "results/temperaturechartdata.h"
#include "vision/funccodes.h"
#include "vision/parallelevaluation.h"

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
        CameraViewState shared;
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
};

QTEST_GUILESS_MAIN(TestCammerParallel)
#include "tst_cammerparallel.moc"
