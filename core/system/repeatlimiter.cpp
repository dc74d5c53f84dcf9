// Repeat limiting per distinct line text.
#include "core/system/repeatlimiter.h"

RepeatLimiter::Decision RepeatLimiter::Pass(const QString &line, qint64 nowMs)
{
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
