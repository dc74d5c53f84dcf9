// The settings dialog over a stand-in main window: filling and storing the tabs, the apply (unchanged,
// confirmed, declined, refused, failed save), the camera values pushed and pushed back, the language
// change, the counters, shut down, exit, clock and calibration, the camera order dialog and the operator log
// viewer (stored days, and today's file across midnight).
#include <QtTest>

#include <QHeaderView>
#include <QListWidget>
#include <QTableView>

#include "core/params/sysparam.h"
#include "plant/operatorlog.h"
#include "core/system/globals.h"
#include "core/text/texttable.h"
#include "devices/cameras/cameraregistry.h"
#include "fakeosactions.h"
#include "fakesettingshost.h"
#include "modalanswer.h"
#include "screenrecords.h"
#include "settings/dialog/advanceparamwidget.h"
#include "settings/dialog/cameraparamwidget.h"
#include "settings/dialog/inputoutputparamwidget.h"
#include "settings/dialog/recordtexts.h"
#include "settings/dialog/recordwidget.h"
#include "settings/maintenance/settingsmaintenance.h"
#include "settings/dialog/systemparamdialog.h"
#include "settings/dialog/systemparamwidget.h"
#include "settings/dialog/widgetchangecamera.h"
#include "testworkdir.h"
#include "widgets/checkbox.h"
#include "widgets/colorbutton.h"
#include "widgets/combobox.h"
#include "widgets/edit.h"
#include "widgets/editbox.h"
#include "sqliteprobe.h"

namespace {
// The viewer's day list and the remarks of the day shown, as the operator reads them.
QStringList Days(const RecordWidget &viewer)
{
    QStringList days;
    for (int i = 0; i < viewer.dayList()->count(); ++i)
        days << viewer.dayList()->item(i)->text();
    return days;
}
// Column 2 holds the remarks. A table without a model gives an empty list, because the loop
// condition tests the pointer before it asks for rows.
QStringList Remarks(const RecordWidget &viewer)
{
    QStringList remarks;
    const QAbstractItemModel *model = viewer.table()->model();
    for (int row = 0; model && row < model->rowCount(); ++row)
        remarks << model->index(row, 2).data().toString();
    return remarks;
}
}  // namespace

// Each test works on one pair of records: live_ is what the program runs on, edit_ is what the
// tabs write into. The dialog has to bring the two together again, by taking edit_ over on an
// apply or by copying live_ back on a decline or refusal. The tests share these members and
// several globals, so none may rely on what an earlier one left.
class TestSystemParamDialog : public QObject
{
    Q_OBJECT
    SysParam live_;
    // Both records are declared before records_, which is built from references to them; members
    // are constructed in the order of declaration.
    SysParam edit_;
    ScreenRecords records_{live_, edit_};

private slots:
    // Qt Test runs this before every test function and before every data row. It also undoes the
    // globals that single tests change, such as LanguageIndex, or CameraCount set to 3.
    void init()
    {
        LanguageIndex = 0;
        CameraCount = 2;
        DetectCount = 2;
        // A fresh record clears whatever the last test wrote; the slots not named below keep the
        // default of SysParam.
        live_ = SysParam();
        live_.slot[Slot::DefectCheckOn] = 1;
        live_.slot[Slot::CameraEnabled0] = 1;
        live_.slot[Slot::CameraEnabled0 + 1] = 1;
        live_.slot[Slot::PositionEnabled0] = 1;
        live_.slot[Slot::PositionEnabled0 + 1] = 1;
        live_.slot[Slot::MotionCorrection] = -1;
        live_.slot[Slot::FilterSize] = 3;
        live_.slot[Slot::Exposure0] = 20;
        live_.slot[Slot::Exposure0 + 1] = 20;
        live_.slot[Slot::TemplatesKept] = 5;
        live_.slot[Slot::SmallestSpot] = 2;
        live_.slot[Slot::LocatorMaxOffset] = 100;
        live_.slot[Slot::ScreenOffSeconds] = 0;
        // The copy comes last, so both records start equal. A difference here would make an
        // untouched dialog look changed and raise the apply question. Tests that alter live_
        // afterwards repeat the copy for the same reason.
        edit_ = live_;
    }

