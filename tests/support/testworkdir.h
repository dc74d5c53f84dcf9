// A fresh temporary working folder for one test: the system keeps every file relative to it.
#pragma once

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

class TestWorkDir
{
public:
    TestWorkDir();
    ~TestWorkDir();
    TestWorkDir(const TestWorkDir &) = delete;
    TestWorkDir &operator=(const TestWorkDir &) = delete;

    QString path() const { return dir_.path(); }
    QString filePath(const QString &name) const { return dir_.filePath(name); }

    // Writes `text` to a file below the folder, creating parent folders.
    bool writeFile(const QString &name, const QByteArray &text) const;

    // Writes monitor.ini and has the installation settings read it again. Qt's settings cache takes a
    // file whose size and modification time are unchanged for unchanged, so a rewrite of the same size
    // in the same clock tick (one device name for another) is stamped later than the one before.
    bool writeSettings(const QByteArray &text);

private:
    QString previous_;
    QTemporaryDir dir_;
    QDateTime settingsStamp_;
};
