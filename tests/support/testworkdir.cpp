// Temporary working folder for tests.
#include "testworkdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/appsettings.h"

// Moves the process into a temporary folder for the object's lifetime and reloads the settings at
// each change of folder. The old path is taken before the move, and the destructor goes back to it
// before `dir_` deletes the folder.
TestWorkDir::TestWorkDir() : previous_(QDir::currentPath())
{
    QDir::setCurrent(dir_.path());
    AppSettings::Reload();
}

TestWorkDir::~TestWorkDir()
{
    QDir::setCurrent(previous_);
    AppSettings::Reload();
}

bool TestWorkDir::writeFile(const QString &name, const QByteArray &text) const
{
    const QString full = dir_.filePath(name);
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile file(full);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(text) == text.size();
}

bool TestWorkDir::writeSettings(const QByteArray &text)
{
    const QString name = AppSettings::FileName();
    if (!writeFile(name, text))
        return false;
    QFile file(dir_.filePath(name));
    bool ok = file.open(QIODevice::ReadWrite);
    QDateTime stamp = QFileInfo(file).lastModified();
    // Three rewrites within one tick at time t are stamped t, t+1 s and t+2 s, each compared with
    // the stamp kept from the last.
    if (ok && settingsStamp_.isValid() && stamp <= settingsStamp_) {
        stamp = settingsStamp_.addSecs(1);
        ok = file.setFileTime(stamp, QFileDevice::FileModificationTime);
    }
    settingsStamp_ = stamp;
    AppSettings::Reload();
    return ok;
}
