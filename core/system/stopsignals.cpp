// Stop signals through a socket pair: the handler only writes the signal's number, the event loop reads it.
#include "core/system/stopsignals.h"

#include <QDebug>
#include <QSocketNotifier>
#include <QString>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int StopPipe[2] = {-1, -1};

// Async-signal-safe: one byte into the pair, errno kept for the code it interrupted.
void OnStopSignal(int number)
{
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = ::write(StopPipe[1], &byte, 1);
    errno = saved;
}

void SetHandler(int number, void (*handler)(int))
{
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (::sigaction(number, &action, nullptr) != 0)
        qWarning().noquote() << "cannot take signal" << number << "over:" << std::strerror(errno);
}
}  // namespace

StopSignals::StopSignals(QObject *parent) : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, StopPipe) != 0) {
        qWarning().noquote() << "stop signals not handled: socketpair failed:" << std::strerror(errno);
        return;
    }
    notifier = new QSocketNotifier(StopPipe[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &StopSignals::ReadPending);
    SetHandler(SIGTERM, &OnStopSignal);
    SetHandler(SIGINT, &OnStopSignal);
}

StopSignals::~StopSignals()
{
    if (!notifier)
        return;
    SetHandler(SIGTERM, SIG_DFL);
    SetHandler(SIGINT, SIG_DFL);
    ::close(StopPipe[0]);
    ::close(StopPipe[1]);
    StopPipe[0] = StopPipe[1] = -1;
}

QString StopSignals::StopLine(int signalNumber)
{
    const char *name = signalNumber == SIGTERM ? "SIGTERM" : signalNumber == SIGINT ? "SIGINT" : "signal";
    return QStringLiteral("%1 (%2) received: databases closed, program stopped")
        .arg(QString::fromLatin1(name))
        .arg(signalNumber);
}

bool StopSignals::Pending()
{
    unsigned char byte = 0;
    return StopPipe[0] >= 0 && ::recv(StopPipe[0], &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 1;
}

void StopSignals::ReadPending()
{
    unsigned char byte = 0;
    while (::read(StopPipe[0], &byte, 1) == 1)
        emit stopRequested(byte);
}
