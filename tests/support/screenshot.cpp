// Screenshots of tested widgets for a person to look at.
#include "screenshot.h"

#include <QDir>
#include <QFile>
#include <QWidget>
#include <QtTest>

void SaveScreenshot(QWidget *widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("MONITOR_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QVERIFY(widget->grab().save(QDir(folder).filePath(name + QStringLiteral(".png"))));
}

void KeepPictureFile(const QString &path, const QString &name)
{
    const QString folder = qEnvironmentVariable("MONITOR_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    const QString target = QDir(folder).filePath(name);
    QFile::remove(target);
    QVERIFY(QFile::copy(path, target));
}
