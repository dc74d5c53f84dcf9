// Stand-in for the board GPIO library "LDIO_DLL.dll": answers like a board with four LED lines and keeps
// what it was asked, so tests and runs without the board exercise the working path. A build option leaves
// one function out (LDIO_STUB_WITHOUT=<name>) for the missing-function cases.
#include <cstdint>

#define LDIO_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
uint16_t initResult = 0;
uint16_t writeResult = 1;
int writeCount = 0;
int lastLine = -1;
int lastLevel = -1;
}  // namespace

#define WITHOUT_GPIO_Ver 1
#define WITHOUT_GPIO_Init 2
#define WITHOUT_GPIO_Read 3
#define WITHOUT_GPIO_Write 4

#if LDIO_STUB_WITHOUT != WITHOUT_GPIO_Ver
LDIO_EXPORT uint16_t GPIO_Ver() { return 0x0100; }
#endif
#if LDIO_STUB_WITHOUT != WITHOUT_GPIO_Init
LDIO_EXPORT uint16_t GPIO_Init(uint32_t) { return initResult; }
#endif
#if LDIO_STUB_WITHOUT != WITHOUT_GPIO_Read
LDIO_EXPORT uint16_t GPIO_Read(uint8_t) { return 0; }
#endif
#if LDIO_STUB_WITHOUT != WITHOUT_GPIO_Write
LDIO_EXPORT uint16_t GPIO_Write(uint8_t line, uint8_t level)
{
    ++writeCount;
    lastLine = line;
    lastLevel = level;
    return writeResult;
}
#endif

// Test controls: the results GPIO_Init and GPIO_Write give (0xFFFF makes the initialisation fail,
// anything but 1 makes a write fail), and what was written.
LDIO_EXPORT void LdioStub_Configure(uint16_t init, uint16_t write)
{
    initResult = init;
    writeResult = write;
    writeCount = 0;
    lastLine = lastLevel = -1;
}
LDIO_EXPORT int LdioStub_WriteCount() { return writeCount; }
LDIO_EXPORT int LdioStub_LastLine() { return lastLine; }
LDIO_EXPORT int LdioStub_LastLevel() { return lastLevel; }
