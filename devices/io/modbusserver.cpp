// Modbus TCP server: listening thread, per-client framing and limits, functions 3 and 16.
#include "devices/io/modbusserver.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThreadPool>
#include <QTimer>
#include <QtDebug>

#ifdef Q_OS_LINUX
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#endif

#include "platform/appsettings.h"
#include "devices/io/mbapframer.h"

namespace {
constexpr int FunctionReadHolding = 3;
constexpr int FunctionWriteMultiple = 16;
// Exception codes of the Modbus application protocol.
constexpr int ExceptionIllegalFunction = 1;
constexpr int ExceptionIllegalDataAddress = 2;
constexpr int ExceptionIllegalDataValue = 3;
constexpr int ReadRequestBytes = 12;        // header, function, start, quantity
constexpr int WriteRequestFixedBytes = 13;  // header, function, start, quantity, byte count
constexpr int SocketChunk = 4096;
constexpr int SweepMs = 250;
// Keep-alive probes after a minute of silence, so a peer that vanished is noticed within two minutes.
constexpr int KeepAliveIdleSeconds = 60;
constexpr int KeepAliveIntervalSeconds = 10;
constexpr int KeepAliveProbes = 6;

inline int Word(const unsigned char *p) { return (p[0] << 8) | p[1]; }

QString PeerText(const QTcpSocket *socket)
{
    return PeerAllowList::Normalised(socket->peerAddress()).toString();
}

// A whole number >= `least` from the settings, else the default (with a warning naming the key).
int IntSetting(const char *key, int fallback, int least)
{
    const QString name = QString::fromLatin1(key);
    const QVariant value = AppSettings::Value(name, fallback);
    bool ok = false;
    const int number = value.toString().trimmed().toInt(&ok);
    if (ok && number >= least)
        return number;
    qWarning().noquote() << QStringLiteral("%1=%2 is not a whole number of at least %3; taking %4")
                                .arg(name, value.toString())
                                .arg(least)
                                .arg(fallback);
    return fallback;
}

void EnableKeepAlive(QTcpSocket *socket)
{
    socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
#ifdef Q_OS_LINUX
    const int fd = int(socket->socketDescriptor());
    const int idle = KeepAliveIdleSeconds;
    const int interval = KeepAliveIntervalSeconds;
    const int probes = KeepAliveProbes;
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof probes);
#endif
}
}  // namespace

struct ModbusServer::Connection
{
    MbapFramer framer;
    QElapsedTimer sinceActivity;  // bytes in or out
};

ModbusServer::ModbusServer(Listening when)
{
    qRegisterMetaType<QList<int>>("QList<int>");

    port_ = static_cast<quint16>(AppSettings::Value(QStringLiteral("modbus/port"), 502).toUInt());
    const QString address =
        AppSettings::Value(QStringLiteral("modbus/listenAddress"), QStringLiteral("any")).toString().trimmed();
    if (address.isEmpty() || address.compare(QLatin1String("any"), Qt::CaseInsensitive) == 0) {
        address_ = QHostAddress(QHostAddress::Any);
    } else {
        address_ = QHostAddress(address);
        addressValid_ = !address_.isNull();
    }
    const QString writersKey = QStringLiteral("modbus/writers");
    if (AppSettings::RawText(writersKey).contains(QLatin1Char(';'))) {
        // QSettings would end the list at the ";" and admit whoever stands before it.
        qWarning().noquote() << QStringLiteral("modbus/writers holds \";\" (entries are separated by commas); "
                                               "nobody may write");
        writers_ = PeerAllowList::Nobody();
    } else {
        writers_ = PeerAllowList::Parse(AppSettings::Value(writersKey, QString()).toStringList());
    }
    maxConnections_ = IntSetting("modbus/maxConnections", DefaultMaxConnections, 1);
    idleTimeoutMs_ = qint64(IntSetting("modbus/idleTimeoutSeconds", DefaultIdleTimeoutSeconds, 0)) * 1000;

    socketThreadPool_ = std::make_shared<QThreadPool>();
    socketThreadPool_->setMaxThreadCount(1);
    if (when == Listening::Now)
        Listen();
}

void ModbusServer::Listen()
{
    if (threadStarted_)
        return;
    threadStarted_ = true;
    socketThreadPool_->start([this] { ServerThreadBody(); });
    started_.acquire();
}

ModbusServer::~ModbusServer()
{
    emit readyToClose();
    if (!socketThreadPool_->waitForDone(-1))
        qInfo("socketThreadPool_->waitForDone error!");
}

