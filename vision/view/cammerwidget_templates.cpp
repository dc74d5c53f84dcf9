// The camera view: templates, ignore and edit masks, and copying ROI parameters.
#include "vision/view/cammerwidget.h"

#include <QCoreApplication>

#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "vision/record/roirecordedits.h"
#include "vision/view/templatecapture.h"
#include "vision/record/templatefiles.h"
#include "widgets/warnbox.h"

void CammerWidget::LoadIgnoreMasks()
{
    TemplateFiles::LoadIgnoreMasks(*this);
}

bool CammerWidget::SaveIgnoreMask(int position)
{
    if (TemplateCapture::SaveIgnoreMask(*this, position))
        return true;
    Warnbox::ShowModal(QCoreApplication::translate("CammerWidget", "忽略区域文件保存失败：\n%1")
                           .arg(TemplateFiles::IgnoreMaskPath(cameraIndex, position)));
    return false;
}

void CammerWidget::SaveReTrainImage(int position)
{
    // The cycle captures without an operator waiting on it: a failed write is only logged.
    TemplateCapture::SaveReTrainImage(*this, position);
    update();
}

void CammerWidget::CopyPara()
{
    RoiRecordEdits::CopyPara(*this, SysParamLive->slot[Slot::IoMode]);
}

void CammerWidget::LoadEditMasks()
{
    RoiRecordEdits::LoadEditMasks(*this);
}

int CammerWidget::ApplyEditMasks()
{
    return RoiRecordEdits::ApplyEditMasks(*this, *SysParamLive);
}
