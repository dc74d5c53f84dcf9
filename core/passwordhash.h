// The operator password of the system-parameter record, kept as a salted hash in its 100-byte text field.
#pragma once

#include <QString>

class SysParam;

// True when `typed` is the operator password of `record`. A field still holding a clear password
// (older parameter files, or a value a settings screen just wrote) is compared as clear text;
// an empty field only matches an empty entry.
bool CheckOperatorPassword(const SysParam &record, const QString &typed);

// Stores the salted hash of `password` in the record's field (an empty password leaves the field empty).
void SetOperatorPassword(SysParam &record, const QString &password);

// Replaces a clear password in the field by its hash; true when the field was changed.
bool HashClearPassword(SysParam &record);

// Equal-time comparison, so the time taken does not tell how much of a digest matched.
bool ConstantTimeEqual(const QByteArray &a, const QByteArray &b);

// True when the field holds a hash written by SetOperatorPassword.
bool IsPasswordHash(const char *field);