    void okWithoutChangeAsksNothing()
    {
        TestWorkDir dir;
        FakeSettingsHost host;
        SystemParamDialog dialog;
        QCOMPARE(dialog.tabWidget()->count(), 5);
        dialog.acceptDialog();
        // The scoped enum is cast to int on both sides, so that a failed compare can print the two
        // numbers.
        QCOMPARE(int(dialog.lastOutcome()), int(SystemParamDialog::ApplyOutcome::Unchanged));
        QVERIFY(!host.calls.contains("save"));
        QVERIFY(host.records.isEmpty());
        // The repaint is expected even though nothing was saved or logged.
        QVERIFY(host.calls.contains("repaint"));
        // The fill never rewrites stored values: -1 motion correction and zero screen-off survive.
        QCOMPARE(edit_.slot[Slot::MotionCorrection], -1);
        QCOMPARE(edit_.slot[Slot::ScreenOffSeconds], 0);
        // A first start makes the group folder.
        QVERIFY(QDir(QStringLiteral("paraGroup")).exists());
    }

    void confirmedChangeIsSavedAndLoggedOnce()
    {
        TestWorkDir dir;
        FakeSettingsHost host;
        SystemParamDialog dialog;
        // Two changes of different kinds, a number and a switch, go into one apply, so the test
        // can tell one joint log line from one line per change.
        dialog.systemTab()->field(72)->setValue(45);
        dialog.systemTab()->switchFor(118)->setChecked(true);
        // The answer has to be in place before acceptDialog, since a modal question blocks the
        // call until it is closed.
        ModalAnswer answer(ModalAnswer::Confirm);
        dialog.acceptDialog();
        QCOMPARE(answer.texts(), QStringList{TextRow(234)});
        QCOMPARE(int(dialog.lastOutcome()), int(SystemParamDialog::ApplyOutcome::Applied));
        QCOMPARE(live_.slot[72], 45);
        QCOMPARE(live_.slot[118], 1);
        QCOMPARE(host.calls.count("save"), 1);
        // Both changes stand in a single line: the number with its old and new value, 0 to 45, the
        // switch only with its new state.
        QCOMPARE(host.records, QStringList{QStringLiteral("修改了系统参数，成品延时从0改为45，半自动 改为启用")});
        // Derived at the apply: standard mode, semi-automatic makes input 2 the cavity trigger.
        QCOMPARE(live_.slot[82], 2);
        // The derived slot must reach both records. If only live_ had it, the next untouched OK
        // would find a difference and ask again.
        QVERIFY(memcmp(live_.slot, edit_.slot, sizeof live_.slot) == 0);
    }

    void failedSaveIsShownAndNotLoggedAsModified()
    {
        TestWorkDir dir;
        FakeSettingsHost host;
        host.saveResult = false;
        SystemParamDialog dialog;
        dialog.systemTab()->field(73)->setValue(12);
        ModalAnswer answer(ModalAnswer::Confirm);
        // Two boxes are expected: the apply question is confirmed, then the message about the
        // failed save is closed.
        answer.Then(ModalAnswer::Close);
        dialog.acceptDialog();
        QCOMPARE(answer.answered(), 2);
        QCOMPARE(int(dialog.lastOutcome()), int(SystemParamDialog::ApplyOutcome::SaveFailed));
        // The failure leaves one line of its own, and that line must not begin with text row 235.
        QCOMPARE(host.records.size(), 1);
        QVERIFY(!host.records.first().startsWith(TextRow(235)));
    }

    void declinedApplyPushesLiveBack()
    {
        TestWorkDir dir;
        FakeSettingsHost host;
        SystemParamDialog dialog;
        // The exposure goes into the working record at once.
        dialog.cameraTab()->field(CameraParamWidget::FieldExposure)->setValue(60);
        // The edit is already in edit_ before any OK, so declining has to undo it actively;
        // leaving live_ alone would not be enough.
        QCOMPARE(edit_.slot[Slot::Exposure0], 60);
        dialog.cameraTab()->enableSwitch()->setChecked(false);
        QCOMPARE(edit_.slot[Slot::CameraEnabled0], 0);
        ModalAnswer answer(ModalAnswer::Cancel);
        dialog.acceptDialog();
        QCOMPARE(int(dialog.lastOutcome()), int(SystemParamDialog::ApplyOutcome::Declined));
        // Taken back from live_: the exposure goes from 60 to 20 and the camera switch from 0 to
        // 1.
        QCOMPARE(edit_.slot[Slot::Exposure0], 20);
        QCOMPARE(edit_.slot[Slot::CameraEnabled0], 1);
        QVERIFY(!host.calls.contains("save"));
        QVERIFY(host.records.isEmpty());
    }

