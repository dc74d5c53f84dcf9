// The board GPIO library "LDIO_DLL.dll", loaded by name at start through the system's library search
// (on Linux the folder holding it is on LD_LIBRARY_PATH); without it the system runs with GPIO off.
#pragma once

#include <QString>
#include <cstdint>

class GpioLibrary
{
public:
    static constexpr const char *LibraryName = "LDIO_DLL.dll";

    // Loads the library and resolves GPIO_Ver, GPIO_Init (called with 0xFFFF), GPIO_Read and GPIO_Write,
    // logging each failure; the first failure clears `enabled` (the caller's GPIO switch) and ends the
    // set-up. Returns `enabled`. Tests pass the path of a stand-in library.
    static bool SetUp(const QString &fileName, bool &enabled);

    // GPIO_Write(line, level) when it was resolved; otherwise 0 (not written).
    static uint16_t Write(uint8_t line, uint8_t level);

    // Back to the state before SetUp (`enabled` true, no write entry); loaded libraries stay loaded.
    static void Reset(bool &enabled);
};
