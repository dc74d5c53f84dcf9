// The password rules of the password box: which access level an entry gives. The service code is a
// setting of the installation, kept as a salted hash; with password protection on it is only valid
// followed by the current month, day and hour.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>

class SysParam;

class AccessCheck
{
public:
    enum Level { None = 0, Operator = 1, Service = 2 };

    // The clock of the time-bound service password; tests inject a fixed time.
    static void SetClock(std::function<QDateTime()> clock);
    static QDateTime Now();

    // Iterations of the key derivation of a new service-code hash: slow enough to make each guess cost,
    // quick enough for the password box (about a tenth of a second).
    static constexpr int ServiceCodeIterations = 30000;
    // Settings form of a service code: "pbkdf2-sha256:ITERATIONS:SALT:HEX", HEX = PBKDF2-HMAC-SHA256 of the
    // code with SALT, 32 bytes.
    static QString HashServiceCode(const QString &code, const QString &salt, int iterations = ServiceCodeIterations);
    // Whether `code` is the code whose hash is `stored` (false for a malformed setting). The earlier form
    // "sha256:SALT:HEX" (HEX = SHA-256 of SALT followed by the code) is still read.
    static bool ServiceCodeMatches(const QString &code, const QString &stored);
    // The "access/serviceCodeHash" setting, or the built-in default.
    static QString StoredServiceCodeHash();
    static QString DefaultServiceCodeHash();

    // With protection off the entry must be the code itself; with protection on the code followed by
    // `now` as "MMddhh".
    static bool IsServicePassword(const QString &entry, bool protectionOn, const QDateTime &now,
                                  const QString &storedHash);
    // The operator password of the record (kept as a salted hash in its text field).
    static bool IsOperatorPassword(const QString &entry, const SysParam &record);

    // Service first, then operator, else none. `record` may be null (no operator password known).
    static Level LevelFor(const QString &entry, const SysParam *record, const QDateTime &now,
                          const QString &storedHash);
};
