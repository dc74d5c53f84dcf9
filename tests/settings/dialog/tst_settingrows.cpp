// The settings tabs' rows: no slot on two rows, every named row in the change line's order exactly once,
// and each tab shows and stores every row's slot through that row's own control (the camera tab's
// per-camera switches are written as they change, not stored).
#include <QtTest>

#include <QSet>

#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "core/text/texttable.h"
#include "fakesettingshost.h"
#include "settings/dialog/advanceparamwidget.h"
#include "settings/dialog/cameraparamwidget.h"
#include "settings/dialog/inputoutputparamwidget.h"
#include "settings/dialog/settingrows.h"
#include "settings/dialog/settingschangeline.h"
#include "settings/dialog/systemparamdialog.h"
#include "settings/dialog/systemparamwidget.h"
#include "testworkdir.h"
#include "widgets/checkbox.h"
#include "widgets/combobox.h"
#include "widgets/editbox.h"

namespace {
enum Tab { SystemTab, CameraTab, InputOutputTab, AdvanceTab };

SettingTable TableOf(Tab tab)
{
    switch (tab) {
    case SystemTab: return SettingRows::System();
    case CameraTab: return SettingRows::Camera();
    case InputOutputTab: return SettingRows::InputOutput();
    case AdvanceTab: return SettingRows::Advance();
    }
    return SettingTable();
}

// A value of the row's control that differs from its neighbours' (k: the row's index, plus the phase).
int ValueFor(const SettingRow &row, int k)
{
    switch (row.control) {
    case SettingRow::Control::Field:
        return row.low + (k * 7 + 3) % (row.high - row.low + 1);
    case SettingRow::Control::Combo:
        return k % row.items.count;
    case SettingRow::Control::PortCombo:
        return k % 9;
    default:
        return row.SwitchValue(k % 2 == 1);
    }
}
}  // namespace

class TestSettingRows : public QObject
{
    Q_OBJECT
    SysParam live_;
    SysParam edit_;
    SysParam *previousLive_ = nullptr;
    SysParam *previousEdit_ = nullptr;

private slots:
    void initTestCase()
    {
        FillTextTable();
        previousLive_ = SysParamLive;
        previousEdit_ = SysParamEdit;
        SysParamLive = &live_;
        SysParamEdit = &edit_;
        CameraCount = 2;
        DetectCount = 2;
    }
    void cleanupTestCase()
    {
        SysParamLive = previousLive_;
        SysParamEdit = previousEdit_;
    }

    void noSlotOnTwoRows()
    {
        QSet<int> seen;
        for (const SettingTable &table : {SettingRows::System(), SettingRows::InputOutput(), SettingRows::Advance(),
                                          SettingRows::Camera()}) {
            for (const SettingRow &row : table) {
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
        for (const SettingTable &table : {SettingRows::System(), SettingRows::InputOutput(), SettingRows::Advance(),
                                          SettingRows::Camera()}) {
            for (const SettingRow &row : table) {
                if (row.piece != SettingRow::Piece::None)
                    named << row.slot;
            }
        }
        const QList<int> reported = SettingsChangeLine::ReportedSlots();
        QCOMPARE(QSet<int>(reported.begin(), reported.end()).size(), reported.size());
        for (int slot : reported)
            QVERIFY2(named.contains(slot), qPrintable(QStringLiteral("slot %1 has no named row").arg(slot)));
        for (int slot : named)
            QVERIFY2(reported.contains(slot), qPrintable(QStringLiteral("slot %1 missing from the line").arg(slot)));
    }

    void tabShowsAndStoresEveryRow_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("phase");
        for (int phase : {0, 1}) {
            const QByteArray p = phase ? " (other values)" : "";
            QTest::newRow("system tab" + p) << int(SystemTab) << phase;
            QTest::newRow("camera tab" + p) << int(CameraTab) << phase;
            QTest::newRow("input-output tab" + p) << int(InputOutputTab) << phase;
            QTest::newRow("advance tab" + p) << int(AdvanceTab) << phase;
        }
    }
    void tabShowsAndStoresEveryRow()
    {
        QFETCH(int, tab);
        QFETCH(int, phase);
        TestWorkDir dir;
        FakeSettingsHost host;
        const SettingTable table = TableOf(Tab(tab));
        // The camera's own values that no tab shows.
        const auto skipped = [tab](const SettingRow &row) {
            return tab == CameraTab && row.place == SettingRows::CameraNotShown;
        };
        live_ = SysParam();
        int k = phase;
        for (const SettingRow &row : table) {
            if (row.control == SettingRow::Control::SaveAllSwitch)
                host.saveAll = ValueFor(row, k) != 0;
            else
                live_.slot[row.slot] = ValueFor(row, k);
            ++k;
        }
        edit_ = live_;
        SystemParamDialog dialog;
        auto shown = [&](const SettingRow &row) -> int {
            const int slot = row.slot;
            if (tab == CameraTab) {
                if (row.isSwitch()) {
                    CheckBox *box = dialog.cameraTab()->switchFor(slot);
                    return box ? row.SwitchValue(box->isChecked()) : -1000;
                }
                return slot == Slot::FrameRateIndex ? dialog.cameraTab()->field(CameraParamWidget::FieldSpeed)->value()
                                                    : -1000;
            }
            if (row.isSwitch()) {
                CheckBox *box = tab == SystemTab        ? dialog.systemTab()->switchFor(slot)
                                : tab == InputOutputTab ? dialog.ioTab()->switchFor(slot)
                                                        : dialog.advanceTab()->switchFor(slot);
                if (row.control == SettingRow::Control::SaveAllSwitch)
                    box = dialog.advanceTab()->saveAllSwitch();
                return box ? row.SwitchValue(box->isChecked()) : -1000;
            }
            if (row.isCombo()) {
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
                ++k;
                continue;
            }
            QVERIFY2(shown(row) == ValueFor(row, k),
                     qPrintable(QStringLiteral("row %1 (slot %2) shows %3").arg(k - phase).arg(row.slot).arg(shown(row))));
            ++k;
        }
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
            const int stored = row.control == SettingRow::Control::SaveAllSwitch ? int(host.saveAll)
                                                                                   : edit_.slot[row.slot];
            QVERIFY2(stored == ValueFor(row, k),
                     qPrintable(QStringLiteral("row %1 (slot %2) stored %3").arg(k - phase).arg(row.slot).arg(stored)));
            ++k;
        }
    }
};

QTEST_MAIN(TestSettingRows)
#include "tst_settingrows.moc"
