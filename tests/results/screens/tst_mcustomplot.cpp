// The temperature plot driven as the chart screen drives it: live curves and the live refresh, live with
// three curves then a search with one (no index left to a removed curve), pause and resume and reopening
// (no sample drawn twice), a filter then new live curves, and the placeholder.
#include <QMouseEvent>
#include <QPushButton>
#include <QtTest>
#include <qcustomplot.h>

#include "core/system/globals.h"
#include "englishtexts.h"
#include "fakeresultclock.h"
#include "resultscreens.h"
#include "resultworkdir.h"
#include "screenshot.h"
#include "results/screens/mcustomplot.h"
#include "results/temperaturechartdata.h"
#include "widgets/custombutton.h"

namespace {
const QDateTime Noon(QDate(2026, 12, 17), QTime(12, 0));

void Reset()
{
    TemperatureChartData *data = TemperatureChartData::instance();
    data->ClearTodaySeries();
    data->ClearPendingSamples();
    data->searchSeries.clear();
    data->chartMode = 0;
}

// The screen's live start.
void StartLive(mCustomPlot &plot)
{
    TemperatureChartData::instance()->chartMode = 0;
    plot.SetLiveButton(QStringLiteral("实时"), true);
    plot.ResetLiveWindow();
    plot.ClearGraphs();
    plot.ApplyTimeWindow();
    plot.RebuildGraphs();
    plot.UpdateLegend();
    plot.ApplyTimeWindow();
    plot.StartRefresh();
}

int Points(mCustomPlot &plot, const char *key)
{
    const int index = plot.State().GraphIndex(QString::fromLatin1(key));
    QCPGraph *graph = plot.Plot()->graph(index);
    return graph ? graph->dataCount() : -1;
}

void PressAt(mCustomPlot &plot, const QDateTime &time)
{
    const int x = int(plot.Plot()->xAxis->coordToPixel(double(time.toSecsSinceEpoch())));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(x, 300), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    plot.mouseMove1(&press);
}
}  // namespace

class TestMCustomPlot : public QObject
{
    Q_OBJECT
private slots:
    void init() { Reset(); }
    void cleanup() { Reset(); }

    void noSeriesShowsThePlaceholder()
    {
        ResultWorkDir dir;
        FakeResultClock clock(Noon);
        mCustomPlot plot;
        StartLive(plot);
        QCOMPARE(plot.Plot()->graphCount(), 1);
        QCOMPARE(plot.Plot()->graph(0)->name(), QStringLiteral("相机:0_没有检测_区域:0"));
        QVERIFY(!plot.Plot()->legend->visible());
        QVERIFY(!plot.State().HasData());
        QCOMPARE(plot.Plot()->xAxis->range().lower, double(Noon.addSecs(-890).toSecsSinceEpoch()));
        QCOMPARE(plot.Plot()->xAxis->range().upper, double(Noon.addSecs(10).toSecsSinceEpoch()));

        // The first samples replace it.
        RecordTemperatures(Noon, 0, 1, {45});
        plot.realTimeDataSlot();
        QCOMPARE(plot.Plot()->graphCount(), 1);
        QCOMPARE(plot.Plot()->graph(0)->name(), QStringLiteral("相机:1_模腔检测_区域:1"));
        QVERIFY(plot.Plot()->legend->visible());
        QVERIFY(plot.State().HasData());
        QVERIFY(TemperatureChartData::instance()->PendingSeries().isEmpty());
    }

