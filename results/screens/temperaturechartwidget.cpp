// Temperature chart screen: filters, live view and search over the plot, regular-recording minutes, export.
#include "results/screens/temperaturechartwidget.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QIntValidator>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>
#include <QtDebug>

#include "core/params/parametermanager.h"
#include "core/params/sysparamslots.h"
#include "core/system/globals.h"
#include "results/resultclock.h"
#include "results/screens/mcustomplot.h"
#include "results/screens/resultscreenframe.h"
#include "results/screens/resultscreenhost.h"
#include "results/temperaturechartdata.h"
#include "widgets/boxstacking.h"
#include "widgets/colorbutton.h"
#include "widgets/combobox.h"
#include "widgets/datetimewidget.h"
#include "widgets/edit.h"
#include "widgets/fieldhelpers.h"
#include "widgets/fromtimetotime.h"
#include "widgets/kitglobals.h"
#include "widgets/stylehelpers.h"
#include "widgets/tipbox.h"
#include "widgets/warnbox.h"

namespace {
// Builds the temperature chart dialog and steers its plot between the live view and a searched
// range. StartRealTime fills the range and starts the plot's refresh; Search stops that refresh,
// starts the read, and finishSearch draws the curves when the reader signals. The chart data
// object is a shared singleton, so its mode, filter and export state are not private to this
// dialog. Filters come from the same four controls for searching, live filtering and exporting,
// and a changed minutes field goes to the live parameters, then the saved ones, then the recording
// interval.
constexpr int Regions = 10;
constexpr int Width = 1850;
constexpr int Height = 950;

// Gives 0 while no live parameters exist, so the constructor can fill the field without them.
int StoredMinutes()
{
    return SysParamLive ? SysParamLive->slot[Slot::RegularRecordMinutes] : 0;
}
}  // namespace

