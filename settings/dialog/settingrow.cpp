// The texts and switch values of a settings row.
#include "settings/dialog/settingrow.h"

#include <QCoreApplication>

#include "core/system/globals.h"

QString SettingText::text() const
{
    // A text row wins over a source text, and an arg of 0 still fills %1.
    if (row >= 0)
        return arg >= 0 ? TextRow(row).arg(arg) : TextRow(row);
    if (source == nullptr)
        return QString();
    return QCoreApplication::translate(context, source);
}

int SettingRow::SwitchValue(bool ticked) const
{
    if (control == Control::MinusOneSwitch)
        return ticked ? 0 : -1;
    return ticked ? 1 : 0;
}

bool SettingRow::SwitchTicked(int value) const
{
    // The round trip can lose the value: a stored 5 shows ticked, and SwitchValue(true) then gives
    // 0.
    if (control == Control::MinusOneSwitch)
        return value != -1;
    return value != 0;
}

const SettingRow *SettingTable::Find(int wanted) const
{
    // The save-all row's own slot is NoSlot, so without this check the search would return it.
    if (wanted == SettingRow::NoSlot)
        return nullptr;
    for (const SettingRow &row : *this) {
        if (row.slot == wanted)
            return &row;
    }
    return nullptr;
}
