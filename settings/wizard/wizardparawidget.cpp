// Settings wizard: construction, page switching, the IO page's doors, and painting.
#include "settings/wizard/wizardparawidget.h"

#include <QFile>
#include <QFontInfo>
#include <QHash>
#include <QJsonObject>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTextStream>
#include <QTimer>

#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "core/system/skinpictures.h"
#include "settings/io/iowidget.h"
#include "settings/dialog/recordwidget.h"
#include "settings/settingshost.h"
#include "settings/dialog/systemparamdialog.h"
#include "widgets/captionfit.h"
#include "widgets/checkbox.h"
#include "widgets/colorbutton.h"
#include "widgets/combobox.h"
#include "widgets/editbox.h"
#include "widgets/kitglobals.h"
#include "widgets/modifytimewidget_choosebox.h"
#include "widgets/numberinput.h"
#include "widgets/numcharinput.h"
#include "widgets/stylehelpers.h"

namespace {
const int PageTitleRows[6] = {267, 260, -1, 259, 229, 206};

// A shared skin picture, or the file itself while the shared pictures are not loaded (screens built alone).
const QPixmap &Skin(const QPixmap *shared, const char *file)
{
    if (shared)
        return *shared;
    static QHash<QString, QPixmap> own;
    const QString name = QString::fromLatin1(file);
    if (!own.contains(name))
        own.insert(name, QPixmap(name));
    return own[name];
}

// Room a page button keeps between its caption and each of its edges.
constexpr int PageButtonMargin = 15;

// A caption that would fill its page button to the edges keeps a margin like its neighbours': it is fitted
// into the button less that margin (on two lines at a word boundary, or a little smaller), and the button
// keeps its colours.
void KeepMargin(ColorButton *button)
{
    button->ensurePolished();
    const QString caption = CaptionFit::Caption(button);
    const int size = QFontInfo(button->font()).pixelSize();
    const QSize box(button->width() - 2 * PageButtonMargin, button->height() - 2 * PageButtonMargin);
    if (CaptionFit::Fits(caption, button->font(), size, box))
        return;
    const CaptionFit::Result fitted = CaptionFit::Apply(button, caption, size, box);
    button->setStyleSheet(ColorButton::StyleSheetFor(0)
                          + QStringLiteral("QPushButton{font-size: %1px;}").arg(fitted.pixelSize));
}

}  // namespace

WizardParaWidget::WizardParaWidget(QWidget *parent) : QWidget(parent)
{
    setGeometry(ScreenWidth / 2 - 900, ScreenHeight / 2 - 475, 1800, 950);
    BuildPages();

    const struct { int row; void (WizardParaWidget::*slot)(); int x; } pages[] = {
        {215, &WizardParaWidget::SlotToCommon, 45}, {128, &WizardParaWidget::SlotToCamera, 345},
        {262, &WizardParaWidget::SlotToNetwork, 645}, {266, &WizardParaWidget::SlotToIO, 945},
        {205, &WizardParaWidget::SlotToAdvance, 1245}, {121, &WizardParaWidget::accept, 1545}};
    for (const auto &p : pages) {
        auto *button = new ColorButton(TextRow(p.row), this, 0);
        button->setGeometry(p.x, 845, 210, 90);
        KeepMargin(button);
        connect(button, &QPushButton::clicked, this, p.slot);
        pageButtons_ << button;
    }
    pageButtons_.last()->setObjectName(QStringLiteral("wizardConfirm"));

    // The IO screens' doors, on the input-output page.
    auto *stepsButton = AddButton(PageIo, TextRow(499), QRect(930, 780, 420, 50));
    stepsButton->setObjectName(QStringLiteral("wizardIoSteps"));
    auto *namesButton = AddButton(PageIo, tr("IO命名"), QRect(1370, 780, 420, 50));
    namesButton->setObjectName(QStringLiteral("wizardIoNames"));
    connect(stepsButton, &QPushButton::clicked, this, &WizardParaWidget::SlotShowIOWidget);
    connect(namesButton, &QPushButton::clicked, this, &WizardParaWidget::SlotShowCustomIONameWidget);

    exposureTimer_ = new QTimer(this);
    connect(exposureTimer_, &QTimer::timeout, this, &WizardParaWidget::SlotAutoExposeTimeTimeout);
    clock_ = new ModifyTimeWidget(nullptr);
    steps_ = new IOWidget(this);
    connect(steps_, &IOWidget::confirmed, this, &WizardParaWidget::DoChangePage);

    QFile serial(QStringLiteral("serialNB.txt"));
    if (serial.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&serial);
        in >> serial_;
    }
    ApplyBaseStyleSheet(this, QString());
    // The painted labels follow the controls as the sheet sizes them (the row captions' font).
    PlaceLabels();
    DoChangePage();
    hide();
}

WizardParaWidget::~WizardParaWidget()
{
    delete clock_;
}

EditBox *WizardParaWidget::field(int page, int slot) const
{
    return page >= 0 && page < 6 ? controls_[page].field(slot) : nullptr;
}

