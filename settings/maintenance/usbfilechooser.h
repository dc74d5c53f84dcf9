// The file chooser of the update from the USB disk: Qt's own dialog (not the platform's) in the kit's
// dark style and the display language, showing only the disk: no side bar of the machine's folders, no
// path above the disk, no renaming, deleting or new folders.
#pragma once

#include <QFileDialog>

class UsbFileChooser : public QFileDialog
{
    Q_OBJECT
public:
    // `disk`: where the USB disk is mounted; `pointSize`: the text size of the screen it serves.
    UsbFileChooser(QWidget *parent, const QString &title, const QString &disk, int pointSize);

    QString disk() const { return disk_; }

private:
    void KeepOnDisk(const QString &folder);

    QString disk_;
    QString root_;
};
