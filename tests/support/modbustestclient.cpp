// Loopback Modbus TCP test client.
#include "modbustestclient.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QVector>

bool ModbusTestClient::connectTo(quint16 port, int timeoutMs)
{
    socket_.connectToHost(QHostAddress::LocalHost, port);
    return socket_.waitForConnected(timeoutMs);
}

bool ModbusTestClient::send(const QByteArray &bytes)
{
    if (socket_.write(bytes) != bytes.size())
        return false;
    return socket_.waitForBytesWritten(5000);
}

QByteArray ModbusTestClient::receive(int count, int timeoutMs)
{
    QByteArray out;
    QElapsedTimer timer;
    timer.start();
    while (out.size() < count) {
        if (socket_.bytesAvailable() == 0) {
            const int left = timeoutMs - static_cast<int>(timer.elapsed());
            if (left <= 0 || !socket_.waitForReadyRead(left))
                break;
        }
        out.append(socket_.read(count - out.size()));
    }
    return out;
}

static void AppendWord(QByteArray &b, int v)
{
    b.append(static_cast<char>((v >> 8) & 0xFF));
    b.append(static_cast<char>(v & 0xFF));
}

QByteArray ModbusTestClient::readRequest(int transaction, int unit, int start, int quantity)
{
    QByteArray b;
    AppendWord(b, transaction);
    AppendWord(b, 0);
    AppendWord(b, 6);
    b.append(static_cast<char>(unit));
    b.append(static_cast<char>(3));
    AppendWord(b, start);
    AppendWord(b, quantity);
    return b;
}

QByteArray ModbusTestClient::writeRequest(int transaction, int unit, int start, const QVector<quint16> &values)
{
    QByteArray b;
    AppendWord(b, transaction);
    AppendWord(b, 0);
    AppendWord(b, 7 + 2 * values.size());
    b.append(static_cast<char>(unit));
    b.append(static_cast<char>(16));
    AppendWord(b, start);
    AppendWord(b, values.size());
    b.append(static_cast<char>(2 * values.size()));
    for (quint16 v : values)
        AppendWord(b, v);
    return b;
}
