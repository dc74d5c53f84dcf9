// Statistics dialog: filters, today's figures and searched ranges, chart, export.
#include "results/screens/statisticswidget.h"

#include <QDate>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/system/globals.h"
#include "results/resultclock.h"
#include "results/screens/camerastatisticswidget.h"
#include "results/screens/histogram.h"
#include "results/screens/resultscreenframe.h"
#include "results/screens/resultscreenhost.h"
#include "results/temperaturechartdata.h"
#include "widgets/boxstacking.h"
#include "widgets/_editdatetime.h"
#include "widgets/colorbutton.h"
#include "widgets/combobox.h"
#include "widgets/datetimewidget.h"
#include "widgets/fromtimetotime.h"
#include "widgets/kitglobals.h"
#include "widgets/stylehelpers.h"
#include "widgets/tipbox.h"
#include "widgets/warnbox.h"

namespace {
// Shows production figures either for today or for a searched range, both taken from the shared
// TemperatureChartData. ResetFilter prepares today's buckets and counts them; Search starts a
// background read whose end brings finishSearch. Both paths end in changeLeftInfo, SetLabels and
// ShowCounts, so the recorder's figures must be up to date before these run. The recorder's
// resultReadRequested tells the two modes apart: at 1 a combo change waits for the next search,
// otherwise it recounts at once.
constexpr int Regions = 10;

QLabel *FilterLabel(QWidget *parent, const QString &text)
{
    return new QLabel(text, parent);
}
}  // namespace

// One dialog serves the whole program, created by the first call and kept from then on. The
// recorder is shared too, so state from the last opening remains until ResetFilter clears it.
StatisticsWidget *StatisticsWidget::instance()
{
    static StatisticsWidget *dialog = new StatisticsWidget();
    return dialog;
}

StatisticsWidget::StatisticsWidget(QWidget *parent) : QDialog(parent)
{
    setFixedSize(1800, 950);
    setFont(QFont(QStringLiteral("SimHei"), 15));
    setWindowFlags(Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    setObjectName(QStringLiteral("statisticswidget"));
    BoxStacking::KeepAboveOpener(this);
    setStyleSheet(QStringLiteral("QWidget#statisticswidget{background-color: #1E1E1E;}"
                                 "QStackedWidget#pStackedWidget{background-color: #262E34;border: 1px solid #707070;}"
                                 "QLabel{color: white;font-size: 20px;}"));
    // The host may have no window, as its base class returns null; the dialog then keeps its
    // default place.
    if (QWidget *window = ResultScreenHost::Instance()->Window())
        move(window->geometry().center() - rect().center());

    // Filled by MakeResultTitleBar and connected to CloseScreen at the end of the constructor.
    QPushButton *close = nullptr;
    QWidget *title = MakeResultTitleBar(this, 1800, QStringLiteral(":/Statistics.png"), tr("生产统计"), &close);

    auto *filters = new QWidget(this);
    filters->setFixedSize(1800, 80);
    cameraCombo_ = MakeFilterCombo(filters, QSize(180, 40), filters->font(), tr("全部"), 586, CameraCount);
    detectCombo_ = MakeFilterCombo(filters, QSize(180, 40), filters->font(), tr("全部"), 591, DetectCount);
    regionCombo_ = MakeFilterCombo(filters, QSize(180, 40), filters->font(), tr("全部"), 592, Regions);
    range_ = new FromTimeToTime(filters);
    auto *search = new ColorButton(tr("确定"), filters, 0);
    search->setObjectName(QStringLiteral("searchButton"));
    search->setFixedSize(120, 50);
    auto *exportButton = new ColorButton(tr("导出数据"), filters, 0);
    exportButton->setObjectName(QStringLiteral("exportButton"));
    exportButton->setFixedSize(200, 50);
    auto *filterRow = new QHBoxLayout(filters);
    filterRow->setContentsMargins(20, 0, 20, 0);
    filterRow->addWidget(FilterLabel(filters, tr("相机号")));
    filterRow->addWidget(cameraCombo_);
    filterRow->addSpacing(30);
    filterRow->addWidget(FilterLabel(filters, tr("检测号")));
    filterRow->addWidget(detectCombo_);
    filterRow->addSpacing(30);
    filterRow->addWidget(FilterLabel(filters, tr("区域号")));
    filterRow->addWidget(regionCombo_);
    filterRow->addSpacing(30);
    filterRow->addWidget(FilterLabel(filters, tr("日期时间")));
    filterRow->addWidget(range_);
    filterRow->addSpacing(30);
    filterRow->addWidget(search);
    filterRow->addStretch(1);
    filterRow->addWidget(exportButton);
    filterRow->addSpacing(10);

    stack_ = new QStackedWidget(this);
    stack_->setObjectName(QStringLiteral("pStackedWidget"));
    stack_->setFixedSize(1760, 800);
    panel_ = new CameraStatisticsWidget(stack_);
    stack_->addWidget(panel_);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 20);
    layout->addWidget(title);
    layout->addWidget(filters);
    layout->addWidget(stack_, 0, Qt::AlignHCenter);
    layout->addStretch(1);

    // One box is reused for every search: closing it only hides it, as delete-on-close is not set
    // here.
    loadingBox_ = new tipbox(1, nullptr, 600, 420);
    loadingBox_->setText(tr("数据加载中"));
    loadingBox_->hide();

    chooseFolder_ = [this] { return ChooseExportFolder(this); };

    for (ComboBox *combo : {cameraCombo_, detectCombo_, regionCombo_})
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &StatisticsWidget::comboxChange);
    connect(TemperatureChartData::instance()->Reader(), &dataThread::readResFinished, this,
            &StatisticsWidget::finishSearch);
    connect(TemperatureChartData::instance(), &TemperatureChartData::exportFinish, this,
            &StatisticsWidget::OnExportFinished);
    // SetCounts ends with finishDraw, so any path through ShowCounts also closes the loading box.
    connect(panel_->Chart(), &Histogram::finishDraw, loadingBox_, &QWidget::close);
    connect(search, &QPushButton::clicked, this, &StatisticsWidget::Search);
    connect(exportButton, &QPushButton::clicked, this, &StatisticsWidget::ExportResults);
    connect(close, &QPushButton::clicked, this, &StatisticsWidget::CloseScreen);
}

