// The plant's re-check and skip of the mould held in the NG review, over its editor host.
#include "plant/plant.h"

#include "core/system/globals.h"
#include "plant/planteditorhost.h"

void Plant::ReCheckMould(MouldReCheck::Screens &screens, bool liveSource)
{
    if (SysParamLive)
        MouldReCheck::Run(*editorHost_, screens, *SysParamLive, liveSource);
}

bool Plant::SkipMould(MouldReCheck::Screens &screens, const MouldReCheck::Ui &ui,
                      const std::function<void()> &beforeAccepted, bool liveSource)
{
    return SysParamLive && MouldReCheck::Skip(*editorHost_, screens, *SysParamLive, ui, beforeAccepted, liveSource);
}
