// Installation settings read once from the INI file of the working folder.
#include "platform/appsettings.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>
#include <QVariantMap>

namespace {
// Keeps the INI file's values in memory, loaded by the first Value call and again by each Reload,
// with one mutex over the map and its flag. RawText stands apart: it reads the file on each call
// without the lock or the map, so it can see an edit that Value does not show until Reload.
QMutex settingsMutex;
QVariantMap settingsValues;
bool settingsLoaded = false;

// The caller must already hold settingsMutex, which is not recursive: locking it again here would
// deadlock. Clearing first drops keys that are gone from the file.
void LoadLocked()
{
    settingsValues.clear();
    QSettings file(AppSettings::FileName(), QSettings::IniFormat);
    for (const QString &key : file.allKeys())
        settingsValues.insert(key, file.value(key));
    settingsLoaded = true;
}
}  // namespace

namespace AppSettings {

QString FileName() { return QStringLiteral("monitor.ini"); }

QVariant Value(const QString &key, const QVariant &fallback)
{
    QMutexLocker lock(&settingsMutex);
    if (!settingsLoaded)
        LoadLocked();
    auto it = settingsValues.constFind(key);
    return it == settingsValues.constEnd() ? fallback : it.value();
}

QString RawText(const QString &key, const QString &fileName)
{
    const int slash = key.indexOf(QLatin1Char('/'));
    // "io/port" splits into group "io" and name "port". Without a slash the index is -1, so mid(0)
    // keeps the whole key.
    const QString group = slash < 0 ? QStringLiteral("General") : key.left(slash);
    const QString name = key.mid(slash + 1);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QString section = QStringLiteral("General");
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const int equals = line.indexOf(QLatin1Char('='));
        // The first match wins, and the split is at the first "=", so "a=b=c" gives "b=c" for key
        // "a".
        if (equals > 0 && section == group && line.left(equals).trimmed() == name)
            return line.mid(equals + 1).trimmed();
    }
    return QString();
}

void Reload()
{
    QMutexLocker lock(&settingsMutex);
    LoadLocked();
}

}  // namespace AppSettings
