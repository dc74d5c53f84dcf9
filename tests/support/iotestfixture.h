// The state the IO tests need: a fresh working folder, a live record with every IO slot at 0, the IO
// mutex and the shared IO words at their start values, and the IO-board device set to a path of the
// test's own (never a real serial port).
#pragma once

#include <QString>
#include <memory>

#include "core/params/sysparam.h"
#include "testworkdir.h"

class IoTestFixture
{
public:
    // `device` empty: a path in the working folder that does not exist, so the port stays closed.
    explicit IoTestFixture(const QString &device = QString());
    ~IoTestFixture();
    IoTestFixture(const IoTestFixture &) = delete;
    IoTestFixture &operator=(const IoTestFixture &) = delete;

    SysParam &record() { return record_; }
    TestWorkDir &dir() { return dir_; }

    // Writes further lines into monitor.ini (after the device line) and reloads the settings.
    void writeSettings(const QByteArray &extraLines);

private:
    TestWorkDir dir_;
    SysParam record_;
    SysParam *previous_ = nullptr;
    QString device_;
};
