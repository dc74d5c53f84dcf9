// Camera title: labels, selector and the run status.
#include "vision/view/camerawgt_datawidget_title.h"

#include <QButtonGroup>
#include <QLabel>

#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "vision/view/cameratitletext.h"
#include "vision/cameraviewcontext.h"
#include "vision/view/camerawgt_datawidget.h"
#include "vision/view/camerawgtbox.h"
#include "vision/view/cammerwidget.h"
#include "widgets/multiplebtngroup.h"
#include "widgets/stylehelpers.h"
#include "widgets/warnbox.h"

CameraWgt_DataWidget_Title::CameraWgt_DataWidget_Title(QWidget *parent)
    : QWidget(parent), panel_(qobject_cast<CameraWgt_DataWidget *>(parent))
{
    camera_ = panel_ ? panel_->CameraIndex() : -1;
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(TitleHeight);
    cameraLabel_ = new QLabel(tr("相机%1").arg(camera_ + 1), this);
    cameraLabel_->setObjectName(QStringLiteral("cameraLabel"));
    cameraLabel_->installEventFilter(this);
    selector_ = new MultipleBtnGroup(CameraCount, this);
    selector_->setObjectName(QStringLiteral("_pBtnGroup"));
    CreateTitleButtons(selector_, camera_);
    connect(selector_->buttonGroup(), &QButtonGroup::idClicked, this, &CameraWgt_DataWidget_Title::OnSelectorClicked);
    runStatus_ = new QLabel(this);
    runStatus_->setObjectName(QStringLiteral("_lab_runstatus"));
    runStatus_->setTextFormat(Qt::RichText);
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
    if (panel_)
        emit panel_->sigChangeCameraLayout(id);
    update();
}

void CameraWgt_DataWidget_Title::UpdateStatus()
{
    if (!panel_)
        return;
    const CameraViewContext *context = panel_->View()->Context();
    // No run-time flag records a temperature alarm, so the stopped text never carries one.
    const bool temperatureAlarm = false;
    QString status = CameraTitleText::RunStatusHtml(
        panel_->View()->station.cameraIndex, context->DetectionState(), context->DisplayState(), temperatureAlarm,
        SysParamLive ? SysParamLive->slot[Slot::IoMode] : 0, context->CurrentPosition(),
        context->DelayCountdown());
    if (!context->IoBoardConnected())
        status = CameraTitleText::IoBoardMissingHtml() + QLatin1Char(' ') + status;
    runStatus_->setText(status);
}

void CameraWgt_DataWidget_Title::SetSingleCamera(bool single)
{
    selector_->setVisible(single);
    cameraLabel_->setVisible(!single);
}
