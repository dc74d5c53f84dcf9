// ROI-editing camera title.
#include "vision/view/camerawgt_datawidget_title_setroi.h"

#include <QEvent>
#include <QLabel>

#include "vision/cameraviewcontext.h"
#include "vision/view/cameratitletext.h"
#include "vision/view/camerawgt_datawidget.h"
#include "vision/view/cammerwidget.h"
#include "widgets/multiplebtngroup.h"
#include "widgets/stylehelpers.h"

// Puts a picture-information label between the camera label and the run status, and turns the
// camera label into a button for the image picker. The text arrives through SetInfoText(), while
// UpdateStatus() extends the status the base has just written. Each setter ends in Arrange(),
// which lays out the labels returned by Parts().
CameraWgt_DataWidget_Title_SetROI::CameraWgt_DataWidget_Title_SetROI(QWidget *parent)
    : CameraWgt_DataWidget_Title(parent)
{
    info_ = new QLabel(tr("图片信息"), this);
    info_->setAlignment(Qt::AlignCenter);
    ApplyBaseStyleSheet(this, QStringLiteral("QWidget{background-color:#353D45;outline:0px;border:none;}"));
    SetFramelessFlags(this, false);
}

void CameraWgt_DataWidget_Title_SetROI::UpdateStatus()
{
    CameraWgt_DataWidget_Title::UpdateStatus();
    // The base has rewritten the status from scratch just before, so the notice is put in front
    // once and does not pile up over refreshes.
    if (panel_ && panel_->View()->station.noNewPicture)
        runStatus_->setText(CameraTitleText::NoNewPictureHtml() + QLatin1Char(' ') + runStatus_->text());
    Arrange();
}

// The argument is ignored: whichever way the cameras are shown, the label has to stay, as it is
// what the operator presses to reach the picker.
void CameraWgt_DataWidget_Title_SetROI::SetSingleCamera(bool)
{
    cameraLabel_->show();
    selector_->hide();
    Arrange();
}

void CameraWgt_DataWidget_Title_SetROI::SetInfoText(const QString &text)
{
    info_->setText(text);
    Arrange();
}

QVector<CameraWgt_DataWidget_Title::Part> CameraWgt_DataWidget_Title_SetROI::Parts() const
{
    return {{cameraLabel_, false, false}, {info_, true, true}, {runStatus_, false, false}};
}

QString CameraWgt_DataWidget_Title_SetROI::InfoText() const
{
    return info_->text();
}

bool CameraWgt_DataWidget_Title_SetROI::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cameraLabel_ && event->type() == QEvent::MouseButtonPress) {
        // Without a panel there is no view to ask, so the process's context is used.
        CameraViewContext *context = panel_ ? panel_->View()->Context() : CameraViewContext::Current();
        context->ToggleImagePicker(height());
    }
    // The press is not consumed; the label still receives it.
    return QWidget::eventFilter(watched, event);
}
