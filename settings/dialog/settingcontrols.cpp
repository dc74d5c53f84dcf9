// Building, filling and storing a settings tab's controls from its rows.
#include "settings/dialog/settingcontrols.h"

#include <QStringList>

#include "core/params/sysparam.h"
#include "settings/dialog/settingrows.h"
#include "settings/settingshost.h"
#include "settings/settingslayout.h"
#include "vision/engine/cameralink.h"
#include "widgets/checkbox.h"
#include "widgets/combobox.h"
#include "widgets/editbox.h"
#include "widgets/stylehelpers.h"

namespace {
constexpr int SerialPorts = 9;

// Makes the widget for the row's kind of control, without a value; Load or Fill gives it one. For
// the wizard the caption, unit and choices come from the row's wizard variants, while range,
// display and divisor are the same in both places.
QWidget *Create(const SettingRow &row, QWidget *parent, bool wizard = false)
{
    const QString caption = wizard ? row.WizardCaption().text() : row.caption.text();
    switch (row.control) {
    case SettingRow::Control::Field: {
        auto *box = new EditBox(row.low, row.high, parent, caption, wizard ? row.WizardUnit().text() : row.unit.text(),
                                row.display, row.divisor);
        if (row.zeroAllowed)
            box->SetZeroAllowed(true);
        return box;
    }
    case SettingRow::Control::Switch:
    case SettingRow::Control::MinusOneSwitch:
    case SettingRow::Control::SaveAllSwitch:
        return new CheckBox(parent, caption);
    case SettingRow::Control::Combo: {
        const SettingItems &choices = wizard ? row.WizardChoices() : row.items;
        QStringList items;
        for (int i = 0; i < choices.count; ++i)
            items << choices.item[i].text();
        return SettingsLayout::Combo(items, parent);
    }
    case SettingRow::Control::PortCombo: {
        ComboBox *ports = SettingsLayout::Combo({}, parent);
        // Each item carries the zero-based index as its data: COM1 holds 0 and COM9 holds 8, and
        // that number is what Store writes to the record.
        for (int i = 0; i < SerialPorts; ++i)
            ports->addItem(QStringLiteral("  COM%1").arg(i + 1), i);
        return ports;
    }
    }
    return nullptr;
}
}  // namespace

// Makes the controls of one place in table order and adds them to built_, the list that loading,
// storing and all lookups walk. A control not built is therefore neither filled nor stored. built_
// keeps the address of each row, so the rows must stay where they are as long as this object is
// used.
QList<QWidget *> SettingControls::Build(int place, QWidget *parent)
{
    QList<QWidget *> made;
    for (const SettingRow &row : table_) {
        if (row.place != place)
            continue;
        QWidget *control = Create(row, parent);
        built_.append({&row, control});
        made << control;
    }
    return made;
}

// Unlike Build, this goes through the rows of every table, since a wizard page may mix settings of
// several tabs, and places each control at the row's fixed position instead of leaving it to a
// layout.
QList<QWidget *> SettingControls::BuildWizardPage(int page, QWidget *parent)
{
    QList<QWidget *> made;
    for (const SettingTable &table : SettingRows::All()) {
        for (const SettingRow &row : table) {
            if (row.wizardPage != page)
                continue;
            QWidget *control = Create(row, parent, true);
            const QRect at(row.wizardAt.x, row.wizardAt.y, row.wizardAt.width, row.wizardAt.height);
            if (row.isCombo()) {
                auto *box = static_cast<ComboBox *>(control);
                box->setFixedSize(at.size());
                box->move(at.topLeft());
                SetComboBoxFont(box, QFont(QStringLiteral("SimHei"), 25));
            } else {
                control->setGeometry(at);
            }
            built_.append({&row, control});
            made << control;
        }
    }
    return made;
}

// Returns the first control built for the slot, or null. A per-camera row is found by its base
// slot, that of camera 0. The result points into built_, so it must not be kept across another
// Build, which may move the entries.
const SettingControls::Built *SettingControls::Find(int slot) const
{
    for (const Built &b : built_) {
        if (b.row->slot == slot)
            return &b;
    }
    return nullptr;
}

// The kind is checked before the cast, so a slot shown by a switch or combo gives null here rather
// than a wrongly typed pointer. switchFor and combo work the same way.
EditBox *SettingControls::field(int slot) const
{
    const Built *b = Find(slot);
    return b && b->row->control == SettingRow::Control::Field ? static_cast<EditBox *>(b->control) : nullptr;
}

CheckBox *SettingControls::switchFor(int slot) const
{
    const Built *b = Find(slot);
    return b && b->row->isSwitch() ? static_cast<CheckBox *>(b->control) : nullptr;
}

ComboBox *SettingControls::combo(int slot) const
{
    const Built *b = Find(slot);
    return b && b->row->isCombo() ? static_cast<ComboBox *>(b->control) : nullptr;
}

// Found by its kind, because its state lives in the settings host and not in a slot of the record.
CheckBox *SettingControls::saveAllSwitch() const
{
    for (const Built &b : built_) {
        if (b.row->control == SettingRow::Control::SaveAllSwitch)
            return static_cast<CheckBox *>(b.control);
    }
    return nullptr;
}

// Only rows already built are found, in the order they were built. A tab that takes first() of the
// result has to call Build for that place beforehand.
QList<const SettingRow *> SettingControls::rows(int place) const
{
    QList<const SettingRow *> found;
    for (const Built &b : built_) {
        if (b.row->place == place)
            found << b.row;
    }
    return found;
}

QList<const SettingRow *> SettingControls::builtRows() const
{
    QList<const SettingRow *> found;
    for (const Built &b : built_)
        found << b.row;
    return found;
}

