// Constructor defaults of the system-parameter record.
#include "core/sysparam.h"

// Zeroes the whole slot array first, password bytes included, because the assignments after it set
// just the defaults that differ from zero.
SysParam::SysParam()
{
    std::memset(slot, 0, sizeof(slot));
    for (int c = 0; c < 8; ++c)
        slot[Slot::CameraEnabled0 + c] = 1;
    for (int i = 0; i < 10; ++i)
        slot[Slot::OutputPolarity0 + i] = 1;
    slot[Slot::PositionEnabled0 + 1] = 1;
    slot[Slot::MultiSteps] = 2;
    slot[Slot::RegularRecordMinutes] = 30;
}
