// The plant's re-check and skip of the mould held in the NG review, over its editor host.
#include "plant/plant.h"

#include "core/system/globals.h"
#include "plant/planteditorhost.h"

void Plant::ReCheckMould(bool liveSource)
{
    if (SysParamLive)
        MouldReCheck::Run(*editorHost_, *SysParamLive, liveSource);
}

bool Plant::SkipMould(const MouldReCheck::Ui &ui, const std::function<void()> &beforeAccepted, bool liveSource)
{
    return SysParamLive && MouldReCheck::Skip(*editorHost_, *SysParamLive, ui, beforeAccepted, liveSource);
}