    void refusalsComeInOrderAndRestoreLive()
    {
        TestWorkDir dir;
        FakeSettingsHost host;
        SystemParamDialog dialog;
        dialog.cameraTab()->switchAt(CameraParamWidget::A7)->setChecked(false);  // defect off: no algorithm
        dialog.cameraTab()->enableSwitch()->setChecked(false);
        // The gain has nothing to do with the refusal. It is changed to show that a refusal
        // restores the whole record and not just the setting complained about.
        dialog.cameraTab()->field(CameraParamWidget::FieldGain)->setValue(9);
        ModalAnswer answer(ModalAnswer::Close);
        dialog.acceptDialog();
        // The list is compared as a whole, so the refusal must be the only box: neither the apply
        // question nor a second refusal may follow it.
        QCOMPARE(answer.texts(), QStringList{TextRow(232)});
        QCOMPARE(int(dialog.lastOutcome()), int(SystemParamDialog::ApplyOutcome::RefusedNoAlgorithm));
        // init leaves the gain at its default, so 0 here means the 9 was dropped.
        QCOMPARE(edit_.slot[Slot::Gain0], 0);
        QCOMPARE(live_.slot[Slot::DefectCheckOn], 1);
        QVERIFY(!host.calls.contains("save"));
    }

    void languageChangeSavesFlushesAndReboots()
    {
        TestWorkDir dir;
        FakeSettingsHost host;
        FakeOsActions os;
        SystemParamDialog dialog;
        // The question is read before the change. Once it is confirmed LanguageIndex is 1, and the
        // same call would then look up the text of the new language.
        const QString question = TextRow(318);
        ModalAnswer answer(ModalAnswer::Confirm);
        dialog.systemTab()->languageCombo()->setCurrentIndex(1);
        QCOMPARE(answer.texts(), QStringList{question});  // the record is unchanged: no apply question
        QCOMPARE(LanguageIndex, 1);
        // The log line is expected in language 0, the one in use when the choice was made, so the
        // table is indexed directly instead of through TextRow.
        QCOMPARE(host.records, QStringList{TextTable[319 * TextLanguages + 0]});
        // The close is held before anything is saved, slept or flushed.
        QCOMPARE(host.calls.filter(QRegularExpression("^(hold|save|flush|reboot|end hold)$")),
                 (QStringList{"hold", "save", "flush", "reboot"}));
        // The pause goes through the fake, so it can be checked by its call.
        QVERIFY(os.calls.contains("sleep 1000"));
    }

    void declinedLanguageChangesNothing()
    {
        TestWorkDir dir;
        FakeSettingsHost host;
        SystemParamDialog dialog;
        ModalAnswer answer(ModalAnswer::Cancel);
        // The index must differ from the current 0, since a combo box reports only a real change
        // of index.
        dialog.systemTab()->languageCombo()->setCurrentIndex(2);
        QCOMPARE(answer.answered(), 1);
        QCOMPARE(LanguageIndex, 0);
        // The choice shows the language still in use.
        QCOMPARE(dialog.systemTab()->languageCombo()->currentIndex(), 0);
        QVERIFY(host.records.isEmpty());
        QVERIFY(host.calls.isEmpty() || !host.calls.contains("reboot"));
    }

    void countersClearedAndPublished()
    {
        TestWorkDir dir;
        FakeSettingsHost host;
        SystemParamDialog dialog;
        // A single confirmation is enough for the reset.
        ModalAnswer answer(ModalAnswer::Confirm);
        dialog.systemTab()->resetButton()->click();
        QVERIFY(host.calls.contains("counters publish"));
        QCOMPARE(host.records, QStringList{QStringLiteral("检测计数已被清零")});
    }

    // The first question is confirmed in both rows. The second one only picks the kind of shut
    // down: confirming it restarts, and cancelling it powers off instead of calling the shut down
    // off.
    void shutDown_data()
    {
        QTest::addColumn<bool>("restart");
        QTest::addColumn<QString>("action");
        QTest::newRow("yes, yes restarts") << true << "reboot";
        QTest::newRow("yes, no powers off") << false << "power off";
    }
    void shutDown()
    {
        QFETCH(bool, restart);
        QFETCH(QString, action);
        TestWorkDir dir;
        FakeSettingsHost host;
        FakeOsActions os;
        SystemParamDialog dialog;
        ModalAnswer answer(ModalAnswer::Confirm);
        answer.Then(restart ? ModalAnswer::Confirm : ModalAnswer::Cancel);
        dialog.systemTab()->powerButton()->click();
        QCOMPARE(answer.texts(), (QStringList{TextRow(291), TextRow(293)}));
        QCOMPARE(host.records, QStringList{TextRow(292)});
        // The pattern also lets "end hold" through, though it is not expected. If the hold were
        // released on this road, the extra entry would fail the compare.
        QCOMPARE(host.calls.filter(QRegularExpression("^(hold|save|flush|reboot|power off|end hold)$")),
                 (QStringList{"hold", "save", "flush", action}));
    }

