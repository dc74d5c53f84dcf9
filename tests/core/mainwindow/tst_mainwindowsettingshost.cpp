// The settings screens over the real main window: an applied change reaches PARAM.db and one line of
// RECORD.db, the counter reset zeroes "count.txt" and the Modbus registers, and a reboot that does not
// start reopens the stores and tells the operator.
#include <QtTest>

#include <QSqlDatabase>
#include <QSqlQuery>

#include "core/mainwindow/mojuwizard.h"
#include "core/params/parametermanager.h"
#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "devices/io/modbusserver.h"
#include "mainwindowfixture.h"
#include "modbusreadback.h"
#include "settings/settingshost.h"
#include "settings/systemparamdialog.h"
#include "settings/systemparamwidget.h"
#include "widgets/colorbutton.h"
#include "widgets/editbox.h"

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
        SysParam stored;
        QVERIFY(SysParam::Load(&stored, ParameterManager::instance()->ParamQuery()));
        QCOMPARE(stored.slot[Slot::DefectAlarmArea], 321);
        const QStringList rows = MainWindowFixture::RecordRows();
        QCOMPARE(rows.size(), rowsBefore + 1);
        QVERIFY2(rows.last().endsWith(TextRow(235) + TextRow(245).arg(TextRow(24), "0", "321")), qPrintable(rows.last()));
        Q_UNUSED(window);
    }

    void counterResetZeroesFileAndRegisters()
    {
        MainWindowFixture fixture;
        fixture.addCameras({"A1", "B2"});
        fixture.dir().writeFile(QStringLiteral("count.txt"), "5 1 7 2 0 0 0 0 0 0 0 0 0 0 0 0 7 2 ");
        MoJuWizard *window = fixture.build();
        QCOMPARE(ReadRegisters(*window->modbusServer, 50, 2), (QVector<int>{0, 7}));
        *SysParamEdit = *SysParamLive;
        SystemParamDialog dialog;
        ModalAnswer answer(ModalAnswer::Confirm);
        dialog.systemTab()->resetButton()->click();
        QCOMPARE(answer.answered(), 1);
        QCOMPARE(window->counters.mouldsTotal, 0u);
        QCOMPARE(ReadRegisters(*window->modbusServer, 50, 6), (QVector<int>{0, 0, 0, 0, 0, 0}));
        QFile counts(QStringLiteral("count.txt"));
        QVERIFY(counts.open(QIODevice::ReadOnly));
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
        host->FlushAll();
        QVERIFY(!MainWindowFixture::ParamStoreOpen());
        ModalAnswer answer(ModalAnswer::Close);
        QVERIFY(!host->Reboot());
        QCOMPARE(answer.answered(), 1);
        QVERIFY(MainWindowFixture::ParamStoreOpen());
        QVERIFY(fixture.os().calls.contains("reboot"));
    }
};

QTEST_MAIN(TestMainWindowSettingsHost)
#include "tst_mainwindowsettingshost.moc"
