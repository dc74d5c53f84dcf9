// The editor column's live settings for its tests, set in one place.
#include "editorcolumnlive.h"

#include "core/params/sysparam.h"
#include "core/system/globals.h"

void UseEditorColumnLive(SysParam &live)
{
    live = SysParam();
    live.slot[Slot::ProductDetection] = 1;
    live.slot[Slot::PositionEnabled0] = 1;
    SysParamLive = &live;
    CameraCount = 2;
    DetectCount = 2;
}
