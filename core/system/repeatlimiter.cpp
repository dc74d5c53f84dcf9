// Repeat limiting per distinct line text, and lines said once.
#include "core/system/repeatlimiter.h"

#include <QMutexLocker>

RepeatLimiter::Decision RepeatLimiter::Pass(const QString &line, qint64 nowMs)
{
    QMutexLocker lock(&mutex_);
    auto found = entries_.find(line);
    if (found != entries_.end() && nowMs - found->writtenAt < WindowMs) {
        ++found->suppressed;
        return {};
    }
    Decision decision;
    decision.write = true;
    if (found != entries_.end()) {
        decision.suppressed = found->suppressed;
        found->writtenAt = nowMs;
        found->suppressed = 0;
        return decision;
    }
    if (entries_.size() >= PruneAbove) {
        // Lines past their minute with nothing held back carry no count; drop them.
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (nowMs - it->writtenAt >= WindowMs && it->suppressed == 0)
                it = entries_.erase(it);
            else
                ++it;
        }
    }
    entries_.insert(line, Entry{nowMs, 0});
    return decision;
}

bool RepeatLimiter::First(const QString &group, const QString &key)
{
    QMutexLocker lock(&mutex_);
    QSet<QString> &keys = said_[group];
    if (keys.contains(key))
        return false;
    keys.insert(key);
    return true;
}

void RepeatLimiter::Forget(const QString &group)
{
    QMutexLocker lock(&mutex_);
    said_.remove(group);
}
