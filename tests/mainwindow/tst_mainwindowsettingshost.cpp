// The settings screens over the real main window: an applied change reaches PARAM.db and one line of
// RECORD.db, the counter reset zeroes "count.txt" and the Modbus registers, a reboot that does not
// start reopens the stores and tells the operator, the wizard's one-key exposure reaches the camera and
// reads it back, and the wizard's version letter keeps the lens state of the start.
#include <QtTest>

#include <QJsonObject>
#include <QSqlDatabase>
#include <QTimer>
#include <QSqlQuery>

#include "mainwindow/inactivitytimers.h"
#include "mainwindow/mojuwizard.h"
#include "core/params/parametermanager.h"
#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "devices/io/modbusserver.h"
#include "mainwindowfixture.h"
#include "modbusreadback.h"
#include "recordingcamera.h"
#include "windowpart.h"
#include "settings/wizard/wizardparawidget.h"
#include "vision/view/camerastation.h"
#include "vision/view/cammerwidget.h"
#include "settings/settingshost.h"
#include "settings/dialog/systemparamdialog.h"
#include "settings/dialog/advanceparamwidget.h"
#include "settings/dialog/systemparamwidget.h"
#include "widgets/colorbutton.h"
#include "widgets/editbox.h"

namespace {
// A camera whose automatic exposure settles on scripted values, reported when it is switched off.
class SettlingCamera : public RecordingCamera
{
public:
    SettlingCamera() : RecordingCamera(64, 32) {}
    QJsonObject SetAutoExposure(bool on) override
    {
        // The base call stays, so the switch is recorded as well; CallsNamed checks the on and the
        // off in order later.
        RecordingCamera::SetAutoExposure(on);
        // Switching on gives an empty object and switching off gives the scripted values, so a
        // reading taken too early would find neither ExposureTime nor Gain.
        return on ? QJsonObject() : settled;
    }
    QJsonObject settled;
};
}  // namespace

class TestMainWindowSettingsHost : public QObject
{
    Q_OBJECT
private slots:
    void appliedChangeReachesParamDbAndOneLogLine()
    {
        MainWindowFixture fixture;
        fixture.record().slot[Slot::DefectCheckOn] = 1;
        fixture.record().slot[Slot::CameraEnabled0] = 1;
        fixture.record().slot[Slot::CameraEnabled0 + 1] = 1;
        // Values inside the fields' ranges, so the fill changes nothing else.
        for (int slot : {Slot::FilterSize, Slot::LocatorMaxOffset, Slot::SmallestSpot, Slot::TemplatesKept})
            fixture.record().slot[slot] = 1;
        fixture.record().slot[Slot::ScreenOffSeconds] = 0;
        MoJuWizard *window = fixture.build();
        QVERIFY(fixture.openParamStore());
        // Counted after build(), as the start writes lines of its own to the log; only what the
        // apply adds is measured below.
        const int rowsBefore = MainWindowFixture::RecordRows().size();
        *SysParamEdit = *SysParamLive;
        {
            SystemParamDialog dialog;
            dialog.systemTab()->field(Slot::DefectAlarmArea)->setValue(321);
            ModalAnswer answer(ModalAnswer::Confirm);
            dialog.acceptDialog();
            QCOMPARE(answer.answered(), 1);
        }
        QCOMPARE(SysParamLive->slot[Slot::DefectAlarmArea], 321);
        // A fresh record is filled from the database, so the 321 checked here cannot come from the
        // copy in memory.
        SysParam stored;
        QVERIFY(SysParam::Load(&stored, ParameterManager::instance()->ParamQuery()));
        QCOMPARE(stored.slot[Slot::DefectAlarmArea], 321);
        const QStringList rows = MainWindowFixture::RecordRows();
        QCOMPARE(rows.size(), rowsBefore + 1);
        // The line is text 235 followed by text 245, which is filled with text 24, the old value 0
        // and the new value 321. Only the end is compared, because a row starts with its time and
        // access level.
        QVERIFY2(rows.last().endsWith(TextRow(235) + TextRow(245).arg(TextRow(24), "0", "321")), qPrintable(rows.last()));
        Q_UNUSED(window);
    }