CheckBox *WizardParaWidget::switchFor(int page, int slot) const
{
    return page >= 0 && page < 6 ? controls_[page].switchFor(slot) : nullptr;
}

ComboBox *WizardParaWidget::combo(int page, int slot) const
{
    return page >= 0 && page < 6 ? controls_[page].combo(slot) : nullptr;
}

bool WizardParaWidget::DetailsShown() const
{
    CheckBox *details = switchFor(PageCamera, Slot::ShowDetails);
    return details && details->isChecked();
}

bool WizardParaWidget::FactoryShown() const
{
    CheckBox *factory = switchFor(PageAdvance, Slot::FactoryParamsSwitch);
    return factory && factory->isChecked();
}

void WizardParaWidget::ShowCameraControls()
{
    const bool factory = FactoryShown();
    for (const SettingRow *row : controls_[PageCamera].builtRows()) {
        QWidget *control = controls_[PageCamera].control(row);
        if (row->isSwitch())
            control->setVisible(factory && !simple_);
        else if (row->slot != Slot::Exposure0 && row->slot != Slot::Gain0)
            control->setVisible(factory && !(simple_ && row->slot == Slot::FrameRateIndex) && !ShownElsewhere(*row));
    }
    order_->setVisible(!simple_);
}

bool WizardParaWidget::ShownElsewhere(const SettingRow &row) const
{
    // A thermal camera keeps a setting of its own in this field's slot, shown by that setting's field:
    // one value, one field.
    for (const SettingRow *other : controls_[PageCamera].builtRows())
        if (other != &row && other->perCamera && ValueRow(*other).slot == row.slot
            && ValueRow(*other).slot != other->slot)
            return true;
    return false;
}

void WizardParaWidget::DoChangePage()
{
    if (gpNumberInput)
        gpNumberInput->HideUpdate();
    if (gpNumCharInput)
        gpNumCharInput->HideUpdate();
    for (auto &widgets : pageWidgets_) {
        for (QWidget *w : widgets)
            w->hide();
    }
    const bool factory = FactoryShown();
    const bool details = DetailsShown();
    for (QWidget *w : pageWidgets_[page_])
        w->show();
    if (page_ == PageSystem) {
        field(PageSystem, Slot::FilterSize)->setVisible(!details);
        field(PageSystem, Slot::DefectAlarmArea)->setVisible(!details);
    } else if (page_ == PageCamera) {
        ShowCameraControls();
    } else if (page_ == PageIo) {
        for (int slot = 108; slot <= 111; ++slot)
            combo(PageIo, slot)->setVisible(factory);
        combo(PageIo, Slot::SerialPortIndex)->setVisible(factory);
        const int mode = combo(PageIo, Slot::IoModeChosen)->currentIndex();
        combo(PageIo, Slot::IoSubMode)->setVisible(mode == 1 || mode == 2);
        // The fields' captions are fitted as they are shown, so the column follows them now.
        if (isVisible())
            SpreadIoColumn();
    }
    for (ColorButton *b : pageButtons_)
        b->setVisible(!simple_);
    update();
}

void WizardParaWidget::SlotToCommon()
{
    if (page_ == PageSystem || !SettingsHost::Instance()->CheckServicePermission())
        return;
    page_ = PageSystem;
    DoChangePage();
}

void WizardParaWidget::SlotToCamera()
{
    if (page_ == PageCamera || !SettingsHost::Instance()->CheckServicePermission())
        return;
    page_ = PageCamera;
    DoChangePage();
}

void WizardParaWidget::SlotToNetwork() {}

void WizardParaWidget::SlotToIO()
{
    if (page_ == PageIo || !SettingsHost::Instance()->CheckServicePermission())
        return;
    page_ = PageIo;
    DoChangePage();
}

void WizardParaWidget::SlotToAdvance()
{
    if (page_ == PageAdvance || !SettingsHost::Instance()->CheckServicePermission())
        return;
    page_ = PageAdvance;
    DoChangePage();
}

void WizardParaWidget::SlotToRecord()
{
    if (page_ == PageRecord)
        return;
    record_->RefreshDays();
    page_ = PageRecord;
    DoChangePage();
}

void WizardParaWidget::SlotShowIOWidget()
{
    steps_->show();
    steps_->raise();
}

void WizardParaWidget::SlotShowCustomIONameWidget()
{
    hide();
    SettingsHost::Instance()->ShowIoNames();
}

void WizardParaWidget::SlotChangeSysFun(int index)
{
    combo(PageIo, Slot::IoSubMode)->setVisible(page_ == PageIo && (index == 1 || index == 2));
}

void WizardParaWidget::showEvent(QShowEvent *event)
{
    LoadFromRecord();
    QWidget::showEvent(event);
}

void WizardParaWidget::hideEvent(QHideEvent *event)
{
    if (gpNumberInput)
        gpNumberInput->HideUpdate();
    if (gpNumCharInput)
        gpNumCharInput->HideUpdate();
    // A one-key exposure still running is ended, so the camera is not left in automatic exposure; its
    // read-back is dropped, as the wizard's values are settled by now.
    if (exposureTimer_->isActive()) {
        exposureTimer_->stop();
        SettingsHost::Instance()->AutoExposure(camera_, false);
    }
    page_ = PageSystem;
    DoChangePage();
    QWidget::hideEvent(event);
}

