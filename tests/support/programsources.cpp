// The program's own source files.
#include "programsources.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

// Collects the headers and sources below MONITOR_SOURCE_DIR, leaving out the folders that are not
// part of the program. Absolute() puts the root in front of what Relative() returns, so both lists
// have the same order.
QStringList ProgramSources::Relative()
{
    QStringList headers;
    QStringList sources;
    const QString root = QStringLiteral(MONITOR_SOURCE_DIR);
    QDirIterator it(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(root).relativeFilePath(path);
        const QString top = relative.section(QLatin1Char('/'), 0, 0);
        // For a file directly in the root, `top` is its own name, so only paths with a slash are
        // tested. A CMakeCache.txt marks a build folder whatever it is called.
        if (relative.contains(QLatin1Char('/'))
            && (top == QLatin1String("tests") || top == QLatin1String("tools") || top == QLatin1String("benchmarks")
                || top.startsWith(QLatin1Char('.')) || QFile::exists(root + QLatin1Char('/') + top + QStringLiteral("/CMakeCache.txt"))))
            continue;
        (path.endsWith(QLatin1String(".h")) ? headers : sources) << relative;
    }
    // QDirIterator promises no order, so sorting keeps the result the same on every machine.
    headers.sort();
    sources.sort();
    return headers + sources;
}

QStringList ProgramSources::Absolute()
{
    QStringList paths;
    for (const QString &relative : Relative())
        paths << QStringLiteral(MONITOR_SOURCE_DIR "/") + relative;
    return paths;
}
