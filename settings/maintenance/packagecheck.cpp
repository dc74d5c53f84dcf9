// Update package checks: digest compare input and archive listing through the platform's tar and gzip.
#include "settings/maintenance/packagecheck.h"

#include <QCryptographicHash>
#include <QIODevice>
#include <QRegularExpression>

#include "platform/osactions.h"

namespace {
constexpr int ListTimeoutMs = 600000;
}  // namespace

QByteArray PackageCheck::ParseDigest(const QByteArray &text)
{
    static const QRegularExpression digest(QStringLiteral("^\\s*([0-9a-fA-F]{64})(\\s|$)"));
    const QRegularExpressionMatch match = digest.match(QString::fromLatin1(text));
    return match.hasMatch() ? match.captured(1).toLower().toLatin1() : QByteArray();
}

QByteArray PackageCheck::Digest(QIODevice *file)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file->seek(0) || !hash.addData(file))
        return QByteArray();
    return hash.result().toHex();
}

bool PackageCheck::SafeEntry(const QString &entry)
{
    if (entry.startsWith(QLatin1Char('/')) || entry.startsWith(QLatin1Char('\\')))
        return false;
    // tar lists names as stored; "\" separates parts for a RAR made on the office PC.
    const QStringList parts = QString(entry).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    return !parts.contains(QStringLiteral(".."));
}

PackageCheck::Listing PackageCheck::CheckListing(const QString &file, const QString &extension, QString *why)
{
    QString program;
    QStringList arguments;
    const bool tar = extension == QLatin1String(".tar.gz") || extension == QLatin1String(".tar")
                     || extension == QLatin1String(".tar.xz");
    if (tar) {
        program = QStringLiteral("tar");
        // Its warnings share the output with the entries and begin with tar's own path, which would read as
        // an absolute entry; a package packed elsewhere draws some ("unknown extended header keyword").
        arguments = QStringList{QStringLiteral("--force-local"), QStringLiteral("--warning=none"),
                                QStringLiteral("-tf"), file};
    } else if (extension == QLatin1String(".gz")) {
        program = QStringLiteral("gzip");
        arguments = QStringList{QStringLiteral("-t"), file};
    } else {
        return Listing::Clean;
    }
    const OsActions::Result result = OsActions::instance()->Run(program, arguments, ListTimeoutMs, OsActions::Local);
    if (!result.finished || result.exitCode != 0) {
        if (why)
            *why = QStringLiteral("%1 exit code %2: %3").arg(program).arg(result.exitCode).arg(
                QString::fromLocal8Bit(result.output.left(500)).trimmed());
        return Listing::Fails;
    }
    if (!tar)
        return Listing::Clean;
    for (const QByteArray &line : result.output.split('\n')) {
        const QString entry = QString::fromLocal8Bit(line);
        if (entry.isEmpty() || SafeEntry(entry))
            continue;
        if (why)
            *why = QStringLiteral("entry \"%1\" would unpack outside its folder").arg(entry.left(200));
        return Listing::Unsafe;
    }
    return Listing::Clean;
}
