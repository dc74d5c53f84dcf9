// The wizard's apply as far as it is built: Confirm without edits writes nothing, the service level is
// required and lowered, the algorithm refusal keeps the wizard open, a declined apply puts live back,
// and the IO screens' doors.
#include <QPushButton>
#include <QtTest>

#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "core/text/texttable.h"
#include "fakesettingsroadhost.h"
#include "modalanswer.h"
#include "screenshot.h"
#include "settings/io/iowidget.h"
#include "settings/wizard/wizardparawidget.h"
#include "testworkdir.h"
#include "widgets/kitglobals.h"

class TestWizardApply : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        FillTextTable();
        ScreenWidth = 1818;
        ScreenHeight = 1017;
    }
    void init()
    {
        live_ = SysParam();
        live_.slot[Slot::DefectCheckOn] = 1;
        live_.slot[Slot::PasswordOn] = 1;
        work_ = live_;
        SysParamLive = &live_;
        SysParamEdit = &work_;
    }
    void cleanup()
    {
        SysParamLive = nullptr;
        SysParamEdit = nullptr;
    }

    void confirmWithoutEditsWritesNothing()
    {
        TestWorkDir dir;
        FakeSettingsRoadHost host;
        WizardParaWidget wizard;
        wizard.show();
        const SysParam before = live_;
        wizard.findChild<QPushButton *>("wizardConfirm")->click();
        QVERIFY(wizard.isHidden());
        QVERIFY(host.records.isEmpty());
        QCOMPARE(QByteArray::fromRawData(reinterpret_cast<const char *>(live_.slot), sizeof(live_.slot)),
                 QByteArray::fromRawData(reinterpret_cast<const char *>(before.slot), sizeof(before.slot)));
        QCOMPARE(host.accessLevel, 1);  // service lowered: password protection is on
    }

    void confirmNeedsTheServiceLevel()
    {
        FakeSettingsRoadHost host;
        host.accessLevel = 1;
        WizardParaWidget wizard;
        wizard.show();
        wizard.accept();
        QCOMPARE(host.serviceChecks, 1);
        QVERIFY(wizard.isVisible());
    }

    void algorithmsOffIsRefused()
    {
        FakeSettingsRoadHost host;
        work_.slot[Slot::DefectCheckOn] = 0;
        WizardParaWidget wizard;
        wizard.show();
        ModalAnswer answer(ModalAnswer::Close);
        wizard.accept();
        QCOMPARE(answer.texts().value(0), TextRow(232));
        QVERIFY(wizard.isVisible());
        QCOMPARE(host.accessLevel, 1);
    }

    void declinedPutsLiveBack()
    {
        FakeSettingsRoadHost host;
        work_.slot[Slot::OutputNameIndex0 + 9] = 4;
        WizardParaWidget wizard;
        wizard.show();
        ModalAnswer answer(ModalAnswer::Cancel);
        wizard.accept();
        QCOMPARE(answer.texts().value(0), TextRow(234));
        QCOMPARE(work_.slot[Slot::OutputNameIndex0 + 9], 0);
        QVERIFY(host.records.isEmpty());
        QVERIFY(wizard.isHidden());
    }

    void confirmedMakesTheEditLive()
    {
        TestWorkDir dir;
        FakeSettingsRoadHost host;
        work_.slot[Slot::OutputNameIndex0 + 9] = 4;
        WizardParaWidget wizard;
        wizard.show();
        ModalAnswer answer(ModalAnswer::Confirm);
        wizard.accept();
        QCOMPARE(live_.slot[Slot::OutputNameIndex0 + 9], 4);
        QCOMPARE(host.records, QStringList{TextRow(235)});
        QVERIFY(wizard.isHidden());
    }

    void ioDoors()
    {
        FakeSettingsRoadHost host;
        WizardParaWidget wizard;
        wizard.show();
        wizard.findChild<QPushButton *>("wizardIoSteps")->click();
        QVERIFY(wizard.StepsScreen()->isVisible());
        SaveScreenshot(&wizard, "wizard_io_steps_open");
        wizard.StepsScreen()->hide();
        wizard.findChild<QPushButton *>("wizardIoNames")->click();
        QVERIFY(wizard.isHidden());
        QCOMPARE(host.ioNamesShown, 1);
    }

private:
    SysParam live_;
    SysParam work_;
};

QTEST_MAIN(TestWizardApply)
#include "tst_wizardapply.moc"
