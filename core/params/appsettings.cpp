// Installation settings read once from the INI file of the working folder.
#include "core/params/appsettings.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSettings>
#include <QVariantMap>

namespace {
QMutex settingsMutex;
QVariantMap settingsValues;
bool settingsLoaded = false;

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

void Reload()
{
    QMutexLocker lock(&settingsMutex);
    LoadLocked();
}

}  // namespace AppSettings
