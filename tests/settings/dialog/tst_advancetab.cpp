// The Advance tab's maintenance buttons over a stand-in main window: the parameter-group controls with
// the dialog applied before a backup, the group in use shown when the tab is filled, the operator's
// choice kept while the tab is only left and shown again and named by the restore and delete questions,
// the factory group and the group in use refused a delete with a box saying why, another deleted with
// one operator-log line, the USB update and factory restore at the service level only, the
// factory restore's outcome in a box and one operator-log line, and
// the version library's network warning with the button enabled again; the clock chooser over the
// dialog leaves the dialog usable.
#include <QtTest>

#include <QAbstractItemView>
#include <QDirIterator>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QWindow>

#include "platform/appsettings.h"
#include "core/params/sysparam.h"
#include "plant/parametergroupswitch.h"
#include "core/system/globals.h"
#include "core/text/texttable.h"
#include "fakeosactions.h"
#include "fakesettingshost.h"
#include "loopbackhttpserver.h"
#include "modalanswer.h"
#include "screenrecords.h"
#include "screenshot.h"
#include "simplifiedscript.h"
#include "testlanguages.h"
#include "settings/dialog/advanceparamwidget.h"
#include "settings/maintenance/parametergroupwidget.h"
#include "settings/dialog/systemparamdialog.h"
#include "settings/dialog/systemparamwidget.h"
#include "testworkdir.h"
#include "widgets/captionfit.h"
#include "widgets/colorbutton.h"
#include "widgets/_editdatetime.h"
#include "widgets/_rollingtime.h"
#include "widgets/editbox.h"
#include "widgets/kitcaption.h"
#include "widgets/kitglobals.h"
#include "widgets/modifytimewidget.h"

namespace {
// The largest difference of grey between the ground (the colour most pixels have) and any other pixel.
int Contrast(const QImage &image)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb ground = 0;
    int most = 0;
    for (auto it = counts.begin(); it != counts.end(); ++it) {
        if (it.value() > most) {
            most = it.value();
            ground = it.key();
        }
    }
    int contrast = 0;
    for (auto it = counts.begin(); it != counts.end(); ++it)
        contrast = qMax(contrast, qAbs(qGray(it.key()) - qGray(ground)));
    return contrast;
}
// Every entry below the working folder as relative path -> content ("<folder>" for folders).
QMap<QString, QByteArray> Tree()
{
    QMap<QString, QByteArray> entries;
    const QDir base(QDir::currentPath());
    QDirIterator it(base.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        const QByteArray content = QFileInfo(path).isDir() ? QByteArray("<folder>")
                                   : file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
        entries.insert(base.relativeFilePath(path), content);
    }
    return entries;
}
// Shows `dialog` application-modal, as exec() runs it, and waits until it is exposed and active.
bool ShowModalAndActive(SystemParamDialog &dialog)
{
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog))
        return false;
    dialog.activateWindow();
    return QTest::qWaitFor([&dialog] { return QApplication::activeWindow() == &dialog; }, 5000);
}

