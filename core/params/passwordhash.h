// Salted hashes of a password kept in a zero-terminated 100-byte text field (the operator password of
// the system-parameter record): hashing, checking and the upgrade of a clear value.
#pragma once

#include <QString>

constexpr int PasswordFieldBytes = 100;

// True when `typed` is the password held in `field`. A field still holding a clear password (older
// parameter files, or a value a settings screen just wrote) is compared as clear text; an empty field
// only matches an empty entry.
bool CheckPasswordField(const char *field, const QString &typed);

// Stores the salted hash of `password` in the field (an empty password leaves the field empty).
void SetPasswordField(char *field, const QString &password);

// Replaces a clear password in the field by its hash; true when the field was changed.
bool HashClearPasswordField(char *field);

// Equal-time comparison, so the time taken does not tell how much of a digest matched.
bool ConstantTimeEqual(const QByteArray &a, const QByteArray &b);

// True when the field holds a hash written by SetPasswordField.
bool IsPasswordHash(const char *field);
