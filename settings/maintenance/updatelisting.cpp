// Update listing: the page parse follows the server's plain directory page, whose body text holds one
// entry a line ("name/" for folders, then blanks, a date and a size).
#include "settings/maintenance/updatelisting.h"

#include <QDebug>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QNetworkAccessManager>
#include <QSet>
#include <QtConcurrent>

#include "platform/appsettings.h"
#include "settings/maintenance/httpget.h"
#include "settings/maintenance/listingpagereader.h"

namespace {
bool IsProductName(const QString &name)
{
    // Just these two spellings count; "ZQ5" is not accepted.
    return name.startsWith(QLatin1String("Zq5")) || name.startsWith(QLatin1String("zq5"));
}

// The body text cut at "/" and at line ends, empty pieces kept.
QStringList Pieces(const QString &body)
{
    // "a/  10:00\nb/  10:05\n" becomes "a", "  10:00", "b", "  10:05" and "". Empty pieces stay
    // because ParsePage recognises a folder by the piece that follows it.
    QStringList pieces;
    for (const QString &part : body.split(QLatin1Char('/'))) {
        for (QString line : part.split(QLatin1Char('\n'))) {
            // Strips the carriage return of CRLF line ends, which would otherwise stay at the end
            // of a name.
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            pieces << line;
        }
    }
    return pieces;
}

// The longest cut of `piece` after the last occurrence of a package extension that names a package.
QString PackageIn(const QString &piece)
{
    // For "zq5-a.tar.gz.sha256  10:00" the ".gz" cut gives "zq5-a.tar.gz" and the ".tar" cut
    // "zq5-a.tar"; the longer one wins. The checksum suffix, date and size fall away with the
    // rest.
    QString best;
    for (const char *ext : {".gz", ".tar", ".rar"}) {
        const QString extension = QString::fromLatin1(ext);
        const int at = piece.lastIndexOf(extension);
        if (at < 0)
            continue;
        const QString cut = piece.left(at + extension.size());
        if (IsProductName(cut) && cut.size() > best.size())
            best = cut;
    }
    return best;
}
}  // namespace

QUrl UpdateListing::BaseAddress()
{
    const QString server = AppSettings::Value(QStringLiteral("update/server"), QString()).toString().trimmed();
    if (server.isEmpty())
        return QUrl();
    // A colon means the setting already names a port, so the default is added only without one.
    const QString authority = server.contains(QLatin1Char(':')) ? server
                                                                 : server + QStringLiteral(":%1").arg(DefaultPort);
    const QUrl address(QStringLiteral("http://%1/monitor/").arg(authority), QUrl::StrictMode);
    // The path test catches a setting that holds more than a host: "host/x" would move part of
    // itself into the path. The invalid address returned then makes Read report the server as
    // offline.
    if (!address.isValid() || address.host().isEmpty() || address.path() != QLatin1String("/monitor/")) {
        qWarning().noquote() << "update/server" << server << "is no host address";
        return QUrl();
    }
    return address;
}

QString UpdateListing::PackageExtension(const QString &name)
{
    // ".tar.gz" must come before ".gz", or "a.tar.gz" would yield ".gz". The match is
    // case-sensitive, and a name that is nothing but an extension yields an empty string.
    for (const char *ext : {".tar.gz", ".gz", ".tar", ".rar"}) {
        const QString extension = QString::fromLatin1(ext);
        if (name.endsWith(extension))
            return name.size() > extension.size() ? extension : QString();
    }
    return QString();
}

QUrl UpdateListing::Child(const QUrl &base, const QString &name, bool folder)
{
    QString path = base.path(QUrl::FullyEncoded);
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    // Encoding the name keeps it a single path segment: "a#1" becomes "a%231" and does not start a
    // fragment. Strict mode below then leaves these escapes as they are.
    path += QString::fromLatin1(QUrl::toPercentEncoding(name));
    if (folder)
        path += QLatin1Char('/');
    QUrl child = base;
    child.setPath(path, QUrl::StrictMode);
    child.setQuery(QString());
    child.setFragment(QString());
    return child;
}