ResultFilter StatisticsWidget::FilterFromControls() const
{
    return FilterOf(cameraCombo_, detectCombo_, regionCombo_, range_);
}

void StatisticsWidget::ShowCounts()
{
    const QList<QList<int>> counts = TemperatureChartData::instance()->GetBucketCounts();
    // List 0 holds the OK counts and list 1 the NG counts; value gives an empty list if one is
    // missing, where at would fail.
    panel_->Chart()->SetCounts(counts.value(0), counts.value(1));
}

// Puts the screen back to today's figures with all filters off. The steps depend on each other:
// the filter is stored first, then the buckets are built, then the cycles are counted into them,
// and only then are figures, labels and bars shown.
void StatisticsWidget::ResetFilter()
{
    TemperatureChartData *data = TemperatureChartData::instance();
    // A search still running belongs to the last opening.
    data->CancelRead();
    ResultFilter filter;
    const QDate today = ResultClock::Now().date();
    filter.start = QDateTime(today, QTime(0, 0, 0, 0));
    // The last millisecond of the day, so the range covers today completely without touching
    // tomorrow.
    filter.end = QDateTime(today, QTime(23, 59, 59, 999));
    // The combos report their change only once the whole reset is done.
    for (ComboBox *combo : {cameraCombo_, detectCombo_, regionCombo_}) {
        // Each blocker lasts for one pass of the loop. Without it comboxChange could run for every
        // combo and count with a half-reset filter.
        const QSignalBlocker block(combo);
        combo->setCurrentIndex(0);
    }
    // The stored range goes with the shown one, so a search right after opening asks for a range.
    range_->fromTime = QDateTime();
    range_->toTime = QDateTime();
    range_->fromField()->clear();
    range_->toField()->clear();
    // Back to today's mode, in which comboxChange recounts immediately.
    data->resultReadRequested = 0;
    data->SetFilter(filter);
    data->BuildTodayBuckets();
    data->CountCyclesPerBucket();
    changeLeftInfo();
    panel_->Chart()->SetLabels();
    ShowCounts();
}

void StatisticsWidget::Search()
{
    const ResultFilter filter = FilterFromControls();
    // Checked before the loading box appears, since no read would follow to close it again.
    // ResetFilter leaves both times invalid, so a search needs a range chosen by the operator.
    if (!filter.start.isValid() || !filter.end.isValid()) {
        Warnbox::ShowModal(tr("时间检索不能为空"));
        return;
    }
    loadingBox_->show();
    TemperatureChartData *data = TemperatureChartData::instance();
    // Mode and filter are set before the read starts, so a combo changed while it runs cannot
    // replace the filter in use.
    data->resultReadRequested = 1;
    data->SetFilter(filter);
    data->StartRead();
}

