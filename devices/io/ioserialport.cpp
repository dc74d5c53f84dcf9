// The IO board's serial port: name mapping, opening and line settings.
#include "devices/io/ioserialport.h"

#include <QSerialPort>
#include <QtDebug>

#include "platform/appsettings.h"
#include "core/params/sysparam.h"
#include "core/system/globals.h"

QString IoComPortName(int portIndex)
{
    return QStringLiteral("COM%1").arg(portIndex + 1);
}

QString IoSerialDevicePath(int portIndex)
{
    const QString device = AppSettings::Value(QStringLiteral("io/serialDevice"), QString()).toString().trimmed();
    if (!device.isEmpty())
        return device;
    return QStringLiteral("/dev/ttyS%1").arg(portIndex);
}

QSerialPort *OpenIoSerialPort()
{
    const int index = SysParamLive ? SysParamLive->slot[Slot::SerialPortIndex] : 0;
    const QString path = IoSerialDevicePath(index);
    auto *port = new QSerialPort;
    port->setPortName(path);
    if (!port->open(QIODevice::ReadWrite)) {
        qWarning().noquote() << QStringLiteral("IO board port %1 (%2) does not open: %3")
                                    .arg(IoComPortName(index), path, port->errorString());
        return port;
    }
    port->setBaudRate(QSerialPort::Baud115200);
    port->setDataBits(QSerialPort::Data8);
    port->setParity(QSerialPort::NoParity);
    port->setStopBits(QSerialPort::OneStop);
    port->setFlowControl(QSerialPort::NoFlowControl);
    return port;
}