UpdateListing::Page UpdateListing::ParsePage(const QString &text)
{
    Page page;
    QString cleaned = text;
    // HTML's <hr> has no closing tag, so it is taken out before the text goes to the reader.
    cleaned.remove(QStringLiteral("<hr>"));
    const ListingPageReader reader(cleaned, MaxNesting);
    // Flagged apart from a malformed page because Fetch treats them differently: this one takes
    // the whole listing offline, while a malformed page merely adds nothing.
    if (reader.outcome() == ListingPageReader::Outcome::TooDeep) {
        page.tooDeep = true;
        return page;
    }
    if (reader.outcome() == ListingPageReader::Outcome::Malformed) {
        qInfo().noquote() << QStringLiteral("Error: Parse error at line %1, column %2: %3")
                                 .arg(reader.errorLine())
                                 .arg(reader.errorColumn())
                                 .arg(reader.errorMessage());
        return page;
    }
    page.parsed = true;
    for (const QString &body : reader.bodies()) {
        const QStringList pieces = Pieces(body);
        // Looked up in a set, not in the list: a page of tens of thousands of names stays linear.
        QSet<QString> found;
        // The last piece is what follows the final line break, so it is not taken as an entry. A
        // body without any break is one piece and yields nothing.
        for (int i = 0; i + 1 < pieces.size(); ++i) {
            const QString name = PackageIn(pieces.at(i));
            // A checksum "<package>.sha256" beside a package names the same package again.
            if (name.isEmpty() || found.contains(name))
                continue;
            found.insert(name);
            page.packages << name;
        }
        // Packages take precedence: the first body that holds any ends the parse, and folder names
        // are not collected from it.
        if (!page.packages.isEmpty())
            return page;
        for (int i = 0; i + 1 < pieces.size(); ++i) {
            const QString &name = pieces.at(i);
            // A folder's "/" is followed by blanks, so "Zq5/  10:00" is split into "Zq5" and a
            // piece starting with a blank. Skipping "." and ".." keeps the walk from going back to
            // the same page or up to its parent.
            if (!pieces.at(i + 1).startsWith(QLatin1Char(' ')) || name.trimmed().isEmpty()
                || name == QLatin1String(".") || name == QLatin1String(".."))
                continue;
            page.directories << name;
        }
    }
    return page;
}

UpdateListing::Page UpdateListing::ParseAside(const QString &text)
{
    // The parse runs on a pool thread while the local event loop keeps timers and painting going
    // here. User input is held back meanwhile, so the operator cannot start another action in the
    // middle of a read. The lambda holds its own copy of the text.
    QFutureWatcher<Page> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(QtConcurrent::run([text] { return ParsePage(text); }));
    // The finished signal comes queued to this thread, so it cannot be missed between the check and exec.
    if (!watcher.isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return watcher.result();
}

UpdateListing::UpdateListing(const QUrl &base, int pageTimeoutMs)
    : base_(base), pageTimeoutMs_(pageTimeoutMs), network_(std::make_unique<QNetworkAccessManager>())
{
}

// Needs the complete QNetworkAccessManager, which the unique_ptr member deletes.
UpdateListing::~UpdateListing() = default;

bool UpdateListing::Read()
{
    // All results and counters are reset, so Read can be repeated on the same object. Fetch may
    // still clear online_ during the walk; groups found by then stay in groups_.
    online_ = base_.isValid();
    directories_.clear();
    groups_.clear();
    visited_.clear();
    pagesRead_ = 0;
    if (!online_) {
        qInfo() << "no update server set (update/server)";
        return false;
    }
    Fetch(base_, 0);
    return online_;
}

void UpdateListing::Fetch(const QUrl &address, int depth)
{
    const QString key = address.toString(QUrl::FullyEncoded);
    // visited_ and pagesRead_ span the whole walk, so the page limit holds for all branches
    // together. A repeated address is skipped silently; only a limit that cuts something off is
    // logged.
    if (depth > MaxDepth || pagesRead_ >= MaxPages || visited_.contains(key)) {
        if (!visited_.contains(key))
            qInfo().noquote() << "update listing: not reading" << key << "(depth or page limit)";
        return;
    }
    // Recorded before the request, so folders that lead back to each other end the recursion and a
    // failed address is not tried twice.
    visited_.insert(key);
    ++pagesRead_;
    const HttpGet::Result reply = HttpGet::Get(network_.get(), address, pageTimeoutMs_, MaxPageBytes);
    // A request that does not finish marks the server offline at any depth, whereas an HTTP error
    // on a deeper page costs only that page.
    if (!reply.finished) {
        qInfo() << "error";
        online_ = false;
        return;
    }
    if (!reply.ok) {
        qInfo().noquote() << "update listing" << key << ":" << reply.error;
        // Without the first page there is nothing to show: the server counts as unreachable.
        if (depth == 0)
            online_ = false;
        return;
    }
    const Page page = ParseAside(QString::fromUtf8(reply.body));
    if (page.tooDeep) {
        // Only a broken or hostile server sends such a page: nothing of it is shown.
        qWarning().noquote() << "update listing" << key << ": nested deeper than" << MaxNesting << "elements; refused";
        online_ = false;
        return;
    }
    // A page with packages ends its branch: its packages form one group and no folder on it is
    // followed.
    if (!page.packages.isEmpty()) {
        QList<Package> group;
        for (const QString &name : page.packages)
            group << Package{name, Child(address, name, false)};
        groups_ << group;
        return;
    }
    for (const QString &name : page.directories) {
        if (!name.contains(QLatin1Char('Z'))) {
            directories_ << name;
            Fetch(Child(base_, name, true), depth + 1);
        } else if (name == QLatin1String("Zq5")) {
            // Of the names holding a capital "Z" only exactly "Zq5" is followed, below the current
            // page, and it is not added to directories_. A folder "Zq5-old" is passed over.
            Fetch(Child(address, name, true), depth + 1);
        }
    }
}

QUrl UpdateListing::AddressOf(const QString &name) const
{
    // If two groups hold the same name, the one read first wins. An unknown name gives an invalid
    // address, which UpdateDownload::Run refuses before any request.
    for (const QList<Package> &group : groups_) {
        for (const Package &package : group) {
            if (package.name == name)
                return package.address;
        }
    }
    return QUrl();
}
