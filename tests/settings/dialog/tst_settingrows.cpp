// The settings screens' rows: no slot on two rows, every named row in the change line's order exactly once,
// each tab shows and stores every row's slot through that row's own control (the camera tab's per-camera
// switches are written as they change, not stored), and every setting control of the settings wizard is a
// row's, where the row places it, which the wizard fills from and stores to the row's slot.
#include <QtTest>

#include <QLabel>
#include <QSet>

#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "core/text/texttable.h"
#include "fakesettingshost.h"
#include "screenrecords.h"
#include "settings/dialog/advanceparamwidget.h"
#include "settings/dialog/cameraparamwidget.h"
#include "settings/dialog/inputoutputparamwidget.h"
#include "settings/dialog/settingrows.h"
#include "settings/dialog/settingschangeline.h"
#include "settings/dialog/systemparamdialog.h"
#include "settings/dialog/systemparamwidget.h"
#include "settings/wizard/wizardparawidget.h"
#include "testworkdir.h"
#include "widgets/checkbox.h"
#include "widgets/combobox.h"
#include "widgets/editbox.h"

namespace {
// Travels through the test data as a plain int and is cast back to Tab when the test fetches its
// row.
enum Tab { SystemTab, CameraTab, InputOutputTab, AdvanceTab };

SettingTable TableOf(Tab tab)
{
    switch (tab) {
    case SystemTab: return SettingRows::System();
    case CameraTab: return SettingRows::Camera();
    case InputOutputTab: return SettingRows::InputOutput();
    case AdvanceTab: return SettingRows::Advance();
    }
    // Reached only for a value outside the four enumerators. The switch has no default, so a
    // compiler can still warn when a new tab is left out.
    return SettingTable();
}

// A value of the row's control that differs from its neighbours' (k: the row's index, plus the phase).
int ValueFor(const SettingRow &row, int k)
{
    switch (row.control) {
    case SettingRow::Control::Field:
        // The modulus is the size of the inclusive range, so the value stays within low to high.
        // With low 10 and high 29, k = 2 gives 10 + 17 % 20 = 27 and k = 3 gives 10 + 24 % 20 =
        // 14.
        return row.low + (k * 7 + 3) % (row.high - row.low + 1);
    case SettingRow::Control::Combo:
        // The position in the list doubles as the recorded value, so these rows' combos must carry
        // 0 to count - 1 as their item data.
        return k % row.items.count;
    case SettingRow::Control::PortCombo:
        // Gives 0 to 8, in step with the nine entries wizardControlsAreRows expects of a port
        // combo.
        return k % 9;
    default:
        // Covers every kind of switch, the save-all one included: an odd k means ticked, and the
        // row turns the tick into the number it records.
        return row.SwitchValue(k % 2 == 1);
    }
}

// The wizard's control of `row`, or nullptr.
QWidget *WizardControl(const WizardParaWidget &wizard, const SettingRow &row)
{
    if (row.control == SettingRow::Control::Field)
        return wizard.field(row.wizardPage, row.slot);
    if (row.isCombo())
        return wizard.combo(row.wizardPage, row.slot);
    // Whatever is neither a field nor a combo is taken for a switch, so a new kind of control
    // needs its own branch here and in the two helpers below that cast the result.
    return wizard.switchFor(row.wizardPage, row.slot);
}

// The rows of all tables that have a place on the wizard, in table order. The list holds pointers,
// not copies, so the rows themselves must outlive the call.
QList<const SettingRow *> WizardRows()
{
    QList<const SettingRow *> rows;
    for (const SettingTable &table : SettingRows::All()) {
        for (const SettingRow &row : table) {
            if (row.wizardPage != SettingRow::NotOnWizard)
                rows << &row;
        }
    }
    return rows;
}

// The value the wizard's control of `row` shows, as the record holds it.
int WizardShown(const WizardParaWidget &wizard, const SettingRow &row)
{
    QWidget *control = WizardControl(wizard, row);
    // -1000 stands for a missing control, so the caller's comparison fails with a message instead
    // of following a null pointer. This works as long as no row's own values reach -1000.
    if (!control)
        return -1000;
    if (row.control == SettingRow::Control::Field)
        return static_cast<EditBox *>(control)->value();
    // Reads the item's data rather than its index, since the data is what the record holds.
    if (row.isCombo())
        return static_cast<ComboBox *>(control)->currentData().toInt();
    return row.SwitchValue(static_cast<CheckBox *>(control)->isChecked());
}

// The reverse of WizardShown. It does not test for a missing control, so call it only after every
// row's control has been found, as wizardFillsAndStoresEveryRow does by checking the shown values
// first.
void SetWizardControl(const WizardParaWidget &wizard, const SettingRow &row, int value)
{
    QWidget *control = WizardControl(wizard, row);
    if (row.control == SettingRow::Control::Field)
        static_cast<EditBox *>(control)->setValue(value);
    else if (row.isCombo())
        static_cast<ComboBox *>(control)->setCurrentIndex(static_cast<ComboBox *>(control)->findData(value));
    else
        static_cast<CheckBox *>(control)->setChecked(row.SwitchTicked(value));
}
}  // namespace