    // The save box's press restarted the timers with the old times; the apply gives them the new ones
    // at once, so a screen-off or logout time set to 0 (never) stops its timer.
    void timesSetToZeroStopTheTimersAtOnce_data()
    {
        QTest::addColumn<int>("slot");
        QTest::newRow("screen-off") << int(Slot::ScreenOffSeconds);
        QTest::newRow("logout") << int(Slot::LogoutSeconds);
    }
    void timesSetToZeroStopTheTimersAtOnce()
    {
        QFETCH(int, slot);
        MainWindowFixture fixture;
        fixture.record().slot[Slot::DefectCheckOn] = 1;
        fixture.record().slot[Slot::CameraEnabled0] = 1;
        fixture.record().slot[Slot::CameraEnabled0 + 1] = 1;
        for (int s : {Slot::FilterSize, Slot::LocatorMaxOffset, Slot::SmallestSpot, Slot::TemplatesKept})
            fixture.record().slot[s] = 1;
        fixture.record().slot[Slot::ScreenOffSeconds] = 60;
        fixture.record().slot[Slot::LogoutSeconds] = 60;
        MoJuWizard *window = fixture.build();
        QVERIFY(fixture.openParamStore());
        QTimer *timer = slot == Slot::ScreenOffSeconds ? InactivityTimers::Current()->screenOffTimer() : InactivityTimers::Current()->logoutTimer();
        // Started by hand, so that the timer surely runs when the dialog is applied. Its 60 s do
        // not run out during the test, so a stopped timer at the end is the work of the apply.
        timer->start(60000);
        *SysParamEdit = *SysParamLive;
        {
            SystemParamDialog dialog;
            EditBox *field = dialog.advanceTab()->field(slot);
            QVERIFY(field);
            field->SetZeroAllowed(true);
            field->setValue(0);
            ModalAnswer answer(ModalAnswer::Confirm);
            dialog.acceptDialog();
            QCOMPARE(answer.answered(), 1);
        }
        QCOMPARE(SysParamLive->slot[slot], 0);
        QVERIFY(!timer->isActive());
    }

    void counterResetZeroesFileAndRegisters()
    {
        MainWindowFixture fixture;
        fixture.addCameras({"A1", "B2"});
        // Written before build(), because the start takes the counters from this file: 18 numbers,
        // each followed by a space. Register 51 reads 7 right after the start, so the zeros after
        // the reset mean something.
        fixture.dir().writeFile(QStringLiteral("count.txt"), "5 1 7 2 0 0 0 0 0 0 0 0 0 0 0 0 7 2 ");
        MoJuWizard *window = fixture.build();
        QCOMPARE(ReadRegisters(*window->plant()->modbusServer, 50, 2), (QVector<int>{0, 7}));
        *SysParamEdit = *SysParamLive;
        SystemParamDialog dialog;
        ModalAnswer answer(ModalAnswer::Confirm);
        dialog.systemTab()->resetButton()->click();
        QCOMPARE(answer.answered(), 1);
        QCOMPARE(window->plant()->State().counters.mouldsTotal, 0u);
        QCOMPARE(ReadRegisters(*window->plant()->modbusServer, 50, 6), (QVector<int>{0, 0, 0, 0, 0, 0}));
        QFile counts(QStringLiteral("count.txt"));
        QVERIFY(counts.open(QIODevice::ReadOnly));
        // Compared byte by byte: the reset keeps the layout of 18 numbers with a space after each,
        // 36 bytes in all, rather than emptying or removing the file.
        QCOMPARE(counts.readAll(), QByteArray("0 ").repeated(18));
        QVERIFY(MainWindowFixture::RecordRows().last().endsWith(QStringLiteral("检测计数已被清零")));
    }

