// The checks an update package passes before it becomes the drop file, the same for a package from the
// update server and one from the USB disk: its SHA-256 against the published ".sha256", and an archive
// listing without an entry that would unpack outside its folder (an absolute path or a ".." part).
#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

class PackageCheck
{
public:
    enum class Listing {
        Clean,   // lists without fault, every entry relative and inside
        Fails,   // the lister failed: a damaged or foreign archive
        Unsafe,  // an entry is absolute or holds ".."
    };

    // The checksum file's first 64 hexadecimal digits (at its start, before blanks or its end), in lower
    // case; empty when it holds none.
    static QByteArray ParseDigest(const QByteArray &text);
    // SHA-256 of what `file` holds from its start, in lower-case hexadecimal; empty when unreadable.
    static QByteArray Digest(QIODevice *file);
    // False for an absolute entry or one with a ".." part.
    static bool SafeEntry(const QString &entry);
    // Lists `file`, an archive of `extension` (".tar.gz", ".tar", ".tar.xz": tar; ".gz": gzip's test;
    // ".rar": the panel has no lister, so Clean), through OsActions. `why` names the fault.
    static Listing CheckListing(const QString &file, const QString &extension, QString *why = nullptr);
};
