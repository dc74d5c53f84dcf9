// The statistics chart's geometry (steps, rows, bar heights, slivers, the one-bucket and empty charts), the
// chart's count hand-over and the panel's rate text.
#include <QSignalSpy>
#include <QtTest>

#include "results/screens/camerastatisticswidget.h"
#include "results/screens/histogram.h"
#include "results/screens/histogramlayout.h"

class TestHistogramLayout : public QObject
{
    Q_OBJECT
private slots:
    void twentyFourBucketsInTwoRows()
    {
        QList<int> ok;
        QList<int> ng;
        for (int i = 0; i < 24; ++i) {
            ok << (i == 5 ? 10 : 1);
            ng << 0;
        }
        const HistogramLayout layout(1470, 760, ok, ng, 24);
        const QList<HistogramLayout::Bucket> &b = layout.Buckets();
        QCOMPARE(b.size(), 24);
        QCOMPARE(b.at(0).centreX, 110);
        QCOMPARE(b.at(11).centreX, 12 * 110);
        QCOMPARE(b.at(0).baseY, 340);
        QCOMPARE(b.at(12).baseY, 720);
        QCOMPARE(b.at(12).centreX, 110);
        // The largest bar is H/2 - 120 tall, standing on its row's base line.
        QCOMPARE(b.at(5).ok.rect, QRect(110 * 6 - 40, 340 - 260, 40, 260));
        QCOMPARE(b.at(5).ok.valueRect, QRect(110 * 6 - 40, 340 - 260 - 20, 40, 20));
        QVERIFY(b.at(5).ng.rect.isEmpty());
        QCOMPARE(b.at(0).labelRect, QRect(110 - 55, 340, 110, 40));
        QCOMPARE(layout.Axes().at(0), QLine(20, 340, 1450, 340));
        QCOMPARE(layout.Axes().at(2), QLine(20, 720, 1450, 720));
    }

    void oneBucketSitsInTheBottomRow()
    {
        const HistogramLayout layout(1470, 760, {3}, {1}, 1);
        QCOMPARE(layout.Buckets().size(), 1);
        QCOMPARE(layout.Buckets().at(0).centreX, (1470 - 40) / 2);
        QCOMPARE(layout.Buckets().at(0).baseY, 720);
    }

    void noBucketsOnlyAxes()
    {
        const HistogramLayout layout(1470, 760, {}, {}, 0);
        QVERIFY(layout.Buckets().isEmpty());
        QCOMPARE(layout.Axes().size(), 4);
        QCOMPARE(layout.Scale(), 0.0);
    }

    void smallCountStillShows_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("value");
        QTest::newRow("1 beside 10000: a 1-pixel sliver with its value") << 1 << 1 << true;
        QTest::newRow("0: no bar, no value") << 0 << 0 << false;
        QTest::newRow("10000: the full height") << 10000 << 260 << true;
    }
    void smallCountStillShows()
    {
        QFETCH(int, count);
        QFETCH(int, height);
        QFETCH(bool, value);
        const HistogramLayout layout(1470, 760, {count, 10000}, {0, 0}, 2);
        const HistogramLayout::Bar &bar = layout.Buckets().at(0).ok;
        QCOMPARE(bar.rect.height(), height);
        QCOMPARE(!bar.valueRect.isEmpty(), value);
    }

    void bucketCountIsTheShortestList()
    {
        Histogram chart(nullptr, {"a", "b", "c"}, {"a", "b", "c"}, {1, 2, 3}, {1, 2, 3});
        QCOMPARE(chart.BucketCount(), 3);
        QSignalSpy drawn(&chart, &Histogram::finishDraw);
        chart.SetCounts({1, 2}, {1, 2, 3, 4});
        QCOMPARE(drawn.count(), 1);
        QCOMPARE(chart.BucketCount(), 2);
    }

    void rateText_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("text");
        QTest::newRow("two thirds") << 200.0 / 3 << "66.67%";
        QTest::newRow("none") << 0.0 << "0%";
        QTest::newRow("all") << 100.0 << "100%";
    }
    void rateText()
    {
        QFETCH(double, rate);
        QFETCH(QString, text);
        QCOMPARE(CameraStatisticsWidget::RateText(rate), text);
    }
};

QTEST_MAIN(TestHistogramLayout)
#include "tst_histogramlayout.moc"
