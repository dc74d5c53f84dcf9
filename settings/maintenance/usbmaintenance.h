// The maintenance steps that move whole sets of files: the data export to the USB disk, taking an
// update package from the USB disk, and placing the factory archive as the update drop file. The disk's
// mount point and the installation folder are given, so tests run them on temporary folders.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>

#include "settings/maintenance/foldercopy.h"

class UsbMaintenance
{
public:
    enum class Outcome {
        Done,
        FolderFailed,   // the export folder could not be made or named finished
        NoRoom,         // the disk has less room than the export needs: nothing copied, nothing deleted
        DiskFull,       // the disk filled up during the copy: the copy removed, nothing deleted
        CopyFailed,     // the copy removed, nothing deleted (CopyError names why)
        SyncFailed,     // the copy may not be on the disk; nothing was deleted
        CleanFailed,    // exported, but a raw-capture folder could not be emptied
        UmountFailed,   // exported, but the disk was not released
        NotOnDisk,      // the chosen file does not lie on the USB disk
        NoPackageName,  // the name does not end in a package extension
        Unverified,     // no ".sha256" beside the package and the operator did not confirm
        ChecksumUnreadable,  // the ".sha256" beside it holds no digest
        ChecksumMismatch,
        BadArchive,     // the archive does not list
        UnsafeArchive,  // an entry is absolute or holds ".."
        AlreadyWaiting, // factory restore: a drop file of that name waits already
        Missing,        // factory restore: no factory archive
    };

    // `usbRoot`: where FindUsbDisk mounted the disk ("/mnt"); `installFolder`: the installation
    // (working) folder, exported whole and receiving the drop files.
    UsbMaintenance(const QString &usbRoot, const QString &installFolder);

    // Copies the installation folder into "<usbRoot>/<yyyy-MM-dd_hh.mm.ss>/<folder name>", flushes the
    // disk, then empties "./originalimage/cammer<c><p>" for the cameras and positions in use, and releases
    // the disk. Sources are emptied only after a good copy and flush. The copy is made under the name
    // with UnfinishedSuffix and takes its own name only once copied and flushed, so an interrupted export
    // never looks whole; such copies left on the disk by earlier exports are removed first. monitor.ini is
    // copied without its secret keys. The export starts only when the disk has the room the copy takes
    // (NoRoom); a copy that fails is removed from the disk.
    Outcome Export(int cameraCount, int detectCount, const QDateTime &now = QDateTime::currentDateTime());
    QString ExportFolder() const { return exportFolder_; }
    // After an export: the bytes its copy takes and those free on the disk (-1 when not known), and why
    // a failed copy failed (empty when it gave no reason).
    qint64 NeededBytes() const { return neededBytes_; }
    qint64 FreeBytes() const { return freeBytes_; }
    QString CopyError() const { return copyError_; }
    // The bytes free for writing at a path (-1 when not known); tests stand a small disk in.
    using FreeSpace = std::function<qint64(const QString &path)>;
    void SetFreeSpace(FreeSpace freeSpace) { freeSpace_ = std::move(freeSpace); }
    static constexpr const char *UnfinishedSuffix = ".unfinished";

    // An installation setting that must not leave the panel ("hikir/password", "access/serviceCodeHash").
    static bool IsSecretSetting(const QString &key);
    // Writes the settings file `from` to `to` without its secret keys, both through the INI reader the
    // program uses; false (with a WARNING) when either cannot be done.
    static bool WriteWithoutSecrets(const QString &from, const QString &to);

    // The drop file for a package file name: ".tar.gz" -> "newupdate.tar.gz", ".tar.xz" ->
    // "newupdate.tar.xz", ".rar" -> "newupdate.rar", taken from the end of the name; empty otherwise.
    static QString UsbDropName(const QString &fileName);
    // Copies `path` (a file on the USB disk) as the drop file into the installation folder, replacing
    // one there, by a temporary copy renamed into place. The copy is checked as a downloaded package is:
    // against "<path>.sha256" when it lies beside it (without one only when `unverifiedConfirmed`), and
    // its archive must list with every entry inside its folder.
    Outcome PlaceUsbPackage(const QString &path, bool unverifiedConfirmed = false);

    // Copies the factory archive as "newupdate.tar.gz" into the installation folder unless a file of that
    // name waits there already (AlreadyWaiting), by a hidden copy renamed into place: Missing and
    // CopyFailed leave the folder as it was.
    // Before the archive takes its name a note is left beside it, so a restore cut off before its
    // operator-log line is told at the next start (FactoryRestoreUntold); the caller removes it once the
    // line is written (FactoryRestoreTold).
    Outcome PlaceFactoryArchive();
    static constexpr const char *FactoryArchive = "paraGroup/default/20clearsh.tar.gz";
    static constexpr const char *FactoryRestoreNote = ".factoryrestore.untold";
    // True when a factory restore placed its archive in `installFolder` and its operator-log line was
    // not written; a note left by a restore cut off before the archive took its name goes, with the half copy.
    static bool FactoryRestoreUntold(const QString &installFolder);
    static void FactoryRestoreTold(const QString &installFolder);

    void SetFileCopier(FolderCopy::FileCopier copier) { copy_ = FolderCopy(copier); }
    void SetFileCopier(FolderCopy::ReasonCopier copier) { copy_ = FolderCopy(copier); }

private:
    bool CopySettings(const QString &settings, const QString &target) const;
    void RemoveUnfinishedCopies() const;
    Outcome CheckCopy(const QString &copy, const QString &extension, const QByteArray &expected) const;

    QString usbRoot_;
    QString installFolder_;
    QString exportFolder_;
    FolderCopy copy_;
    FreeSpace freeSpace_;
    qint64 neededBytes_ = 0;
    qint64 freeBytes_ = -1;
    QString copyError_;
};