// Runs when the reader reports its end. ShowCounts closes the loading box through finishDraw, so a
// notice about unreadable days appears after it is gone.
void StatisticsWidget::finishSearch()
{
    changeLeftInfo();
    panel_->Chart()->SetLabels();
    ShowCounts();
    // The figures lack the rows of a damaged day file: the operator must know they are incomplete.
    const QStringList days = TemperatureChartData::instance()->unreadableDays;
    if (!days.isEmpty())
        ShowResultNotice(QStringLiteral("unreadableDaysNotice"),
                         tr("以下日期的数据文件已损坏，无法读取：\n%1").arg(days.join(QStringLiteral(", "))));
}

void StatisticsWidget::comboxChange(int)
{
    TemperatureChartData *data = TemperatureChartData::instance();
    // After a search the combos count only as input for the next one, so the displayed figures
    // keep matching the filter that was searched.
    if (data->resultReadRequested == 1)
        return;
    // Starts from the stored filter and replaces only camera, detection and position. The range
    // fields are empty after a reset, so taking the times from the controls would lose today's
    // range.
    ResultFilter filter = data->Filter();
    const ResultFilter chosen = FilterFromControls();
    filter.camera = chosen.camera;
    filter.detect = chosen.detect;
    filter.position = chosen.position;
    data->SetFilter(filter);
    data->CountCyclesPerBucket();
    changeLeftInfo();
    ShowCounts();
}

// Copies the recorder's totals into the panel's labels, found by object name; renaming a label
// there means changing the name here, because a label that is not found is skipped silently.
void StatisticsWidget::changeLeftInfo()
{
    const TemperatureChartData *data = TemperatureChartData::instance();
    if (auto *total = panel_->findChild<QLabel *>(QStringLiteral("totalCount")))
        total->setText(QString::number(data->totalCycles));
    if (auto *ng = panel_->findChild<QLabel *>(QStringLiteral("totalNGCount")))
        ng->setText(QString::number(data->ngCycles));
    if (auto *rate = panel_->findChild<QLabel *>(QStringLiteral("totalNGRate")))
        rate->setText(CameraStatisticsWidget::RateText(data->ngRate));
}

void StatisticsWidget::ExportResults()
{
    // The recorder is shared, so an export started elsewhere also blocks a new one here.
    if (TemperatureChartData::instance()->exportBusy) {
        Warnbox::ShowModal(tr("上一个导出任务未完成"));
        return;
    }
    const QString folder = ConfirmedExportFolder(chooseFolder_, tr("请先选择导出路径"), tr("确定是否导出"));
    if (folder.isEmpty())
        return;
    TemperatureChartData *data = TemperatureChartData::instance();
    data->SetFilter(FilterFromControls());
    // Set before Export, so that a finish reported during the call itself is still recognised as
    // this screen's own.
    exportStarted_ = true;
    data->Export(1, folder);
}

void StatisticsWidget::OnExportFinished()
{
    // The signal comes from the shared recorder and reaches this dialog for other exports too;
    // only one started here is reported. The flag is then cleared, so each export is answered
    // once.
    if (!exportStarted_)
        return;
    exportStarted_ = false;
    const ResultExporter *exporter = TemperatureChartData::instance()->Exporter();
    // A failed export must not pass for a finished one.
    if (!exporter->LastSucceeded())
        Warnbox::ShowModal(tr("数据导出失败") + QStringLiteral("\n") + exporter->LastError());
}

void StatisticsWidget::CloseScreen()
{
    // The box has no parent and would stay on screen after the dialog closes.
    loadingBox_->close();
    close();
    range_->ClosePicker();
    CloseOpenTimePopup();
    TemperatureChartData *data = TemperatureChartData::instance();
    // A search still running is dropped: nothing of it reaches a closed screen.
    data->CancelRead();
    // Leaves today's mode for the next opening, even when the screen is closed after or during a
    // search.
    data->resultReadRequested = 0;
}

bool StatisticsWidget::event(QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // The count decides by parity: with the range picker in use, a press that makes it 5
        // closes the picker and the one that makes it 6 does not. An open time popup is closed on
        // every press, and the event still goes on to QDialog.
        ++range_->pressCount;
        if (OpenRangePicker && range_->pressCount % 2 == 1)
            range_->ClosePicker();
        CloseOpenTimePopup();
    }
    return QDialog::event(event);
}
