// One WARNING per camera feature and value.
#include "devices/cameras/featurewarnings.h"

#include <QMutexLocker>

bool FeatureWarnings::Note(const QString &feature, const QString &value)
{
    QMutexLocker lock(&mutex_);
    // Looking up an unknown feature creates its empty set, so a feature's first value counts as
    // new and the method returns true.
    QSet<QString> &values = said_[feature];
    if (values.contains(value))
        return false;
    values.insert(value);
    return true;
}

void FeatureWarnings::Took(const QString &feature)
{
    QMutexLocker lock(&mutex_);
    said_.remove(feature);
}
