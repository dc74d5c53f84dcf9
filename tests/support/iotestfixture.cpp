// IO test fixture.
#include "iotestfixture.h"

#include <QMutex>

#include "platform/appsettings.h"
#include "core/system/globals.h"
#include "devices/io/iothread.h"

IoTestFixture::IoTestFixture(const QString &device) : previous_(SysParamLive)
{
    for (int i = 0; i < 10; ++i)
        record_.slot[Slot::OutputPolarity0 + i] = 0;
    SysParamLive = &record_;
    if (!IoMutex)
        IoMutex = new QMutex;
    IoInputWord = 0;
    IoOutputWord = -1;
    StatusFlags[StatusFlag::SafetyDoorOpened] = 0;
    device_ = device.isEmpty() ? dir_.filePath(QStringLiteral("no-such-tty")) : device;
    writeSettings(QByteArray());
}

IoTestFixture::~IoTestFixture()
{
    SysParamLive = previous_;
}

void IoTestFixture::writeSettings(const QByteArray &extraLines)
{
    dir_.writeSettings("[io]\nserialDevice=" + device_.toUtf8() + "\n" + extraLines);
}
