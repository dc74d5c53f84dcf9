// Run-time loading of the board GPIO library with the start-up log lines of each step.
#include "platform/gpiolibrary.h"

#include <QDebug>
#include <QLibrary>

#include "platform/gpiofunctions.h"

namespace {
GpioWriteFunction writeEntry = nullptr;
}

bool GpioLibrary::SetUp(const QString &fileName, bool &enabled)
{
    // The library is used until the process ends and never unloaded.
    QLibrary *library = new QLibrary(fileName);
    if (!library->load()) {
        qInfo() << "LDIO_DLL.dll 加载失败:" << library->errorString();
        enabled = false;
        return false;
    }
    if (!library->resolve("GPIO_Ver")) {
        qInfo() << "GPIO_Ver 函数解析失败";
        enabled = false;
        return false;
    }
    auto init = reinterpret_cast<GpioInitFunction>(library->resolve("GPIO_Init"));
    if (!init) {
        qInfo() << "GPIO_Init 函数解析失败";
        enabled = false;
        return false;
    }
    if (init(0xFFFF) == 0xFFFF) {
        enabled = false;
        return false;
    }
    qInfo() << "初始化成功";
    if (!library->resolve("GPIO_Read")) {
        qInfo() << "GPIO_Read 函数解析失败";
        enabled = false;
        return false;
    }
    writeEntry = reinterpret_cast<GpioWriteFunction>(library->resolve("GPIO_Write"));
    if (!writeEntry) {
        qInfo() << "GPIO_Write 函数解析失败";
        enabled = false;
        return false;
    }
    return enabled;
}

uint16_t GpioLibrary::Write(uint8_t line, uint8_t level)
{
    return writeEntry ? writeEntry(line, level) : 0;
}

void GpioLibrary::Reset(bool &enabled)
{
    enabled = true;
    writeEntry = nullptr;
}
