// Joining text pieces: English keeps words apart where pieces and values meet, Chinese and Japanese run
// them together as they are; the settings change line and the NG line of the operator log read so.
#include <QtTest>

#include "core/params/sysparam.h"
#include "core/params/sysparamslots.h"
#include "core/system/globals.h"
#include "core/text/textjoin.h"
#include "core/text/texttable.h"
#include "settings/dialog/settingschangeline.h"

// Checks how operator texts are put together: pieces joined, values filled into placeholders, and
// both working in a whole settings change line. The rows of each _data slot feed the slot of the
// same name, which fetches them by column name and compares one result. Joining and filling take
// the language as an argument, while the change line takes none and follows the global
// LanguageIndex. The text table has to be filled before that line is built, so this is done once
// before any test.
class TestTextJoin : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { FillTextTable(); }
    // Runs after every data row, even a failed one, so a language set by the settings line test
    // does not leak into the next row.
    void cleanup() { LanguageIndex = 0; }

    void join_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("pieces");
        QTest::addColumn<QString>("joined");
        QTest::newRow("English words meet") << 1 << QStringList{"Camera 1 Camera 2", "Alarm"}
                                            << "Camera 1 Camera 2 Alarm";
        QTest::newRow("English after a colon") << 1 << QStringList{"Alarm clear method:", "Don't Detect"}
                                               << "Alarm clear method: Don't Detect";
        // The blank that ends the first piece is enough; a second one would show as a gap before
        // "active".
        QTest::newRow("English blank already there") << 1 << QStringList{", Output 1 is changed to ", "active"}
                                                     << ", Output 1 is changed to active";
        QTest::newRow("English comma goes on") << 1 << QStringList{"Modify the system parameters", ", the password"}
                                               << "Modify the system parameters, the password";
        // The full-width comma counts as a comma too: no blank goes before it, even in English.
        QTest::newRow("English wide comma goes on") << 1 << QStringList{"Spot", "，Changing the area"}
                                                    << "Spot，Changing the area";
        // The side of the bracket matters: nothing follows an opening one, but a word before it
        // keeps its blank, as the next row shows.
        QTest::newRow("English opening bracket") << 1 << QStringList{"Camera (", "1)"} << "Camera (1)";
        QTest::newRow("English blank before an opening bracket") << 1 << QStringList{"Camera 1", "(x)"}
                                                                 << "Camera 1 (x)";
        // Empty pieces add neither text nor a blank, so the result has no blank at either end.
        QTest::newRow("English empty pieces") << 1 << QStringList{"", "Alarm", ""} << "Alarm";
        // The blank before 报警 belongs to the piece itself; outside English, pieces are neither
        // spaced nor trimmed.
        QTest::newRow("Chinese runs together") << 0 << QStringList{"1号相机、2号相机", " 报警"}
                                               << "1号相机、2号相机 报警";
        QTest::newRow("Chinese words meet") << 0 << QStringList{"模腔", "检测"} << "模腔检测";
        // The language decides, not the letters: a Latin word beside a Chinese one still gets no
        // blank.
        QTest::newRow("Traditional Chinese") << 2 << QStringList{"Camera", "報警"} << "Camera報警";
        QTest::newRow("Japanese") << 3 << QStringList{"1号カメラ", "警報"} << "1号カメラ警報";
    }
    void join()
    {
        QFETCH(int, language);
        QFETCH(QStringList, pieces);
        QFETCH(QString, joined);
        QCOMPARE(TextJoin::Join(pieces, language), joined);
    }

    void fill_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("filled");
        // The pattern has a blank before %1 but none after it, so only the missing one is added:
        // "%1is" becomes "Mold is".
        QTest::newRow("English value touches a word")
            << 1 << ", The time delay for detection %1is changed from %2 to %3" << QStringList{"Mold", "0", "2"}
            << ", The time delay for detection Mold is changed from 0 to 2";
        QTest::newRow("English value after a word") << 1 << "camera%1 failed" << QStringList{"2"} << "camera 2 failed";
        QTest::newRow("English spaced as written") << 1 << "Camera %1 has deleted the %2 template "
                                                   << QStringList{"1", "3"} << "Camera 1 has deleted the 3 template ";
        // Brackets, the percent sign and the equals sign take no blank, and a percent sign without
        // a digit stays as text.
        QTest::newRow("English next to signs") << 1 << "(%1%) %2=%3" << QStringList{"50", "a", "b"} << "(50%) a=b";
        // Values go in without being read again for placeholders. Chained QString::arg calls would
        // give "x and x", as the first value's own %2 would be replaced by the second.
        QTest::newRow("value holding a placeholder") << 1 << "%1 and %2" << QStringList{"%2", "x"} << "%2 and x";
        QTest::newRow("missing value stays") << 1 << "%1 of %3" << QStringList{"a"} << "a of %3";
        QTest::newRow("Chinese") << 0 << "，%1延时从%2改为%3" << QStringList{"模腔", "0", "2"} << "，模腔延时从0改为2";
        QTest::newRow("Japanese") << 3 << "%1号カメラ%2" << QStringList{"1", "abc"} << "1号カメラabc";
    }
    void fill()
    {
        QFETCH(int, language);
        QFETCH(QString, pattern);
        QFETCH(QStringList, values);
        QFETCH(QString, filled);
        QCOMPARE(TextJoin::Fill(pattern, values, language), filled);
    }

    // The settings change line of a delay change, read in each language.
    void settingsLineKeepsWordsApart_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("line");
        QTest::newRow("English") << 1
                                 << "Modify the system parameters, The time delay for detection Mold is changed from 0 to 2"
                                    ", Semiauto is changed to active";
        // The blank before 改为 stands although Chinese joining adds none, so the expected line must
        // keep it.
        QTest::newRow("Simplified Chinese") << 0 << "修改了系统参数，模腔延时从0改为2，半自动 改为启用";
        QTest::newRow("Japanese") << 3 << "システムパラメータを変更しました、金型遅延を0から2に変更、半自動 →有効";
    }
    void settingsLineKeepsWordsApart()
    {
        QFETCH(int, language);
        QFETCH(QString, line);
        // Has to be set before Build is called, which has no language argument.
        LanguageIndex = language;
        SysParam before;
        // Starting from a copy keeps all other slots equal, so the line holds just the two changes
        // made below: slot 73 from 0 to 2 and slot 118 from 0 to 1, in that order.
        SysParam after = before;
        before.slot[73] = 0;
        after.slot[73] = 2;
        before.slot[118] = 0;
        after.slot[118] = 1;
        QCOMPARE(SettingsChangeLine::Build(before, after), line);
    }
};

QTEST_MAIN(TestTextJoin)
#include "tst_textjoin.moc"
