// The one operator-log line of a settings apply: the heading, then one piece per changed item in a fixed
// order (numbers with their old and new values, switches with their new state, camera values per camera),
// and the password notice last. Written by the settings dialog and the settings wizard alike.
#pragma once

#include <QList>
#include <QString>

#include <functional>

class SysParam;

class SettingsChangeLine
{
public:
    // The line for the change from `before` (live) to `after` (working), in the current language; the
    // heading alone when no named item changed. The password itself never appears. `thermal` tells
    // which cameras are thermal, whose slots name their thermal settings (none when not given).
    static QString Build(const SysParam &before, const SysParam &after,
                         const std::function<bool(int)> &thermal = nullptr);
    // The named slots in the order of their pieces (the per-camera values, between the two groups, not
    // counted); each is worded from its settings row.
    static QList<int> ReportedSlots();
};
