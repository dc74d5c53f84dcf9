// Serial port test double with errors raised on demand.
#include "faultyserialport.h"

FaultySerialPort::FaultySerialPort(const QString &name) : QSerialPort(name) {}

bool FaultySerialPort::waitForReadyRead(int msecs)
{
    const int error = pending_.exchange(int(QSerialPort::NoError));
    if (error == int(QSerialPort::NoError))
        return QSerialPort::waitForReadyRead(msecs);
    emit errorOccurred(QSerialPort::SerialPortError(error));
    return false;
}
