// A folder outside the working folder holding one sentinel file, and symbolic links to it laid in the
// working folder, so a test can show that a state file reached through such a link changed nothing
// outside: the sentinel byte for byte, no file added.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class OutsideSentinel
{
public:
    // How a link leads out of the working folder.
    enum class Way {
        Absolute,  // to the sentinel by its absolute path
        Relative,  // to the sentinel by a path relative to the link ("../...")
        Dangling,  // to a file of the outside folder that does not exist
        Folder,    // to the outside folder itself
    };
    static QStringList WayNames();  // in the enum's order, for _data() rows

    explicit OutsideSentinel(const QByteArray &content = "sentinel: not to be changed\n");

    // Lays a link named `name` (relative to the current folder) leading out by `way`.
    bool Link(const QString &name, Way way) const;

    // True while the outside folder holds exactly the sentinel with its content.
    bool Intact() const;
    // What changed, for the failure message.
    QString Describe() const;

    QString folder() const { return dir_.path(); }
    QString sentinel() const { return dir_.filePath(QStringLiteral("sentinel.txt")); }
    QByteArray content() const { return content_; }

private:
    QTemporaryDir dir_;
    QByteArray content_;
};
