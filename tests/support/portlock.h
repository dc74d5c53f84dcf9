// Serialises the programs of every build on this machine that listen on one fixed loopback address and
// port (a protocol's own port, which no setting moves): two test suites running at once take turns there
// instead of failing each other's bind.
#pragma once

#include <QString>

class PortLock
{
public:
    // Waits until no other program holds the lock of this name; the kernel frees it when the holder
    // ends, however it ends.
    explicit PortLock(const QString &name);
    ~PortLock();
    PortLock(const PortLock &) = delete;
    PortLock &operator=(const PortLock &) = delete;

    // The lock file, under the temporary folder.
    static QString Path(const QString &name);

private:
    int fd_ = -1;
};