    void exitNeedsServiceLevel()
    {
        TestWorkDir dir;
        FakeSettingsHost host;
        host.accessLevel = 1;
        SystemParamDialog dialog;
        // Building the dialog may leave calls of its own. They are cleared so that the complete
        // list can be compared, which also proves that nothing else happened.
        host.calls.clear();
        SettingsMaintenance::Exit({}, true);
        // At level 1 the exit stops after the service request: no question, no save, no closing of
        // the cameras.
        QCOMPARE(host.calls, QStringList{"service"});
        host.accessLevel = 2;
        host.calls.clear();
        ModalAnswer answer(ModalAnswer::Confirm);
        answer.Then(ModalAnswer::Confirm);
        // The callback stores and applies the open tabs as part of the exit. Nothing was edited,
        // so the apply adds no question and only the two texts of the exit itself appear.
        SettingsMaintenance::Exit([&dialog] { dialog.StoreAllTabs(); dialog.ApplyParams(); }, true);
        QCOMPARE(answer.texts(), (QStringList{TextRow(294), TextRow(296)}));
        QCOMPARE(host.records, QStringList{TextRow(295)});
        // The order matters: the parameters are saved before the cameras are closed, and the
        // process ends last.
        QCOMPARE(host.calls, (QStringList{"service", "repaint", "save", "close cameras", "exit 0"}));
    }

