// A plain TCP socket to a loopback port, outside Qt, for the tests and benchmarks that load a server
// with what they send: it costs the kernel and not the process's memory.
#pragma once

#include <QtGlobal>

// A socket connected to 127.0.0.1:`port`; -1 when it does not connect. The caller closes it.
int RawLoopbackConnect(quint16 port);
