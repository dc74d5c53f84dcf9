// One HTTP GET waited for in a local event loop, with a time limit and a size limit, written into memory
// or into a file: the update listing and the package download use it.
#pragma once

#include <QByteArray>
#include <QUrl>

class QIODevice;
class QNetworkAccessManager;

class HttpGet
{
public:
    struct Result {
        bool finished = false;  // the reply ended within the time allowed
        bool ok = false;        // finished without a network error, HTTP 2xx, within the size limit
        int status = 0;         // HTTP status, 0 without an answer
        bool tooLarge = false;  // announced or received more than allowed; the transfer was aborted
        bool writeFailed = false;  // the sink refused data (a full disk); the transfer was aborted
        qint64 announced = -1;  // Content-Length, -1 when not sent
        qint64 received = 0;
        QByteArray body;        // when no sink was given
        QString error;
    };

    // GETs `address`, waiting at most `timeoutMs`; the body goes to `sink` when given, else into `body`.
    static Result Get(QNetworkAccessManager *network, const QUrl &address, int timeoutMs, qint64 maxBytes,
                      QIODevice *sink = nullptr);
};
