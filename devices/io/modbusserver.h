// The Modbus TCP server for the supervisory system: a read table the cycle fills and a write table of
// remote commands, 500 registers each under one lock, served by functions 3 and 16 for unit 1 in a thread
// of its own.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QSemaphore>
#include <QString>
#include <QVector>
#include <array>
#include <atomic>
#include <memory>

#include "devices/io/peerallowlist.h"

class MbapFramer;
class QTcpServer;
class QTcpSocket;
class QThreadPool;

class ModbusServer : public QObject
{
    Q_OBJECT
public:
    static constexpr int RegisterCount = 500;
    static constexpr int MaxReadQuantity = 125;
    static constexpr int UnitId = 1;

    // Starts the server thread and returns once it has tried to listen, whether or not it could.
    ModbusServer();
    ~ModbusServer() override;

    void SetRegister(int index, int value);
    void SetRegisters(int start, const QVector<quint16> &values);
    // Copies write register `index` into *out; false (and *out untouched) for an index out of range.
    bool GetWriteRegister(int index, quint16 *out) const;

    bool IsListening() const { return listening_.load(); }
    // The port listened on (the configured one, or the one chosen when 0 was configured).
    quint16 ListeningPort() const { return boundPort_.load(); }

signals:
    // A function-16 request from `peer` stored the registers listed, in ascending order.
    void sigWriteChange(QList<int> chg_WriteData_index, QString peer);
    // Ends the server thread's event loop.
    void readyToClose();

private:
    // One whole request (MBAP header included) from `peer`; returns the reply, empty when the request is
    // not served. Runs in the server thread.
    QByteArray Respond(const QByteArray &request, const QHostAddress &peer);
    void ServerThreadBody();
    bool Serve();
    void OnNewConnection();
    void OnReadyRead(QTcpSocket *socket, MbapFramer &framer);

    QHostAddress address_;
    quint16 port_ = 502;
    bool addressValid_ = true;
    PeerAllowList writers_;
    std::shared_ptr<QThreadPool> socketThreadPool_;
    std::shared_ptr<QTcpServer> server_;
    std::array<quint16, RegisterCount> readTable_{};
    std::array<quint16, RegisterCount> writeTable_{};
    mutable QMutex registerLock_;
    QSemaphore started_;
    std::atomic<bool> listening_{false};
    std::atomic<quint16> boundPort_{0};
};
