// IO signal names: the name tables and column labels, confirming relabels the detection-step screen and
// writes the working record, and the 9th and 10th names survive a save and a new load.
#include <QtSql>
#include <QPushButton>
#include <QtTest>

#include "core/system/languages.h"

#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "core/text/texttable.h"
#include "fakesettingsroadhost.h"
#include "screenshot.h"
#include "settings/io/customionamewidget.h"
#include "settings/io/iocheckcombo.h"
#include "settings/io/ionametable.h"
#include "settings/io/iowidget.h"
#include "sysparamfile.h"
#include "testworkdir.h"
#include "widgets/checkbox.h"
#include "widgets/combobox.h"

class TestIoNames : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { FillTextTable(); }
    void cleanup()
    {
        LanguageIndex = 0;
        SysParamLive = nullptr;
        SysParamEdit = nullptr;
    }

    void tables()
    {
        QCOMPARE(IoNameTable::OutputName(13, 0), QString("机手动作"));
        QCOMPARE(IoNameTable::OutputName(13, 1), QString("Mac mov"));
        QCOMPARE(IoNameTable::OutputName(13, 3), QString("Mac mov"));
        QCOMPARE(IoNameTable::InputName(1, 2), QString("安全門關"));
        QCOMPARE(IoNameTable::InputName(16, 0), QString());
        QCOMPARE(IoNameTable::InputColumnLabel(0, 0), QString("输入 1"));
        QCOMPARE(IoNameTable::InputColumnLabel(1, 1), QString("Input 3"));
        QCOMPARE(IoNameTable::InputColumnLabel(9, 3), QString("入力 11"));
        QCOMPARE(IoNameTable::OutputColumnLabel(1, 0), QString("输出 2"));
        QCOMPARE(IoNameTable::OutputColumnLabel(2, 1), QString("Output 4"));
        QCOMPARE(IoNameTable::OutputColumnLabel(5, 2), QString("輸出 7"));
        QCOMPARE(IoNameTable::InputColumnLabel(0, 2), QString("輸入 1"));
        QCOMPARE(IoNameTable::Valid(-1, 16), 0);
        QCOMPARE(IoNameTable::Valid(15, 16), 15);
    }

    // Every language of the languages' table heads the columns with its own word and the board's
    // numbering, so a language added to the table brings its heads along.
    void columnHeadsInEveryLanguage_data()
    {
        QTest::addColumn<int>("language");
        for (int l = 0; l < Languages::Count; ++l)
            QTest::newRow(Languages::Of(l).localeName) << l;
    }
    void columnHeadsInEveryLanguage()
    {
        QFETCH(int, language);
        const Language &row = Languages::Of(language);
        QVERIFY(row.inputWord && *row.inputWord);
        QVERIFY(row.outputWord && *row.outputWord);
        QVERIFY(QString::fromUtf8(row.inputWord) != QString::fromUtf8(row.outputWord));
        QCOMPARE(IoNameTable::InputColumnLabel(0, language), QString::fromUtf8(row.inputWord) + QStringLiteral(" 1"));
        QCOMPARE(IoNameTable::InputColumnLabel(9, language), QString::fromUtf8(row.inputWord) + QStringLiteral(" 11"));
        QCOMPARE(IoNameTable::OutputColumnLabel(2, language), QString::fromUtf8(row.outputWord) + QStringLiteral(" 4"));
    }

    void confirmRelabelsTheStepsScreen_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("name");
        QTest::newRow("Simplified Chinese") << 0 << "机手动作";
        QTest::newRow("English") << 1 << "Mac mov";
        QTest::newRow("Traditional Chinese") << 2 << "機手動作";
    }
    void confirmRelabelsTheStepsScreen()
    {
        QFETCH(int, language);
        QFETCH(QString, name);
        LanguageIndex = language;
        SysParam live;
        live.slot[Slot::MultiSteps] = 3;
        live.slot[Slot::InputNameIndex0 + 9] = 40;  // damaged: shown as the first name
        SysParam work = live;
        SysParamLive = &live;
        SysParamEdit = &work;
        FakeSettingsRoadHost host;
        IOWidget steps(nullptr);
        CustomIONameWidget names;
        names.SetStepsScreen(&steps);
        names.LoadNames();
        QCOMPARE(names.InputList(9)->currentIndex(), 0);
        names.OutputList(0)->setCurrentIndex(13);
        names.InputList(2)->setCurrentIndex(7);
        names.OutputList(9)->setCurrentIndex(5);
        names.show();
        if (language == 2)
            SaveScreenshot(&names, "io_signal_names_zh_tw");
        names.findChild<QPushButton *>("ioNamesConfirm")->click();
        QVERIFY(names.isHidden());
        QCOMPARE(host.wizardShown, 1);
        // The last output column of a 3-step set-up is board output 0.
        QCOMPARE(steps.Row(0)->Box(2)->text(), name);
        QCOMPARE(steps.Row(0)->TriggerList()->itemText(2), IoNameTable::InputName(7, language));
        QCOMPARE(work.slot[Slot::OutputNameIndex0], 13);
        QCOMPARE(work.slot[Slot::OutputNameIndex0 + 9], 5);
        QCOMPARE(work.slot[Slot::InputNameIndex0 + 9], 0);
        QCOMPARE(live.slot[Slot::OutputNameIndex0], 0);
    }

    void ninthAndTenthSurviveARestart()
    {
        TestWorkDir dir;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "ionames");
            db.setDatabaseName("PARAM.db");
            QVERIFY(db.open());
            SysParam record;
            for (int k = 0; k < 10; ++k) {
                record.slot[Slot::InputNameIndex0 + k] = 15 - k;
                record.slot[Slot::OutputNameIndex0 + k] = 13 - k;
                record.slot[Slot::MultiOutputStep0 + k] = k % 3 - 1;
                record.slot[Slot::MultiStepTrigger0 + k] = k % 4;
                record.slot[Slot::MultiStepCutMode0 + k] = k % 3;
            }
            QVERIFY(SysParam::CreateParamTable(QSqlQuery(db), SysParam()));
            QVERIFY(SysParam::Save(&record, QSqlQuery(db)));
            SysParam loaded;
            QVERIFY(SysParam::Load(&loaded, QSqlQuery(db)));
            for (int k = 0; k < 10; ++k) {
                QCOMPARE(loaded.slot[Slot::InputNameIndex0 + k], 15 - k);
                QCOMPARE(loaded.slot[Slot::OutputNameIndex0 + k], 13 - k);
                QCOMPARE(loaded.slot[Slot::MultiOutputStep0 + k], k % 3 - 1);
                QCOMPARE(loaded.slot[Slot::MultiStepTrigger0 + k], k % 4);
                QCOMPARE(loaded.slot[Slot::MultiStepCutMode0 + k], k % 3);
            }
            db.close();
        }
        QSqlDatabase::removeDatabase("ionames");
    }
};

QTEST_MAIN(TestIoNames)
#include "tst_ionames.moc"
