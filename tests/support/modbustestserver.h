// A Modbus server for tests: its own working folder with settings for a free loopback port, plus a
// receiver in the test thread that collects the write notifications as the main window would get them.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <memory>

#include "devices/io/modbusserver.h"
#include "testworkdir.h"

class WriteChangeLog : public QObject
{
    Q_OBJECT
public:
    QList<QPair<QList<int>, QString>> writes;
public slots:
    void OnWriteChange(QList<int> registers, QString peer) { writes.append(qMakePair(registers, peer)); }
};

class ModbusTestServer
{
public:
    // `settings`: further lines of the [modbus] group, e.g. "writers=127.0.0.2\n".
    explicit ModbusTestServer(const QByteArray &settings = QByteArray());
    ~ModbusTestServer();

    ModbusServer &server() { return *server_; }
    quint16 port() const { return server_->ListeningPort(); }
    WriteChangeLog &log() { return log_; }

private:
    TestWorkDir dir_;
    WriteChangeLog log_;
    std::unique_ptr<ModbusServer> server_;
};
