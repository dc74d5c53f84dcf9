// The camera view: templates, ignore and edit masks, and copying ROI parameters.
#include "vision/view/cammerwidget.h"


#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "vision/record/roirecordedits.h"
#include "vision/view/templatecapture.h"
#include "widgets/warnbox.h"

bool CammerWidget::SaveIgnoreMask(int position)
{
    if (TemplateCapture::SaveIgnoreMask(station, position))
        return true;
    Warnbox::ShowModal(TemplateCapture::IgnoreMaskFailure(station.cameraIndex, position));
    return false;
}

void CammerWidget::CopyPara()
{
    RoiRecordEdits::CopyPara(station, SysParamLive->slot[Slot::IoMode]);
}

void CammerWidget::LoadEditMasks()
{
    RoiRecordEdits::LoadEditMasks(station);
}

int CammerWidget::ApplyEditMasks()
{
    return RoiRecordEdits::ApplyEditMasks(station, *SysParamLive);
}