    void clockSetThenRestart()
    {
        TestWorkDir dir;
        FakeSettingsHost host;
        FakeOsActions os;
        SystemParamDialog dialog;
        // The hook writes the command into the list of the host. Commands and host calls are
        // otherwise kept in two lists, which could not show that the hold came before the clock
        // was set.
        os.onRun(QStringLiteral("date"), [&host](const QStringList &) { host.calls << QStringLiteral("date"); });
        ModalAnswer answer(ModalAnswer::Confirm);
        dialog.advanceTab()->ModifyTimeChosen(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
        QCOMPARE(answer.texts(), QStringList{TextRow(402)});
        QVERIFY(os.calls.contains("date -s 2026-03-04 05:06:07"));
        // This copies the system time to the hardware clock; without it the restart that follows
        // could bring the old time back.
        QVERIFY(os.calls.contains("hwclock --systohc"));
        QCOMPARE(host.records, QStringList{TextRow(401)});
        // Held before the clock was asked for.
        QCOMPARE(host.calls.filter(QRegularExpression("^(hold|date|save|flush|reboot|end hold)$")),
                 (QStringList{"hold", "date", "save", "flush", "reboot"}));
    }

    void clockFailureStopsBeforeTheRestart()
    {
        TestWorkDir dir;
        FakeSettingsHost host;
        FakeOsActions os;
        OsActions::Result failed;
        // The command did start and finish, and only its exit code tells of the failure. Checking
        // merely that it ran would miss this case.
        failed.started = failed.finished = true;
        failed.exitCode = 1;
        os.setAnswer(QStringLiteral("date"), failed);
        SystemParamDialog dialog;
        ModalAnswer answer(ModalAnswer::Confirm);
        // The second answer closes the error message that takes the place of the restart.
        answer.Then(ModalAnswer::Close);
        dialog.advanceTab()->ModifyTimeChosen(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
        QCOMPARE(answer.answered(), 2);
        QVERIFY(!host.calls.contains("reboot"));
        QVERIFY(!host.calls.contains("flush"));
        // The log must not claim a clock change that did not take place.
        QVERIFY(host.records.isEmpty());
        // The hold of the road ends with it.
        QCOMPARE(host.calls.filter(QRegularExpression("^(hold|end hold)$")), (QStringList{"hold", "end hold"}));
    }

    void calibrationRunsBesideTheCycleThenRestarts()
    {
        TestWorkDir dir;
        FakeSettingsHost host;
        FakeOsActions os;
        // The call returns before the restart has happened, so the next line runs the event loop
        // until the reboot call arrives or the wait times out.
        QVERIFY(SettingsMaintenance::Calibrate(this));
        QTRY_VERIFY(host.calls.contains("reboot"));
        QVERIFY(os.calls.contains("./tsc"));
        QCOMPARE(host.calls.filter(QRegularExpression("^(hold|flush|reboot)$")),
                 (QStringList{"hold", "flush", "reboot"}));
        // The refusal is tested last with the level lowered to 1; the return value is the only
        // sign checked.
        host.accessLevel = 1;
        QVERIFY(!SettingsMaintenance::Calibrate(this));
    }

    void passwordChangeNeedsTheOldOne()
    {
        TestWorkDir dir;
        FakeSettingsHost host;
        SetOperatorPassword(live_, QStringLiteral("11"));
        // init copied the records before the password was set, so the copy is repeated before the
        // dialog is built.
        edit_ = live_;
        SystemParamDialog dialog;
        AdvanceParamWidget *tab = dialog.advanceTab();
        tab->oldPasswordField()->setText("12");
        tab->passwordField()->setText("345");
        tab->confirmField()->setText("345");
        {
            // The inner block ends this answer before the next one is created, so each ChangePwd
            // meets just the answer meant for it.
            ModalAnswer answer(ModalAnswer::Close);
            tab->ChangePwd();
            QCOMPARE(answer.answered(), 1);
            // The new password and its repetition agree, so only the wrong old one, 12 instead of
            // 11, can have stopped the change.
            QVERIFY(CheckOperatorPassword(edit_, "11"));
        }
        tab->oldPasswordField()->setText("11");
        ModalAnswer answer(ModalAnswer::Confirm);
        tab->ChangePwd();
        QCOMPARE(answer.texts(), QStringList{TextRow(279)});
        QVERIFY(CheckOperatorPassword(edit_, "345"));
        // A successful change also empties the field, so the new password does not stay in the
        // tab.
        QVERIFY(tab->passwordField()->text().isEmpty());
    }

    void cameraTabByKind()
    {
        TestWorkDir dir;
        FakeSettingsHost host;
        // Cameras are counted from 0 here, so this makes the second one thermal and leaves the
        // first an ordinary camera.
        host.thermal[1] = true;
        live_.slot[Slot::Contrast0 + 1] = 150;
        live_.slot[Slot::ThermalTempSetting0 + 1] = 1;
        edit_ = live_;
        host.selectedCamera = 2;  // all cameras: the tab takes camera 1
        SystemParamDialog dialog;
        CameraParamWidget *tab = dialog.cameraTab();
        QCOMPARE(tab->currentCamera(), 0);
        // With two cameras the valid indexes are 0 and 1, and 2 stands for all of them. The tab
        // can show only one, so it falls back to 0 and tells the host as well.
        QCOMPARE(host.selectedCamera, 0);
        tab->NextCamera();
        QCOMPARE(tab->currentCamera(), 1);
        QCOMPARE(tab->field(CameraParamWidget::FieldContrast)->maximum(), 2);
        QVERIFY(tab->field(CameraParamWidget::FieldExposure)->isHidden());
        // The thermal measuring range is the contrast slot: a stored 150 is shown and written back as 2.
        QCOMPARE(tab->field(CameraParamWidget::FieldContrast)->value(), 2);
        QCOMPARE(edit_.slot[Slot::Contrast0 + 1], 2);
        tab->field(CameraParamWidget::FieldContrast)->setValue(1);
        QCOMPARE(edit_.slot[Slot::Contrast0 + 1], 1);
        // Changing the range must leave the neighbouring thermal setting as it was stored.
        QCOMPARE(edit_.slot[Slot::ThermalTempSetting0 + 1], 1);
        // From the last camera the step wraps round: with two cameras it goes 0, 1, 0.
        tab->NextCamera();
        QCOMPARE(tab->currentCamera(), 0);
        // Spot detection shows the details.
        tab->switchAt(CameraParamWidget::A8)->setChecked(true);
        tab->switchAt(CameraParamWidget::A6)->setChecked(false);
        tab->StoreToRecord();
        QCOMPARE(edit_.slot[Slot::ShowDetails], 1);
        // The spy has to be connected before the slot runs, since it records only signals sent
        // after that.
        QSignalSpy spy(tab, &CameraParamWidget::showModeChange);
        tab->SlotChangeShowMode();
        QCOMPARE(spy.takeFirst().at(0).toInt(), 1);
        QVERIFY(tab->orderButton()->isHidden());
    }

    void ioTabSideAndOutputs()
    {
        TestWorkDir dir;
        FakeSettingsHost host;
        SystemParamDialog dialog;
        InputOutputParamWidget *tab = dialog.ioTab();
        // isHidden is used and not isVisible: the dialog is never shown, so isVisible would be
        // false for every child whatever the tab had chosen.
        QVERIFY(tab->sideCombo()->isHidden());
        tab->ioModeCombo()->setCurrentIndex(1);
        QVERIFY(!tab->sideCombo()->isHidden());
        tab->ioModeCombo()->setCurrentIndex(0);
        QVERIFY(tab->sideCombo()->isHidden());
        tab->combo(112)->setCurrentIndex(1);
        tab->field(144)->setValue(15);
        tab->StoreToRecord();
        // One combo box serves six slots: choosing index 1 for slot 112 must store 1 in each slot
        // from 112 to 117.
        for (int s = 112; s <= 117; ++s)
            QCOMPARE(edit_.slot[s], 1);
        QCOMPARE(edit_.slot[144], 15);
    }

    void saveAllSwitchOnlyOnStore()
    {
        TestWorkDir dir;
        FakeSettingsHost host;
        SystemParamDialog dialog;
        dialog.advanceTab()->saveAllSwitch()->setChecked(true);
        // Unlike the camera values, this switch reaches its target only when the tabs are stored,
        // so ticking it alone changes nothing.
        QVERIFY(!host.saveAll);
        dialog.StoreAllTabs();
        QVERIFY(host.saveAll);
        // The switch lives in the host and not in the record. Both records stay equal, so it
        // cannot cause an apply question.
        QVERIFY(memcmp(live_.slot, edit_.slot, sizeof live_.slot) == 0);
    }

    void cameraOrderDuplicateRefused()
    {
        TestWorkDir dir;
        FakeSettingsHost host;
        // The count is set before the widget is built, because the test needs three lists.
        CameraCount = 3;
        WidgetChangeCamera order;
        order.list(0)->setCurrentIndex(1);
        order.list(1)->setCurrentIndex(0);
        order.list(2)->setCurrentIndex(0);
        // Each choice goes into the global CameraOrder at once, even when it makes a duplicate:
        // camera 0 now stands in the second and the third place.
        QCOMPARE((QList<unsigned>{CameraOrder[0], CameraOrder[1], CameraOrder[2]}), (QList<unsigned>{1, 0, 0}));
        ModalAnswer answer(ModalAnswer::Close);
        order.confirmButton()->click();
        QCOMPARE(answer.texts(), QStringList{TextRow(361).arg(1)});
        QVERIFY(host.records.isEmpty());
        // Closing without a confirmed order drops it.
        order.show();
        order.hide();
        QCOMPARE((QList<unsigned>{CameraOrder[0], CameraOrder[1], CameraOrder[2]}), (QList<unsigned>{0, 1, 2}));
        QCOMPARE(order.list(0)->currentIndex(), 0);
    }

    void logViewerOverRecordFolder()
    {
        TestWorkDir dir;
        FakeSettingsHost host;
        LanguageIndex = 1;
        OperatorLog log;
        // Opening a new log writes the automatic row first, which is why one inserted line makes
        // two rows further down.
        QVERIFY(log.Open());
        log.Insert(QStringLiteral("today's line"));
        QVERIFY(QDir().mkpath(QStringLiteral("RECORD")));
        QVERIFY(OperatorLog::CreateLogFile(QStringLiteral("RECORD/2026-01-05.db")));
        // The file has a valid day as its name but no database inside, so it must appear in the
        // list and fail only when it is chosen.
        QVERIFY(dir.writeFile(QStringLiteral("RECORD/2026-01-06.db"), "damaged"));
        RecordWidget viewer(nullptr);
        // The viewer is not shown in this test, so the day list is filled by a direct call.
        viewer.RefreshDays();
        QListWidget *days = viewer.dayList();
        QCOMPARE(days->count(), 3);
        QCOMPARE(days->item(0)->text(), QDate::currentDate().toString("yyyy-MM-dd"));
        QCOMPARE(days->item(1)->text(), QStringLiteral("2026-01-06"));
        // Today: newest first, the automatic first row last.
        QAbstractItemModel *model = viewer.table()->model();
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(model->index(0, 2).data().toString(), QStringLiteral("today's line"));
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), TextRow(288));
        // The damaged day shows one error line.
        viewer.UpdateRecord(days->item(1));
        // The model is asked for again after each choice, so the check does not depend on the
        // viewer keeping the same model object.
        QCOMPARE(viewer.table()->model()->rowCount(), 1);
        QVERIFY(viewer.table()->model()->index(0, 0).data().toString().contains("2026-01-06"));
        viewer.UpdateRecord(days->item(2));
        QCOMPARE(viewer.table()->model()->rowCount(), 1);
        QCOMPARE(viewer.table()->model()->index(0, 0).data().toString(), QStringLiteral("00.00.00"));
        // Looking at the days, the damaged one included, neither removes a file nor adds one.
        QCOMPARE(QDir(QStringLiteral("RECORD")).entryList(QDir::Files).size(), 2);
    }

