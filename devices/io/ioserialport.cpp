// The IO board's serial port: name mapping, opening, line settings and the take-over of our own stale lock.
#include "devices/io/ioserialport.h"

#include <QCoreApplication>
#include <QFile>
#include <QSerialPort>
#include <QStandardPaths>
#include <QSysInfo>
#include <QtDebug>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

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

int IoSerialPortIndex()
{
    return SysParamLive ? SysParamLive->slot[Slot::SerialPortIndex] : 0;
}

QStringList SerialLockFileCandidates(const QString &devicePath)
{
    // The serial library names the lock after the device without "/dev/", slashes turned into '_', and
    // keeps it in the first of these folders that it may use.
    QString name = devicePath;
    if (name.startsWith(QLatin1String("/dev/")))
        name.remove(0, 5);
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    const QStringList folders{QStringLiteral("/var/lock"), QStringLiteral("/etc/locks"),
                              QStringLiteral("/var/spool/locks"), QStringLiteral("/var/spool/uucp"),
                              QStandardPaths::writableLocation(QStandardPaths::TempLocation)};
    QStringList paths;
    for (const QString &folder : folders)
        paths << folder + QStringLiteral("/LCK..") + name;
    return paths;
}

bool TakeOverOwnSerialLock(const QString &devicePath)
{
    bool removed = false;
    for (const QString &path : SerialLockFileCandidates(devicePath)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // The lock's text: the process id, the program's name, the host name, one a line.
        const QList<QByteArray> lines = file.read(4096).split('\n');
        file.close();
        bool ok = false;
        const qint64 pid = lines.value(0).trimmed().toLongLong(&ok);
        const QByteArray host = lines.value(2).trimmed();
        if (!ok || pid != QCoreApplication::applicationPid())
            continue;
        if (!host.isEmpty() && host != QSysInfo::machineHostName().toUtf8())
            continue;
        // A lock this image holds keeps its file locked; an earlier image's lock died with its descriptor.
        const QByteArray encoded = QFile::encodeName(path);
        const int fd = ::open(encoded.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(encoded.constData()) == 0) {
            qInfo().noquote() << "serial port lock" << path << "left by an earlier run of this process taken over";
            removed = true;
        }
        ::close(fd);
    }
    return removed;
}

bool OpenIoSerialPortAgain(QSerialPort *port, QString *error)
{
    if (port->isOpen())
        return true;
    TakeOverOwnSerialLock(port->portName());
    if (!port->open(QIODevice::ReadWrite)) {
        if (error)
            *error = port->errorString();
        port->clearError();
        return false;
    }
    port->setBaudRate(QSerialPort::Baud115200);
    port->setDataBits(QSerialPort::Data8);
    port->setParity(QSerialPort::NoParity);
    port->setStopBits(QSerialPort::OneStop);
    port->setFlowControl(QSerialPort::NoFlowControl);
    return true;
}

QSerialPort *OpenIoSerialPort()
{
    const int index = IoSerialPortIndex();
    const QString path = IoSerialDevicePath(index);
    auto *port = new QSerialPort;
    port->setPortName(path);
    QString error;
    if (!OpenIoSerialPortAgain(port, &error))
        qWarning().noquote() << QStringLiteral("IO board port %1 (%2) does not open: %3")
                                    .arg(IoComPortName(index), path, error);
    return port;
}