TemperatureChartWidget::TemperatureChartWidget(QWidget *parent) : QDialog(parent)
{
    setFixedSize(Width, Height);

    // Filled in by MakeResultTitleBar through the pointer; its click is connected further down, to
    // CloseScreen.
    QPushButton *close = nullptr;
    QWidget *title =
        MakeResultTitleBar(this, Width, QStringLiteral(":/TemperatureChart"), tr("温度波形图"), &close);

    auto *filters = new QWidget(this);
    filters->setFixedSize(Width, 80);
    const QSize comboSize(120, 40);
    const QFont comboFont(QStringLiteral("SimHei"), 15);
    cameraCombo_ = MakeFilterCombo(filters, comboSize, comboFont, tr("全部"), 586, CameraCount);
    detectCombo_ = MakeFilterCombo(filters, comboSize, comboFont, tr("全部"), 591, DetectCount);
    regionCombo_ = MakeFilterCombo(filters, comboSize, comboFont, tr("全部"), 592, Regions);
    range_ = new FromTimeToTime(filters);
    range_->setFont(comboFont);  // the filter row's size
    auto *search = new ColorButton(tr("确认"), filters, 0);
    search->setObjectName(QStringLiteral("searchButton"));
    search->setFixedSize(120, 50);
    search->setFont(QFont(QStringLiteral("SimHei"), 15));

    auto *regularLabel = new QLabel(tr("定时记录"), filters);
    regularLabel->setFixedHeight(40);
    regularCheck_ = new QCheckBox(filters);
    regularCheck_->setFixedHeight(40);
    regularCheck_->setStyleSheet(QStringLiteral(
        "QCheckBox::indicator::unchecked {width: 35px;height: 35px;image: url(:/Unchecked.png);}"
        "QCheckBox::indicator::checked {width: 35px;height: 35px;image: url(:/Checked.png);}"
        "QCheckBox::enabled::checked {color: #ffffff;}QCheckBox::enabled::unchecked {color: #999999;}"));
    minutes_ = new Edit(Edit::IntegerField | Edit::KeypadInGrandparent, filters);
    minutes_->setFixedHeight(40);
    minutes_->setAlignment(Qt::AlignCenter);
    // The field's limits let 0 be typed, but AcceptMinutes refuses it when the focus leaves, and
    // the stored number comes back.
    minutes_->intValidator()->setRange(0, 100);
    minutes_->SetLimits(0, 100);
    minutes_->setStyleSheet(QStringLiteral("QLineEdit{   background:white;   font-size:30px;}"));
    SetLineEditNumber(minutes_, StoredMinutes());
    auto *minutesLabel = new QLabel(tr("分钟"), filters);
    auto *exportButton = new ColorButton(tr("导出数据"), filters, 0);
    exportButton->setObjectName(QStringLiteral("exportButton"));
    exportButton->setFixedSize(200, 50);

    auto *filterRow = new QHBoxLayout(filters);
    filterRow->setContentsMargins(20, 0, 20, 0);
    filterRow->addWidget(new QLabel(tr("相机号"), filters));
    filterRow->addWidget(cameraCombo_);
    filterRow->addSpacing(10);
    filterRow->addWidget(new QLabel(tr("检测号"), filters));
    filterRow->addWidget(detectCombo_);
    filterRow->addSpacing(10);
    filterRow->addWidget(new QLabel(tr("区域号"), filters));
    filterRow->addWidget(regionCombo_);
    filterRow->addSpacing(10);
    filterRow->addWidget(new QLabel(tr("日期时间"), filters));
    filterRow->addWidget(range_);
    filterRow->addSpacing(10);
    filterRow->addWidget(search);
    filterRow->addStretch(1);
    filterRow->addWidget(regularLabel);
    filterRow->addWidget(regularCheck_);
    filterRow->addWidget(minutes_);
    filterRow->addWidget(minutesLabel);
    filterRow->addWidget(exportButton);
    filterRow->addSpacing(10);

    plot_ = new mCustomPlot(this);
    auto *plotRow = new QHBoxLayout;
    plotRow->setSpacing(0);
    plotRow->addWidget(plot_, 0, Qt::AlignHCenter);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 20);
    layout->addWidget(title);
    layout->addWidget(filters);
    layout->addLayout(plotRow);

    TemperatureChartData *data = TemperatureChartData::instance();
    // Connected only now that plot_ exists: the first item added to a QComboBox moves its index
    // from -1 to 0 and emits currentIndexChanged, and comboxChange uses plot_.
    for (ComboBox *combo : {cameraCombo_, detectCombo_, regionCombo_})
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &TemperatureChartWidget::comboxChange);
    // With this default connection type the slot runs in the dialog's own thread whichever thread
    // emits, so finishSearch may touch widgets.
    connect(data->Reader(), &dataThread::readTempFinished, this, &TemperatureChartWidget::finishSearch);
    connect(data, &TemperatureChartData::exportFinish, this, &TemperatureChartWidget::finishExport);
    connect(close, &QPushButton::clicked, this, &TemperatureChartWidget::CloseScreen);
    connect(search, &QPushButton::clicked, this, &TemperatureChartWidget::Search);
    connect(exportButton, &QPushButton::clicked, this, &TemperatureChartWidget::ExportData);
    connect(minutes_, &Edit::focusOut, this, &TemperatureChartWidget::MinutesChanged);

    // Without a parent this is a window of its own that does not vanish with the dialog, which is
    // why CloseScreen closes it too.
    loadingBox_ = new tipbox(1, nullptr, 600, 420);
    loadingBox_->setText(tr("数据加载中"));
    loadingBox_->hide();

    // The default chooser; SetFolderChooser replaces it. The captured pointer stays valid because
    // the dialog owns the function.
    chooseFolder_ = [this] { return ChooseExportFolder(this); };

    // Centres the dialog: a window of 1920 x 1080 gives (1920 - 1850) / 2 = 35 and (1080 - 950) /
    // 2 = 65. Without a host window no position is set.
    if (QWidget *window = ResultScreenHost::Instance()->Window())
        move((window->width() - width()) / 2, (window->height() - height()) / 2);
    setWindowFlags(Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    setStyleSheet(QStringLiteral("QWidget{background-color: #1E1E1E;}QLabel{color: white;font-size: 20px;}"));
    BoxStacking::KeepAboveOpener(this);
}

