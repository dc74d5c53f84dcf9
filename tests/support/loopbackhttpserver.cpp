// Loopback HTTP server: one request per connection, answered and closed.
#include "loopbackhttpserver.h"

#include <QTcpSocket>

LoopbackHttpServer::LoopbackHttpServer(QObject *parent) : QObject(parent)
{
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = server_.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Answer(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

bool LoopbackHttpServer::Listen() { return server_.listen(QHostAddress(QHostAddress::LocalHost), 0); }

QString LoopbackHttpServer::authority() const { return QStringLiteral("127.0.0.1:%1").arg(port()); }

QUrl LoopbackHttpServer::Url(const QString &path) const
{
    return QUrl(QStringLiteral("http://%1%2").arg(authority(), path));
}

void LoopbackHttpServer::Serve(const QString &path, const QByteArray &body, int status, qint64 announcedLength)
{
    routes_.insert(path, Route{status, body, announcedLength});
}

QByteArray LoopbackHttpServer::DirectoryPage(const QString &title, const QStringList &entries)
{
    QByteArray page = "<html>\r\n<head><title>Index of " + title.toUtf8() + "</title></head>\r\n<body>\r\n<h1>Index of "
                      + title.toUtf8() + "</h1><hr><pre><a href=\"../\">../</a>\r\n";
    for (const QString &entry : entries) {
        const QByteArray href = QUrl::toPercentEncoding(entry, "/");
        QByteArray line = "<a href=\"" + href + "\">" + entry.toUtf8().replace('&', "&amp;").replace('<', "&lt;") + "</a>";
        line += QByteArray(qMax(1, 51 - entry.size()), ' ');
        line += "01-Jan-2024 10:00" + QByteArray(19, ' ') + (entry.endsWith('/') ? "-" : "1234") + "\r\n";
        page += line;
    }
    page += "</pre><hr></body>\r\n</html>\r\n";
    return page;
}

void LoopbackHttpServer::Answer(QTcpSocket *socket)
{
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    if (!request.contains("\r\n\r\n"))
        return;
    const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
    const QString path = words.size() >= 2 ? QString::fromLatin1(words.at(1)) : QString();
    requests_ << path;
    hits_[path] += 1;
    QByteArray answer;
    if (words.value(0) != "GET" || !routes_.contains(path)) {
        answer = "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot found";
    } else {
        const Route &route = routes_.value(path);
        const qint64 length = route.announcedLength >= 0 ? route.announcedLength : route.body.size();
        answer = "HTTP/1.1 " + QByteArray::number(route.status) + (route.status == 200 ? " OK" : " Error")
                 + "\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(length)
                 + "\r\nConnection: close\r\n\r\n" + route.body;
    }
    socket->write(answer);
    socket->disconnectFromHost();
}
