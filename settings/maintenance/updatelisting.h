// The update server's directory listing: the address from the installation settings, the parse of one
// listing page into package names and directory names, and the read of the whole listing (pages of
// directories and of their "Zq5" folders) with the recursion bounded by depth, page count and page size.
#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>

class QNetworkAccessManager;

class UpdateListing
{
public:
    static constexpr int DefaultPort = 10440;
    static constexpr int PageTimeoutMs = 1000;
    static constexpr int MaxDepth = 4;
    static constexpr int MaxPages = 64;
    static constexpr qint64 MaxPageBytes = 1024 * 1024;
    // A directory page nests a handful of elements: a page nested deeper than this is no listing and is
    // refused.
    static constexpr int MaxNesting = 100;

    struct Package {
        QString name;
        QUrl address;
    };
    // What one page names: packages (file names) and directories (folder names), in page order.
    struct Page {
        bool parsed = false;
        bool tooDeep = false;  // refused unparsed: nested deeper than MaxNesting
        QStringList packages;
        QStringList directories;
    };

    // "http://" + "update/server" of monitor.ini (host, with ":10440" when it names no port) + "/monitor/";
    // invalid when the setting is empty.
    static QUrl BaseAddress();

    // Parses one listing page as an XML document (every "<hr>" removed first) in one pass, in time
    // linear in the page's length whatever its shape.
    static Page ParsePage(const QString &text);
    // ParsePage on a pool thread, waited for in a local event loop: the calling thread (the GUI thread,
    // which runs the machine cycle) goes on serving its timers and the result comes back queued.
    static Page ParseAside(const QString &text);
    // The package extension of a name, taken from its end: ".tar.gz", ".gz", ".tar" or ".rar"; empty
    // when the name ends in none of them.
    static QString PackageExtension(const QString &name);
    // `base` joined with `name` percent-encoded (a listed name never adds path parts or a query).
    static QUrl Child(const QUrl &base, const QString &name, bool folder);

    explicit UpdateListing(const QUrl &base = BaseAddress(), int pageTimeoutMs = PageTimeoutMs);
    ~UpdateListing();

    // Reads the whole listing; false when the server did not answer or sent a page nested too deep (the
    // network warning is due).
    bool Read();

    bool online() const { return online_; }
    // The directories found, in the order found (the column titles).
    const QStringList &directories() const { return directories_; }
    // Per page that holds packages, its packages.
    const QList<QList<Package>> &groups() const { return groups_; }
    // The address of the first package of that name, invalid when none.
    QUrl AddressOf(const QString &name) const;
    int pagesRead() const { return pagesRead_; }

private:
    void Fetch(const QUrl &address, int depth);

    QUrl base_;
    int pageTimeoutMs_;
    std::unique_ptr<QNetworkAccessManager> network_;
    bool online_ = true;
    QStringList directories_;
    QList<QList<Package>> groups_;
    QSet<QString> visited_;
    int pagesRead_ = 0;
};
