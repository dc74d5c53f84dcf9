// The controls a settings tab builds from its rows, group by group, and fills from and stores into the
// working record through the same rows.
#pragma once

#include <QList>
#include <QWidget>

#include "settings/dialog/settingrow.h"

class CheckBox;
class ComboBox;
class EditBox;
class SysParam;

class SettingControls
{
public:
    explicit SettingControls(SettingTable table) : table_(table) {}

    // Creates the controls of the rows of `place`, children of `parent`, in row order.
    QList<QWidget *> Build(int place, QWidget *parent);

    // The control of `slot` when it is of that kind, else nullptr.
    EditBox *field(int slot) const;
    CheckBox *switchFor(int slot) const;
    ComboBox *combo(int slot) const;
    CheckBox *saveAllSwitch() const;
    // The rows of `place` with their controls, in row order.
    QList<const SettingRow *> rows(int place) const;
    QWidget *control(const SettingRow *row) const;

    // Every built control from `record` (the main window's flag from the settings host; per-camera rows
    // from `camera`'s slot), and back; per-camera rows are not stored, the tab writes them as they change.
    void Load(const SysParam &record, int camera = 0) const;
    void Store(SysParam &record) const;

private:
    struct Built
    {
        const SettingRow *row;
        QWidget *control;
    };
    const Built *Find(int slot) const;

    SettingTable table_;
    QList<Built> built_;
};
