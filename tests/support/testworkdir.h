// A fresh temporary working folder for one test: the system keeps every file relative to it.
#pragma once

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

private:
    QString previous_;
    QTemporaryDir dir_;
};
