// Opening the serial port of the IO board: the "COM%1" name of the record mapped to a device of this system,
// the line settings, and taking over the port's lock file that an earlier image of this same process left.
#pragma once

#include <QString>
#include <QStringList>

class QSerialPort;

// "COM%1" for a port index (COM port number minus 1).
QString IoComPortName(int portIndex);

// The device behind a port index: the setting "io/serialDevice" when it names one, else
// /dev/ttyS<index> (COM1 is /dev/ttyS0).
QString IoSerialDevicePath(int portIndex);

// The record's port index (slot 181); 0 without a record.
int IoSerialPortIndex();

// Creates the process's IO-board port for the record's COM port and opens it as OpenIoSerialPortAgain
// does. A port that does not open is returned all the same, with one WARNING saying why; it shows to
// the IO thread as not open. The caller owns the object.
QSerialPort *OpenIoSerialPort();

// Opens `port` (named, not open) for reading and writing, then sets 115200 baud, 8N1, no flow control.
// A lock of the port that an earlier image of this process left (the program restarts itself in place,
// keeping its process id) is taken over first. On failure *error holds the serial library's reason.
bool OpenIoSerialPortAgain(QSerialPort *port, QString *error = nullptr);

// The places where the serial library keeps the lock file of `devicePath`, in the order it looks.
QStringList SerialLockFileCandidates(const QString &devicePath);

// Removes the lock file of `devicePath` when it names this process on this machine and nobody holds it
// open: what is left of a port an earlier image of this process opened before it replaced itself. A
// lock of any other process, or one still held, stays. True when one was removed.
bool TakeOverOwnSerialLock(const QString &devicePath);
