// One HTTP request to the thermal camera's REST interface (libcurl), with JSON bodies (JsonCpp):
// made for a request and destroyed after it, so no connection stays open between requests.
#pragma once

#include <cstdint>
#include <string>

#include <json/value.h>

class RestConnection
{
public:
    // Longest request body sent; a longer one is not sent.
    static constexpr int BodyBytes = 1024;
    // Longest reply read: replies are read whole (a temperature list is far above BodyBytes), and one
    // beyond this is refused rather than cut.
    static constexpr size_t ReplyLimit = 4u << 20;
    // Time-out of every request that sets none: a camera that stops answering must not hold the
    // program for ever.
    static constexpr int DefaultTimeoutMs = 3000;
    // Deepest nesting of a reply parsed: the camera's replies nest three deep, and a deeper one would
    // only load the parser's recursion.
    static constexpr int DepthLimit = 64;

    // How the last request ended.
    enum Outcome { Answered, NotSent, TransportFailed, TimedOut, TooLong, NotJson };

    RestConnection(const std::string &host, uint16_t port, const std::string &user = std::string(),
                   const std::string &password = std::string());
    ~RestConnection();
    RestConnection(const RestConnection &) = delete;
    RestConnection &operator=(const RestConnection &) = delete;

    // False when the library refused a handle or the host is no valid host name or address.
    bool IsOpen() const { return curl_ != nullptr; }
    void SetTimeout(int milliseconds) { timeoutMs_ = milliseconds; }
    // Failures are not logged at all: the caller reports them (through Outcome and Reason).
    void SetUnlogged(bool unlogged) { unlogged_ = unlogged; }
    // Longest reply taken on this connection (at most ReplyLimit).
    void SetReplyLimit(size_t bytes) { replyLimit_ = bytes < ReplyLimit ? bytes : ReplyLimit; }

    // status: the HTTP status, 0 when no answer came (refused, timed out, too long, not sent). A reply
    // is parsed into `out` only on 200 with a body; otherwise `out` stays as it was. A reply that is no
    // JSON, or nested deeper than DepthLimit, leaves `out` too (Outcome NotJson); no parser exception
    // leaves this function.
    void Get(const std::string &path, Json::Value &out, int &status);
    void Put(const std::string &path, const Json::Value &body, int &status);
    void Post(const std::string &path, const Json::Value &body, int &status);

    // The body text as sent: compact JSON with one line feed at the end.
    static std::string CompactText(const Json::Value &body);
    // Parses `text` as JSON nested at most DepthLimit deep; false, with the parser's reason, otherwise.
    static bool ParseJson(const std::string &text, Json::Value &out, std::string *reason = nullptr);

    Outcome LastOutcome() const { return outcome_; }
    // Why the last request failed, for a log line; empty after an answer that was taken.
    const std::string &Reason() const { return reason_; }

private:
    // Runs the request; true with the reply in reply_ when an HTTP answer came.
    bool Perform(const char *method, const std::string &path, const std::string *body, int &status);
    std::string Url(const std::string &path) const;
    void Fail(Outcome outcome, const std::string &what);

    void *curl_ = nullptr;  // CURL easy handle
    std::string host_;
    uint16_t port_;
    std::string user_;
    std::string password_;
    int timeoutMs_ = DefaultTimeoutMs;
    bool unlogged_ = false;
    size_t replyLimit_ = ReplyLimit;
    Outcome outcome_ = NotSent;
    std::string reason_;
    std::string reply_;
    bool tooLong_ = false;

    friend size_t RestConnectionWrite(char *data, size_t size, size_t count, void *self);
};