// The tests set up the two records, build the real dialog or wizard on them, and compare controls
// with rows. Each expected value is recomputed from the row and its index by ValueFor, so no table
// of expectations has to be kept when rows change.
class TestSettingRows : public QObject
{
    Q_OBJECT
    SysParam live_;
    // Kept apart from live_ so that a test can clear it before storing and see exactly what the
    // controls wrote.
    SysParam edit_;
    // Must stay declared after both records, because members are initialised in the order of
    // declaration.
    ScreenRecords records_{live_, edit_};

private slots:
    // Qt Test runs this once before the test functions, so the counts are in place before any
    // dialog or wizard is built.
    void initTestCase()
    {
        CameraCount = 2;
        DetectCount = 2;
    }

    void noSlotOnTwoRows()
    {
        QSet<int> seen;
        for (const SettingTable &table : SettingRows::All()) {
            for (const SettingRow &row : table) {
                // NoSlot marks a row without a record entry, so it may occur more than once.
                if (row.slot == SettingRow::NoSlot)
                    continue;
                QVERIFY2(!seen.contains(row.slot), qPrintable(QStringLiteral("slot %1 twice").arg(row.slot)));
                seen << row.slot;
            }
        }
    }

    void changeLineNamesEveryNamedRowOnce()
    {
        QSet<int> named;
        for (const SettingTable &table : SettingRows::All()) {
            for (const SettingRow &row : table) {
                if (row.piece != SettingRow::Piece::None)
                    named << row.slot;
            }
        }
        const QList<int> reported = SettingsChangeLine::ReportedSlots();
        // A set drops repeats: five reported slots with one named twice leave a set of four, and
        // the sizes differ.
        QCOMPARE(QSet<int>(reported.begin(), reported.end()).size(), reported.size());
        // Checked in both directions, this loop for slots reported without a named row and the
        // next for named rows that are not reported. Together they make the two sets equal.
        for (int slot : reported)
            QVERIFY2(named.contains(slot), qPrintable(QStringLiteral("slot %1 has no named row").arg(slot)));
        for (int slot : named)
            QVERIFY2(reported.contains(slot), qPrintable(QStringLiteral("slot %1 missing from the line").arg(slot)));
    }

