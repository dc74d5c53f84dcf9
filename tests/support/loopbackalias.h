// Loopback addresses of this process's own for the GenICam library's GigE Vision simulator, which binds
// only to an address an interface lists: Linux answers on all of 127.0.0.0/8, yet the loopback interface
// lists 127.0.0.1 alone. A simulator on another loopback address never meets one on 127.0.0.1.
#pragma once

#include <QByteArray>

class LoopbackAlias
{
public:
    // From now on this process's interface list (getifaddrs) names `address`, dotted IPv4 within
    // 127.0.0.0/8, as one more address of the loopback interface; false for any other address or when
    // the loopback interface is down. The list of other processes stays as it is.
    static bool Add(const QByteArray &address);
};
