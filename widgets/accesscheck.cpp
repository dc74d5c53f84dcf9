// Password rules of the access levels.
#include "widgets/accesscheck.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QStringList>
#include <QtDebug>

#include "platform/appsettings.h"
#include "core/params/passwordhash.h"
#include "core/params/sysparam.h"

namespace {
std::function<QDateTime()> &Clock()
{
    static std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };
    return clock;
}

// More would leave the password box hanging on a mistyped setting.
constexpr int MaxIterations = 10000000;
constexpr int DigestBytes = 32;

QByteArray DeriveKey(const QString &code, const QString &salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, code.toUtf8(), salt.toUtf8(), iterations,
                                              DigestBytes);
}
}  // namespace

void AccessCheck::SetClock(std::function<QDateTime()> clock)
{
    Clock() = clock ? std::move(clock) : [] { return QDateTime::currentDateTime(); };
}

QDateTime AccessCheck::Now()
{
    return Clock()();
}

QString AccessCheck::HashServiceCode(const QString &code, const QString &salt, int iterations)
{
    return QStringLiteral("pbkdf2-sha256:%1:%2:%3")
        .arg(iterations)
        .arg(salt, QString::fromLatin1(DeriveKey(code, salt, iterations).toHex()));
}

bool AccessCheck::ServiceCodeMatches(const QString &code, const QString &stored)
{
    const QStringList parts = stored.split(QLatin1Char(':'));
    if (parts.size() == 3 && parts.at(0) == QLatin1String("sha256") && parts.at(2).size() == 64) {
        const QByteArray expected = QByteArray::fromHex(parts.at(2).toLatin1());
        const QByteArray actual =
            QCryptographicHash::hash(parts.at(1).toUtf8() + code.toUtf8(), QCryptographicHash::Sha256);
        return ConstantTimeEqual(expected, actual);
    }
    bool counted = false;
    const int iterations = parts.size() == 4 ? parts.at(1).toInt(&counted) : 0;
    if (parts.size() != 4 || parts.at(0) != QLatin1String("pbkdf2-sha256") || !counted || iterations < 1
        || iterations > MaxIterations || parts.at(3).size() != 2 * DigestBytes) {
        qWarning() << "service code setting is not of the form pbkdf2-sha256:ITERATIONS:SALT:HEX (or sha256:SALT:HEX),"
                      " service access is off";
        return false;
    }
    const QByteArray expected = QByteArray::fromHex(parts.at(3).toLatin1());
    return ConstantTimeEqual(expected, DeriveKey(code, parts.at(2), iterations));
}

QString AccessCheck::DefaultServiceCodeHash()
{
    return QStringLiteral(
        "pbkdf2-sha256:30000:MdZ4rT8q:be2e057be6b30f1ab0e3bfd7de82f295dc3b4970e91a01de181665a150854e60");
}

QString AccessCheck::StoredServiceCodeHash()
{
    return AppSettings::Value(QStringLiteral("access/serviceCodeHash"), DefaultServiceCodeHash()).toString();
}

bool AccessCheck::IsServicePassword(const QString &entry, bool protectionOn, const QDateTime &now,
                                    const QString &storedHash)
{
    if (!protectionOn)
        return ServiceCodeMatches(entry, storedHash);
    const QString stamp = now.toString(QStringLiteral("MMddhh"));
    if (entry.size() <= stamp.size() || !entry.endsWith(stamp))
        return false;
    return ServiceCodeMatches(entry.left(entry.size() - stamp.size()), storedHash);
}

bool AccessCheck::IsOperatorPassword(const QString &entry, const SysParam &record)
{
    return CheckOperatorPassword(record, entry);
}

AccessCheck::Level AccessCheck::LevelFor(const QString &entry, const SysParam *record, const QDateTime &now,
                                         const QString &storedHash)
{
    const bool protectionOn = record && record->slot[Slot::PasswordOn] != 0;
    if (IsServicePassword(entry, protectionOn, now, storedHash))
        return Service;
    if (record && IsOperatorPassword(entry, *record))
        return Operator;
    return None;
}
