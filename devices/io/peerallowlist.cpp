// Parsing and matching the Modbus writer list.
#include "devices/io/peerallowlist.h"

#include <QtDebug>

// Turns the writer setting into address and prefix pairs and matches peers against them. Parse and
// Allows both pass addresses through Normalised, because isInSubnet matches within one protocol:
// an IPv4 peer arriving in its IPv6 form would otherwise miss an IPv4 entry. With everyone_ false
// and no pairs stored, Allows refuses the peer.
PeerAllowList PeerAllowList::Parse(const QStringList &entries)
{
    PeerAllowList list;
    // A value with a comma is a list even when every entry is blank.
    list.everyone_ = entries.size() <= 1 && (entries.isEmpty() || entries.first().trimmed().isEmpty());
    for (const QString &entry : entries) {
        for (const QString &part : entry.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString item = part.trimmed();
            if (item.isEmpty())
                continue;
            QPair<QHostAddress, int> subnet;
            if (item.contains(QLatin1Char('/'))) {
                subnet = QHostAddress::parseSubnet(item);
            } else {
                const QHostAddress address(item);
                if (!address.isNull())
                    subnet = qMakePair(address, address.protocol() == QAbstractSocket::IPv6Protocol ? 128 : 32);
            }
            if (subnet.first.isNull()) {
                qWarning().noquote() << QStringLiteral("modbus writer entry \"%1\" is not an address or subnet; ignored")
                                            .arg(item);
                continue;
            }
            const QHostAddress plain = Normalised(subnet.first);
            if (plain.protocol() != subnet.first.protocol())
                subnet.second = qMax(0, subnet.second - 96);
            subnet.first = plain;
            list.subnets_.append(subnet);
        }
    }
    return list;
}

PeerAllowList PeerAllowList::Nobody()
{
    PeerAllowList list;
    // A default list admits everyone, so an empty one has to clear the flag to admit nobody.
    list.everyone_ = false;
    return list;
}

QHostAddress PeerAllowList::Normalised(const QHostAddress &address)
{
    if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        bool mapped = false;
        const quint32 v4 = address.toIPv4Address(&mapped);
        if (mapped)
            return QHostAddress(v4);
    }
    return address;
}

bool PeerAllowList::Allows(const QHostAddress &peer) const
{
    if (everyone_)
        return true;
    const QHostAddress address = Normalised(peer);
    for (const auto &subnet : subnets_) {
        if (address.isInSubnet(subnet))
            return true;
    }
    return false;
}
