// The installation settings of this panel (serial device, network addresses, file paths, ...):
// one INI file in the working folder, read once; every key falls back to its built-in default.
#pragma once

#include <QString>
#include <QVariant>

namespace AppSettings {

// "monitor.ini" in the working folder.
QString FileName();

// The value of `key` ("group/name"), or `fallback` when the file does not set it.
QVariant Value(const QString &key, const QVariant &fallback);

// The text after "=" of `key` as it stands in the file (null when the key is not there). QSettings ends
// a value at ";", so a list the installer separated by ";" is only seen whole here.
QString RawText(const QString &key, const QString &fileName = FileName());

// Reads the file again (tests write a new file into their working folder and reload).
void Reload();

}  // namespace AppSettings
