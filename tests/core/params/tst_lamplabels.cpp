// IO lamp labels as the parameter load sets them from the filled text table, by IO mode and language, with
// or without the signal names of "name.txt".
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
    // Labels left by an earlier case must not pass for labels the load set.
    void init()
    {
        for (int i = 0; i < 10; ++i) {
            IoInputLabels[i].clear();
            IoOutputLabels[i].clear();
        }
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

    // "name.txt" gives the signal names, its lines as they are; the lamps keep their labels by IO mode
    // whatever the file holds, never blank.
    void nameFileGivesNamesLampsKeepLabels_data()
    {
        QTest::addColumn<bool>("hasFile");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("names");
        const QStringList none = Utf8({"", "", "", "", "", "", "", ""});
        QTest::newRow("no file") << false << QByteArray() << none;
        QTest::newRow("empty file") << true << QByteArray() << none;
        QTest::newRow("all eight names")
            << true << QByteArray(u8"模温\n顶出\n托退\n门锁\n合模允许\n顶针允许\n报警\n备用\n")
            << Utf8({u8"模温", u8"顶出", u8"托退", u8"门锁", u8"合模允许", u8"顶针允许", u8"报警", u8"备用"});
        QTest::newRow("fewer lines than names, no last line end")
            << true << QByteArray(u8"模温\n顶出") << Utf8({u8"模温", u8"顶出", "", "", "", "", "", ""});
        QTest::newRow("empty and blank lines")
            << true << QByteArray(u8"\n安全门关\n  \n") << Utf8({"", u8"安全门关", "  ", "", "", "", "", ""});
        QTest::newRow("byte-order mark")
            << true << QByteArray("\xEF\xBB\xBF") + QByteArray(u8"门\n") << Utf8({u8"门", "", "", "", "", "", "", ""});
        QTest::newRow("CRLF line ends")
            << true << QByteArray("A\r\nB\r\n\r\nD\r\n") << Utf8({"A", "B", "", "D", "", "", "", ""});
        QTest::newRow("lines beyond the eighth are not names")
            << true << QByteArray("1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n") << Utf8({"1", "2", "3", "4", "5", "6", "7", "8"});
    }
    void nameFileGivesNamesLampsKeepLabels()
    {
        QFETCH(bool, hasFile);
        QFETCH(QByteArray, file);
        QFETCH(QStringList, names);
        TestWorkDir dir;
        for (int i = 0; i < 8; ++i)
            IoSignalNames[i].clear();
        if (hasFile)
            QVERIFY(dir.writeFile(QStringLiteral("name.txt"), file));
        QVERIFY(WriteSysparamFile(QStringLiteral("PARAM.db"),
                                  {{"numFailDetect", QStringLiteral("0 0 0 0 0 0 0 0")},
                                   {"system2", QStringLiteral("0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0")}}));
        QVERIFY(Load());
        QCOMPARE(LanguageIndex, 0);
        QStringList shownInputs, shownOutputs, shownNames;
        for (int i = 0; i < 5; ++i) {
            shownInputs << IoInputLabels[i];
            shownOutputs << IoOutputLabels[i];
        }
        for (int i = 0; i < 8; ++i)
            shownNames << IoSignalNames[i];
        QCOMPARE(shownInputs, Utf8({u8"开模终", u8"安全门", u8"托退终", u8"保留", u8"保留"}));
        QCOMPARE(shownOutputs, Utf8({u8"合模", u8"顶针", u8"警报", u8"保留", u8"保留"}));
        QCOMPARE(shownNames, names);
    }

private:
    static QStringList Utf8(std::initializer_list<const char *> texts)
    {
        QStringList list;
        for (const char *t : texts)
            list << QString::fromUtf8(t);
        return list;
    }

    static bool Load()
    {
        bool loaded = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("tstLamp"));
            db.setDatabaseName(QStringLiteral("PARAM.db"));
            SysParam record;
            loaded = db.open() && SysParam::Load(&record, QSqlQuery(db));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("tstLamp"));
        return loaded;
    }
};

QTEST_GUILESS_MAIN(TestLampLabels)
#include "tst_lamplabels.moc"
