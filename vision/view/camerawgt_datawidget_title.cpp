// Camera title: labels, selector and the run status.
#include "vision/view/camerawgt_datawidget_title.h"

#include <QButtonGroup>
#include <QFontInfo>
#include <QLabel>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "vision/view/cameratitlelayout.h"
#include "vision/view/cameratitletext.h"
#include "vision/stationcontext.h"
#include "vision/view/camerawgt_datawidget.h"
#include "vision/view/camerawgtbox.h"
#include "vision/view/cammerwidget.h"
#include "widgets/multiplebtngroup.h"
#include "widgets/stylehelpers.h"
#include "widgets/warnbox.h"

// Builds a title bar whose labels are placed by hand rather than by a Qt layout. A refresh, a
// switch between label and selector, a resize and a show each end in Arrange(), which asks the
// virtual Parts() and RightEnd() what to place, so a derived title changes the content without
// repeating the geometry. Arrange() keeps a key of what it last worked from and returns early when
// nothing differs. A selector click leaves through the panel's sigChangeCameraLayout. The parent
// must be a CameraWgt_DataWidget for this to reach anything; with another parent panel_ is null
// and those paths do nothing but repaint.
CameraWgt_DataWidget_Title::CameraWgt_DataWidget_Title(QWidget *parent)
    : QWidget(parent), panel_(qobject_cast<CameraWgt_DataWidget *>(parent))
{
    // Without a panel the index is -1, so the label below reads number 0; the panel of camera 0
    // reads number 1.
    camera_ = panel_ ? panel_->CameraIndex() : -1;
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(TitleHeight);
    cameraLabel_ = new QLabel(tr("相机%1").arg(camera_ + 1), this);
    cameraLabel_->setObjectName(QStringLiteral("cameraLabel"));
    // The ROI-editing title overrides eventFilter() to react to a press on this label; the filter
    // is installed here once for every title.
    cameraLabel_->installEventFilter(this);
    selector_ = new MultipleBtnGroup(CameraCount, this);
    selector_->setObjectName(QStringLiteral("_pBtnGroup"));
    CreateTitleButtons(selector_, camera_);
    connect(selector_->buttonGroup(), &QButtonGroup::idClicked, this, &CameraWgt_DataWidget_Title::OnSelectorClicked);
    runStatus_ = new QLabel(this);
    runStatus_->setObjectName(QStringLiteral("_lab_runstatus"));
    runStatus_->setTextFormat(Qt::RichText);
    // Hidden explicitly, so isVisibleTo() is false and Arrange() reserves no room for the selector
    // until SetSingleCamera(true).
    selector_->hide();
}

void CameraWgt_DataWidget_Title::OnSelectorClicked(int id)
{
    CameraWgtBox *box = panel_ ? panel_->Box() : nullptr;
    if (id != -1 && box && !box->IsPanelVisible(id)) {
        Warnbox::ShowModal(tr("此相机未启用！"));
        update();
        return;
    }
    // The bar only announces the choice; the box connected to this signal changes the layout.
    if (panel_)
        emit panel_->sigChangeCameraLayout(id);
    update();
}

void CameraWgt_DataWidget_Title::UpdateStatus()
{
    if (!panel_)
        return;
    const StationContext *plant = panel_->View()->station.PlantContext();
    // No run-time flag records a temperature alarm, so the stopped text never carries one.
    const bool temperatureAlarm = false;
    // Before the system parameters exist SysParamLive is null, and the IO mode then counts as 0.
    QString status = CameraTitleText::RunStatusHtml(
        panel_->View()->station.cameraIndex, plant->DetectionState(), plant->DisplayState(), temperatureAlarm,
        SysParamLive ? SysParamLive->slot[Slot::IoMode] : 0, plant->CurrentPosition(), plant->DelayCountdown());
    // The warning goes in front of the run status instead of replacing it, so both stay readable.
    if (!plant->IoBoardConnected())
        status = CameraTitleText::IoBoardMissingHtml() + QLatin1Char(' ') + status;
    runStatus_->setText(status);
    Arrange();
}

