// Runs a command of the machine to its end, for the tests that check what the build's own commands make
// (an installed tree, a package) with the system's tools (readelf, ldd, dpkg).
#pragma once

#include <QString>
#include <QStringList>

namespace CommandRun {
// Runs `program` with `arguments` in `folder` (empty: the test's own) until it ends or `timeoutMs` passes
// (then it is killed). Its standard output and error, joined, go to `output`. True when it ended by itself
// with exit code 0.
bool Run(const QString &program, const QStringList &arguments, QString *output, const QString &folder = QString(),
         int timeoutMs = 240000);
}  // namespace CommandRun