// Rows are matched by address, so pass a pointer obtained from rows() or builtRows(); a copy of a
// row finds nothing.
QWidget *SettingControls::control(const SettingRow *row) const
{
    for (const Built &b : built_) {
        if (b.row == row)
            return b.control;
    }
    return nullptr;
}

// Sets every built control from the record. Signals are not blocked, so handlers connected to the
// controls may run during the load; Fill is the variant that keeps them quiet.
void SettingControls::Load(const SysParam &record, int camera) const
{
    for (const Built &b : built_) {
        const SettingRow &row = *b.row;
        // A per-camera setting takes consecutive slots, one for each camera: with base slot 40,
        // camera 2 reads slot 42. The camera number is not checked here.
        const int slot = row.perCamera ? row.slot + camera : row.slot;
        switch (row.control) {
        case SettingRow::Control::Field:
            static_cast<EditBox *>(b.control)->setValue(record.slot[slot]);
            break;
        case SettingRow::Control::Switch:
        case SettingRow::Control::MinusOneSwitch:
            static_cast<CheckBox *>(b.control)->setChecked(row.SwitchTicked(record.slot[slot]));
            break;
        case SettingRow::Control::SaveAllSwitch:
            static_cast<CheckBox *>(b.control)->setChecked(SettingsHost::Instance()->SaveAllAsTestImages());
            break;
        case SettingRow::Control::Combo:
        case SettingRow::Control::PortCombo:
            SettingsLayout::SelectValue(static_cast<ComboBox *>(b.control), record.slot[slot]);
            break;
        }
    }
}

// Writes every control that is not per camera, changed or not, so the record takes over whatever
// the tab shows. StoreChanged is the variant that writes only what was altered.
void SettingControls::Store(SysParam &record) const
{
    for (const Built &b : built_) {
        const SettingRow &row = *b.row;
        // Store is given no camera number; writing these would put the shown camera's value into
        // camera 0's slot.
        if (row.perCamera)
            continue;
        switch (row.control) {
        case SettingRow::Control::Field:
            record.slot[row.slot] = static_cast<EditBox *>(b.control)->value();
            break;
        case SettingRow::Control::Switch:
        case SettingRow::Control::MinusOneSwitch:
            record.slot[row.slot] = row.SwitchValue(static_cast<CheckBox *>(b.control)->isChecked());
            break;
        case SettingRow::Control::SaveAllSwitch:
            // This goes straight to the host, so it takes effect even if the caller later drops
            // the record.
            SettingsHost::Instance()->SetSaveAllAsTestImages(static_cast<CheckBox *>(b.control)->isChecked());
            break;
        case SettingRow::Control::Combo:
        case SettingRow::Control::PortCombo:
            record.slot[row.slot] = static_cast<ComboBox *>(b.control)->currentData().toInt();
            break;
        }
    }
}

// Reads a control back as the number the record would hold, so that Fill and StoreChanged compare
// like with like.
int SettingControls::Shown(const Built &built)
{
    const SettingRow &row = *built.row;
    switch (row.control) {
    case SettingRow::Control::Field:
        return static_cast<EditBox *>(built.control)->value();
    case SettingRow::Control::Switch:
    case SettingRow::Control::MinusOneSwitch:
    case SettingRow::Control::SaveAllSwitch:
        return row.SwitchValue(static_cast<CheckBox *>(built.control)->isChecked());
    case SettingRow::Control::Combo:
    case SettingRow::Control::PortCombo: {
        auto *box = static_cast<ComboBox *>(built.control);
        // An unselected combo reads as -1, which keeps it apart from an item whose value is 0,
        // such as COM1.
        return box->currentIndex() < 0 ? -1 : box->currentData().toInt();
    }
    }
    return 0;
}

// Loads the controls without their signals and notes what each one then shows as the baseline for
// StoreChanged. The baseline is read from the control, not the record: if a control cannot show
// the stored value exactly, the difference does not count as a change by the operator.
void SettingControls::Fill(const SysParam &record, int camera)
{
    // The earlier blocking state of each control is remembered and put back, so one the caller had
    // already blocked stays blocked.
    QList<bool> blocked;
    for (const Built &b : built_)
        blocked << b.control->blockSignals(true);
    Load(record, camera);
    for (int i = 0; i < built_.size(); ++i) {
        built_[i].filled = Shown(built_[i]);
        built_[i].control->blockSignals(blocked.at(i));
    }
}

// Writes only the controls whose value differs from the one noted by Fill, which must have run
// first. A control filled with 5 and now showing 8 stores 8; one still at 5 leaves its slot alone,
// so a value written there by other code in the meantime survives.
void SettingControls::StoreChanged(SysParam &record) const
{
    for (const Built &b : built_) {
        const SettingRow &row = *b.row;
        const int value = Shown(b);
        if (row.perCamera || value == b.filled)
            continue;
        if (row.control == SettingRow::Control::SaveAllSwitch)
            SettingsHost::Instance()->SetSaveAllAsTestImages(value != 0);
        else
            record.slot[row.slot] = value;
    }
}

// Calls the one setter of the camera that belongs to a row. No value is passed along, so the new
// one has to be in place before the call. `view` must be valid for every setter but None, which
// does nothing.
void SettingControls::Push(CameraLink *view, SettingRow::Push setter)
{
    switch (setter) {
    case SettingRow::Push::Exposure: view->SetExposure(true); break;
    case SettingRow::Push::Gain: view->SetGain(true); break;
    case SettingRow::Push::Sharpness: view->SetSharpness(true); break;
    case SettingRow::Push::Contrast: view->SetContrast(true); break;
    case SettingRow::Push::Gamma: view->SetGamma(true); break;
    case SettingRow::Push::None: break;
    }
}
