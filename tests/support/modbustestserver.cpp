// Test Modbus server on a free loopback port.
#include "modbustestserver.h"

#include "platform/appsettings.h"

ModbusTestServer::ModbusTestServer(const QByteArray &settings)
{
    dir_.writeFile(AppSettings::FileName(), "[modbus]\nport=0\nlistenAddress=127.0.0.1\n" + settings);
    AppSettings::Reload();
    server_ = std::make_unique<ModbusServer>();
    QObject::connect(server_.get(), &ModbusServer::sigWriteChange, &log_, &WriteChangeLog::OnWriteChange);
}

ModbusTestServer::~ModbusTestServer() = default;
