// The operator password change of the settings screens: the old password, the new one twice, and the
// new one kept in the working record through the record's salted hash.
#pragma once

#include <QString>

class SysParam;

class PasswordChange
{
public:
    enum Result { Ok, Empty, Mismatch, WrongOld };
    // Characters of a password that are kept (Latin-1).
    static constexpr int MaxLength = 32;

    // The new password and its confirmation must be filled and equal, and `old` must be the password
    // of the live record `live`.
    static Result Check(const SysParam &live, const QString &old, const QString &password, const QString &confirm);
    // The warning text of a refusal (empty for Ok).
    static QString RefusalText(Result result);
    // Stores the first MaxLength Latin-1 characters of `password` into `edit`'s field, hashed.
    static void Store(SysParam &edit, const QString &password);
};
