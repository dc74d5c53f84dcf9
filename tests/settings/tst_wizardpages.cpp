// The settings wizard's pages over a stand-in main window: a fill and Confirm without edits writes
// nothing (stored values outside a field's range included) while edits on every page round trip, the
// service level on the pages, the camera page's next camera and one-key exposure read-back, and the
// simple display.
#include <QtTest>

#include <QComboBox>
#include <QJsonObject>
#include <QTimer>

#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "core/text/texttable.h"
#include "fakesettingshost.h"
#include "modalanswer.h"
#include "settings/wizardparawidget.h"
#include "testworkdir.h"
#include "widgets/checkbox.h"
#include "widgets/colorbutton.h"
#include "widgets/combobox.h"
#include "widgets/editbox.h"

class TestWizardPages : public QObject
{
    Q_OBJECT
    SysParam live_;
    SysParam edit_;

private slots:
    void initTestCase()
    {
        FillTextTable();
        SysParamLive = &live_;
        SysParamEdit = &edit_;
    }
    void init()
    {
        LanguageIndex = 0;
        CameraCount = 3;
        DetectCount = 2;
        live_ = SysParam();
        live_.slot[Slot::DefectCheckOn] = 1;
        live_.slot[Slot::CameraEnabled0] = 1;
        live_.slot[Slot::MotionCorrection] = -1;
        live_.slot[Slot::Exposure0] = 150;  // outside the field's range
        live_.slot[Slot::FilterSize] = 0;   // below the field's minimum
        live_.slot[Slot::SerialPortIndex] = 8;  // COM9
        edit_ = live_;
    }

    void confirmWithoutEditsWritesNothing()
    {
        TestWorkDir dir;
        FakeSettingsHost host;
        WizardParaWidget wizard;
        wizard.show();
        QCOMPARE(wizard.field(WizardParaWidget::PageCamera, Slot::Exposure0)->value(), 100);
        const SysParam before = live_;
        wizard.accept();
        QVERIFY(wizard.isHidden());
        QVERIFY(host.records.isEmpty());
        QVERIFY(!host.calls.contains("save"));
        QVERIFY(memcmp(before.slot, live_.slot, sizeof live_.slot) == 0);
        QVERIFY(memcmp(before.slot, edit_.slot, sizeof edit_.slot) == 0);
    }

    void editsOnEveryPageRoundTrip()
    {
        TestWorkDir dir;
        FakeSettingsHost host;
        WizardParaWidget wizard;
        wizard.show();
        wizard.field(WizardParaWidget::PageSystem, 72)->setValue(45);
        wizard.switchFor(WizardParaWidget::PageSystem, Slot::MotionCorrection)->setChecked(true);
        wizard.field(WizardParaWidget::PageCamera, Slot::Gain0)->setValue(9);  // written at once
        QCOMPARE(edit_.slot[Slot::Gain0], 9);
        wizard.combo(WizardParaWidget::PageIo, Slot::IoModeChosen)->setCurrentIndex(1);
        wizard.field(WizardParaWidget::PageAdvance, Slot::TemplatesKept)->setValue(7);
        wizard.switchFor(WizardParaWidget::PageAdvance, Slot::StatisticsScreenOn)->setChecked(true);
        ModalAnswer answer(ModalAnswer::Confirm);
        answer.Then(ModalAnswer::Close).Then(ModalAnswer::Close);
        wizard.accept();
        QCOMPARE(answer.texts().value(0), TextRow(234));
        QCOMPARE(live_.slot[72], 45);
        QCOMPARE(live_.slot[Slot::MotionCorrection], 0);
        QCOMPARE(live_.slot[Slot::Gain0], 9);
        QCOMPARE(live_.slot[Slot::IoModeChosen], 1);
        QCOMPARE(live_.slot[Slot::IoMode], 1);
        QCOMPARE(live_.slot[Slot::TemplatesKept], 7);
        QCOMPARE(live_.slot[Slot::StatisticsScreenOn], 1);
        // Untouched out-of-range values stay as stored, the port included.
        QCOMPARE(live_.slot[Slot::Exposure0], 150);
        QCOMPARE(live_.slot[Slot::FilterSize], 0);
        QCOMPARE(live_.slot[Slot::SerialPortIndex], 8);
        QCOMPARE(host.records.size(), 1);
        QVERIFY(host.records.first().startsWith(QStringLiteral("修改了系统参数，成品延时从0改为45")));
        QVERIFY(answer.texts().contains(TextRow(276)));  // the template count needs a restart
    }

    void pagesNeedTheServiceLevel()
    {
        FakeSettingsHost host;
        host.accessLevel = 1;
        WizardParaWidget wizard;
        wizard.show();
        wizard.SlotToIO();
        wizard.SlotToAdvance();
        wizard.SlotToCamera();
        QCOMPARE(wizard.currentPage(), int(WizardParaWidget::PageSystem));
        QCOMPARE(host.calls.count("service"), 3);
        host.accessLevel = 2;
        wizard.SlotToAdvance();
        QCOMPARE(wizard.currentPage(), int(WizardParaWidget::PageAdvance));
        wizard.SlotToRecord();
        QCOMPARE(wizard.currentPage(), int(WizardParaWidget::PageRecord));
        wizard.hide();
        QCOMPARE(wizard.currentPage(), int(WizardParaWidget::PageSystem));
    }

    void nextCameraAndOneKeyExposure()
    {
        FakeSettingsHost host;
        live_.slot[Slot::Gain0 + 1] = 5;
        edit_ = live_;
        WizardParaWidget wizard;
        wizard.show();
        wizard.SlotChangeCamera();
        QCOMPARE(wizard.GetoutSet(), 1);
        QCOMPARE(host.selectedCamera, 1);
        QCOMPARE(wizard.field(WizardParaWidget::PageCamera, Slot::Gain0)->value(), 5);
        host.settled = QJsonObject{{"ExposureTime", 12500.0}, {"Gain", 20}};
        wizard.SlotAutoExposeTime();
        QVERIFY(wizard.exposureTimer()->isActive());
        wizard.SlotAutoExposeTimeTimeout();
        QVERIFY(!wizard.exposureTimer()->isActive());
        QCOMPARE(edit_.slot[Slot::Exposure0 + 1], 12);
        QCOMPARE(edit_.slot[Slot::Gain0 + 1], 20);
        QVERIFY(host.calls.contains("auto exposure 1 on"));
        QVERIFY(host.calls.contains("auto exposure 1 off"));
        wizard.SlotChangeCamera();
        wizard.SlotChangeCamera();
        QCOMPARE(wizard.GetoutSet(), 0);
        CameraCount = 1;
        wizard.SlotChangeCamera();
        QCOMPARE(wizard.GetoutSet(), 0);
    }

    void simpleDisplayHidesConfirm()
    {
        FakeSettingsHost host;
        WizardParaWidget wizard;
        wizard.show();
        wizard.SlotToCamera();
        ColorButton *confirm = wizard.pageButton(5);
        QVERIFY(confirm->isVisible());
        wizard.SlotChangeShowMode();
        QVERIFY(!confirm->isVisible());
        wizard.SlotChangeShowMode();
        QVERIFY(confirm->isVisible());
    }
};

QTEST_MAIN(TestWizardPages)
#include "tst_wizardpages.moc"
