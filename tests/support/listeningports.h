// The TCP ports a running process listens on, read from /proc: for the tests that start a whole program
// which takes a free port itself, or whose listeners must be known (address family and address).
#pragma once

#include <QHostAddress>
#include <QList>

class ListeningPorts
{
public:
    struct Listener
    {
        QHostAddress address;
        quint16 port = 0;
    };

    // The listening TCP sockets (IPv4 and IPv6) that process `pid` holds open; empty once it is gone.
    static QList<Listener> Of(qint64 pid);
};
