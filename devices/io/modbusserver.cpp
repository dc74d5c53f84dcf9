// Modbus TCP server: listening thread, per-client framing, functions 3 and 16.
#include "devices/io/modbusserver.h"

#include <QEventLoop>
#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThreadPool>
#include <QtDebug>

#include "core/params/appsettings.h"
#include "devices/io/mbapframer.h"

namespace {
constexpr int FunctionReadHolding = 3;
constexpr int FunctionWriteMultiple = 16;
constexpr int ReadRequestBytes = 12;        // header, function, start, quantity
constexpr int WriteRequestFixedBytes = 13;  // header, function, start, quantity, byte count
constexpr int SocketChunk = 4096;

inline int Word(const unsigned char *p) { return (p[0] << 8) | p[1]; }
}  // namespace

ModbusServer::ModbusServer()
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
    writers_ = PeerAllowList::Parse(AppSettings::Value(QStringLiteral("modbus/writers"), QString()).toStringList());

    socketThreadPool_ = std::make_shared<QThreadPool>();
    socketThreadPool_->setMaxThreadCount(1);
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
    loop.exec();
    server_->disconnect();
    server_->close();
    server_.reset();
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
        qDebug().noquote() << QStringLiteral("connect ip: %1, port:%2")
                                  .arg(PeerAllowList::Normalised(socket->peerAddress()).toString())
                                  .arg(socket->peerPort());
        auto framer = std::make_shared<MbapFramer>();
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, framer] { OnReadyRead(socket, *framer); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void ModbusServer::OnReadyRead(QTcpSocket *socket, MbapFramer &framer)
{
    QByteArray request;
    while (socket->bytesAvailable() > 0) {
        framer.Append(socket->read(SocketChunk));
        for (;;) {
            const MbapFramer::Result result = framer.Next(&request);
            if (result == MbapFramer::Result::NeedMore)
                break;
            if (result == MbapFramer::Result::Broken) {
                qWarning().noquote() << QStringLiteral("Modbus client %1 sent a header that is not Modbus TCP; closed")
                                            .arg(PeerAllowList::Normalised(socket->peerAddress()).toString());
                socket->abort();
                return;
            }
            const QByteArray reply = Respond(request, socket->peerAddress());
            if (!reply.isEmpty())
                socket->write(reply);
        }
    }
}

QByteArray ModbusServer::Respond(const QByteArray &request, const QHostAddress &peer)
{
    const auto *b = reinterpret_cast<const unsigned char *>(request.constData());
    const int size = request.size();
    if (size < MbapFramer::HeaderBytes + 1 || b[6] != UnitId)
        return {};

    if (b[7] == FunctionReadHolding) {
        if (size != ReadRequestBytes)
            return {};
        const int start = Word(b + 8);
        const int quantity = Word(b + 10);
        if (start >= RegisterCount || quantity > MaxReadQuantity)
            return {};
        const int count = qMin(start + quantity, RegisterCount) - start;
        QByteArray reply(9 + 2 * count, '\0');
        auto *r = reinterpret_cast<unsigned char *>(reply.data());
        std::copy(b, b + 5, r);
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

    if (b[7] == FunctionWriteMultiple) {
        if (size < WriteRequestFixedBytes)
            return {};
        const int start = Word(b + 8);
        const int quantity = Word(b + 10);
        if (size - WriteRequestFixedBytes < 2 * quantity || start >= RegisterCount)
            return {};
        const QHostAddress from = PeerAllowList::Normalised(peer);
        if (!writers_.Allows(from)) {
            qWarning().noquote() << QStringLiteral("Modbus write from %1 refused: not in modbus/writers")
                                        .arg(from.toString());
            return {};
        }
        QList<int> stored;
        {
            QMutexLocker lock(&registerLock_);
            const unsigned char *values = b + WriteRequestFixedBytes;
            for (int i = 0; i < quantity && start + i < RegisterCount; ++i) {
                writeTable_[static_cast<size_t>(start + i)] = static_cast<quint16>(Word(values + 2 * i));
                stored.append(start + i);
            }
        }
        if (!stored.isEmpty())
            emit sigWriteChange(stored, from.toString());
        QByteArray reply(12, '\0');
        auto *r = reinterpret_cast<unsigned char *>(reply.data());
        std::copy(b, b + 5, r);
        r[5] = 6;
        r[6] = UnitId;
        r[7] = FunctionWriteMultiple;
        std::copy(b + 8, b + 12, r + 8);
        return reply;
    }
    return {};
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
