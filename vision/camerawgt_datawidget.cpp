// Camera panel: title stack, camera view and report area.
#include "vision/camerawgt_datawidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "devices/cameras/camerainterface.h"
#include "vision/camerawgtbox.h"
#include "vision/cammerwidget.h"

namespace {

QLabel *TitleLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFixedHeight(60);
    label->setStyleSheet(QStringLiteral("QLabel{background-color:#353D45;color:white;font-size:20px;padding-left:10px;}"));
    return label;
}

}  // namespace

CameraWgt_DataWidget::CameraWgt_DataWidget(int camera, CameraWgtBox *box, CameraInterface *device)
    : QWidget(box), camera_(camera), box_(box)
{
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(1, 1, 1, 1);
    layout_->setSpacing(1);
    titles_ = new QStackedWidget(this);
    titles_->setFixedHeight(60);
    normalTitle_ = TitleLabel(tr("相机%1").arg(camera + 1), titles_);
    roiTitle_ = TitleLabel(tr("图片信息"), titles_);
    titles_->addWidget(normalTitle_);
    titles_->addWidget(roiTitle_);
    layout_->addWidget(titles_);
    view_ = new CammerWidget(this, camera, device);
    // A press on a view while all cameras are shown selects that camera.
    connect(view_, &CammerWidget::click, this, &CameraWgt_DataWidget::sigChangeCameraLayout);
    report_ = new QWidget(this);
    report_->setObjectName(QStringLiteral("CameraReportForm"));
    report_->setMinimumWidth(120);
    SetArrangement(false);
}

void CameraWgt_DataWidget::SelectCamera(int index)
{
    if (!enabled_)
        return;
    setVisible(index == -1 || index == camera_);
}

void CameraWgt_DataWidget::SetTitleMode(int mode)
{
    if (mode < 0 || mode > 3)
        return;
    titleMode_ = mode;
    titles_->setCurrentIndex(mode < 2 ? 0 : 1);
    report_->setVisible(mode < 2);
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
    update();
}

void CameraWgt_DataWidget::ShowSetROITitle(const QString &text)
{
    titles_->setCurrentIndex(1);
    roiTitle_->setText(text);
}

QString CameraWgt_DataWidget::InfoText() const
{
    return roiTitle_->text();
}