    // A night shift looks at the log with the viewer open across midnight and after it: today's new file
    // (which the day check leaves closed) is opened, never reported lost; without a file, an empty table.
    void logViewerAcrossMidnight()
    {
        TestWorkDir dir;
        FakeSettingsHost host;
        FakeOsActions os;
        LanguageIndex = 1;
        const QDate today = QDate::currentDate();
        // The log starts 40 seconds before midnight of the real current date, so after the jump
        // its day agrees with the system date.
        QDateTime now(today.addDays(-1), QTime(23, 59, 20));
        OperatorLog log;
        // The lambda holds a reference, so assigning to now moves the clock of the log. It is set
        // before Open, or the first file would belong to the real today.
        log.SetClock([&now] { return now; });
        QVERIFY(log.Open());
        log.StartDayCheck();
        log.Insert(QStringLiteral("late shift"));
        RecordWidget viewer(nullptr);
        viewer.show();
        QCOMPARE(viewer.table()->model()->rowCount(), 2);
        QCOMPARE(viewer.table()->model()->index(0, 2).data().toString(), QStringLiteral("late shift"));

        now = QDateTime(today, QTime(0, 0, 30));
        log.CheckDate();
        // The day check has put the old day away and left the log closed; the viewer has to cope
        // with exactly this state.
        QVERIFY(!log.IsOpen());
        // Today chosen again on the open viewer: the new day's file with its automatic row.
        viewer.UpdateRecord(viewer.dayList()->item(0));
        QAbstractItemModel *model = viewer.table()->model();
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("00.00.00"));
        // The automatic row is stored as written and shown in the operator's language.
        QCOMPARE(model->index(0, 2).data().toString(), QStringLiteral("Automatic entry, new database started"));
        // The probe reads the file itself and so shows that the translation happens only on
        // display.
        QCOMPARE(SqliteProbe::Rows(QString::fromLatin1(OperatorLog::FileName), QStringLiteral("SELECT remarks FROM RECORD")),
                 (QList<QVariantList>{{QStringLiteral("自动条目,生成新的数据库")}}));
        QVERIFY(viewer.table()->horizontalHeader()->isVisible());

