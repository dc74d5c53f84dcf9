// Function-3 read-back of a Modbus server's read table, without a socket.
#include "modbusreadback.h"

#include <QHostAddress>

#include "devices/io/modbusserver.h"
#include "modbustestclient.h"

QVector<int> ReadRegisters(ModbusServer &server, int start, int count)
{
    const QByteArray reply =
        server.Respond(ModbusTestClient::readRequest(1, 1, start, count), QHostAddress(QHostAddress::LocalHost));
    QVector<int> values;
    if (reply.size() != 9 + 2 * count)
        return values;
    for (int i = 0; i < count; ++i)
        values << ((quint8(reply[9 + 2 * i]) << 8) | quint8(reply[10 + 2 * i]));
    return values;
}