ResultFilter TemperatureChartWidget::FilterFromControls() const
{
    return FilterOf(cameraCombo_, detectCombo_, regionCombo_, range_);
}

// Restarts the live view on a range ending now. The order matters: range first, then span, window,
// curves and legend, with the refresh last so that it begins on rebuilt graphs.
void TemperatureChartWidget::StartRealTime()
{
    // The live curves span the range the field shows: the last day.
    const QDateTime now = ResultClock::Now();
    range_->SetFromTime(now.addDays(-1));
    range_->SetToTime(now);
    // Taken before the window is reset, since the plot state derives the live window from the
    // span. A plain day is 86400 s, giving a window from 86390 s before now to 10 s after.
    plot_->SetLiveSpan(range_->fromTime.secsTo(range_->toTime));
    plot_->SetLiveButton(tr("实时"), true);
    plot_->ResetLiveWindow();
    plot_->ClearGraphs();
    plot_->ApplyTimeWindow();
    plot_->RebuildGraphs();
    plot_->UpdateLegend();
    plot_->ApplyTimeWindow();
    plot_->StartRefresh();
}

// Starts a history search and returns at once; the curves appear when finishSearch runs.
void TemperatureChartWidget::Search()
{
    const ResultFilter filter = FilterFromControls();
    // Checked before anything is changed, so a refused search leaves the current view and its
    // refresh as they were.
    if (!filter.start.isValid() || !filter.end.isValid()) {
        Warnbox::ShowModal(tr("时间检索不能为空"));
        return;
    }
    loadingBox_->show();
    plot_->StopRefresh();
    TemperatureChartData *data = TemperatureChartData::instance();
    // Mode 2 is history: comboxChange then ignores the selectors, while RebuildAllowed still lets
    // graphs be rebuilt, as it would not in the paused mode 1.
    data->chartMode = 2;
    plot_->SetLiveButton(tr("暂停"), false);
    // The data object gets the filter before the read starts, and the plot gets the same one
    // below, so the rows read and the curves shown follow one choice.
    data->SetFilter(filter);
    data->StartRead();
    plot_->ClearGraphs();
    plot_->SetFilter(filter);
}

void TemperatureChartWidget::finishSearch()
{
    qInfo() << "finishSearch";
    qInfo() << "main_thread" << QThread::currentThread();
    // Rebuilding comes before the legend, whose visibility depends on the series keys that the
    // rebuild registers.
    plot_->RebuildGraphs();
    plot_->ApplyTimeWindow();
    plot_->UpdateLegend();
    loadingBox_->close();
    // The curves lack the rows of a damaged day file: the operator must know they are incomplete.
    const QStringList days = TemperatureChartData::instance()->unreadableDays;
    if (!days.isEmpty())
        ShowResultNotice(QStringLiteral("unreadableDaysNotice"),
                         tr("以下日期的数据文件已损坏，无法读取：\n%1").arg(days.join(QStringLiteral(", "))));
}

// Applies a changed selector to the curves already loaded, without a new read. In history mode a
// new choice waits for the next Search.
void TemperatureChartWidget::comboxChange(int)
{
    if (TemperatureChartData::instance()->chartMode == 2)
        return;
    ResultFilter filter = FilterFromControls();
    // The window stays where it is (a paused view keeps its range for the restore button); only camera,
    // detect and position change.
    const TemperaturePlotState &state = plot_->State();
    filter.start = state.WindowStart();
    filter.end = state.WindowEnd();
    // Stored first, because applying the filter tests each key against the stored values.
    plot_->SetFilter(filter);
    plot_->ApplyFilter();
}

