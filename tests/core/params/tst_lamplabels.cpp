// IO lamp labels as the parameter load sets them from the filled text table, by IO mode and language.
#include <QtTest>

#include <QSqlDatabase>
#include <QSqlQuery>

#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "core/text/texttable.h"
#include "sysparamfile.h"
#include "testworkdir.h"

class TestLampLabels : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        FillTextTable();
    }

    void labelsByIoModeAndLanguage_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QStringList>("outputs");
        const auto zh = [](std::initializer_list<const char *> texts) {
            QStringList list;
            for (const char *t : texts)
                list << QString::fromUtf8(t);
            return list;
        };
        QTest::newRow("standard, Chinese") << 0 << 0
            << zh({u8"开模终", u8"安全门", u8"托退终", u8"保留", u8"保留"})
            << zh({u8"合模", u8"顶针", u8"警报", u8"保留", u8"保留"});
        QTest::newRow("standard, English") << 0 << 1
            << QStringList{"Open", "Safety", "Back", "RSV", "RSV"}
            << QStringList{"Clmp", "Thim", "Alrm", "RSV", "RSV"};
        QTest::newRow("two-colour, Chinese") << 1 << 0
            << zh({u8"开模终", u8"安全门", u8"左模", u8"右模", u8"保留"})
            << zh({u8"合模", u8"转模", u8"警报", u8"保留", u8"保留"});
        QTest::newRow("two-colour, English") << 1 << 1
            << QStringList{"Open", "Safety", "Left mold", "Right mold", "RSV"}
            << QStringList{"Clmp", "Transfer mold", "Alrm", "RSV", "RSV"};
        QTest::newRow("turntable, Chinese") << 2 << 0
            << zh({u8"移左止", u8"复位键", u8"启动键", u8"移右止", u8"保留"})
            << zh({u8"转模", u8"顶针", u8"警报", u8"保留", u8"保留"});
        QTest::newRow("turntable, English") << 2 << 1
            << QStringList{"Shift left", "Reset key", "Start key", "Shift right", "RSV"}
            << QStringList{"Transfer mold", "Thim", "Alrm", "RSV", "RSV"};
    }
    void labelsByIoModeAndLanguage()
    {
        QFETCH(int, mode);
        QFETCH(int, language);
        QFETCH(QStringList, inputs);
        QFETCH(QStringList, outputs);
        TestWorkDir dir;
        QVERIFY(WriteSysparamFile(QStringLiteral("PARAM.db"),
                                  {{"numFailDetect", QStringLiteral("%1 0 0 0 0 0 0 0").arg(mode)},
                                   {"system2", QStringLiteral("0 0 0 0 0 0 0 0 0 0 0 0 %1 0 0 0 0 0").arg(language)}}));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("tstLamp"));
            db.setDatabaseName(QStringLiteral("PARAM.db"));
            QVERIFY(db.open());
            SysParam record;
            QVERIFY(SysParam::Load(&record, QSqlQuery(db)));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("tstLamp"));
        QCOMPARE(LanguageIndex, language);
        QStringList shownInputs, shownOutputs;
        for (int i = 0; i < 5; ++i) {
            shownInputs << IoInputLabels[i];
            shownOutputs << IoOutputLabels[i];
        }
        QCOMPARE(shownInputs, inputs);
        QCOMPARE(shownOutputs, outputs);
    }
};

QTEST_GUILESS_MAIN(TestLampLabels)
#include "tst_lamplabels.moc"
