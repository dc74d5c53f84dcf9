// A small HTTP server on 127.0.0.1 for the update tests: answers GET requests from a table of paths
// (status, body, an announced length that may exceed the body to stand in a cut transfer) and counts them.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QTcpServer>
#include <QUrl>

class LoopbackHttpServer : public QObject
{
    Q_OBJECT
public:
    struct Route {
        int status = 200;
        QByteArray body;
        qint64 announcedLength = -1;  // -1: the body's length
    };

    explicit LoopbackHttpServer(QObject *parent = nullptr);

    // Listens on a free port of 127.0.0.1.
    bool Listen();
    quint16 port() const { return server_.serverPort(); }
    // "127.0.0.1:<port>", the form of the "update/server" setting.
    QString authority() const;
    QUrl Url(const QString &path) const;

    // `path` as requested (percent-encoded form, "/monitor/...").
    void Serve(const QString &path, const QByteArray &body, int status = 200, qint64 announcedLength = -1);
    // Requests per path, and all requests in order.
    int hits(const QString &path) const { return hits_.value(path); }
    const QStringList &requests() const { return requests_; }

    // A directory page of the form the update server sends: one line per entry, folders ending in "/".
    static QByteArray DirectoryPage(const QString &title, const QStringList &entries);

private:
    void Answer(QTcpSocket *socket);

    QTcpServer server_;
    QHash<QString, Route> routes_;
    QHash<QString, int> hits_;
    QStringList requests_;
};
