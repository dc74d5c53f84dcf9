// HTTP GET with a local wait: the GUI thread keeps serving events (the machine cycle included) meanwhile.
#include "settings/maintenance/httpget.h"

#include <QEventLoop>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

HttpGet::Result HttpGet::Get(QNetworkAccessManager *network, const QUrl &address, int timeoutMs, qint64 maxBytes,
                             QIODevice *sink)
{
    Result result;
    QNetworkRequest request(address);
    // A redirect could lead off the configured server.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = network->get(request);
    bool sinkFailed = false;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid()) {
            result.announced = length.toLongLong();
            if (result.announced > maxBytes) {
                result.tooLarge = true;
                reply->abort();
            }
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        const QByteArray chunk = reply->readAll();
        result.received += chunk.size();
        if (result.received > maxBytes) {
            result.tooLarge = true;
            reply->abort();
            return;
        }
        if (sink) {
            if (sink->write(chunk) != chunk.size()) {
                sinkFailed = true;
                reply->abort();
            }
        } else {
            result.body += chunk;
        }
    });
    timer.start(timeoutMs);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    result.finished = reply->isFinished();
    if (!result.finished) {
        reply->disconnect();
        reply->abort();
        reply->deleteLater();
        result.error = QStringLiteral("no answer within %1 ms").arg(timeoutMs);
        return result;
    }
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (result.announced < 0 && reply->header(QNetworkRequest::ContentLengthHeader).isValid())
        result.announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    if (reply->error() == QNetworkReply::NoError && !result.tooLarge && !sinkFailed) {
        const QByteArray rest = reply->readAll();
        result.received += rest.size();
        if (result.received > maxBytes)
            result.tooLarge = true;
        else if (sink && sink->write(rest) != rest.size())
            sinkFailed = true;
        else if (!sink)
            result.body += rest;
    }
    result.writeFailed = sinkFailed && !result.tooLarge;
    if (result.tooLarge)
        result.error = QStringLiteral("more than %1 bytes").arg(maxBytes);
    else if (sinkFailed)
        result.error = QStringLiteral("cannot write the received data");
    else if (reply->error() != QNetworkReply::NoError)
        result.error = reply->errorString();
    result.ok = result.error.isEmpty() && result.status >= 200 && result.status < 300;
    if (result.error.isEmpty() && !result.ok)
        result.error = QStringLiteral("HTTP status %1").arg(result.status);
    reply->deleteLater();
    return result;
}