    void liveThreeThenSearchOne()
    {
        ResultWorkDir dir;
        FakeResultClock clock(Noon);
        RecordTemperatures(Noon.addSecs(-120), 0, 0, {40, 41});
        RecordTemperatures(Noon.addSecs(-60), 1, 0, {50});
        mCustomPlot plot;
        StartLive(plot);
        QCOMPARE(plot.Plot()->graphCount(), 3);
        QCOMPARE(plot.State().Visible(), (QList<int>{0, 1, 2}));
        QCOMPARE(plot.Plot()->graph(2)->pen().color(), QColor(0, 0, 255));
        QVERIFY(plot.Plot()->yAxis->range().contains(40) && plot.Plot()->yAxis->range().contains(50));

        // Labels on, the third curve selected, the tracer on it.
        plot.ToggleLabels();
        QVERIFY(plot.LabelsShown());
        plot.Plot()->graph(2)->setSelection(QCPDataSelection(QCPDataRange(0, 1)));
        plot.selectedShow();
        QCOMPARE(plot.State().SelectedGraph(), 2);
        PressAt(plot, Noon.addSecs(-60));
        QVERIFY(plot.Tracer()->visible());
        QCOMPARE(plot.Tracer()->graph(), plot.Plot()->graph(2));
        QVERIFY(plot.Label()->text().contains(QStringLiteral("温度:50")));

        // The search as the screen runs it, with one series found.
        TemperatureChartData *data = TemperatureChartData::instance();
        plot.StopRefresh();
        data->chartMode = 2;
        plot.SetLiveButton(QStringLiteral("暂停"), false);
        data->searchSeries.insert(QStringLiteral("C:1_D:0_F:0"),
                                  {QPointF(Noon.addDays(-1).toSecsSinceEpoch(), 47)});
        plot.ClearGraphs();
        QCOMPARE(plot.Tracer()->graph(), nullptr);
        ResultFilter f;
        f.start = Noon.addDays(-1).addSecs(-3600);
        f.end = Noon.addDays(-1).addSecs(3600);
        plot.SetFilter(f);
        plot.RebuildGraphs();
        plot.ApplyTimeWindow();
        plot.UpdateLegend();
        QCOMPARE(plot.Plot()->graphCount(), 1);
        QCOMPARE(plot.State().Visible(), QList<int>{0});
        QCOMPARE(plot.State().GraphIndex(QStringLiteral("C:0_D:0_F:0")), -1);
        QCOMPARE(plot.Plot()->xAxis->range().lower, double(f.start.toSecsSinceEpoch()));

        // A press now follows the one curve there is, never the gone third one.
        PressAt(plot, Noon.addDays(-1));
        QCOMPARE(plot.Tracer()->graph(), plot.Plot()->graph(0));
        QVERIFY(plot.Label()->text().contains(QStringLiteral("温度:47")));
        QVERIFY(plot.Label()->text().contains(Noon.addDays(-1).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))));
    }

    void pauseAndResumeDrawEachSampleOnce()
    {
        ResultWorkDir dir;
        FakeResultClock clock(Noon);
        TemperatureChartData *data = TemperatureChartData::instance();
        RecordTemperatures(Noon.addSecs(-30), 0, 0, {40});
        mCustomPlot plot;
        StartLive(plot);
        QVERIFY(plot.Refreshing());
        RecordTemperatures(Noon.addSecs(-20), 0, 0, {41});
        plot.realTimeDataSlot();
        QCOMPARE(Points(plot, "C:0_D:0_F:0"), 2);

        plot.ToggleLive();
        QCOMPARE(data->chartMode, 1);
        QVERIFY(!plot.Refreshing());
        QCOMPARE(plot.LiveButton()->text(), QStringLiteral("暂停"));
        QVERIFY(!plot.LiveButton()->isChecked());
        RecordTemperatures(Noon.addSecs(-10), 0, 0, {42});
        RecordTemperatures(Noon.addSecs(-5), 0, 0, {43});
        // Nothing is rebuilt while paused.
        plot.RebuildGraphs();
        QCOMPARE(Points(plot, "C:0_D:0_F:0"), 2);

        plot.ToggleLive();
        QCOMPARE(data->chartMode, 0);
        QVERIFY(plot.Refreshing());
        QCOMPARE(plot.LiveButton()->text(), QStringLiteral("实时"));
        QCOMPARE(Points(plot, "C:0_D:0_F:0"), 4);
        plot.realTimeDataSlot();
        QCOMPARE(Points(plot, "C:0_D:0_F:0"), 4);

        // Closed and opened again: the samples of the closed time come once, from today's series.
        plot.StopRefresh();
        RecordTemperatures(Noon.addSecs(-2), 0, 0, {44});
        StartLive(plot);
        plot.realTimeDataSlot();
        QCOMPARE(Points(plot, "C:0_D:0_F:0"), 5);
    }

    void filterThenLiveCurves()
    {
        ResultWorkDir dir;
        FakeResultClock clock(Noon);
        RecordTemperatures(Noon.addSecs(-30), 0, 0, {40});
        mCustomPlot plot;
        StartLive(plot);
        ResultFilter f;
        f.camera = 1;
        plot.SetFilter(f);
        plot.ApplyFilter();
        QVERIFY(!plot.Plot()->graph(0)->visible());
        QVERIFY(plot.State().Visible().isEmpty());

        // New curves of the refresh: camera 0 stays hidden, camera 1 shows and can be tracked.
        RecordTemperatures(Noon.addSecs(-20), 0, 1, {41});
        RecordTemperatures(Noon.addSecs(-10), 1, 0, {42});
        plot.realTimeDataSlot();
        QCOMPARE(plot.Plot()->graphCount(), 3);
        QVERIFY(!plot.Plot()->graph(plot.State().GraphIndex(QStringLiteral("C:0_D:1_F:0")))->visible());
        const int shown = plot.State().GraphIndex(QStringLiteral("C:1_D:0_F:0"));
        QVERIFY(plot.Plot()->graph(shown)->visible());
        QCOMPARE(plot.State().Visible(), QList<int>{shown});
        QCOMPARE(plot.Plot()->graph(shown)->pen().color(), QColor(0, 0, 255));

        // A press with the selected curve filtered out hides the tracer.
        plot.ToggleLabels();
        plot.Plot()->graph(0)->setSelection(QCPDataSelection(QCPDataRange(0, 1)));
        plot.selectedShow();
        PressAt(plot, Noon.addSecs(-30));
        QVERIFY(!plot.Tracer()->visible());
        QVERIFY(!plot.Label()->visible());
    }

    void buttonsSwitchTheirState()
    {
        ResultWorkDir dir;
        FakeResultClock clock(Noon);
        mCustomPlot plot;
        QCOMPARE(plot.LabelsButton()->text(), QStringLiteral("隐藏标签"));
        QVERIFY(!plot.LabelsShown());
        plot.ToggleZoom();
        QVERIFY(plot.ZoomMode());
        QCOMPARE(plot.Plot()->selectionRectMode(), QCP::srmZoom);
        QCOMPARE(plot.ZoomButton()->text(), QStringLiteral("区域放大"));
        plot.ToggleZoom();
        QCOMPARE(plot.Plot()->selectionRectMode(), QCP::srmNone);
        plot.ToggleLabels();
        QCOMPARE(plot.LabelsButton()->text(), QStringLiteral("显示标签"));
        QVERIFY(plot.LabelsButton()->isChecked());
        plot.ToggleLabels();
        QVERIFY(!plot.Tracer()->visible());
        QCOMPARE(plot.LabelsButton()->text(), QStringLiteral("隐藏标签"));
    }

    // In every language the legend sits in a row above the curves without pushing them down, every y
    // tick label and the axis label fit left of the curves, and the buttons sit under the time labels.
    void layoutShowsEveryLabel_data()
    {
        QTest::addColumn<int>("language");
        // English last: its translation stays installed once it is.
        QTest::newRow("Chinese") << 0;
        QTest::newRow("language 2") << 2;
        QTest::newRow("language 3") << 3;
        QTest::newRow("English") << 1;
    }
    void layoutShowsEveryLabel()
    {
        QFETCH(int, language);
        const int previous = LanguageIndex;
        LanguageIndex = language;
        if (language == 1)
            QVERIFY(InstallEnglishTexts());
        ResultWorkDir dir;
        FakeResultClock clock(Noon);
        // Twelve curves from 20 to 130 degrees, so the ticks run to three digits.
        for (int i = 0; i < 14; ++i)
            for (int c = 0; c < 4; ++c)
                RecordTemperatures(Noon.addSecs(-840 + i * 60 + c), c, c % 2,
                                   {20 + 10 * c + i, 60 + 5 * c - i % 3, 100 + 10 * c + i % 5});
        mCustomPlot plot;
        plot.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plot));
        StartLive(plot);
        plot.Plot()->replot();
        SaveScreenshot(&plot, QStringLiteral("temperature-plot-language-%1").arg(language));

        QCustomPlot *p = plot.Plot();
        QCPAxisRect *rect = p->axisRect();
        QVERIFY(p->legend->visible());
        int items = 0;
        for (int i = 0; i < p->legend->itemCount(); ++i) {
            if (!p->legend->item(i))
                continue;  // an empty cell of the last row
            ++items;
            const QRect item = p->legend->item(i)->outerRect();
            QVERIFY2(item.right() < p->width() && item.bottom() < rect->top(),
                     qPrintable(QStringLiteral("legend item %1 at %2,%3 - %4,%5")
                                    .arg(i).arg(item.left()).arg(item.top()).arg(item.right()).arg(item.bottom())));
        }
        QCOMPARE(items, 12);
        QVERIFY2(rect->top() < 120, qPrintable(QStringLiteral("curves start at y %1").arg(rect->top())));
        QVERIFY(rect->height() > 550);

        QCPAxis *y = p->yAxis;
        const QFontMetrics tickFont(y->tickLabelFont());
        int widest = 0;
        for (const QString &label : y->tickVectorLabels())
            widest = qMax(widest, tickFont.horizontalAdvance(label));
        QVERIFY(widest > 0);
        const int needed = y->tickLengthOut() + y->tickLabelPadding() + widest + y->labelPadding() +
                           QFontMetrics(y->labelFont()).height();
        QVERIFY2(rect->left() >= needed,
                 qPrintable(QStringLiteral("left margin %1 for %2 px of labels").arg(rect->left()).arg(needed)));
        QVERIFY(QFontMetrics(y->labelFont()).horizontalAdvance(y->label()) < rect->height());

        const int timeLabels = rect->bottom() + p->xAxis->tickLengthOut() + p->xAxis->tickLabelPadding() +
                               QFontMetrics(p->xAxis->tickLabelFont()).height();
        const QList<QPushButton *> buttons = p->findChildren<QPushButton *>();
        QCOMPARE(buttons.size(), 4);
        for (QPushButton *button : buttons) {
            QVERIFY2(button->geometry().top() > timeLabels,
                     qPrintable(button->text() + QStringLiteral(" covers the axis labels")));
            QVERIFY(button->geometry().bottom() < p->height());
            QVERIFY(button->isVisible());
        }
        LanguageIndex = previous;
    }
};

QTEST_MAIN(TestMCustomPlot)
#include "tst_mcustomplot.moc"
