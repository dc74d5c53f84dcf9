// The Modbus TCP server for the supervisory system: a read table the cycle fills and a write table of
// remote commands, 500 registers each under one lock, served by functions 3 and 16 for unit 1 in a thread
// of its own; what it cannot serve gets the protocol's exception response. Every peer may connect, so
// each costs bounded memory and one file handle at most: unsent replies are capped per connection,
// connections are limited in number and closed when idle.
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
#include <map>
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
    // The most registers one request may read or write (what one Modbus frame holds).
    static constexpr int MaxReadQuantity = 125;
    static constexpr int MaxWriteQuantity = 123;
    static constexpr int UnitId = 1;
    // A connection whose unsent replies pass this is not read any further until the peer takes them.
    static constexpr qint64 MaxUnsentBytes = 64 * 1024;
    static constexpr int DefaultMaxConnections = 32;
    static constexpr int DefaultIdleTimeoutSeconds = 60;

    enum class Listening { Now, Later };
    // Starts the server thread and returns once it has tried to listen, whether or not it could. With
    // Later the read table can be filled first: nothing is served until Listen.
    explicit ModbusServer(Listening when = Listening::Now);
    ~ModbusServer() override;

    // Starts the server thread as the constructor does with Now; once only, later calls do nothing.
    void Listen();

    void SetRegister(int index, int value);
    void SetRegisters(int start, const QVector<quint16> &values);
    // Copies write register `index` into *out; false (and *out untouched) for an index out of range.
    bool GetWriteRegister(int index, quint16 *out) const;

    bool IsListening() const { return listening_.load(); }
    // The port listened on (the configured one, or the one chosen when 0 was configured).
    quint16 ListeningPort() const { return boundPort_.load(); }
    // Connections open now, and the largest count of unsent reply bytes one of them held since start.
    int ConnectionCount() const { return connectionCount_.load(); }
    qint64 LargestUnsentBytes() const { return largestUnsent_.load(); }

signals:
    // A function-16 request from `peer` stored the registers listed, in ascending order.
    void sigWriteChange(QList<int> chg_WriteData_index, QString peer);
    // Ends the server thread's event loop.
    void readyToClose();

private:
    struct Connection;

    // One whole request (MBAP header included) from `peer`; returns the reply (an exception response for
    // a request this server cannot serve), empty for another unit and for a write of a peer not allowed
    // to write. Runs in the server thread.
    QByteArray Respond(const QByteArray &request, const QHostAddress &peer);
    // The exception response to `request` with exception code `code`.
    static QByteArray ExceptionReply(const QByteArray &request, int code);
    void ServerThreadBody();
    bool Serve();
    void OnNewConnection();
    // Serves the buffered requests of `socket` while its unsent replies stay under the limit.
    void Pump(QTcpSocket *socket);
    void Drop(QTcpSocket *socket);
    void CloseIdle();
    void NoteUnsent(qint64 bytes);

    QHostAddress address_;
    quint16 port_ = 502;
    bool addressValid_ = true;
    PeerAllowList writers_;
    int maxConnections_ = DefaultMaxConnections;
    qint64 idleTimeoutMs_ = DefaultIdleTimeoutSeconds * 1000;
    // Server thread only.
    std::map<QTcpSocket *, std::unique_ptr<Connection>> connections_;
    int evictedSinceReport_ = 0;
    std::shared_ptr<QThreadPool> socketThreadPool_;
    std::shared_ptr<QTcpServer> server_;
    std::array<quint16, RegisterCount> readTable_{};
    std::array<quint16, RegisterCount> writeTable_{};
    mutable QMutex registerLock_;
    QSemaphore started_;
    bool threadStarted_ = false;  // GUI thread only
    std::atomic<bool> listening_{false};
    std::atomic<quint16> boundPort_{0};
    std::atomic<int> connectionCount_{0};
    std::atomic<qint64> largestUnsent_{0};
};
