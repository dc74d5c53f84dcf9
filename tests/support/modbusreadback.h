// Reads a server's read table back the way a supervisory system sees it: a function-3 request on loopback.
#pragma once

#include <QVector>

class ModbusServer;

// Registers start .. start + count - 1 (count at most 125); empty when the server gives no reply.
QVector<int> ReadRegisters(ModbusServer &server, int start, int count);
