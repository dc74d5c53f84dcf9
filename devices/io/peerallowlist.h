// Which network peers may change the monitor's state over Modbus: a list of addresses and subnets from
// the installation settings; an empty setting lets every peer write.
#pragma once

#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QStringList>

class PeerAllowList
{
public:
    // The setting as QSettings splits it at its commas: entries such as "192.168.1.20", "10.0.0.0/8",
    // "::1", blanks around them ignored. Only an empty value admits everyone; entries that do not parse
    // (a blank inside one included) are left out with a warning, so a mistyped list such as "," admits
    // fewer peers, never all.
    static PeerAllowList Parse(const QStringList &entries);
    // A list that admits no peer.
    static PeerAllowList Nobody();

    // IPv4 peers seen through an IPv6 socket (::ffff:a.b.c.d) as plain IPv4.
    static QHostAddress Normalised(const QHostAddress &address);

    bool Allows(const QHostAddress &peer) const;

private:
    bool everyone_ = true;
    QList<QPair<QHostAddress, int>> subnets_;
};
