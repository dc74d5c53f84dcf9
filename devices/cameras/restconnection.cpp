// HTTP/1.1 requests of the thermal camera's REST interface through libcurl.
#include "devices/cameras/restconnection.h"

#include <QString>
#include <QUrl>
#include <QtGlobal>

#include <curl/curl.h>
#include <json/reader.h>
#include <json/writer.h>

#include <memory>
#include <mutex>

// Called by libcurl for each piece of the reply, which it collects in reply_. Returning fewer
// bytes than were given makes libcurl end the transfer with a write error; tooLong_ lets Perform
// tell that from other failures.
size_t RestConnectionWrite(char *data, size_t size, size_t count, void *self)
{
    auto *connection = static_cast<RestConnection *>(self);
    const size_t bytes = size * count;
    // Tested before appending, so reply_ never grows beyond the limit. A reply of exactly
    // replyLimit_ bytes is still taken.
    if (connection->reply_.size() + bytes > connection->replyLimit_) {
        connection->tooLong_ = true;
        return 0;  // ends the transfer
    }
    connection->reply_.append(data, bytes);
    return bytes;
}

// Sends nothing. When the host is refused or no handle is given, curl_ stays null and every later
// request ends as NotSent.
RestConnection::RestConnection(const std::string &host, uint16_t port, const std::string &user,
                               const std::string &password)
    : host_(host), port_(port), user_(user), password_(password)
{
    // libcurl's global set-up is done once for the process, whichever thread makes the first
    // connection.
    static std::once_flag globalInit;
    std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    if (Url("/").empty()) {
        qWarning("thermal camera address \"%s\" is no host name or address; no request is made", host.c_str());
        return;
    }
    curl_ = curl_easy_init();
    if (!curl_)
        qWarning("thermal camera %s: the HTTP library gave no handle", host.c_str());
}

RestConnection::~RestConnection()
{
    if (curl_)
        curl_easy_cleanup(static_cast<CURL *>(curl_));
}

std::string RestConnection::CompactText(const Json::Value &body)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, body) + "\n";
}

bool RestConnection::ParseJson(const std::string &text, Json::Value &out, std::string *reason)
{
    Json::CharReaderBuilder builder;
    // The reader throws when the nesting passes this limit instead of returning false, hence the
    // try block.
    builder["stackLimit"] = DepthLimit;
    Json::Value parsed;
    std::string errors;
    try {
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        if (!reader->parse(text.data(), text.data() + text.size(), &parsed, &errors)) {
            if (reason)
                *reason = errors;
            return false;
        }
    } catch (const std::exception &e) {
        // The parser throws for nesting beyond its stack limit.
        if (reason)
            *reason = e.what();
        return false;
    }
    // `out` is touched only after a complete parse, so a failure leaves the caller's value as it
    // was.
    out.swap(parsed);
    return true;
}

// A status other than 200 leaves the outcome at Answered and logs nothing, so the caller must look
// at `status` as well as the outcome.
void RestConnection::Get(const std::string &path, Json::Value &out, int &status)
{
    if (!Perform("GET", path, nullptr, status) || status != 200 || reply_.empty())
        return;
    std::string errors;
    Json::Value parsed;
    if (!ParseJson(reply_, parsed, &errors)) {
        // The parser's report runs over several lines; the log line is one.
        for (char &c : errors)
            if (c == '\n')
                c = ' ';
        while (!errors.empty() && errors.back() == ' ')
            errors.pop_back();
        // Turns the outcome from Answered to NotJson, while `status` keeps the 200 that did
        // arrive.
        Fail(NotJson, "GET " + path + ": reply is no JSON (" + errors + ")");
        return;
    }
    out.swap(parsed);
}

void RestConnection::Put(const std::string &path, const Json::Value &body, int &status)
{
    // Must outlive the Perform call, because libcurl reads the body from this string without
    // copying it.
    const std::string text = CompactText(body);
    Perform("PUT", path, &text, status);
}

void RestConnection::Post(const std::string &path, const Json::Value &body, int &status)
{
    const std::string text = CompactText(body);
    Perform("POST", path, &text, status);
}

