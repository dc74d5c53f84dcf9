// Salted PBKDF2 hashes of the operator password: "$p1$" + 16 hex digits of salt + "$" + 64 hex digits,
// 85 characters, so the field's zero-terminated 100 bytes hold it.
#include "core/params/passwordhash.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <cstring>


namespace {
const QByteArray HashPrefix = QByteArrayLiteral("$p1$");
constexpr int SaltBytes = 8;
constexpr int DigestBytes = 32;
// The count is not stored with the hash: changing it makes every hash already in a field stop
// matching its password.
constexpr int Iterations = 10000;
// The leading 4 is the length of HashPrefix. IsPasswordHash and CheckPasswordField cut the text at
// offsets from the same sum, so the sizes must change together, and the total must stay below
// PasswordFieldBytes to leave room for the zero.
constexpr int HashLength = 4 + 2 * SaltBytes + 1 + 2 * DigestBytes;

QByteArray Digest(const QString &password, const QByteArray &salt)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                              Iterations, DigestBytes);
}

// Accepts lower case only, as toHex writes it; empty text passes, so the caller checks the length
// first.
bool IsHex(const QByteArray &text)
{
    for (char ch : text) {
        if (!((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f')))
            return false;
    }
    return true;
}

void WriteField(char *field, const QByteArray &value)
{
    // Clearing the whole field first leaves no tail of a longer old value, and copying at most 99
    // bytes keeps the last one zero.
    std::memset(field, 0, PasswordFieldBytes);
    std::memcpy(field, value.constData(), qMin(value.size(), PasswordFieldBytes - 1));
}
}  // namespace

bool ConstantTimeEqual(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    // Differences are gathered over all bytes instead of returning at the first one.
    unsigned char diff = 0;
    for (int i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diff == 0;
}

bool IsPasswordHash(const char *field)
{
    const QByteArray text(field, static_cast<int>(strnlen(field, PasswordFieldBytes)));
    // The length test comes first, so index 20 exists and the two parts are exactly 16 and 64
    // characters long.
    if (text.size() != HashLength || !text.startsWith(HashPrefix) || text[4 + 2 * SaltBytes] != '$')
        return false;
    return IsHex(text.mid(4, 2 * SaltBytes)) && IsHex(text.mid(4 + 2 * SaltBytes + 1));
}

bool CheckPasswordField(const char *field, const QString &typed)
{
    const QByteArray stored(field, static_cast<int>(strnlen(field, PasswordFieldBytes)));
    // A clear field holds 8-bit text, as the settings screens write it.
    if (!IsPasswordHash(field))
        return ConstantTimeEqual(QString::fromLatin1(stored).toUtf8(), typed.toUtf8());
    const QByteArray salt = QByteArray::fromHex(stored.mid(4, 2 * SaltBytes));
    const QByteArray digest = QByteArray::fromHex(stored.mid(4 + 2 * SaltBytes + 1));
    return ConstantTimeEqual(Digest(typed, salt), digest);
}

void SetPasswordField(char *field, const QString &password)
{
    if (password.isEmpty()) {
        // An empty password is not hashed, so CheckPasswordField compares it as clear text.
        WriteField(field, QByteArray());
        return;
    }
    QByteArray salt(SaltBytes, '\0');
    // fillRange counts 32-bit words, here 8 / 4 = 2, so SaltBytes must stay a multiple of 4.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), SaltBytes / 4);
    WriteField(field, HashPrefix + salt.toHex() + '$' + Digest(password, salt).toHex());
}

bool HashClearPasswordField(char *field)
{
    const QByteArray stored(field, static_cast<int>(strnlen(field, PasswordFieldBytes)));
    if (stored.isEmpty() || IsPasswordHash(field))
        return false;
    // Decoding as Latin-1, like the clear branch of CheckPasswordField, keeps the same typed
    // password valid: byte E9 is hashed as the UTF-8 bytes C3 A9 of the typed letter.
    SetPasswordField(field, QString::fromLatin1(stored));
    return true;
}
