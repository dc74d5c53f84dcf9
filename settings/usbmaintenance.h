// The maintenance steps that move whole sets of files: the data export to the USB disk, taking an
// update package from the USB disk, and placing the factory archive as the update drop file. The disk's
// mount point and the installation folder are given, so tests run them on temporary folders.
#pragma once

#include <QDateTime>
#include <QString>

#include "settings/foldercopy.h"

class UsbMaintenance
{
public:
    enum class Outcome {
        Done,
        FolderFailed,   // the export folder could not be made
        CopyFailed,     // nothing was deleted
        SyncFailed,     // the copy may not be on the disk; nothing was deleted
        CleanFailed,    // exported, but a raw-capture folder could not be emptied
        UmountFailed,   // exported, but the disk was not released
        NotOnDisk,      // the chosen file does not lie on the USB disk
        NoPackageName,  // the name does not end in a package extension
        AlreadyWaiting, // factory restore: a drop file of that name waits already
        Missing,        // factory restore: no factory archive
    };

    // `usbRoot`: where FindUsbDisk mounted the disk ("/mnt"); `installFolder`: the installation
    // (working) folder, exported whole and receiving the drop files.
    UsbMaintenance(const QString &usbRoot, const QString &installFolder);

    // Copies the installation folder into "<usbRoot>/<yyyy-MM-dd_hh.mm.ss>/<folder name>", flushes the
    // disk, then empties "./originalimage/cammer<c><p>" for the cameras and positions in use, and releases
    // the disk. Sources are emptied only after a good copy and flush.
    Outcome Export(int cameraCount, int detectCount, const QDateTime &now = QDateTime::currentDateTime());
    QString ExportFolder() const { return exportFolder_; }

    // The drop file for a package file name: ".tar.gz" -> "newupdate.tar.gz", ".tar.xz" ->
    // "newupdate.tar.xz", ".rar" -> "newupdate.rar", taken from the end of the name; empty otherwise.
    static QString UsbDropName(const QString &fileName);
    // Copies `path` (a file on the USB disk) as the drop file into the installation folder, replacing
    // one there, by a temporary copy renamed into place.
    Outcome PlaceUsbPackage(const QString &path);

    // Copies "paraGroup/default/20clearsh.tar.gz" as "newupdate.tar.gz" into the installation folder
    // unless a file of that name waits there already.
    Outcome PlaceFactoryArchive();

    void SetFileCopier(FolderCopy::FileCopier copier) { copy_ = FolderCopy(copier); }

private:
    QString usbRoot_;
    QString installFolder_;
    QString exportFolder_;
    FolderCopy copy_;
};
