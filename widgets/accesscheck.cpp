// Password rules of the access levels.
#include "widgets/accesscheck.h"

#include <QCryptographicHash>
#include <QStringList>
#include <QtDebug>

#include "core/params/appsettings.h"
#include "core/params/passwordhash.h"
#include "core/params/sysparam.h"

namespace {
std::function<QDateTime()> &Clock()
{
    static std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };
    return clock;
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

QString AccessCheck::HashServiceCode(const QString &code, const QString &salt)
{
    const QByteArray digest = QCryptographicHash::hash(salt.toUtf8() + code.toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("sha256:%1:%2").arg(salt, QString::fromLatin1(digest.toHex()));
}

bool AccessCheck::ServiceCodeMatches(const QString &code, const QString &stored)
{
    const QStringList parts = stored.split(QLatin1Char(':'));
    if (parts.size() != 3 || parts.at(0) != QLatin1String("sha256") || parts.at(2).size() != 64) {
        qWarning() << "service code setting is not of the form sha256:SALT:HEX, service access is off";
        return false;
    }
    const QByteArray expected = QByteArray::fromHex(parts.at(2).toLatin1());
    const QByteArray actual =
        QCryptographicHash::hash(parts.at(1).toUtf8() + code.toUtf8(), QCryptographicHash::Sha256);
    return ConstantTimeEqual(expected, actual);
}

QString AccessCheck::DefaultServiceCodeHash()
{
    return QStringLiteral("sha256:MdZ4rT8q:60e2055b9d2bb97356a5293a9efe20919fd7e967df029688952c35f46e956a49");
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
