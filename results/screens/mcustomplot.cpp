// Temperature plot: QCustomPlot set-up, graph building, live refresh, filter, tracer and buttons.
#include "results/screens/mcustomplot.h"

#include <QPainter>
#include <qcustomplot.h>

#include "results/resultclock.h"
#include "results/temperaturechartdata.h"
#include "widgets/colorbutton.h"
#include "widgets/custombutton.h"

namespace {
// Draws temperature curves from the shared TemperatureChartData and keeps them moving while live.
// RebuildGraphs turns whole series into curves; afterwards a one-second timer runs
// realTimeDataSlot, which slides the window and appends only the pending samples. state_ maps
// series keys to graph indexes in plot_, so graphs and state have to be cleared together and
// filled in the same order. Selecting a curve or its legend item stores its index in state_, and a
// mouse press then places the tracer on that curve while labels are on.
const QColor Gold(255, 215, 0);
const QColor AxisGrey(112, 112, 112);
constexpr int PlotHeight = 800;
constexpr int ButtonHeight = 40;
// Under the axis rectangle: the time tick labels, then the button row.
constexpr int BottomMargin = 100;
constexpr int LegendColumns = 5;  // the English names of five curves fill a row

// The date-time ticker counts in seconds since the epoch, so every x value has to be in that unit;
// milliseconds survive as a fraction, 1500 ms becoming 1.5.
double Seconds(const QDateTime &time)
{
    return double(time.toMSecsSinceEpoch()) / 1000.0;
}

void StyleAxis(QCPAxis *axis)
{
    const QPen pen(AxisGrey, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    axis->setBasePen(pen);
    axis->setTickPen(pen);
    axis->setTickLabelColor(Qt::white);
    axis->setLabelColor(Qt::white);
    axis->setSubTicks(false);
}

customButton *PlotButton(QWidget *parent, const QString &text, const QPoint &at)
{
    auto *button = new customButton(parent);
    button->setText(text);
    button->setChecked(true);
    button->setGeometry(QRect(at, QSize(100, ButtonHeight)));
    return button;
}
}  // namespace

mCustomPlot::mCustomPlot(QWidget *parent) : QWidget(parent)
{
    // The constructor ends with ApplyTimeWindow, which reads this window, so it has to be set
    // before then.
    state_.ResetLiveWindow(ResultClock::Now());
    plot_ = new QCustomPlot(this);
    plot_->setGeometry(2, 2, 1760, PlotHeight);
    // The plot starts at 2, 2 and is 1760 x 800, which leaves an edge of 2 pixels on each side:
    // 1760 + 4 and 800 + 4.
    setFixedSize(1764, 804);
    setObjectName(QStringLiteral("wgt"));
    setStyleSheet(QStringLiteral("QWidget#wgt{border: 2px solid #707070;}"));

    QLinearGradient background;
    background.setColorAt(0, QColor(38, 46, 52));
    plot_->setBackground(QBrush(background));
    StyleAxis(plot_->xAxis);
    StyleAxis(plot_->yAxis);
    plot_->xAxis->grid()->setVisible(false);
    plot_->yAxis->setLabel(tr("温度°C"));

    QSharedPointer<QCPAxisTickerDateTime> ticker(new QCPAxisTickerDateTime);
    ticker->setDateTimeFormat(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    // Keeps the number of ticks near the requested count, even at the cost of less round steps;
    // the full date and time labels are wide and need the room.
    ticker->setTickStepStrategy(QCPAxisTicker::tssMeetTickCount);
    plot_->xAxis->setTicker(ticker);
    plot_->xAxis->scaleRange(1.1, plot_->xAxis->range().center());
    plot_->yAxis->scaleRange(1.1, plot_->yAxis->range().center());
    connect(plot_->xAxis, QOverload<const QCPRange &>::of(&QCPAxis::rangeChanged), plot_->xAxis2,
            QOverload<const QCPRange &>::of(&QCPAxis::setRange));

    QCPLegend *legend = plot_->legend;
    legend->setBrush(QColor(255, 255, 255, 0));
    legend->setBorderPen(Qt::NoPen);
    legend->setTextColor(Qt::white);
    legend->setVisible(true);
    // Single items can be selected but not the legend box as a whole; selectedShow relies on the
    // item's selection to find its curve.
    legend->setSelectableParts(QCPLegend::spItems);
    legend->setSelectedIconBorderPen(Qt::NoPen);
    // The legend gets a row of its own above the axis rectangle, only as tall as its items: they run in
    // rows across the plot instead of one column that would push the curves down.
    plot_->axisRect()->insetLayout()->take(legend);
    // The new row 0 pushes the axis rectangle down to row 1. The legend was taken out of the inset
    // layout first, since an element belongs to one layout at a time.
    plot_->plotLayout()->insertRow(0);
    plot_->plotLayout()->addElement(0, 0, legend);
    // A stretch factor must be greater than zero, so a tiny one leaves practically all spare
    // height to the axis rectangle.
    plot_->plotLayout()->setRowStretchFactor(0, 0.001);
    // With this order the wrap counts columns: items 1 to 5 fill the first row and item 6 starts
    // the second.
    legend->setFillOrder(QCPLayoutGrid::foColumnsFirst);
    legend->setWrap(LegendColumns);
    legend->setMargins(QMargins(10, 5, 10, 5));
    // The left margin follows the tick labels and the axis label, so neither is cut off in any language;
    // the bottom one holds the time labels and, below them, the row of buttons.
    plot_->axisRect()->setAutoMargins(QCP::msLeft);
    // The minimum applies to automatic sides only, here the left one: it grows beyond 60 for wide
    // labels but never shrinks below it. The other three sides keep the fixed values set next.
    plot_->axisRect()->setMinimumMargins(QMargins(60, 0, 0, 0));
    plot_->axisRect()->setMargins(QMargins(60, 10, 20, BottomMargin));

    plot_->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom | QCP::iSelectPlottables | QCP::iSelectLegend);
    plot_->selectionRect()->setPen(QPen(Qt::black, 1, Qt::DashLine));
    plot_->selectionRect()->setBrush(QColor(0, 0, 100, 50));
    // Without a selection rectangle a mouse drag moves the axes; ToggleZoom switches to the zoom
    // rectangle and back.
    plot_->setSelectionRectMode(QCP::srmNone);

    tracer_ = new QCPItemTracer(plot_);
    tracer_->setPen(QPen(Gold));
    tracer_->setBrush(Gold);
    tracer_->setStyle(QCPItemTracer::tsCircle);
    tracer_->setSize(5);
    label_ = new QCPItemText(plot_);
    label_->setLayer(QStringLiteral("overlay"));
    label_->setFont(QFont(QStringLiteral("SimHei"), 10));
    label_->setColor(Qt::white);
    label_->setPadding(QMargins(5, 5, 5, 5));
    label_->setBrush(QColor(112, 112, 112, 112));
    label_->setPositionAlignment(Qt::AlignBottom);
    // The label's position becomes an offset from the tracer, so mouseMove1 moves the tracer alone
    // and the label follows.
    label_->position->setParentAnchor(tracer_->position);
    // Labels start off; the tracer shows only once they are turned on.
    SetTracerShown(false);

    // One row under the time axis, clear of the curves and of every tick label.
    const int buttonsTop = PlotHeight - ButtonHeight - 8;
    liveButton_ = PlotButton(plot_, tr("实时"), QPoint(10, buttonsTop));
    restoreButton_ = new ColorButton(tr("还原"), plot_, 0);
    restoreButton_->setGeometry(120, buttonsTop, 100, ButtonHeight);
    zoomButton_ = PlotButton(plot_, tr("区域移动"), QPoint(230, buttonsTop));
    // The button names the labels' state: off at the start.
    labelsButton_ = PlotButton(plot_, tr("隐藏标签"), QPoint(340, buttonsTop));
    labelsButton_->setChecked(false);

    // Connecting does not start the timer; live refresh begins with StartRefresh.
    connect(&refresh_, &QTimer::timeout, this, &mCustomPlot::realTimeDataSlot);
    connect(plot_, &QCustomPlot::selectionChangedByUser, this, &mCustomPlot::selectedShow);
    connect(liveButton_, &QPushButton::clicked, this, &mCustomPlot::ToggleLive);
    connect(restoreButton_, &QPushButton::clicked, this, &mCustomPlot::ApplyTimeWindow);
    connect(zoomButton_, &QPushButton::clicked, this, &mCustomPlot::ToggleZoom);
    connect(labelsButton_, &QPushButton::clicked, this, &mCustomPlot::ToggleLabels);

    ApplyTimeWindow();
}

// Changes the state only and leaves the plot as it is: ApplyFilter shows or hides the curves, and
// ApplyTimeWindow moves the axes.
void mCustomPlot::SetFilter(const ResultFilter &filter)
{
    state_.SetFilter(filter.camera, filter.detect, filter.position, filter.start, filter.end);
}

void mCustomPlot::ApplyFilter()
{
    // The tracer may sit on a curve that the filter is about to hide, so it goes first; the next
    // mouse press can bring it back while labels are on.
    SetTracerShown(false);
    plot_->replot();
    const QMap<QString, bool> shown = state_.ApplyFilter();
    for (auto it = shown.cbegin(); it != shown.cend(); ++it) {
        // The plot returns null for an index out of range, so a key without a curve is skipped.
        if (QCPGraph *graph = plot_->graph(state_.GraphIndex(it.key())))
            graph->setVisible(it.value());
    }
    plot_->replot();
}

void mCustomPlot::ClearGraphs()
{
    // The tracer must not keep a graph that is about to go, nor the state an index to one.
    tracer_->setGraph(nullptr);
    SetTracerShown(false);
    plot_->clearGraphs();
    state_.Clear();
}

// The plot appends the graph and the state hands out an index for the same key, so both must have
// been filled in step. A graph added to the plot alone, like the placeholder, has to be cleared
// before this is called, or the index would point at the wrong curve.
void mCustomPlot::AddGraph(const QString &key, const QVector<QPointF> &points)
{
    QCPGraph *graph = plot_->addGraph();
    const int index = state_.AddGraph(key);
    graph->setPen(QPen(TemperaturePlotState::GraphColor(index)));
    graph->setName(TemperaturePlotState::GraphName(key));
    graph->setLineStyle(QCPGraph::lsLine);
    QVector<double> keys, values;
    keys.reserve(points.size());
    values.reserve(points.size());
    for (const QPointF &p : points) {
        keys << p.x();
        values << p.y();
    }
    // The false says the points may be unsorted, so the plot sorts them by time itself.
    graph->setData(keys, values, false);
    // A curve that first appears during live refresh obeys the current filter at once.
    graph->setVisible(state_.Shows(key));
}

// Adds to whatever the plot holds and removes nothing, so ClearGraphs has to come first, as in
// ToggleLive; otherwise every series would get a second curve. In a chart mode that does not allow
// rebuilding it changes nothing.
void mCustomPlot::RebuildGraphs()
{
    TemperatureChartData *data = TemperatureChartData::instance();
    if (!TemperaturePlotState::RebuildAllowed(data->chartMode))
        return;
    const TemperatureChartData::Series series = data->GetTemperatureSeries();
    // Today's series already hold every pending sample; appending them again would draw them twice. Both
    // are touched in the GUI thread only, so nothing is added between the copy and the clear.
    if (TemperaturePlotState::RebuildTakesPending(data->chartMode))
        data->ClearPendingSamples();
    for (auto it = series.cbegin(); it != series.cend(); ++it) {
        if (it.value().isEmpty())
            continue;
        // Read before AddGraph adds the curve. The first curve sets both axes to its own range,
        // later ones may only enlarge them: 20 to 30 degrees followed by 25 to 40 ends at 20 to
        // 40.
        const bool first = state_.GraphCount() == 0;
        AddGraph(it.key(), it.value());
        plot_->graph(state_.GraphIndex(it.key()))->rescaleAxes(!first);
    }
    // The placeholder is added without an entry in the state. Setting the data flag to false tells
    // AppendPendingSamples to remove it before real curves arrive.
    if (state_.KeyMap().isEmpty()) {
        plot_->addGraph()->setName(TemperaturePlotState::PlaceholderName());
        state_.SetHasData(false);
    } else {
        state_.SetHasData(true);
    }
    plot_->replot();
}

// Moves the pending samples into the curves: a known series is extended, an unknown one gets a new
// curve. It does not replot; realTimeDataSlot does that once at the end.
void mCustomPlot::AppendPendingSamples()
{
    TemperatureChartData *data = TemperatureChartData::instance();
    const TemperatureChartData::Series pending = data->PendingSeries();
    if (!pending.isEmpty() && !state_.HasData()) {
        // The placeholder goes with the first real samples.
        tracer_->setGraph(nullptr);
        // Clearing both sides makes the indexes of plot and state start together again; with the
        // placeholder left in place, the first series would be looked up at its index.
        plot_->clearGraphs();
        state_.Clear();
        state_.SetHasData(true);
    }
    for (auto it = pending.cbegin(); it != pending.cend(); ++it) {
        if (it.value().isEmpty())
            continue;
        const int index = state_.GraphIndex(it.key());
        QCPGraph *graph = index >= 0 ? plot_->graph(index) : nullptr;
        if (!graph) {
            // AddGraph already takes all points of the series, so the loop below must be skipped
            // or they would be drawn twice.
            AddGraph(it.key(), it.value());
            continue;
        }
        for (const QPointF &p : it.value())
            graph->addData(p.x(), p.y());
    }
    // Cleared only after all series are taken over; samples left behind would be appended again at
    // the next tick.
    data->ClearPendingSamples();
}

void mCustomPlot::realTimeDataSlot()
{
    const QDateTime now = ResultClock::Now();
    state_.SetWindow(TemperaturePlotState::LiveWindowStart(now, state_.LiveSpan()), TemperaturePlotState::LiveWindowEnd(now));
    plot_->xAxis->setRange(Seconds(state_.WindowStart()), Seconds(state_.WindowEnd()));
    RescaleValueAxisOverVisible();
    AppendPendingSamples();
    plot_->legend->setVisible(state_.LegendVisible());
    plot_->replot();
}

// The first existing curve sets the value axis and the others only enlarge it. The fit covers each
// curve's whole data, not just the part inside the time window. With no visible curve the axis
// keeps its range.
void mCustomPlot::RescaleValueAxisOverVisible()
{
    bool first = true;
    for (int index : state_.Visible()) {
        if (QCPGraph *graph = plot_->graph(index)) {
            graph->rescaleValueAxis(!first);
            first = false;
        }
    }
}

// Also the handler of the restore button: it undoes dragging and zooming by going back to the
// stored window.
void mCustomPlot::ApplyTimeWindow()
{
    RescaleValueAxisOverVisible();
    plot_->xAxis->setRange(Seconds(state_.WindowStart()), Seconds(state_.WindowEnd()));
    plot_->replot();
}

void mCustomPlot::UpdateLegend()
{
    plot_->legend->setVisible(state_.LegendVisible());
    plot_->replot();
}

// The plot does not move here; the next realTimeDataSlot computes its window with the new span.
void mCustomPlot::SetLiveSpan(qint64 seconds)
{
    state_.SetLiveSpan(seconds);
}

void mCustomPlot::ResetLiveWindow()
{
    state_.ResetLiveWindow(ResultClock::Now());
}

void mCustomPlot::SetLiveButton(const QString &text, bool checked)
{
    liveButton_->setText(text);
    liveButton_->setChecked(checked);
}

void mCustomPlot::StartRefresh()
{
    refresh_.start(1000);
}

void mCustomPlot::StopRefresh()
{
    refresh_.stop();
}

// Pausing only stops the timer, so the curves stay and can be examined. Resuming rebuilds
// everything from the recorder, which brings in what was recorded during the pause.
void mCustomPlot::ToggleLive()
{
    TemperatureChartData *data = TemperatureChartData::instance();
    if (TemperaturePlotState::Toggle(data->chartMode) == TemperaturePlotState::LiveSwitch::Pause) {
        data->chartMode = 1;
        SetLiveButton(tr("暂停"), false);
        StopRefresh();
        return;
    }
    // Set before RebuildGraphs, which reads the mode to decide whether it may rebuild and whether
    // it also takes the pending samples.
    data->chartMode = 0;
    SetLiveButton(tr("实时"), true);
    ClearGraphs();
    RebuildGraphs();
    UpdateLegend();
    ApplyTimeWindow();
    StartRefresh();
}

void mCustomPlot::ToggleZoom()
{
    if (zoomMode_) {
        plot_->setSelectionRectMode(QCP::srmNone);
        zoomMode_ = false;
        zoomButton_->setText(tr("区域移动"));
        zoomButton_->setChecked(true);
        return;
    }
    plot_->setSelectionRectMode(QCP::srmZoom);
    zoomMode_ = true;
    zoomButton_->setText(tr("区域放大"));
    zoomButton_->setChecked(false);
}

void mCustomPlot::ToggleLabels()
{
    if (labelsShown_) {
        SetTracerShown(false);
        plot_->replot();
        labelsShown_ = false;
        // Drops every receiver of the plot's mousePress signal, not just mouseMove1; anything else
        // connected to it would have to be connected again.
        disconnect(plot_, &QCustomPlot::mousePress, nullptr, nullptr);
        labelsButton_->setText(tr("隐藏标签"));
        labelsButton_->setChecked(false);
        return;
    }
    SetTracerShown(true);
    plot_->replot();
    labelsShown_ = true;
    // Connected only while labels are on, so presses leave the tracer alone otherwise; the unique
    // flag keeps one press from being handled twice.
    connect(plot_, &QCustomPlot::mousePress, this, &mCustomPlot::mouseMove1, Qt::UniqueConnection);
    labelsButton_->setText(tr("显示标签"));
    labelsButton_->setChecked(true);
}

void mCustomPlot::selectedShow()
{
    for (int i = 0; i < plot_->graphCount(); ++i) {
        QCPGraph *graph = plot_->graph(i);
        QCPPlottableLegendItem *item = plot_->legend->itemWithPlottable(graph);
        // A click on the curve and a click on its legend entry count the same; whichever was hit,
        // both are highlighted below.
        if (!graph->selected() && !(item && item->selected()))
            continue;
        state_.Select(i);
        graph->selectionDecorator()->setPen(QPen(Gold, 3, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        // Selects all data points, because a selection made through the legend leaves the curve
        // itself unselected and it would not turn gold.
        graph->setSelection(QCPDataSelection(graph->data()->dataRange()));
        if (item) {
            item->setSelectedTextColor(Gold);
            item->setSelected(true);
        }
    }
}

// Runs on a mouse press while labels are on. Without a trackable curve it hides tracer and label;
// otherwise it puts them on the selected curve at the pressed time.
void mCustomPlot::mouseMove1(QMouseEvent *event)
{
    QCPGraph *graph = state_.CanTrack() ? plot_->graph(state_.SelectedGraph()) : nullptr;
    if (!graph) {
        SetTracerShown(false);
        plot_->replot();
        return;
    }
    SetTracerShown(true);
    plot_->replot();
    const double key = plot_->xAxis->pixelToCoord(event->pos().x());
    tracer_->setGraph(graph);
    // Gives a value between samples: 20 degrees at second 10 and 30 at second 20 read as 25 at
    // second 15. A press beyond the curve's ends lands on its first or last sample.
    tracer_->setInterpolating(true);
    tracer_->setGraphKey(key);
    // Brings the position up to date now; otherwise the label would be written from the previous
    // position, which a replot would correct too late.
    tracer_->updatePosition();
    const QDateTime time = QDateTime::fromSecsSinceEpoch(qint64(tracer_->position->key()));
    label_->setText(tr("日期:%1\n温度:%2")
                        .arg(time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")))
                        .arg(tracer_->position->value(), 0, 'g', 6));
    plot_->replot();
}

// Keeps tracer and label in step. It does not replot, so callers have to do that for the change to
// show.
void mCustomPlot::SetTracerShown(bool on)
{
    tracer_->setVisible(on);
    label_->setVisible(on);
}

void mCustomPlot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(53, 61, 69));
    // The plot covers all but the 2-pixel edge, so this colour appears only there.
    painter.drawRect(rect());
}