        // Shown again after midnight: the day before follows today and holds the late line.
        log.Close();
        viewer.hide();
        viewer.show();
        QCOMPARE(viewer.dayList()->count(), 2);
        QCOMPARE(viewer.table()->model()->rowCount(), 1);
        QCOMPARE(viewer.dayList()->item(1)->text(), today.addDays(-1).toString(QStringLiteral("yyyy-MM-dd")));
        viewer.UpdateRecord(viewer.dayList()->item(1));
        QCOMPARE(viewer.table()->model()->index(0, 2).data().toString(), QStringLiteral("late shift"));
        // The log writes on into the file the viewer opened.
        log.Insert(QStringLiteral("after midnight"));
        viewer.UpdateRecord(viewer.dayList()->item(0));
        QCOMPARE(viewer.table()->model()->rowCount(), 2);

        // No file of today at all: the columns without lines, and the viewer makes no file.
        log.Close();
        QVERIFY(QFile::remove(QString::fromLatin1(OperatorLog::FileName)));
        viewer.UpdateRecord(viewer.dayList()->item(0));
        QCOMPARE(viewer.table()->model()->rowCount(), 0);
        QCOMPARE(viewer.table()->model()->columnCount(), 3);
        QCOMPARE(viewer.table()->model()->headerData(2, Qt::Horizontal).toString(), TextRow(290));
        QVERIFY(!QFile::exists(QString::fromLatin1(OperatorLog::FileName)));
    }

    // A viewer opened before and again after a day change in one run lists both dates and shows each
    // day's rows under its own date: opened after midnight before the day check's next round, it has the
    // day filed first; open while the check files a day, its list and table follow, the marked day kept.
    void logViewerShowsEachDayUnderItsOwnDate()
    {
        TestWorkDir dir;
        FakeSettingsHost host;
        FakeOsActions os;
        const QString automatic = QStringLiteral("自动条目,生成新的数据库");
        // The date is fixed and differs from the system date, so the days listed must come from
        // the clock of the log.
        QDateTime now(QDate(2031, 1, 30), QTime(23, 58, 57));
        OperatorLog log;
        log.SetClock([&now] { return now; });
        QVERIFY(log.Open());
        log.StartDayCheck();
        // Asking for the day runs the check first and then returns the date of the file in use.
        // Opening the viewer therefore files an ended day without waiting for the next timed
        // round.
        host.logDay = [&log] {
            log.CheckDate();
            return log.StoredDate();
        };
        log.Insert(QStringLiteral("late shift"));
        RecordWidget viewer(nullptr);
        viewer.show();
        QCOMPARE(Days(viewer), QStringList{"2031-01-30"});
        QCOMPARE(Remarks(viewer), (QStringList{"late shift", automatic}));

        // The viewer is hidden before the clock moves, so the new day is found by the next show.
        viewer.hide();
        now = QDateTime(QDate(2031, 1, 31), QTime(0, 0, 47));
        viewer.show();
        QCOMPARE(Days(viewer), (QStringList{"2031-01-31", "2031-01-30"}));
        QCOMPARE(Remarks(viewer), QStringList{automatic});
        // Marking a row and showing its day are separate steps here; a test that did only one
        // would leave the list and the table on different days.
        viewer.dayList()->setCurrentRow(1);
        viewer.UpdateRecord(viewer.dayList()->item(1));
        QCOMPARE(Remarks(viewer), (QStringList{"late shift", automatic}));

        viewer.dayList()->setCurrentRow(0);
        viewer.UpdateRecord(viewer.dayList()->item(0));
        log.Insert(QStringLiteral("night shift"));
        now = QDateTime(QDate(2031, 2, 1), QTime(0, 0, 30));
        log.CheckDate();
        // Nobody tells the viewer about the new day, so the test waits up to ten seconds for it to
        // notice by itself.
        QTRY_COMPARE_WITH_TIMEOUT(Days(viewer), (QStringList{"2031-02-01", "2031-01-31", "2031-01-30"}), 10000);
        // The new day enters at the top and pushes 31 January from row 0 to row 1. The mark must
        // follow the date, not the row number.
        QCOMPARE(viewer.dayList()->currentItem()->text(), QString("2031-01-31"));
        // The marked day was filed meanwhile, so its rows have to come from the filed copy and not
        // from the new, nearly empty file of today.
        QCOMPARE(Remarks(viewer), (QStringList{"night shift", automatic}));
        viewer.dayList()->setCurrentRow(0);
        viewer.UpdateRecord(viewer.dayList()->item(0));
        QCOMPARE(Remarks(viewer), QStringList{automatic});
    }

    // The program's own rows, stored as written, read in the operator's language; others as stored.
    void storedRowsInTheOperatorsLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("automatic row, English") << 1 << "自动条目,生成新的数据库" << "Automatic entry, new database started";
        QTest::newRow("automatic row, Japanese") << 3 << "自动条目,生成新的数据库" << "自動エントリ、新しいデータベースを作成";
        QTest::newRow("automatic row, Chinese") << 0 << "自动条目,生成新的数据库" << "自动条目,生成新的数据库";
        // The serial number itself contains %1, which must come through unchanged; filling the
        // text in by a second replacement would destroy it.
        QTest::newRow("camera binding, Chinese") << 0 << "Save SN 2: K1 %1" << "保存相机2序列号：K1 %1";
        // An empty serial number still counts as a camera binding and gives the translated text
        // with nothing after the colon.
        QTest::newRow("camera binding, Traditional Chinese") << 2 << "Save SN 8: " << "儲存相機8序號：";
        QTest::newRow("camera binding, English") << 1 << "Save SN 1: 0" << "Save SN 1: 0";
        // The same form with number 9 is not taken for one of the program's rows, while 8 above
        // is, so it stays as stored even in Japanese.
        QTest::newRow("another row") << 3 << "Save SN 9: x" << "Save SN 9: x";
        QTest::newRow("an operator's line") << 1 << "手动清除" << "手动清除";
    }
    void storedRowsInTheOperatorsLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, stored);
        LanguageIndex = language;
        const QString shown = RecordTexts::Shown(stored);
        // The language is set back before the compare, because QTEST leaves the function at once
        // when it fails.
        LanguageIndex = 0;
        QTEST(shown, "shown");
    }
};

// The macro supplies main with the application object that widgets need. The moc output is
// included below it because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestSystemParamDialog)
#include "tst_systemparamdialog.moc"
