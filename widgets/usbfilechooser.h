// The chooser of a file or folder on the USB disk (the update package, the result screens' export
// folder): Qt's own dialog (not the platform's) in the kit's dark style and the display language,
// showing only the disk: no side bar of the machine's folders, no path above the disk, no renaming,
// deleting or new folders.
#pragma once

#include <QFileDialog>

class UsbFileChooser : public QFileDialog
{
    Q_OBJECT
public:
    enum class Choice { UpdatePackage, Folder };

    // `disk`: where the USB disk is mounted; `pointSize`: the text size of the screen it serves;
    // `choice`: an update package (.tar.gz, .tar.xz, .rar) or a folder.
    UsbFileChooser(QWidget *parent, const QString &title, const QString &disk, int pointSize,
                   Choice choice = Choice::UpdatePackage);

    QString disk() const { return disk_; }

private:
    void KeepOnDisk(const QString &folder);

    QString disk_;
    QString root_;
};
