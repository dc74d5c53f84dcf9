// Opening the serial port of the IO board: the "COM%1" name of the record mapped to a device of this system.
#pragma once

#include <QString>

class QSerialPort;

// "COM%1" for a port index (COM port number minus 1).
QString IoComPortName(int portIndex);

// The device behind a port index: the setting "io/serialDevice" when it names one, else
// /dev/ttyS<index> (COM1 is /dev/ttyS0).
QString IoSerialDevicePath(int portIndex);

// Creates the process's IO-board port for the record's COM port, opens it for reading and writing and
// then sets 115200 baud, 8N1, no flow control. A port that does not open is returned all the same; it
// shows to the IO thread as not open. The caller owns the object.
QSerialPort *OpenIoSerialPort();