    void tabShowsAndStoresEveryRow_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("phase");
        // Phase 1 moves every row on by one value, so each switch is tested both ticked and
        // unticked over the two runs.
        for (int phase : {0, 1}) {
            const QByteArray p = phase ? " (other values)" : "";
            QTest::newRow("system tab" + p) << int(SystemTab) << phase;
            QTest::newRow("camera tab" + p) << int(CameraTab) << phase;
            QTest::newRow("input-output tab" + p) << int(InputOutputTab) << phase;
            QTest::newRow("advance tab" + p) << int(AdvanceTab) << phase;
        }
    }
    // Fills the records, builds the dialog, checks what each control shows, then clears the edited
    // record, stores all tabs and checks what came back.
    void tabShowsAndStoresEveryRow()
    {
        QFETCH(int, tab);
        QFETCH(int, phase);
        TestWorkDir dir;
        FakeSettingsHost host;
        const SettingTable table = TableOf(Tab(tab));
        // The camera's own values that no tab shows.
        const auto skipped = [tab](const SettingRow &row) {
            // The place is compared for the camera table only; rows of the other tabs are never
            // skipped here.
            return tab == CameraTab && row.place == SettingRows::CameraNotShown;
        };
        live_ = SysParam();
        // k starts at the phase and must grow by one for every row in each of the three loops,
        // skipped rows too. With phase 1, the row at index 4 then has k = 5 each time, and so the
        // same expected value.
        int k = phase;
        for (const SettingRow &row : table) {
            // The save-all choice lives in the host and not in a slot, so it has to be set and
            // read back there.
            if (row.control == SettingRow::Control::SaveAllSwitch)
                host.saveAll = ValueFor(row, k) != 0;
            else
                live_.slot[row.slot] = ValueFor(row, k);
            ++k;
        }
        edit_ = live_;
        // No load call follows, so the records and the host must already hold the test values when
        // the dialog is built.
        SystemParamDialog dialog;
        // Reads a row's value back from the control on the tab under test, with -1000 again for a
        // row that has no control.
        auto shown = [&](const SettingRow &row) -> int {
            const int slot = row.slot;
            if (tab == CameraTab) {
                if (row.isSwitch()) {
                    CheckBox *box = dialog.cameraTab()->switchFor(slot);
                    return box ? row.SwitchValue(box->isChecked()) : -1000;
                }
                // Apart from switches, the speed field is the one camera control known here.
                // Another kind of camera row fails the test until it gets a branch.
                return slot == Slot::FrameRateIndex ? dialog.cameraTab()->field(CameraParamWidget::FieldSpeed)->value()
                                                    : -1000;
            }
            if (row.isSwitch()) {
                CheckBox *box = tab == SystemTab        ? dialog.systemTab()->switchFor(slot)
                                : tab == InputOutputTab ? dialog.ioTab()->switchFor(slot)
                                                        : dialog.advanceTab()->switchFor(slot);
                // The save-all switch has its own accessor, which replaces whatever the lookup by
                // slot returned.
                if (row.control == SettingRow::Control::SaveAllSwitch)
                    box = dialog.advanceTab()->saveAllSwitch();
                return box ? row.SwitchValue(box->isChecked()) : -1000;
            }
            if (row.isCombo()) {
                // Combos are looked up on the input-output tab whichever tab is tested, so a combo
                // row added to another table needs a change here.
                ComboBox *combo = dialog.ioTab()->combo(slot);
                return combo ? combo->currentData().toInt() : -1000;
            }
            EditBox *field = tab == SystemTab        ? dialog.systemTab()->field(slot)
                             : tab == InputOutputTab ? dialog.ioTab()->field(slot)
                                                     : dialog.advanceTab()->field(slot);
            return field ? field->value() : -1000;
        };
        k = phase;
        for (const SettingRow &row : table) {
            if (skipped(row)) {
                // The index still advances, or every later row would be compared with its
                // neighbour's value.
                ++k;
                continue;
            }
            QVERIFY2(shown(row) == ValueFor(row, k),
                     qPrintable(QStringLiteral("row %1 (slot %2) shows %3").arg(k - phase).arg(row.slot).arg(shown(row))));
            ++k;
        }
        // Clearing the record and flipping save-all removes the values put in above, so a match
        // after the store can only have come from the controls.
        edit_ = SysParam();
        host.saveAll = !host.saveAll;
        dialog.StoreAllTabs();
        k = phase;
        for (const SettingRow &row : table) {
            // The details switch follows the spot kinds when stored.
            if (skipped(row) || row.perCamera || (tab == CameraTab && row.slot == Slot::ShowDetails)) {
                ++k;
                continue;
            }
            // The host's flag is compared as 0 or 1, so the save-all row must record its two
            // states as those numbers.
            const int stored = row.control == SettingRow::Control::SaveAllSwitch ? int(host.saveAll)
                                                                                   : edit_.slot[row.slot];
            QVERIFY2(stored == ValueFor(row, k),
                     qPrintable(QStringLiteral("row %1 (slot %2) stored %3").arg(k - phase).arg(row.slot).arg(stored)));
            ++k;
        }
    }

    // Works in both directions: each row must have its own control with the right place, range and
    // texts, and then each setting control must belong to a row.
    void wizardControlsAreRows()
    {
        TestWorkDir dir;
        FakeSettingsHost host;
        live_ = SysParam();
        edit_ = live_;
        WizardParaWidget wizard;
        // Serves twice: it catches two rows answering with the same control, and it is the list
        // the closing sweep checks the wizard's children against.
        QSet<QWidget *> ofRows;
        for (const SettingRow *row : WizardRows()) {
            const QString which = QStringLiteral("page %1 slot %2").arg(row->wizardPage).arg(row->slot);
            QWidget *control = WizardControl(wizard, *row);
            QVERIFY2(control, qPrintable(which + " has no control of its kind"));
            QVERIFY2(!ofRows.contains(control), qPrintable(which + " shares a control"));
            ofRows << control;
            // Where the row places it, as wide as the control may grow; the camera page's value rows stand
            // lower, under the page's row of buttons, and a combo of a column as wide as the column's widest
            // choice keeps its right edge.
            QRect at(row->wizardAt.x, row->wizardAt.y, qMin(row->wizardAt.width, control->maximumWidth()),
                     row->wizardAt.height);
            if (row->wizardPage == WizardParaWidget::PageCamera && row->control == SettingRow::Control::Field)
                at.translate(0, WizardParaWidget::CameraRowsDown);
            // The advanced page's shown switches stand in a column under the password group.
            if (row->wizardPage == WizardParaWidget::PageAdvance && row->isSwitch() && row->slot != Slot::TemplateIsNg) {
                QVERIFY2(control->y() > wizard.passwordClosingLine().bottom(), qPrintable(which));
                // Only the top is taken from the control itself; its left edge, width and height
                // are still compared with the row.
                at.moveTop(control->y());
            }
            if (row->isCombo() && control->width() > at.width())
                at.setLeft(at.right() + 1 - control->width());
            QCOMPARE(control->geometry(), at);
            if (row->control == SettingRow::Control::Field) {
                auto *field = static_cast<EditBox *>(control);
                QVERIFY2(field->minimum() == row->low && field->maximum() == row->high, qPrintable(which));
                QCOMPARE(field->captionLabel()->text(), row->WizardCaption().text());
            } else if (row->isCombo()) {
                auto *combo = static_cast<ComboBox *>(control);
                // A port combo is checked by its count of nine alone, since its texts are not
                // compared with the row's choices.
                const int items = row->control == SettingRow::Control::PortCombo ? 9 : row->WizardChoices().count;
                QVERIFY2(combo->count() == items, qPrintable(which));
                if (row->control == SettingRow::Control::Combo)
                    QCOMPARE(combo->itemText(items - 1), row->WizardChoices().item[items - 1].text());
            } else if (row->slot != Slot::CavityUsesProductParams) {
                QCOMPARE(static_cast<CheckBox *>(control)->text(), row->WizardCaption().text());
            }
        }
        // The advanced page must also answer for a switch that has no slot, looked up under
        // NoSlot.
        QVERIFY(wizard.switchFor(SettingRow::WizardAdvance, SettingRow::NoSlot));
        // No setting control of the wizard's own besides the language choice.
        for (QWidget *child : wizard.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (child == wizard.languageCombo() || ofRows.contains(child))
                continue;
            // qobject_cast gives null for other classes, so labels, buttons and the like pass.
            QVERIFY2(!qobject_cast<EditBox *>(child) && !qobject_cast<CheckBox *>(child)
                         && !qobject_cast<ComboBox *>(child),
                     qPrintable(QStringLiteral("%1 \"%2\" is no row's").arg(child->metaObject()->className(),
                                                                             child->property("text").toString())));
        }
    }

    void wizardFillsAndStoresEveryRow_data()
    {
        QTest::addColumn<int>("phase");
        QTest::newRow("one set of values") << 0;
        QTest::newRow("the other set") << 1;
    }
    // Loads one set of values, checks it on the controls, sets every control to its next value,
    // and checks what is written at once and what only on storing.
    void wizardFillsAndStoresEveryRow()
    {
        QFETCH(int, phase);
        TestWorkDir dir;
        FakeSettingsHost host;
        const QList<const SettingRow *> rows = WizardRows();
        live_ = SysParam();
        // put and held are a pair: both send the save-all row to the host and ignore the record
        // given for it, and use the slot for every other row.
        auto put = [&](SysParam &record, const SettingRow &row, int value) {
            if (row.control == SettingRow::Control::SaveAllSwitch)
                host.saveAll = value != 0;
            else
                record.slot[row.slot] = value;
        };
        auto held = [&](const SysParam &record, const SettingRow &row) {
            return row.control == SettingRow::Control::SaveAllSwitch ? int(host.saveAll) : record.slot[row.slot];
        };
        for (int k = 0; k < rows.size(); ++k)
            put(live_, *rows[k], ValueFor(*rows[k], k + phase));
        edit_ = live_;
        WizardParaWidget wizard;
        // Unlike the dialog in the tab test, the wizard is filled by an explicit call, which must
        // come after edit_ has its values.
        wizard.LoadFromRecord();
        for (int k = 0; k < rows.size(); ++k) {
            QVERIFY2(WizardShown(wizard, *rows[k]) == ValueFor(*rows[k], k + phase),
                     qPrintable(QStringLiteral("slot %1 shows %2").arg(rows[k]->slot).arg(WizardShown(wizard, *rows[k]))));
        }
        // Every control set to another value; a camera's image values are written at once, its colour
        // switch never.
        for (int k = 0; k < rows.size(); ++k)
            SetWizardControl(wizard, *rows[k], ValueFor(*rows[k], k + phase + 1));
        for (int k = 0; k < rows.size(); ++k) {
            if (!rows[k]->perCamera)
                continue;
            // A per-camera switch must still hold its loaded value, while the other per-camera
            // rows already hold the new one. With phase 0 and k = 4, a switch was loaded unticked
            // and is now ticked on screen, yet the record must still say unticked.
            const int expected = ValueFor(*rows[k], k + phase + (rows[k]->isSwitch() ? 0 : 1));
            QVERIFY2(held(edit_, *rows[k]) == expected, qPrintable(QStringLiteral("slot %1").arg(rows[k]->slot)));
        }
        // Must come after the per-camera check, which needs the values written so far. Save-all
        // needs no clearing, because its new value is the opposite of the loaded one.
        edit_ = SysParam();
        wizard.StoreToRecord();
        for (int k = 0; k < rows.size(); ++k) {
            if (rows[k]->perCamera)
                continue;
            QVERIFY2(held(edit_, *rows[k]) == ValueFor(*rows[k], k + phase + 1),
                     qPrintable(QStringLiteral("slot %1 stored %2").arg(rows[k]->slot).arg(held(edit_, *rows[k]))));
        }
    }
};

// Supplies main() and runs the private slots as tests. The moc include after it is needed because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestSettingRows)
#include "tst_settingrows.moc"