void ModbusServer::ServerThreadBody()
{
    QEventLoop loop;
    connect(this, &ModbusServer::readyToClose, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    const bool ok = Serve();
    started_.release();
    if (!ok)
        return;
    QTimer sweep;
    connect(&sweep, &QTimer::timeout, this, &ModbusServer::CloseIdle, Qt::DirectConnection);
    sweep.start(SweepMs);
    loop.exec();
    sweep.stop();
    server_->disconnect();
    server_->close();
    connections_.clear();
    server_.reset();  // deletes the sockets still open
    connectionCount_.store(0);
    listening_.store(false);
}

bool ModbusServer::Serve()
{
    if (!addressValid_) {
        qWarning().noquote() << QStringLiteral("modbus/listenAddress is not an address; no Modbus server");
        return false;
    }
    server_ = std::make_shared<QTcpServer>();
    connect(server_.get(), &QTcpServer::newConnection, this, &ModbusServer::OnNewConnection, Qt::DirectConnection);
    if (!server_->listen(address_, port_)) {
        qWarning().noquote() << QStringLiteral("Modbus server cannot listen on %1 port %2: %3")
                                    .arg(address_.toString())
                                    .arg(port_)
                                    .arg(server_->errorString());
        server_.reset();
        return false;
    }
    boundPort_.store(server_->serverPort());
    listening_.store(true);
    return true;
}

void ModbusServer::OnNewConnection()
{
    while (QTcpSocket *socket = server_->nextPendingConnection()) {
        qDebug().noquote() << QStringLiteral("connect ip: %1, port:%2").arg(PeerText(socket)).arg(socket->peerPort());
        if (int(connections_.size()) >= maxConnections_) {
            // The connection silent the longest makes room: a supervisor polling now and then keeps its own.
            auto longest = connections_.begin();
            for (auto it = connections_.begin(); it != connections_.end(); ++it) {
                if (it->second->sinceActivity.elapsed() > longest->second->sinceActivity.elapsed())
                    longest = it;
            }
            ++evictedSinceReport_;
            Drop(longest->first);
        }
        auto connection = std::make_unique<Connection>();
        connection->sinceActivity.start();
        connections_[socket] = std::move(connection);
        connectionCount_.store(int(connections_.size()));
        // Qt stops taking bytes from the network once this much waits unread, so a peer that is not
        // served is held back by TCP rather than buffered here.
        socket->setReadBufferSize(MaxUnsentBytes);
        EnableKeepAlive(socket);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Pump(socket); });
        connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket] {
            auto it = connections_.find(socket);
            if (it != connections_.end())
                it->second->sinceActivity.start();
            Pump(socket);
        });
        connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
            connections_.erase(socket);
            connectionCount_.store(int(connections_.size()));
            socket->deleteLater();
        });
    }
}

void ModbusServer::Drop(QTcpSocket *socket)
{
    connections_.erase(socket);
    connectionCount_.store(int(connections_.size()));
    socket->abort();
    socket->deleteLater();
}

void ModbusServer::CloseIdle()
{
    if (evictedSinceReport_ > 0) {
        qWarning().noquote() << QStringLiteral("Modbus connection limit %1 reached: %2 idle connections closed")
                                    .arg(maxConnections_)
                                    .arg(evictedSinceReport_);
        evictedSinceReport_ = 0;
    }
    if (idleTimeoutMs_ <= 0)
        return;
    QList<QTcpSocket *> idle;
    for (const auto &entry : connections_) {
        if (entry.second->sinceActivity.hasExpired(idleTimeoutMs_))
            idle.append(entry.first);
    }
    for (QTcpSocket *socket : idle) {
        if (socket->bytesToWrite() > 0)
            qWarning().noquote() << QStringLiteral("Modbus client %1 took none of %2 reply bytes for %3 s; closed")
                                        .arg(PeerText(socket))
                                        .arg(socket->bytesToWrite())
                                        .arg(idleTimeoutMs_ / 1000);
        else
            qInfo().noquote() << QStringLiteral("Modbus client %1 idle for %2 s; closed")
                                     .arg(PeerText(socket))
                                     .arg(idleTimeoutMs_ / 1000);
        Drop(socket);
    }
}

void ModbusServer::NoteUnsent(qint64 bytes)
{
    qint64 largest = largestUnsent_.load();
    while (bytes > largest && !largestUnsent_.compare_exchange_weak(largest, bytes)) {
    }
}

void ModbusServer::Pump(QTcpSocket *socket)
{
    auto it = connections_.find(socket);
    if (it == connections_.end())
        return;
    Connection &connection = *it->second;
    QByteArray request;
    for (;;) {
        // Requests wait, unread, until the peer has taken the replies already written.
        if (socket->bytesToWrite() >= MaxUnsentBytes)
            return;
        const MbapFramer::Result result = connection.framer.Next(&request);
        if (result == MbapFramer::Result::Broken) {
            qWarning().noquote() << QStringLiteral("Modbus client %1 sent a header that is not Modbus TCP; closed")
                                        .arg(PeerText(socket));
            Drop(socket);
            return;
        }
        if (result == MbapFramer::Result::Frame) {
            const QByteArray reply = Respond(request, socket->peerAddress());
            if (!reply.isEmpty()) {
                socket->write(reply);
                NoteUnsent(socket->bytesToWrite());
            }
            continue;
        }
        if (socket->bytesAvailable() <= 0)
            return;
        connection.framer.Append(socket->read(SocketChunk));
        connection.sinceActivity.start();
    }
}

