// A serial port that reports the error a test asks for, as the serial library reports a failing device:
// the error comes with the next wait for data, in the thread that uses the port. A pseudo-terminal that
// hangs up only ever gives a read error; this raises the others.
#pragma once

#include <QSerialPort>
#include <atomic>

class FaultySerialPort : public QSerialPort
{
    Q_OBJECT
public:
    explicit FaultySerialPort(const QString &name);

    // The next wait for data reports `error` (once) and finds nothing.
    void raise(QSerialPort::SerialPortError error) { pending_ = int(error); }

    bool waitForReadyRead(int msecs) override;

private:
    std::atomic<int> pending_{int(QSerialPort::NoError)};
};