    void rebootThatDoesNotStartReopensTheStores()
    {
        MainWindowFixture fixture;
        fixture.build();
        QVERIFY(fixture.openParamStore());
        OsActions::Result refused;
        fixture.os().setAnswer(QStringLiteral("reboot"), refused);
        SettingsHost *host = SettingsHost::Instance();
        // FlushAll() closes the parameter store, as the next check shows. Without that, the open
        // store at the end would not prove that Reboot() opened it again.
        host->FlushAll();
        QVERIFY(!MainWindowFixture::ParamStoreOpen());
        ModalAnswer answer(ModalAnswer::Close);
        QVERIFY(!host->Reboot());
        QCOMPARE(answer.answered(), 1);
        QVERIFY(MainWindowFixture::ParamStoreOpen());
        // The call list shows that the reboot was really asked for, so the false result comes from
        // the refusal and not from an early return.
        QVERIFY(fixture.os().calls.contains("reboot"));
    }
    void oneKeyExposureReadsTheCameraBack_data()
    {
        QTest::addColumn<double>("microseconds");
        QTest::addColumn<int>("gain");
        QTest::addColumn<int>("shownExposure");
        QTest::addColumn<int>("shownGain");
        // One row waits out the real timer; the others fire it at once.
        QTest::addColumn<bool>("realTimer");
        // 12500 µs are 12.5 ms and show as 12: the part below a millisecond is dropped, not
        // rounded up.
        QTest::newRow("inside the ranges") << 12500.0 << 20 << 12 << 20 << true;
        QTest::newRow("clamped") << 250000.0 << 90 << 100 << 64 << false;
        // 400 µs would drop to 0 ms, so the shown exposure is raised to 1, while a gain of 0 stays
        // 0.
        QTest::newRow("below a millisecond") << 400.0 << 0 << 1 << 0 << false;
    }
    void oneKeyExposureReadsTheCameraBack()
    {
        QFETCH(double, microseconds);
        QFETCH(int, gain);
        QFETCH(int, shownExposure);
        QFETCH(int, shownGain);
        QFETCH(bool, realTimer);
        MainWindowFixture fixture;
        // 30 differs from the 12, 100 and 1 that the rows expect, so a field left untouched cannot
        // pass for one that was read back.
        fixture.record().slot[Slot::Exposure0] = 30;
        MoJuWizard *window = fixture.build();
        *SysParamEdit = *SysParamLive;
        CameraStation *station = window->plant()->Station(0);
        QVERIFY(station);
        SettlingCamera camera;
        camera.settled = QJsonObject{{"ExposureTime", microseconds}, {"Gain", gain}};
        CameraInterface *own = station->camera;
        station->camera = &camera;
        WizardParaWidget *wizard = WindowPart<WizardParaWidget>(window);
        wizard->show();
        // This only switches the automatic exposure on and starts a 2 s timer; the values are read
        // when the timer fires and the exposure is switched off again.
        wizard->SlotAutoExposeTime();
        QCOMPARE(camera.CallsNamed({"SetAutoExposure"}), QStringList{"SetAutoExposure 1"});
        QCOMPARE(wizard->exposureTimer()->interval(), 2000);
        if (!realTimer)
            QVERIFY(QMetaObject::invokeMethod(wizard->exposureTimer(), "timeout"));
        // Firing timeout by hand does not stop a QTimer, so in those rows a timer found inactive
        // was stopped by the wizard's own handler. The 6 s leave room for the row that waits out
        // the real 2 s.
        QTRY_VERIFY_WITH_TIMEOUT(!wizard->exposureTimer()->isActive(), 6000);
        // Put back before the local camera goes: it is destroyed ahead of the fixture declared
        // above it, whose window still has the station.
        station->camera = own;
        QCOMPARE(camera.CallsNamed({"SetAutoExposure"}), (QStringList{"SetAutoExposure 1", "SetAutoExposure 0"}));
        QCOMPARE(wizard->field(WizardParaWidget::PageCamera, Slot::Exposure0)->value(), shownExposure);
        QCOMPARE(wizard->field(WizardParaWidget::PageCamera, Slot::Gain0)->value(), shownGain);
        QCOMPARE(SysParamEdit->slot[Slot::Exposure0], shownExposure);
        QCOMPARE(SysParamEdit->slot[Slot::Gain0], shownGain);
        // The values read back go to the edited copy alone; the live record still has the 30 set
        // above.
        QCOMPARE(SysParamLive->slot[Slot::Exposure0], 30);
        // The settled values went back to the camera as the field shows them.
        QVERIFY(camera.calls.contains(QStringLiteral("SetExposure %1").arg(shownExposure)));
        QVERIFY(camera.calls.contains(QStringLiteral("SetGain %1").arg(shownGain)));
        wizard->hide();
    }

    void versionLetterKeepsTheLensStateOfTheStart()
    {
        MainWindowFixture fixture;
        // Set before build(), because the lens state behind the letter is taken at the start.
        fixture.record().slot[Slot::LensOptimisationOff] = 1;
        fixture.build();
        QVERIFY(WizardParaWidget::VersionText().startsWith(QLatin1Char('Z')));
        SysParamLive->slot[Slot::LensOptimisationOff] = 0;  // takes effect at the next start
        QVERIFY(WizardParaWidget::VersionText().startsWith(QLatin1Char('Z')));
    }
};

// QTEST_MAIN makes a plain QApplication, so presses here do not pass through MApplication; a test
// that needs a running timer starts it itself.
QTEST_MAIN(TestMainWindowSettingsHost)
#include "tst_mainwindowsettingshost.moc"
