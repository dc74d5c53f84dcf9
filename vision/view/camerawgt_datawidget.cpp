// Camera panel: title stack, camera view, report form and its hide button.
#include "vision/view/camerawgt_datawidget.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "devices/cameras/camerainterface.h"
#include "results/camerareportform.h"
#include "vision/view/cameratitletext.h"
#include "vision/cameraviewcontext.h"
#include "vision/view/camerawgt_datawidget_title_normal.h"
#include "vision/view/camerawgt_datawidget_title_setroi.h"
#include "vision/view/camerawgtbox.h"
#include "vision/view/cammerwidget.h"
#include "vision/record/templatefiles.h"
#include "widgets/stylehelpers.h"

CameraWgt_DataWidget::CameraWgt_DataWidget(int camera, CameraWgtBox *box, CameraInterface *device,
                                           CameraStation *station)
    : QWidget(box), camera_(camera), box_(box)
{
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(1, 1, 1, 1);
    layout_->setSpacing(1);
    titles_ = new QStackedWidget(this);
    titles_->setFixedHeight(CameraWgt_DataWidget_Title::TitleHeight);
    layout_->addWidget(titles_);

    view_ = station ? new CammerWidget(this, *station) : new CammerWidget(this, camera, device);
    view_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // A press on a view while all cameras are shown selects that camera.
    connect(view_, &CammerWidget::click, this, &CameraWgt_DataWidget::sigChangeCameraLayout);

    normalTitle_ = new CameraWgt_DataWidget_Title_Normal(this);
    roiTitle_ = new CameraWgt_DataWidget_Title_SetROI(this);
    titles_->addWidget(normalTitle_);
    titles_->addWidget(roiTitle_);

    report_ = new CameraReportForm(this);
    report_->setObjectName(QStringLiteral("CameraReportForm"));

    hideButton_ = new QPushButton(this);
    hideButton_->setObjectName(QStringLiteral("btn_hide"));
    hideButton_->setFixedSize(40, 80);
    // The button stands over the panel's right edge, where the report form ends: the form keeps that
    // strip free, so the button covers none of its columns.
    report_->setContentsMargins(0, 0, hideButton_->width(), 0);
    connect(hideButton_, &QPushButton::clicked, this, [this] { report_->setVisible(!report_->isVisible()); });

    ApplyBaseStyleSheet(this, QString());
    hideButton_->setStyleSheet(QStringLiteral(
        "QPushButton#btn_hide{background-color: rgba(112,112,112,1);background-image: url(:/Arrow2LeftBold.png);"
        "background-repeat: no-repeat;background-position: center;border: 1px solid #262E34;"
        "border-radius: 4px 4px ;}QPushButton#btn_hide:hover{background-color: rgba(38,135,242,1);}"));
    SetArrangement(false);
}

void CameraWgt_DataWidget::SelectCamera(int index)
{
    if (!enabled_)
        return;
    setVisible(index == -1 || index == camera_);
    if (CameraWgt_DataWidget_Title *title = CurrentTitle())
        title->SetSingleCamera(index != -1);
}

void CameraWgt_DataWidget::SetTitleMode(int mode)
{
    if (mode < 0 || mode > 3)
        return;
    titleMode_ = mode;
    if (mode < 2) {
        titles_->setCurrentIndex(0);
        report_->show();
        return;
    }
    titles_->setCurrentIndex(1);
    report_->hide();
    if (mode == 3) {
        const CameraViewContext *context = view_->Context();
        const int position = context->EditorPosition();
        // The panel's own camera: with all cameras shown each title names its own template file.
        TemplateTimeText = TemplateFiles::ModifiedTimeText(camera_, position, view_->station.shownTemplate);
        const int total = position >= 0 && position < MaxPositions ? view_->station.templateTotal[position] : 0;
        roiTitle_->SetInfoText(CameraTitleText::TemplateLine(view_->station.shownTemplate, total, TemplateTimeText));
    }
}

void CameraWgt_DataWidget::SetArrangement(bool side)
{
    side_ = side;
    if (content_) {
        layout_->removeItem(content_);
        delete content_;
    }
    if (side) {
        auto *row = new QHBoxLayout;
        row->addWidget(view_, 2);
        row->addWidget(report_, 1, Qt::AlignTop);
        content_ = row;
    } else {
        auto *column = new QVBoxLayout;
        column->addWidget(view_);
        column->addWidget(report_, 0);
        content_ = column;
    }
    content_->setContentsMargins(0, 0, 0, 0);
    layout_->addLayout(content_);
    // A height fixed for the old arrangement would hold the form at the old view's size.
    reportHeight_ = 0;
    report_->SetPreferredHeight(0);
    report_->setMinimumHeight(0);
    report_->setMaximumHeight(QWIDGETSIZE_MAX);
    update();
}

CameraWgt_DataWidget_Title_SetROI *CameraWgt_DataWidget::ShowSetROITitle()
{
    titles_->setCurrentIndex(1);
    return roiTitle_;
}

CameraWgt_DataWidget_Title *CameraWgt_DataWidget::CurrentTitle() const
{
    return qobject_cast<CameraWgt_DataWidget_Title *>(titles_->currentWidget());
}

void CameraWgt_DataWidget::paintEvent(QPaintEvent *event)
{
    hideButton_->move(width() - hideButton_->width(), (height() - hideButton_->height()) / 2);
    hideButton_->setVisible(view_->Context()->ViewMode() < CameraViewContext::NgView);
    hideButton_->raise();
    QWidget::paintEvent(event);
}

void CameraWgt_DataWidget::resizeEvent(QResizeEvent *event)
{
    FollowViewHeight();
    QWidget::resizeEvent(event);
}

void CameraWgt_DataWidget::FollowViewHeight()
{
    const int viewHeight = view_->height();
    if (side_) {
        // Asked of the layout rather than fixed: a fixed height held the panel at its tallest, and the
        // first resize after a new arrangement left the table short beside a tall view.
        reportHeight_ = viewHeight;
        report_->SetPreferredHeight(viewHeight);
        return;
    }
    if (viewHeight == report_->height())
        reportHeight_ = viewHeight;
    if (reportHeight_ != 0)
        report_->setFixedHeight(reportHeight_);
}