QByteArray ModbusServer::Respond(const QByteArray &request, const QHostAddress &peer)
{
    const auto *b = reinterpret_cast<const unsigned char *>(request.constData());
    const int size = request.size();
    // Another unit is another device behind a gateway: not this server's to answer, not even to refuse.
    if (size < MbapFramer::HeaderBytes + 1 || b[6] != UnitId)
        return {};
    const int function = b[7];
    // What cannot be served is refused in the protocol's order (function, then quantity and byte
    // count, then addresses), so a client learns why at once instead of waiting for its time-out.
    if (function != FunctionReadHolding && function != FunctionWriteMultiple)
        return ExceptionReply(request, ExceptionIllegalFunction);

    if (function == FunctionReadHolding) {
        if (size != ReadRequestBytes)
            return ExceptionReply(request, ExceptionIllegalDataValue);
        const int start = Word(b + 8);
        const int count = Word(b + 10);
        if (count < 1 || count > MaxReadQuantity)
            return ExceptionReply(request, ExceptionIllegalDataValue);
        if (start + count > RegisterCount)
            return ExceptionReply(request, ExceptionIllegalDataAddress);
        QByteArray reply(9 + 2 * count, '\0');
        auto *r = reinterpret_cast<unsigned char *>(reply.data());
        std::copy(b, b + 4, r);
        r[5] = static_cast<unsigned char>(3 + 2 * count);
        r[6] = UnitId;
        r[7] = FunctionReadHolding;
        r[8] = static_cast<unsigned char>(2 * count);
        {
            QMutexLocker lock(&registerLock_);
            for (int i = 0; i < count; ++i) {
                const quint16 value = readTable_[static_cast<size_t>(start + i)];
                r[9 + 2 * i] = static_cast<unsigned char>(value >> 8);
                r[10 + 2 * i] = static_cast<unsigned char>(value & 0xFF);
            }
        }
        return reply;
    }

    // A peer that may not write learns nothing from the server, not even what was wrong with its request.
    const QHostAddress from = PeerAllowList::Normalised(peer);
    if (!writers_.Allows(from)) {
        qWarning().noquote() << QStringLiteral("Modbus write from %1 refused: not in modbus/writers")
                                    .arg(from.toString());
        return {};
    }
    if (size < WriteRequestFixedBytes)
        return ExceptionReply(request, ExceptionIllegalDataValue);
    const int start = Word(b + 8);
    const int quantity = Word(b + 10);
    const int byteCount = b[12];
    if (quantity < 1 || quantity > MaxWriteQuantity || byteCount != 2 * quantity ||
        size - WriteRequestFixedBytes != byteCount)
        return ExceptionReply(request, ExceptionIllegalDataValue);
    // All or nothing: a write that does not fit is not stored in part.
    if (start + quantity > RegisterCount)
        return ExceptionReply(request, ExceptionIllegalDataAddress);
    QList<int> stored;
    {
        QMutexLocker lock(&registerLock_);
        const unsigned char *values = b + WriteRequestFixedBytes;
        for (int i = 0; i < quantity; ++i) {
            writeTable_[static_cast<size_t>(start + i)] = static_cast<quint16>(Word(values + 2 * i));
            stored.append(start + i);
        }
    }
    emit sigWriteChange(stored, from.toString());
    QByteArray reply(12, '\0');
    auto *r = reinterpret_cast<unsigned char *>(reply.data());
    std::copy(b, b + 4, r);
    r[5] = 6;
    r[6] = UnitId;
    r[7] = FunctionWriteMultiple;
    std::copy(b + 8, b + 12, r + 8);
    return reply;
}

QByteArray ModbusServer::ExceptionReply(const QByteArray &request, int code)
{
    // Transaction and protocol as asked, length 3: unit, function with its high bit set, exception code.
    QByteArray reply = request.left(4);
    reply.append('\0').append('\3');
    reply.append(request.at(6));
    reply.append(static_cast<char>(static_cast<unsigned char>(request.at(7)) | 0x80));
    reply.append(static_cast<char>(code));
    return reply;
}

void ModbusServer::SetRegister(int index, int value)
{
    if (index < 0 || index >= RegisterCount)
        return;
    QMutexLocker lock(&registerLock_);
    readTable_[static_cast<size_t>(index)] = static_cast<quint16>(value & 0xFFFF);
}

void ModbusServer::SetRegisters(int start, const QVector<quint16> &values)
{
    QMutexLocker lock(&registerLock_);
    for (int i = 0; i < values.size(); ++i) {
        const int index = start + i;
        if (index >= RegisterCount)
            break;
        if (index >= 0)
            readTable_[static_cast<size_t>(index)] = values[i];
    }
}

bool ModbusServer::GetWriteRegister(int index, quint16 *out) const
{
    if (index < 0 || index >= RegisterCount)
        return false;
    QMutexLocker lock(&registerLock_);
    *out = writeTable_[static_cast<size_t>(index)];
    return true;
}
