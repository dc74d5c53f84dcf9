// The four functions of the board GPIO library "LDIO_DLL.dll" as this system calls them.
#pragma once

#include <cstdint>

extern "C" {
using GpioVerFunction = uint16_t (*)();
using GpioInitFunction = uint16_t (*)(uint32_t mask);          // 0xFFFF: failure
using GpioReadFunction = uint16_t (*)(uint8_t line);
using GpioWriteFunction = uint16_t (*)(uint8_t line, uint8_t level);  // 1: written
}
