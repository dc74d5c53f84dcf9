// Sentinel folder outside the working folder, and links leading to it.
#include "outsidesentinel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Keeps a temporary folder with one known file in it, lays links that lead into that folder, and
// compares the folder with its starting state. The constructor writes the file, and Link() adds
// one link per call. Intact() and Describe() read the disk afresh each time, so they show the
// state at the moment of the call.
QStringList OutsideSentinel::WayNames()
{
    return {QStringLiteral("absolute link"), QStringLiteral("relative link"), QStringLiteral("link leading nowhere"),
            QStringLiteral("link to a folder")};
}

OutsideSentinel::OutsideSentinel(const QByteArray &content) : content_(content)
{
    QFile file(sentinel());
    if (file.open(QIODevice::WriteOnly))
        file.write(content_);
}

bool OutsideSentinel::Link(const QString &name, Way way) const
{
    const QString at = QFileInfo(name).absoluteFilePath();
    switch (way) {
    case Way::Absolute:
        return QFile::link(sentinel(), name);
    case Way::Relative:
        // The system resolves a relative link from the folder holding the link, so the target is
        // worked out from there. A link in /w/a to /t/x/sentinel.txt gets ../../t/x/sentinel.txt.
        return QFile::link(QFileInfo(at).dir().relativeFilePath(sentinel()), name);
    case Way::Dangling:
        return QFile::link(dir_.filePath(QStringLiteral("not-yet.txt")), name);
    case Way::Folder:
        return QFile::link(folder(), name);
    }
    return false;
}

bool OutsideSentinel::Intact() const
{
    // On Unix, QDir::System is what makes broken links show up in the list.
    const QStringList entries =
        QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // A link put in the sentinel's place could still read the same bytes, so it counts as a
    // change.
    if (entries != QStringList{QStringLiteral("sentinel.txt")} || QFileInfo(sentinel()).isSymLink())
        return false;
    QFile file(sentinel());
    return file.open(QIODevice::ReadOnly) && file.readAll() == content_;
}

QString OutsideSentinel::Describe() const
{
    QFile file(sentinel());
    const QByteArray now = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    return QStringLiteral("outside folder holds [%1]; sentinel reads \"%2\"")
        .arg(QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).join(", "),
             QString::fromUtf8(now.left(200)));
}