QList<QRect> WizardParaWidget::pageLines() const
{
    const int w = width();
    const int half = w / 2 - 30;
    const int right = w / 2 + 30;
    QList<QRect> lines;
    auto line = [&](int x, int y, int length = -1) { lines << QRect(x, y, length < 0 ? half : length, LineHeight); };
    // A heading of the system page and its line stand in the band above the first row they head and end
    // clear of it; at a row's own height under the row before, the heading's lower part and its line ran
    // through the row.
    auto underHeadingAbove = [&](int slot) {
        const EditBox *first = field(PageSystem, slot);
        line(30, (first ? first->y() : 0) - 5);
    };
    if (page_ == PageCamera || simple_) {
        line(30, 110);
    } else if (page_ == PageSystem) {
        underHeadingAbove(Slot::TriggerDelay0);
        underHeadingAbove(Slot::ReDetectCount);
        if (!DetailsShown())
            underHeadingAbove(Slot::FilterSize);
        // The counter reset, the language and the shut-down stand at the line's height at the right: the
        // line ends before their column.
        constexpr int LineGap = 10;
        line(right, 110, language_->x() - LineGap - right);
    } else if (page_ == PageAdvance) {
        line(30, 110);
        // Between the parameter groups' block and the fields under it, clear of both.
        line(30, AdvanceGroupsLineY);
        lines << passwordTitleLine_ << passwordClosingLine_;
    }
    return lines;
}

void WizardParaWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int w = width();
    const int half = w / 2 - 30;
    const int right = w / 2 + 30;
    // Headings may take their column's width, so a longer translation is not cut off.
    auto heading = [&](int row, int x, int y, int height = 50) {
        painter.setPen(QColor(0, 255, 255));
        painter.setFont(QFont(QStringLiteral("SimHei"), 30));
        painter.drawText(QRect(x, y, half, height), Qt::AlignLeft | Qt::AlignVCenter, TextRow(row));
    };
    auto headingAbove = [&](int row, int slot) {
        const EditBox *first = field(PageSystem, slot);
        heading(row, 30, (first ? first->y() : 0) - 53, 46);
    };
    if (!simple_) {
        const QPixmap &background = Skin(SkinBackground, "./images/background.png");
        if (!background.isNull())
            painter.drawPixmap(rect(), background);
        else
            painter.fillRect(rect(), QColor(0x26, 0x2E, 0x34));
    }
    const QPixmap &line = Skin(SkinLine, "./images/line.png");
    if (!line.isNull()) {
        for (const QRect &at : pageLines())
            painter.drawPixmap(at, line);
    }
    if (page_ == PageCamera || simple_) {
        painter.setPen(QColor(0, 255, 255));
        Draw(painter, cameraHeading_);
        painter.setPen(Qt::green);
        Draw(painter, unitNote_);
        if (simple_)
            return;
    } else if (page_ == PageSystem) {
        headingAbove(219, Slot::TriggerDelay0);
        headingAbove(222, Slot::ReDetectCount);
        if (!DetailsShown())
            headingAbove(333, Slot::FilterSize);
        heading(228, right, 60);
    } else if (page_ == PageIo) {
        painter.setPen(Qt::yellow);
        const int shown = FactoryShown() ? ioLabels_.size() : 2;
        for (int i = 0; i < shown; ++i)
            Draw(painter, ioLabels_[i]);
    } else if (page_ == PageAdvance) {
        heading(261, 30, 60);
        heading(225, right, 60);
        painter.setPen(Qt::yellow);
        for (const PaintedLabel &label : passwordLabels_)
            Draw(painter, label);
    }
    const QPixmap &title = Skin(SkinTitle, "./images/title.png");
    if (!title.isNull())
        painter.drawPixmap(QRect(0, 0, w, 50), title);
    painter.setPen(Qt::yellow);
    QFont small(QStringLiteral("SimHei"));
    small.setPixelSize(14);
    painter.setFont(small);
    painter.drawText(QRect(5, 0, w, 50), Qt::AlignLeft | Qt::AlignVCenter, serial_);
    if (PageTitleRows[page_] >= 0) {
        painter.setPen(QColor(0, 255, 255));
        painter.setFont(QFont(QStringLiteral("SimHei"), 30));
        painter.drawText(QRect(0, 0, w, 50), Qt::AlignCenter, TextRow(PageTitleRows[page_]));
    }
    painter.setPen(Qt::yellow);
    painter.setFont(QFont(QStringLiteral("SimHei"), 32));
    painter.drawText(QRect(w - 235, 0, w, 50), Qt::AlignLeft | Qt::AlignVCenter, VersionText());
}

QString WizardParaWidget::VersionText()
{
    // The number without the dialog's leading "V"; the letter tells lens optimisation at start-up.
    const QString number = SystemParamDialog::VersionText().mid(1);
    return QStringLiteral("%1%2").arg(SettingsHost::Instance()->LensOptimisedAtStartup() ? "Q" : "Z", number);
}