// Starts an export of the rows matching the controls, one at a time. The result arrives in
// finishExport.
void TemperatureChartWidget::ExportData()
{
    TemperatureChartData *data = TemperatureChartData::instance();
    if (data->exportBusy) {
        tipbox busy(1, nullptr, 600, 420);
        busy.setText(tr("上一个导出任务未完成"));
        busy.exec();
        return;
    }
    const QString folder = ConfirmedExportFolder(chooseFolder_, tr("请先选择导出路径"), tr("确定是否导出"));
    // An empty folder ends the call before the shared filter or the started flag is touched.
    if (folder.isEmpty())
        return;
    data->SetFilter(FilterFromControls());
    // Set before Export, so finishExport finds it even if the end is signalled during that call.
    exportStarted_ = true;
    data->Export(regularCheck_->isChecked() ? ResultExporter::RegularRecordings : ResultExporter::Plain, folder);
}

// Runs for every export the shared data object finishes, including those begun on another screen.
void TemperatureChartWidget::finishExport()
{
    const ResultExporter *exporter = TemperatureChartData::instance()->Exporter();
    const bool mine = exportStarted_;
    // Cleared on success and failure alike; otherwise a later failure from another screen would be
    // reported here as well.
    exportStarted_ = false;
    if (exporter->LastSucceeded()) {
        // On the heap and deleting itself on close, because show() returns at once and the box
        // must outlive this method.
        auto *done = new tipbox(1, nullptr, 600, 420);
        done->setAttribute(Qt::WA_DeleteOnClose);
        done->setText(tr("数据导出完成"));
        done->show();
        return;
    }
    // A failed export must not pass for a finished one; the statistics screen reports its own.
    if (mine)
        Warnbox::ShowModal(tr("数据导出失败") + QStringLiteral("\n") + exporter->LastError());
}

// Spaces around the number are dropped and the base is fixed at 10: " 15 " gives 15 and "010"
// gives 10, while "", "0" and "101" are refused. On refusal *minutes is left untouched; a null
// pointer only tests the text.
bool TemperatureChartWidget::AcceptMinutes(const QString &text, int *minutes)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok || value < 1 || value > 100)
        return false;
    if (minutes)
        *minutes = value;
    return true;
}

// Runs when the field loses focus. A refused text is replaced by the stored number.
void TemperatureChartWidget::MinutesChanged()
{
    int minutes = 0;
    if (!AcceptMinutes(minutes_->text(), &minutes)) {
        SetLineEditNumber(minutes_, StoredMinutes());
        return;
    }
    if (!SysParamLive)
        return;
    SysParamLive->slot[Slot::RegularRecordMinutes] = minutes;
    // A failed save is only logged; the live slot keeps the new value and the interval below is
    // still set.
    if (!SysParam::Save(SysParamLive, ParameterManager::instance()->ParamQuery()))
        qWarning() << "regular recording interval not saved to" << ParameterManager::ParamFile;
    TemperatureChartData::instance()->SetRegularInterval(SysParamLive->slot[Slot::RegularRecordMinutes]);
    qInfo() << "set regularTime";
}

// Puts the selectors back to their first entry, which outside history mode also refilters the plot
// through comboxChange, then stops the refresh and closes the popups along with the dialog.
void TemperatureChartWidget::CloseScreen()
{
    for (ComboBox *combo : {cameraCombo_, detectCombo_, regionCombo_})
        combo->setCurrentIndex(0);
    loadingBox_->close();
    plot_->StopRefresh();
    close();
    range_->ClosePicker();
    CloseOpenTimePopup();
}

// Each showing puts the range back to the last day, replacing dates left from an earlier search.
void TemperatureChartWidget::showEvent(QShowEvent *event)
{
    const QDateTime now = ResultClock::Now();
    range_->SetFromTime(now.addDays(-1));
    range_->SetToTime(now);
    QDialog::showEvent(event);
}

bool TemperatureChartWidget::event(QEvent *event)
{
    // Only presses that no child widget accepted arrive here.
    if (event->type() == QEvent::MouseButtonPress) {
        ++range_->pressCount;
        // Every second press closes an open picker: a count that becomes 3 closes it, one that
        // becomes 4 leaves it.
        if (OpenRangePicker && range_->pressCount % 2 == 1)
            range_->ClosePicker();
        CloseOpenTimePopup();
    }
    return QDialog::event(event);
}
