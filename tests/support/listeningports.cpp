// Matches the socket descriptors of /proc/PID/fd with the listening lines of /proc/PID/net/tcp and tcp6.
#include "listeningports.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QtEndian>

#include <cstring>

namespace {

// The kernel prints each 32-bit word of an address as the host's own integer.
QHostAddress AddressOf(const QByteArray &hex)
{
    if (hex.size() == 8)
        return QHostAddress(qFromBigEndian(hex.toUInt(nullptr, 16)));
    Q_IPV6ADDR address = {};
    for (int word = 0; word < 4 && hex.size() == 32; ++word) {
        const quint32 value = hex.mid(8 * word, 8).toUInt(nullptr, 16);
        std::memcpy(address.c + 4 * word, &value, 4);
    }
    return QHostAddress(address);
}

}  // namespace

QList<ListeningPorts::Listener> ListeningPorts::Of(qint64 pid)
{
    const QString proc = QStringLiteral("/proc/%1").arg(pid);
    QSet<QByteArray> inodes;
    const QFileInfoList fds = QDir(proc + QStringLiteral("/fd")).entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo &fd : fds) {
        const QString target = fd.symLinkTarget().section(QLatin1Char('/'), -1);
        if (target.startsWith(QLatin1String("socket:[")))
            inodes.insert(target.mid(8, target.size() - 9).toLatin1());
    }
    QList<Listener> listeners;
    for (const char *table : {"tcp", "tcp6"}) {
        QFile file(proc + QStringLiteral("/net/") + QLatin1String(table));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        file.readLine();  // the column titles
        while (!file.atEnd()) {
            const QList<QByteArray> fields = file.readLine().simplified().split(' ');
            // sl local rem st tx:rx tr:when retrnsmt uid timeout inode
            if (fields.size() < 10 || fields.at(3) != "0A" || !inodes.contains(fields.at(9)))
                continue;
            const QList<QByteArray> local = fields.at(1).split(':');
            if (local.size() != 2)
                continue;
            listeners.append({AddressOf(local.at(0)), static_cast<quint16>(local.at(1).toUInt(nullptr, 16))});
        }
    }
    return listeners;
}
