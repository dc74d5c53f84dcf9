// The system-parameter record: 364 signed 32-bit slots with the operator password text over slots 217..241.
#pragma once

#include <cstdint>
#include <cstring>

#include "core/sysparamslots.h"

class SysParam
{
public:
    static constexpr int SlotCount = 364;
    static constexpr int PasswordBytes = 100;

    SysParam();

    int32_t slot[SlotCount];

    // The password field overlays slots 217..241 (100 bytes, zero-terminated).
    char *password() { return reinterpret_cast<char *>(&slot[Slot::PasswordFirst]); }
    const char *password() const { return reinterpret_cast<const char *>(&slot[Slot::PasswordFirst]); }
};