// Builds the encoded address, or an empty string when the host or the result is not valid. The
// constructor uses that with the path "/" to test the host.
std::string RestConnection::Url(const std::string &path) const
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QString::fromStdString(host_), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::string();
    url.setPort(port_);
    // Path and query are set apart, as a question mark left in the path would be percent-encoded.
    // "/a?b=1" gives the path "/a" and the query "b=1"; with no question mark, substr takes the
    // whole text as the path.
    const size_t question = path.find('?');
    url.setPath(QString::fromStdString(path.substr(0, question)));
    if (question != std::string::npos)
        url.setQuery(QString::fromStdString(path.substr(question + 1)));
    return url.isValid() ? url.toEncoded().toStdString() : std::string();
}

void RestConnection::Fail(Outcome outcome, const std::string &what)
{
    outcome_ = outcome;
    reason_ = what;
    if (unlogged_)
        return;
    qWarning("thermal camera %s: %s", host_.c_str(), what.c_str());
}

// Any HTTP answer counts as success here, a 404 or 500 too; false means that no complete answer
// came and `status` is 0.
bool RestConnection::Perform(const char *method, const std::string &path, const std::string *body, int &status)
{
    // Everything the last request left is cleared first, so an early return cannot show an old
    // status, reply or reason.
    status = 0;
    reply_.clear();
    tooLong_ = false;
    outcome_ = NotSent;
    reason_.clear();
    if (!curl_) {
        // Set without Fail, since the constructor has already logged why there is no handle.
        reason_ = "no connection to the camera could be made";
        return false;
    }
    if (body && body->size() > size_t(BodyBytes)) {
        Fail(NotSent, std::string(method) + " " + path + ": body of " + std::to_string(body->size()) + " bytes exceeds " +
             std::to_string(BodyBytes) + ", not sent");
        return false;
    }
    CURL *curl = static_cast<CURL *>(curl_);
    // Drops all options of the previous request, so a GET after a PUT carries no old body, method
    // or header pointer. Every option needed must therefore be set again below.
    curl_easy_reset(curl);
    const std::string url = Url(path);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");  // a camera on the plant network is never behind a proxy
    // Keeps libcurl from using signals for its time-outs, which would be unsuitable in a program
    // with several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(timeoutMs_));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(timeoutMs_));
    curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, RestConnectionWrite);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
    if (!user_.empty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user_.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password_.c_str());
        // libcurl picks the method from those the camera offers, which can take an additional
        // exchange before the real answer.
        curl_easy_setopt(curl, CURLOPT_HTTPAUTH, long(CURLAUTH_ANY));
    }
    curl_slist *headers = nullptr;
    if (body) {
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method);
        // Setting the fields makes the request a POST; the custom method above replaces the word
        // sent, so PUT takes the same route.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body->data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(body->size()));
        headers = curl_slist_append(headers, "Content-Type: application/json");
        // A header name with no value removes the header: libcurl then does not send "Expect:
        // 100-continue" and wait for a go-ahead before the body.
        headers = curl_slist_append(headers, "Expect:");
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    } else {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    }
    const CURLcode result = curl_easy_perform(curl);
    // The list must live until the transfer has ended; freeing a null list, as after a GET, does
    // nothing.
    curl_slist_free_all(headers);
    if (result != CURLE_OK) {
        if (tooLong_)
            Fail(TooLong, std::string(method) + " " + path + ": reply longer than " + std::to_string(replyLimit_) +
                              " bytes, refused");
        else
            Fail(result == CURLE_OPERATION_TIMEDOUT ? TimedOut : TransportFailed,
                 std::string(method) + " " + path + ": " + curl_easy_strerror(result));
        // A transfer that broke off may have left part of a reply, which must not pass for a whole
        // one.
        reply_.clear();
        return false;
    }
    // libcurl writes a long through this pointer, so an int would not do.
    long code = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
    status = static_cast<int>(code);
    outcome_ = Answered;
    return true;
}
