// The controls a settings tab builds from its rows, group by group, or the settings wizard page by page,
// and fills from and stores into the working record through the same rows.
#pragma once

#include <QList>
#include <QWidget>

#include "settings/dialog/settingrow.h"

class CameraLink;
class CheckBox;
class ComboBox;
class EditBox;
class SysParam;

class SettingControls
{
public:
    SettingControls() = default;
    explicit SettingControls(SettingTable table) : table_(table) {}

    // Creates the controls of the rows of `place`, children of `parent`, in row order.
    QList<QWidget *> Build(int place, QWidget *parent);
    // Creates the wizard's controls of `page` from every row table, in the wizard's words and places.
    QList<QWidget *> BuildWizardPage(int page, QWidget *parent);

    // The control of `slot` when it is of that kind, else nullptr.
    EditBox *field(int slot) const;
    CheckBox *switchFor(int slot) const;
    ComboBox *combo(int slot) const;
    CheckBox *saveAllSwitch() const;
    // The rows of `place` with their controls, in row order.
    QList<const SettingRow *> rows(int place) const;
    // Every built row, in the order built.
    QList<const SettingRow *> builtRows() const;
    QWidget *control(const SettingRow *row) const;

    // Every built control from `record` (the main window's flag from the settings host; per-camera rows
    // from `camera`'s slot), and back; per-camera rows are not stored, the tab writes them as they change.
    void Load(const SysParam &record, int camera = 0) const;
    void Store(SysParam &record) const;
    // The wizard's way: filled without running the controls' handlers, each control's shown value noted,
    // and only what the operator changed since stored (per-camera rows not, they are written as they
    // change), so a stored value outside a field's range, shown clamped, stays as it is unless edited.
    void Fill(const SysParam &record, int camera = 0);
    void StoreChanged(SysParam &record) const;

    // Sends a camera's value to the running camera through the row's setter.
    static void Push(CameraLink *view, SettingRow::Push setter);

private:
    struct Built
    {
        const SettingRow *row;
        QWidget *control;
        int filled = 0;
    };
    const Built *Find(int slot) const;
    // The value the control shows, as the record would hold it (a ticked save-all switch as 1).
    static int Shown(const Built &built);

    SettingTable table_;
    QList<Built> built_;
};