// The clock chooser shown as a window of its own; null when none is.
modifyTimeWidget *ShownClockChooser()
{
    modifyTimeWidget *chooser = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *found = qobject_cast<modifyTimeWidget *>(window); found && found->isVisible())
            chooser = found;
    }
    return chooser;
}
QByteArray ReadTemplate()
{
    QFile file(QStringLiteral("cammer11/template0.bmp"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
}  // namespace

class TestAdvanceTab : public QObject
{
    Q_OBJECT
    SysParam live_;
    SysParam edit_;
    ScreenRecords records_{live_, edit_};
    TestLanguages languages_;

private slots:
    void initTestCase() { QCOMPARE(languages_.Load(), QString()); }
    void init()
    {
        LanguageIndex = 0;
        CameraCount = 1;
        DetectCount = 2;
        live_ = SysParam();
        live_.slot[Slot::DefectCheckOn] = 1;
        live_.slot[Slot::CameraEnabled0] = 1;
        for (int slot : {Slot::FilterSize, Slot::LocatorMaxOffset, Slot::SmallestSpot, Slot::TemplatesKept})
            live_.slot[slot] = 1;
        live_.slot[Slot::MotionCorrection] = -1;
        edit_ = live_;
    }
    // The next test's table is made in the source language.
    void cleanup() { languages_.Use(0); }

    void backupAppliesTheDialogFirst()
    {
        TestWorkDir dir;
        FakeSettingsHost host;
        dir.writeFile("PARAM.db", "params");
        dir.writeFile("cammer11/template0.bmp", "t");
        SystemParamDialog dialog;
        AdvanceParamWidget *tab = dialog.advanceTab();
        QCOMPARE(tab->groupCombo()->count(), 0);
        dialog.systemTab()->field(Slot::TriggerDelay0)->setValue(25);
        tab->groupNameField()->setText("mould A");
        ModalAnswer answer(ModalAnswer::Confirm);
        answer.Then(ModalAnswer::Confirm);
        tab->groupControls()->SlotParaGroupBackup();
        QCOMPARE(answer.answered(), 2);
        QCOMPARE(answer.texts().value(1), TextRow(234));  // the dialog's own apply question
        QCOMPARE(live_.slot[Slot::TriggerDelay0], 25);
        QVERIFY(host.calls.contains("save"));
        QVERIFY(QFile::exists("paraGroup/mould A/PARAM.db"));
        QVERIFY(QFile::exists("paraGroup/mould A/cammer11/template0.bmp"));
        QCOMPARE(tab->groupCombo()->count(), 1);
    }

    void secondBackupFindsNothingToSave()
    {
        TestWorkDir dir;
        FakeSettingsHost host;
        dir.writeFile("PARAM.db", "params");
        QVERIFY(QDir().mkpath("paraGroup/Zeta"));
        SystemParamDialog dialog;
        AdvanceParamWidget *tab = dialog.advanceTab();
        tab->groupNameField()->setText("mould A");
        {
            ModalAnswer answer(ModalAnswer::Confirm);
            tab->groupControls()->SlotParaGroupBackup();
            QCOMPARE(answer.texts(), QStringList{TextRow(283)});
        }
        QCOMPARE(live_.slot[Slot::GroupIndex], 1);  // after "Zeta"
        // Nothing was edited: the second backup only asks to back up and to overwrite.
        ModalAnswer answer(ModalAnswer::Confirm);
        answer.Then(ModalAnswer::Confirm);
        tab->groupControls()->SlotParaGroupBackup();
        QCOMPARE(answer.texts(), (QStringList{TextRow(283), TextRow(284)}));
        QVERIFY(!answer.unexpectedBox());
        QCOMPARE(host.records, QStringList());
        QVERIFY(!host.calls.contains("save"));
        QCOMPARE(live_.slot[Slot::GroupIndex], 1);
    }

    void groupListIsReadable()
    {
        TestWorkDir dir;
        FakeSettingsHost host;
        for (const char *group : {"mould A", "mould B"})
            QVERIFY(QDir().mkpath(QString("paraGroup/") + group));
        SystemParamDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        AdvanceParamWidget *tab = dialog.advanceTab();
        dialog.findChild<QTabWidget *>()->setCurrentWidget(tab);
        SaveScreenshot(tab, "advance-tab");
        QComboBox *list = tab->groupCombo();
        QCOMPARE(list->count(), 2);
        // The name field, the closed list and its open items: the names stand out from their ground.
        tab->groupNameField()->setText("mould A");
        QVERIFY2(Contrast(tab->groupNameField()->grab().toImage()) > 120, "group name field");
        SaveScreenshot(list, "advance-group-list");
        QVERIFY2(Contrast(list->grab().toImage()) > 120, "closed group list");
        list->showPopup();
        QWidget *popup = list->view();
        QVERIFY(QTest::qWaitForWindowExposed(popup->window()));
        SaveScreenshot(popup, "advance-group-list-open");
        QVERIFY2(Contrast(popup->grab().toImage()) > 120, "open group list");
        list->hidePopup();
    }

    // In every language the maintenance buttons and the group's buttons each keep one width, inside the
    // tab, at which every caption shows its words whole at no less than five sixths of its size.
    void buttonsTakeTheirCaptions_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("Simplified Chinese") << 0;
        QTest::newRow("English") << 1;
        QTest::newRow("Traditional Chinese") << 2;
        QTest::newRow("Japanese") << 3;
    }
    void buttonsTakeTheirCaptions()
    {
        QFETCH(int, language);
        TestWorkDir dir;
        FakeSettingsHost host;
        LanguageIndex = language;
        SystemParamDialog dialog;
        AdvanceParamWidget *tab = dialog.advanceTab();
        dialog.findChild<QTabWidget *>()->setCurrentWidget(tab);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QStringList groups[] = {
            {"pCButtonExportData", "pCButtonUpdateApp", "pCButtonExit", "pBtnModifyTime", "pBtnCalibrateTouch",
             "pCButtonResoryFactorySet", "pCButtonVersionLibrary"},
            {"pCButtonBackup", "pCButtonRestore", "pCButtonDelete"}};
        for (const QStringList &group : groups) {
            const QPushButton *first = tab->findChild<QPushButton *>(group.first());
            QVERIFY(first);
            for (const QString &name : group) {
                const QPushButton *button = tab->findChild<QPushButton *>(name);
                QVERIFY2(button, qPrintable(name));
                QCOMPARE(button->width(), first->width());
                QVERIFY2(tab->rect().contains(QRect(button->mapTo(tab, QPoint()), button->size())), qPrintable(name));
                const CaptionFit::Shown shown = CaptionFit::ShownBy(button);
                const int reference = QFontInfo(button->font()).pixelSize();
                const int drawn = QFontInfo(shown.font).pixelSize();
                const QString what = QStringLiteral("%1 \"%2\" at %3 px of %4").arg(name, shown.text).arg(drawn)
                                         .arg(reference);
                QVERIFY2(6 * drawn >= 5 * reference, qPrintable(what));
                QVERIFY2(CaptionFit::BreakInsideWord(button->text(), shown.text).isEmpty(), qPrintable(what));
            }
        }
    }

    void refusedGroupNamesAreTold_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("only blanks") << "   " << TextRow(282);
        QTest::newRow("line end") << "mould\nA" << "参数组名称无效，请重新输入！";
        QTest::newRow("tab") << "mould\tA" << "参数组名称无效，请重新输入！";
        QTest::newRow("not UTF-8") << QString::fromUtf8("mould\xff") << "参数组名称无效，请重新输入！";
    }
    void refusedGroupNamesAreTold()
    {
        QFETCH(QString, name);
        TestWorkDir dir;
        FakeSettingsHost host;
        dir.writeFile("PARAM.db", "params");
        SystemParamDialog dialog;
        AdvanceParamWidget *tab = dialog.advanceTab();
        tab->groupNameField()->setText(name);
        ModalAnswer answer(ModalAnswer::Confirm);
        tab->groupControls()->SlotParaGroupBackup();
        QTEST(answer.texts().value(0), "text");
        QCOMPARE(answer.answered(), 1);
        QCOMPARE(QDir("paraGroup").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    // Shown over the settings dialog, the clock chooser comes up above it without blocking it: a press
    // on the dialog, coming through its window as a touch does, still closes the chooser's time roller.
    void clockChooserLeavesTheDialogUsable()
    {
        TestWorkDir dir;
        FakeSettingsHost host;
        QWidget main;
        main.showFullScreen();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        host.window = &main;
        SystemParamDialog dialog;
        QVERIFY(ShowModalAndActive(dialog));
        dialog.advanceTab()->SlotModifyTime();
        modifyTimeWidget *chooser = ShownClockChooser();
        QVERIFY(chooser);
        QPointer<modifyTimeWidget> alive(chooser);
        QVERIFY(QTest::qWaitForWindowExposed(chooser));
        QTRY_COMPARE(QApplication::activeWindow(), chooser);
        QCOMPARE(chooser->windowHandle()->transientParent(), dialog.windowHandle());
        _EditDateTime *field = chooser->timeField();
        QTest::mouseClick(chooser->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          field->mapTo(chooser, field->rect().center()));
        QTRY_VERIFY(OpenTimePopup);
        QPointer<_RollingTime> roller = OpenTimePopup;
        QVERIFY(QTest::qWaitForWindowExposed(roller.data()));
        QTRY_COMPARE(QApplication::activeWindow(), roller.data());
        QCOMPARE(roller->windowHandle()->transientParent(), chooser->windowHandle());
        // The dialog's bottom margin, outside its tabs and buttons.
        QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(dialog.width() / 2, dialog.height() - 2));
        QTRY_VERIFY(OpenTimePopup.isNull());
        QVERIFY(roller.isNull() || roller->isHidden());
        QVERIFY(alive && alive->isVisible());
        alive->close();
    }

    // Closed with Esc while the clock chooser is open, the settings dialog takes the chooser with it, and
    // no clock is set.
    void clockChooserGoesWithTheDialog()
    {
        TestWorkDir dir;
        FakeSettingsHost host;
        QWidget main;
        main.showFullScreen();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        host.window = &main;
        SystemParamDialog dialog;
        QVERIFY(ShowModalAndActive(dialog));
        dialog.advanceTab()->SlotModifyTime();
        QPointer<modifyTimeWidget> chooser = ShownClockChooser();
        QVERIFY(chooser);
        QSignalSpy sent(chooser.data(), &modifyTimeWidget::sendModifyTime);
        QVERIFY(QTest::qWaitForWindowExposed(chooser.data()));
        QTest::keyClick(dialog.windowHandle(), Qt::Key_Escape);
        QTRY_VERIFY(dialog.isHidden());
        QTRY_VERIFY(chooser.isNull() || chooser->isHidden());
        QCOMPARE(sent.count(), 0);
    }

    void groupListShowsTheGroupInUse_data()
    {
        QTest::addColumn<int>("inUse");
        QTest::addColumn<QString>("shown");
        QTest::newRow("group 0 in use") << 0 << "default";
        QTest::newRow("group 1 in use") << 1 << "mould A";
        QTest::newRow("group 2 in use") << 2 << "mould B";
        QTest::newRow("an index that names no group") << 5 << "";
    }
    void groupListShowsTheGroupInUse()
    {
        QFETCH(int, inUse);
        QFETCH(QString, shown);
        TestWorkDir dir;
        FakeSettingsHost host;
        for (const char *group : {"default", "mould A", "mould B"})
            QVERIFY(QDir().mkpath(QString("paraGroup/") + group));
        // After a restart the live record holds the index "sysadd.txt" gave.
        live_.slot[Slot::GroupIndex] = inUse;
        edit_ = live_;
        SystemParamDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *tabs = dialog.findChild<QTabWidget *>();
        AdvanceParamWidget *tab = dialog.advanceTab();
        tabs->setCurrentWidget(tab);
        QCOMPARE(tab->groupCombo()->currentText(), shown);
        QCOMPARE(tab->groupNameField()->text(), shown);
        if (inUse == 1)
            SaveScreenshot(&dialog, "advance-tab-group-1-in-use");

        // Another group chosen, then the tab left and shown again: the operator's choice stays, and is
        // the group the restore and delete questions name.
        const QString chosen = inUse == 0 ? "mould B" : "default";
        tab->groupCombo()->setCurrentIndex(tab->groupCombo()->findText(chosen));
        tabs->setCurrentWidget(dialog.systemTab());
        tabs->setCurrentWidget(tab);
        QCOMPARE(tab->groupCombo()->currentText(), chosen);
        QCOMPARE(tab->groupNameField()->text(), chosen);
        {
            ModalAnswer answer(ModalAnswer::Cancel);
            tab->groupControls()->SlotParaGroupRestore();
            QCOMPARE(answer.texts(), QStringList{ParameterGroupWidget::Naming(285, chosen)});
        }
        // Filled again (a new opening of the dialog fills its tabs): the group in use.
        tab->LoadFromRecord();
        QCOMPARE(tab->groupCombo()->currentText(), shown);
        if (shown.isEmpty()) {
            // Nothing shown, nothing restored nor deleted.
            ModalAnswer answer(ModalAnswer::Confirm, {}, 300);
            tab->groupControls()->SlotParaGroupRestore();
            tab->groupControls()->SlotParaGroupDelete();
            QCOMPARE(answer.answered(), 0);
            QCOMPARE(ParameterGroupSwitch::GroupNames("./paraGroup").size(), 3);
        }
    }

    void questionsNameTheGroup_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("restore");
        QTest::addColumn<int>("row");
        QTest::newRow("restore") << 0 << true << 285;
        QTest::newRow("delete") << 0 << false << 287;
        QTest::newRow("restore, English") << 1 << true << 285;
        QTest::newRow("delete, Japanese") << 3 << false << 287;
    }
    void questionsNameTheGroup()
    {
        QFETCH(int, language);
        QFETCH(bool, restore);
        QFETCH(int, row);
        LanguageIndex = language;
        TestWorkDir dir;
        FakeSettingsHost host;
        for (const char *group : {"default", "mould A", "mould B"})
            QVERIFY(QDir().mkpath(QString("paraGroup/") + group));
        live_.slot[Slot::GroupIndex] = 1;
        SystemParamDialog dialog;
        ParameterGroupWidget *groups = dialog.advanceTab()->groupControls();
        // The group in use is never deleted: the delete is asked of another.
        const QString group = restore ? "mould A" : "mould B";
        groups->list()->setCurrentIndex(groups->list()->findText(group));
        const QString shot = QStringLiteral("%1-question-%2").arg(restore ? "restore" : "delete").arg(language);
        ModalAnswer answer(ModalAnswer::Cancel, [shot](QWidget *box) { SaveScreenshot(box, shot); });
        if (restore)
            groups->SlotParaGroupRestore();
        else
            groups->SlotParaGroupDelete();
        QCOMPARE(answer.texts(), QStringList{TextRow(row) + "\n" + group});
        QCOMPARE(ParameterGroupSwitch::GroupNames("./paraGroup"), (QStringList{"default", "mould A", "mould B"}));
        QVERIFY(host.records.isEmpty());
    }

    // Deleting the factory group or the group in use is refused with a box saying why, before the
    // question; any other group is deleted after it with one operator-log line naming it.
    void deleteRefusesOrLogs_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("refusal");  // the refusal's translation source, empty when deleted
        QTest::newRow("the factory group") << 0 << "default" << "出厂参数组%1不能删除！\n恢复出厂设置和首次启动需要它。";
        QTest::newRow("the factory group, Japanese")
            << 3 << "default" << "出厂参数组%1不能删除！\n恢复出厂设置和首次启动需要它。";
        QTest::newRow("the group in use") << 0 << "mould A" << "参数组%1正在使用，不能删除！\n请先还原其他参数组。";
        QTest::newRow("the group in use, English")
            << 1 << "mould A" << "参数组%1正在使用，不能删除！\n请先还原其他参数组。";
        QTest::newRow("another group") << 0 << "mould B" << "";
        QTest::newRow("another group, Traditional Chinese") << 2 << "mould B" << "";
    }
    void deleteRefusesOrLogs()
    {
        QFETCH(int, language);
        QFETCH(QString, group);
        QFETCH(QString, refusal);
        languages_.Use(language);
        TestWorkDir dir;
        FakeSettingsHost host;
        QVERIFY(dir.writeFile("paraGroup/default/20clearsh.tar.gz", "factory archive"));
        QVERIFY(dir.writeFile("paraGroup/default/PARAM.db", "factory"));
        QVERIFY(dir.writeFile("paraGroup/mould A/PARAM.db", "mould A"));
        QVERIFY(dir.writeFile("paraGroup/mould B/PARAM.db", "mould B"));
        live_.slot[Slot::GroupIndex] = 1;
        edit_ = live_;
        const auto before = Tree();
        SystemParamDialog dialog;
        AdvanceParamWidget *tab = dialog.advanceTab();
        tab->groupCombo()->setCurrentIndex(tab->groupCombo()->findText(group));
        ModalAnswer answer(ModalAnswer::Confirm, {}, 3000);
        tab->groupControls()->SlotParaGroupDelete();
        if (!refusal.isEmpty()) {
            QCOMPARE(answer.classNames(), QStringList{"Warnbox"});
            const QString text = QCoreApplication::translate("ParameterGroupWidget", qPrintable(refusal)).arg(group);
            QCOMPARE(answer.texts(), QStringList{text});
            const QString fault = SimplifiedScript().Fault(text, language);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
            QCOMPARE(Tree(), before);
            QVERIFY(host.records.isEmpty());
            return;
        }
        QCOMPARE(answer.texts(), QStringList{ParameterGroupWidget::Naming(287, group)});
        QCOMPARE(host.records, QStringList{TextRow(645).arg(group)});
        QVERIFY(!QFileInfo::exists("paraGroup/" + group));
        QCOMPARE(tab->groupCombo()->currentText(), QString("mould A"));
        QCOMPARE(live_.slot[Slot::GroupIndex], 1);
    }

    void restoreAtOnceTakesTheGroupInUse()
    {
        TestWorkDir dir;
        FakeSettingsHost host;
        QVERIFY(dir.writeFile("PARAM.db", "working"));
        QVERIFY(dir.writeFile("cammer11/template0.bmp", "the mould's own"));
        QVERIFY(dir.writeFile("paraGroup/default/PARAM.db", "factory"));
        QVERIFY(dir.writeFile("paraGroup/mould A/PARAM.db", "mould A"));
        QVERIFY(dir.writeFile("paraGroup/mould A/cammer11/template0.bmp", "mould A's"));
        live_.slot[Slot::GroupIndex] = 1;
        SystemParamDialog dialog;
        // The close is held before the group's files are copied in.
        QByteArray atHold;
        host.duringHold = [&atHold] { atHold = ReadTemplate(); };
        ModalAnswer answer(ModalAnswer::Confirm);
        dialog.advanceTab()->groupControls()->SlotParaGroupRestore();
        QCOMPARE(answer.texts(), QStringList{TextRow(285) + "\nmould A"});
        QCOMPARE(host.records, QStringList{TextRow(286).arg("mould A")});
        QCOMPARE(atHold, QByteArray("the mould's own"));
        QCOMPARE(host.calls.filter(QRegularExpression("hold")), QStringList{"hold for restart"});
        QFile templ("cammer11/template0.bmp");
        QVERIFY(templ.open(QIODevice::ReadOnly));
        QCOMPARE(templ.readAll(), QByteArray("mould A's"));
    }

    void factoryRestoreTellsItsOutcome_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("box");
        QTest::newRow("placed") << "placed" << 630 << "tipbox";
        QTest::newRow("already waiting") << "waiting" << 631 << "Warnbox";
        QTest::newRow("missing archive") << "missing" << 632 << "Warnbox";
        QTest::newRow("failed copy") << "copy fails" << 633 << "Warnbox";
    }
    void factoryRestoreTellsItsOutcome()
    {
        QFETCH(QString, situation);
        QFETCH(int, row);
        QFETCH(QString, box);
        TestWorkDir dir;
        FakeSettingsHost host;
        FakeOsActions os;
        host.accessLevel = 2;
        if (situation != "missing")
            QVERIFY(dir.writeFile("paraGroup/default/20clearsh.tar.gz", "factory"));
        if (situation == "waiting")
            QVERIFY(dir.writeFile("newupdate.tar.gz", "from the USB disk"));
        if (situation == "copy fails")  // a folder in the way of the copy, as a full or broken disk would be
            QVERIFY(dir.writeFile(".factoryrestore.part/in the way", "x"));
        SystemParamDialog dialog;
        const auto before = Tree();
        ModalAnswer answer(ModalAnswer::Confirm);
        answer.Then(ModalAnswer::Close, [situation](QWidget *box) { SaveScreenshot(box, "factory-restore-" + situation); });
        dialog.advanceTab()->SlotRestoreFactorySet();
        QCOMPARE(answer.answered(), 2);
        QCOMPARE(answer.classNames().value(1), box);
        QString text = TextRow(row);
        if (row == 632)
            text = text.arg("paraGroup/default/20clearsh.tar.gz");
        if (row == 633)
            text = text.arg(QDir::currentPath());
        QCOMPARE(answer.texts().value(1), text);
        QCOMPARE(host.records, QStringList{text});
        auto after = Tree();
        if (situation == "placed") {
            QCOMPARE(after.take("newupdate.tar.gz"), QByteArray("factory"));
            QVERIFY(!after.contains(".factoryrestore.part"));
        }
        QCOMPARE(after, before);
    }

    void updateAndFactoryNeedTheServiceLevel()
    {
        TestWorkDir dir;
        FakeSettingsHost host;
        FakeOsActions os;
        host.accessLevel = 1;
        dir.writeFile("paraGroup/default/20clearsh.tar.gz", "factory");
        SystemParamDialog dialog;
        dialog.advanceTab()->SlotRestoreFactorySet();
        dialog.advanceTab()->SlotUpdateApp();
        QVERIFY(!QFile::exists("newupdate.tar.gz"));
        QVERIFY(!os.calls.contains("blkid"));
        host.accessLevel = 2;
        ModalAnswer answer(ModalAnswer::Confirm);
        dialog.advanceTab()->SlotRestoreFactorySet();
        QCOMPARE(answer.texts(), QStringList{TextRow(551) + "?"});
        QFile drop("newupdate.tar.gz");
        QVERIFY(drop.open(QIODevice::ReadOnly));
        QCOMPARE(drop.readAll(), QByteArray("factory"));
    }

    void refusedServerWarnsAndTheButtonComesBack()
    {
        TestWorkDir dir;
        FakeSettingsHost host;
        quint16 port;
        {
            LoopbackHttpServer gone;
            QVERIFY(gone.Listen());
            port = gone.port();
        }
        dir.writeFile("monitor.ini", QStringLiteral("[update]\nserver=127.0.0.1:%1\n").arg(port).toUtf8());
        AppSettings::Reload();
        SystemParamDialog dialog;
        dialog.show();
        ModalAnswer answer(ModalAnswer::Close);
        dialog.advanceTab()->SlotToVerion();
        QCOMPARE(answer.answered(), 1);
        QVERIFY(dialog.advanceTab()->versionButton()->isEnabled());
        QFile::remove("monitor.ini");
        AppSettings::Reload();
    }
};

QTEST_MAIN(TestAdvanceTab)
#include "tst_advancetab.moc"
