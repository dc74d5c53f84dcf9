// Which camera-feature writes that did not take as asked have been said: one WARNING per feature and
// value, however often the same value is sent again (every settings push, every reconnect).
#pragma once

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QString>

class FeatureWarnings
{
public:
    // A write of `feature` with `value` did not take as asked (refused, or clamped to the device's
    // range): true when it is to be said, that is when this feature and value were not said since the
    // feature last took a value as asked.
    bool Note(const QString &feature, const QString &value);
    // A write of `feature` took as asked: its next failure is said again, whatever the value.
    void Took(const QString &feature);

private:
    QMutex mutex_;  // the open runs in a reconnect thread, the setters in the GUI thread
    QHash<QString, QSet<QString>> said_;
};
