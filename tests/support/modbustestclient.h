// A raw Modbus TCP client on loopback for the server tests: sends bytes, reads exact reply lengths.
#pragma once

#include <QByteArray>
#include <QTcpSocket>
#include <QVector>

class ModbusTestClient
{
public:
    bool connectTo(quint16 port, int timeoutMs = 5000);
    bool send(const QByteArray &bytes);
    // Exactly `count` bytes, or what arrived before the time-out.
    QByteArray receive(int count, int timeoutMs = 5000);
    // Whatever has arrived and was not read yet.
    QByteArray pending() { return socket_.readAll(); }
    QTcpSocket &socket() { return socket_; }

    // Request frames as a Modbus TCP client sends them.
    static QByteArray readRequest(int transaction, int unit, int start, int quantity);
    static QByteArray writeRequest(int transaction, int unit, int start, const QVector<quint16> &values);

private:
    QTcpSocket socket_;
};
