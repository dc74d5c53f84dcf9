// Function-3 read-back of a Modbus server's read table over loopback.
#include "modbusreadback.h"

#include "devices/io/modbusserver.h"
#include "modbustestclient.h"

QVector<int> ReadRegisters(ModbusServer &server, int start, int count)
{
    ModbusTestClient client;
    QVector<int> values;
    if (!client.connectTo(server.ListeningPort()) || !client.send(ModbusTestClient::readRequest(1, 1, start, count)))
        return values;
    const QByteArray reply = client.receive(9 + 2 * count);
    if (reply.size() != 9 + 2 * count)
        return values;
    for (int i = 0; i < count; ++i)
        values << ((quint8(reply[9 + 2 * i]) << 8) | quint8(reply[10 + 2 * i]));
    return values;
}