void CameraWgt_DataWidget_Title::SetSingleCamera(bool single)
{
    selector_->setVisible(single);
    cameraLabel_->setVisible(!single);
    Arrange();
}

void CameraWgt_DataWidget_Title::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Arrange();
}

void CameraWgt_DataWidget_Title::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    Arrange();
}

namespace {
QString PlainText(const QLabel *label)
{
    const QString text = label->text();
    return Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}
}  // namespace

QVector<CameraWgt_DataWidget_Title::Part> CameraWgt_DataWidget_Title::Parts() const
{
    return {{cameraLabel_, false, false}, {runStatus_, true, false}};
}

void CameraWgt_DataWidget_Title::Arrange()
{
    const QVector<Part> parts = Parts();
    QWidget *right = RightEnd();
    // isVisibleTo() tells whether a child would show if this bar did, so the result is also right
    // while the bar itself is still hidden.
    const bool selector = selector_->isVisibleTo(this);
    // The refresh sets the texts ten times a second: laid out again only when something changed.
    QString key = QStringLiteral("%1x%2 %3|").arg(width()).arg(height()).arg(selector);
    // A hidden label adds an empty text, so hiding one changes the key. The bar after each text
    // keeps neighbours apart: "ab" and "" give "ab||", while "a" and "b" give "a|b|".
    for (const Part &part : parts)
        key += (part.label->isVisibleTo(this) ? part.label->text() : QString()) + QLatin1Char('|');
    // The right-end widget counts by its width alone; a new text of the same width moves nothing.
    if (right)
        key += QString::number(right->sizeHint().width());
    if (key == arranged_)
        return;
    arranged_ = key;
    QVector<CameraTitleLayout::Field> fields;
    // A hidden label still gets a field, with empty text, because the boxes are matched to the
    // labels by index at the end.
    for (const Part &part : parts) {
        const bool shown = part.label->isVisibleTo(this);
        fields.append({shown ? PlainText(part.label) : QString(), part.expanding, part.shortenable});
    }

    // Measured once, 0 meaning not yet. It has to come before the font-size sheet is set further
    // down, or a size already reduced would be taken as the largest.
    if (largestPixelSize_ == 0) {
        // The size the style sheet gives the title's labels is the bar's own.
        cameraLabel_->ensurePolished();
        largestPixelSize_ = QFontInfo(cameraLabel_->font()).pixelSize();
        selector_->FitCaptions(largestPixelSize_);
    }
    // Nothing of the title runs to its ends, where the next panel's title may begin.
    const int margin = CameraTitleLayout::EdgeMargin;
    QRect room = rect().adjusted(margin, 0, -margin, 0);
    if (right) {
        // The larger of the two widths wins: a minimum of 100 with a hint of 70 gives 100.
        const int rightWidth = qMax(right->minimumWidth(), right->sizeHint().width());
        right->setGeometry(width() - margin - rightWidth, 0, rightWidth, height());
        // QRect::right() is the last pixel inside, hence the -1: with the widget at x 700 and a
        // spacing of 10, the room ends at pixel 689 and pixels 690 to 699 stay free.
        room.setRight(right->x() - CameraTitleLayout::Spacing - 1);
    }
    if (selector) {
        const QSize hint = selector_->sizeHint();
        selector_->setGeometry(margin, 0, hint.width(), qMin(hint.height(), height()));
        // The same inclusive edge from the other side: right() + 1 is the first pixel after the
        // selector.
        room.setLeft(selector_->geometry().right() + 1 + CameraTitleLayout::Spacing);
    }
    QFont font = cameraLabel_->font();
    const CameraTitleLayout::Arranged arranged = CameraTitleLayout::Arrange(fields, font, largestPixelSize_, room);
    // Setting a style sheet makes Qt work out the label's style again, so it is done only when the
    // size really changes. All labels share one size.
    if (arranged.pixelSize != pixelSize_) {
        const QString sheet = QStringLiteral("font-size:%1px;").arg(arranged.pixelSize);
        for (const Part &part : parts)
            part.label->setStyleSheet(sheet);
        pixelSize_ = arranged.pixelSize;
    }
    for (int i = 0; i < parts.size(); ++i)
        parts[i].label->setGeometry(arranged.boxes[i]);
}
