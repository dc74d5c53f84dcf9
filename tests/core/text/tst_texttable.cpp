// Operator text table: shape of the filled table, placeholders, the rows given in all four languages,
// the lamp-label rows, and the reading of the text data.
#include <QtTest>

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <iterator>

#include "core/system/globals.h"
#include "core/text/texttable.h"

namespace {

// Checks the operator text table as filled from the shipped data, and the parser that reads such
// data. The table is one flat array with the languages of a row side by side, so row 110 in
// English is cell 110 * 4 + 1 = 441. Tests of the texts need the table filled first, which
// initTestCase does; the parser tests work on small tables of their own and leave the shared one
// alone. The expected empty rows, the unused numbers and the row count depend on each other, so
// adding or removing a row usually means changing several of them.
QString Text(int row, int language) { return TextTable[row * TextLanguages + language]; }

// Placeholder numbers of a text in the order they appear.
QList<int> Placeholders(const QString &text)
{
    // Takes one digit after the percent sign, so a percent sign before anything else is passed
    // over. "周期%2秒" gives the list {2}.
    static const QRegularExpression placeholder(QStringLiteral("%(\\d)"));
    QList<int> found;
    auto it = placeholder.globalMatch(text);
    while (it.hasNext())
        found << it.next().captured(1).toInt();
    return found;
}

// Sorting lets languages place the same values in a different word order. Repeats stay in the
// list, so a placeholder used twice in one language must be used twice in the others. The argument
// is a copy, and the caller's list keeps its order.
QList<int> Sorted(QList<int> list)
{
    std::sort(list.begin(), list.end());
    return list;
}

// The last row that carries text.
constexpr int kLastRow = 656;
// Numbers below it that carry no text at all.
const QSet<int> kUnusedRows = {153, 321, 322, 530, 531, 532, 533, 534, 535, 536, 537, 538, 539};

}  // namespace

class TestTextTable : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        FillTextTable();
    }

    void tableHasRoomForTwoThousandRows()
    {
        // 8192 cells at four languages a row make 2048 rows.
        QCOMPARE(int(std::size(TextTable)), 8192);
        // Starts at the first cell after the last row with text, 657 * 4 = 2628. The number in a
        // failure message is a cell; divide it by four for the row.
        for (int i = (kLastRow + 1) * TextLanguages; i < TextTableSize; ++i)
            QVERIFY2(TextTable[i].isEmpty(), qPrintable(QString::number(i)));
    }

    void emptyRowsByLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QList<int>>("emptyRows");
        // Row 578 is empty in all four languages but is not among the unused numbers, because the
        // data does have a line for it. The lists must be in ascending order, as the loop collects
        // rows that way and the comparison looks at order.
        QTest::newRow("Simplified Chinese") << 0 << QList<int>{578};
        QTest::newRow("English") << 1 << QList<int>{549, 552, 553, 555, 557, 561, 578};
        QTest::newRow("Traditional Chinese") << 2 << QList<int>{578};
        QTest::newRow("Japanese") << 3 << QList<int>{557, 578};
    }
    void emptyRowsByLanguage()
    {
        QFETCH(int, language);
        QFETCH(QList<int>, emptyRows);
        QList<int> empty;
        for (int row = 0; row <= kLastRow; ++row) {
            if (Text(row, language).isEmpty() && !kUnusedRows.contains(row))
                empty << row;
        }
        QCOMPARE(empty, emptyRows);
        // The loop above passes over the unused numbers, so a text that turns up in one of them is
        // caught here.
        for (int row : kUnusedRows)
            QVERIFY2(Text(row, language).isEmpty(), qPrintable(QString::number(row)));
    }

    void placeholdersAgreeAcrossLanguages()
    {
        for (int row = 0; row <= kLastRow; ++row) {
            QList<int> reference;
            int referenceLanguage = -1;
            for (int l = 0; l < TextLanguages; ++l) {
                const QString text = Text(row, l);
                // A language without a text for the row has nothing to compare; such gaps are
                // pinned by emptyRowsByLanguage.
                if (text.isEmpty())
                    continue;
                const QList<int> found = Sorted(Placeholders(text));
                // Range is checked for every text, the reference included, so a wrong number
                // shared by all languages still fails.
                for (int n : found)
                    QVERIFY2(n >= 1 && n <= 6, qPrintable(QStringLiteral("row %1: %%2").arg(row).arg(n)));
                // The first language that has a text becomes the reference for the rest; -1 means
                // none has been found yet.
                if (referenceLanguage < 0) {
                    reference = found;
                    referenceLanguage = l;
                    continue;
                }
                QVERIFY2(found == reference,
                         qPrintable(QStringLiteral("row %1: language %2 differs from language %3")
                                        .arg(row).arg(l).arg(referenceLanguage)));
            }
        }
    }

    void rowsGivenInAllLanguages_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("texts");
        // The four texts must come in the order of the language index, 0 to 3, because the test
        // uses the position in the list as the language.
        auto addRow = [](int row, const char *zh, const char *en, const char *tw, const char *ja) {
            QTest::addRow("row %d", row) << row
                << QStringList{QString::fromUtf8(zh), QString::fromUtf8(en), QString::fromUtf8(tw),
                               QString::fromUtf8(ja)};
        };
        // Line breaks are compared exactly, including whether they are written as LF or CR LF,
        // which differs between languages and even within one text.
        addRow(0, u8"相机参数文件打开错误！", u8"Camera parameter file error!",
               u8"相機參數檔打開錯誤！", u8"カメラパラメータファイル\nのオープンエラー！");
        addRow(1, u8"区域参数文件错误，请还原\n参数组或联系供应商！",
               u8"Regional parameter file error, \r\n please restore the Parameter Group \r\n or contact the supplier!",
               u8"區域參數檔錯誤，請還原\n參數組或聯繫供應商！",
               u8"領域パラメータファイルが間違っています。\nパラメータグループを復元するか、ベンダーに連絡 \r\nしてください！");
        addRow(43, u8"    %1 号相机", u8"Camera %1", u8"    %1 號相機", u8"%1号カメラ");
        addRow(110, u8"周期%2秒", u8"Cycle %2S", u8"週期%2秒", u8"サイクル%2秒");
        addRow(286, u8"参数组还原为%1", u8"Restore the parameter group to %1", u8"參數組還原為%1",
               u8"パラメータグループが%1に復元しました");
        addRow(317, u8"简体中文", u8"English", u8"繁體中文", u8"日文");
        addRow(357, u8"密码错误，请重新输入！", u8"The password is wrong", u8"密碼錯誤，請重新輸入！",
               u8"パスワードが間違っています。\n再入力してください！");
        addRow(370, u8"松开手进入触摸屏校正...", u8"Release hand into TS calibration",
               u8"鬆開手進入觸控式螢幕校正...", u8"手を離してタッチパネル\n補正にに入ります..");
        // An empty string here means the language has no text for the row. The same gap is listed
        // in emptyRowsByLanguage_data, so filling it means changing both places.
        addRow(549, u8"早班 / 晚班", u8"", u8"早班 / 晚班", u8"早番/夜勤");
        addRow(552, u8"统计文件不存在，需要重启来生成它", u8"", u8"統計檔案不存在，需要重啓來生成它",
               u8"統計ファイルが存在しません。\n生成するには再起動が必要です");
        addRow(553, u8"冲压", u8"", u8"衝壓", u8"押し抜く");
        addRow(555, u8"温度报警控制合模", u8"", u8"溫度報警控制合模", u8"温度警報制御型締");
        addRow(557, u8"参数组:", u8"", u8"參數組:", u8"");
        addRow(561, u8"方向识别", u8"", u8"方向識別", u8"方向認識");
        addRow(603, u8"与qzt通讯不成功", u8"Unsuccessful communication with Qzt", u8"與qzt通訊不成功",
               u8"qzt との通信に失敗しました");
        addRow(626, u8"连续采集定时检测", u8"Continuous collection and timed detection",
               u8"連續採集定時檢測", u8"連続収集タイミング検出");
        addRow(634, u8"无新画面", u8"No new picture", u8"無新畫面", u8"新しい画像なし");
        addRow(635, u8"IO板未连接", u8"IO board not connected", u8"IO板未連接", u8"IOボード未接続");
        addRow(639, u8"IO板端口%1已断开，IO板未连接", u8"IO board port %1 was lost; the IO board is not connected",
               u8"IO板端口%1已斷開，IO板未連接", u8"IOボードのポート%1が切断されました。IOボードは未接続です");
        addRow(644, u8"文件无法打开", u8"it does not open", u8"檔案無法開啟", u8"ファイルを開けません");
    }
    void rowsGivenInAllLanguages()
    {
        QFETCH(int, row);
        QFETCH(QStringList, texts);
        for (int l = 0; l < TextLanguages; ++l)
            QCOMPARE(Text(row, l), texts.at(l));
    }

    // The temperature-alarm description takes its six values in one order in every language.
    void temperatureAlarmDescriptionTakesSixValuesInOrder()
    {
        QCOMPARE(Text(618, 0), QString::fromUtf8(u8"温度警报，低温警报为%1，高温警报为%2，发射率为%3，"
                                                 u8"温度类型为%4，发射温度%5，温度补偿%6"));
        // The list is left unsorted here, unlike in the comparison across languages, because the
        // order itself is the point.
        for (int l = 0; l < TextLanguages; ++l)
            QCOMPARE(Placeholders(Text(618, l)), (QList<int>{1, 2, 3, 4, 5, 6}));
    }

    void cycleRowTakesOneValue_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Simplified Chinese") << 0 << QString::fromUtf8(u8"周期12秒");
        QTest::newRow("English") << 1 << QStringLiteral("Cycle 12S");
    }
    void cycleRowTakesOneValue()
    {
        QFETCH(int, language);
        QFETCH(QString, expected);
        // The row holds %2 and no %1. QString::arg replaces the lowest number present, so a single
        // call still fills it: "Cycle %2S" becomes "Cycle 12S".
        QCOMPARE(Text(110, language).arg(12), expected);
    }

    void groupRestoreLineEndsWithTheGroup_data()
    {
        // Japanese has no row because its text goes on after the group name, with に復元しました.
        QTest::addColumn<int>("language");
        QTest::newRow("Simplified Chinese") << 0;
        QTest::newRow("English") << 1;
        QTest::newRow("Traditional Chinese") << 2;
    }
    void groupRestoreLineEndsWithTheGroup()
    {
        QFETCH(int, language);
        QVERIFY(Text(286, language).arg(QStringLiteral("mouldA")).endsWith(QLatin1String("mouldA")));
    }

    void textRowFollowsTheDisplayLanguage()
    {
        const int saved = LanguageIndex;
        // TextRow takes only the row and reads the language from this global. The earlier value is
        // put back at the end, as the other tests should not see the change.
        LanguageIndex = 1;
        QCOMPARE(TextRow(317), QStringLiteral("English"));
        LanguageIndex = 2;
        QCOMPARE(TextRow(317), QString::fromUtf8(u8"繁體中文"));
        LanguageIndex = saved;
    }

    // The IO lamps are labelled from these rows, by IO mode.
    void lampLabelRows_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("chinese");
        QTest::addColumn<QString>("english");
        const QList<QPair<int, QPair<const char *, const char *>>> rows = {
            {301, {u8"开模终", "Open"}}, {302, {u8"安全门", "Safety"}}, {303, {u8"托退终", "Back"}},
            {304, {u8"保留", "RSV"}}, {305, {u8"合模", "Clmp"}}, {306, {u8"顶针", "Thim"}},
            {307, {u8"警报", "Alrm"}}, {376, {u8"左模", "Left mold"}}, {377, {u8"右模", "Right mold"}},
            {378, {u8"转模", "Transfer mold"}}, {379, {u8"移左止", "Shift left"}},
            {380, {u8"复位键", "Reset key"}}, {381, {u8"启动键", "Start key"}},
            {382, {u8"移右止", "Shift right"}}};
        for (const auto &r : rows)
            QTest::addRow("row %d", r.first) << r.first << QString::fromUtf8(r.second.first)
                                             << QString::fromLatin1(r.second.second);
    }
    void lampLabelRows()
    {
        QFETCH(int, row);
        QFETCH(QString, chinese);
        QFETCH(QString, english);
        QCOMPARE(Text(row, 0), chinese);
        QCOMPARE(Text(row, 1), english);
        // Traditional Chinese and Japanese labels are only required to exist; their wording is not
        // fixed here.
        QVERIFY(!Text(row, 2).isEmpty());
        QVERIFY(!Text(row, 3).isEmpty());
    }

    // Escapes and blanks of texts taken from elsewhere survive the data file.
    void quotedTextsKeepTheirForm_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("expected");
        // The blanks at both ends and in the middle are part of the label, so the reader must not
        // trim what stands between the quotes.
        QTest::newRow("blank padding") << 16 << 0 << QString::fromUtf8(u8" 保    留 ");
        QTest::newRow("CR LF") << 134 << 0
            << QString::fromUtf8(u8"没有检测到可用的摄像机，请检查连线！\r\n是否清除相机SN码？");
        QTest::newRow("double quotes") << 296 << 0 << QString::fromUtf8(u8"请点击\"确定\"退出");
        QTest::newRow("English double quotes") << 68 << 1
            << QStringLiteral("If you want to delete the first \r\ntemplate, please click \"Resample\"!");
        // An English text can begin with a full-width comma, which is why joining has to know that
        // sign as well.
        QTest::newRow("full-width comma") << 86 << 1
            << QString::fromUtf8(u8"，Changing the maximum gradation from %1 to %2");
    }
    void quotedTextsKeepTheirForm()
    {
        QFETCH(int, row);
        QFETCH(int, language);
        QFETCH(QString, expected);
        QCOMPARE(Text(row, language), expected);
    }

    void shippedDataHasNoBadLine()
    {
        QFile file(QStringLiteral(":/texts/texttable.tsv"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // A separate table keeps this second reading away from the shared one.
        std::vector<QString> table(TextTableSize);
        // Begins at -1 so that the 0 expected below shows the parser really wrote its count.
        int bad = -1;
        // The return value counts rows read: numbers 0 to 656 make 657, less 13 unused ones, gives
        // 644. Row 578 counts although its texts are empty.
        QCOMPARE(ParseTextTable(file.readAll(), table.data(), TextTableSize, &bad), kLastRow + 1 - kUnusedRows.size());
        QCOMPARE(bad, 0);
    }

    void parserDecodesEscapes()
    {
        // Sixteen cells are four rows of four languages, so the valid row numbers are 0 to 3.
        std::vector<QString> table(16);
        // Doubled backslashes reach the parser as single ones, so it sees a backslash and an n,
        // not a line break. The comment and the blank line count neither as rows nor as bad lines,
        // and the last line may end in CR LF.
        const QByteArray data = "# comment\n"
                                "\n"
                                "2\t\" a\\nb \"\t\"c\\r\\nd\"\t\"\\\"q\\\" \\\\\"\t\"\"\r\n";
        int bad = -1;
        QCOMPARE(ParseTextTable(data, table.data(), 16, &bad), 1);
        QCOMPARE(bad, 0);
        // Row 2 begins at cell 2 * 4 = 8.
        QCOMPARE(table[8], QStringLiteral(" a\nb "));
        QCOMPARE(table[9], QStringLiteral("c\r\nd"));
        QCOMPARE(table[10], QStringLiteral("\"q\" \\"));
        QCOMPARE(table[11], QString());
    }

    void parserSkipsBadLines_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("three texts") << QByteArray("1\t\"a\"\t\"b\"\t\"c\"");
        QTest::newRow("five texts") << QByteArray("1\t\"a\"\t\"b\"\t\"c\"\t\"d\"\t\"e\"");
        QTest::newRow("unquoted text") << QByteArray("1\t\"a\"\tb\t\"c\"\t\"d\"");
        QTest::newRow("no closing quote") << QByteArray("1\t\"a\"\t\"b\"\t\"c\"\t\"d");
        QTest::newRow("unknown escape") << QByteArray("1\t\"a\\x\"\t\"b\"\t\"c\"\t\"d\"");
        QTest::newRow("no row number") << QByteArray("x\t\"a\"\t\"b\"\t\"c\"\t\"d\"");
        // Row 4 would begin at cell 16, just past the end of the table.
        QTest::newRow("row out of range") << QByteArray("4\t\"a\"\t\"b\"\t\"c\"\t\"d\"");
        // Row 2 is already taken by the good line that the test puts in front of this one.
        QTest::newRow("row repeated") << QByteArray("2\t\"a\"\t\"b\"\t\"c\"\t\"d\"");
    }
    void parserSkipsBadLines()
    {
        QFETCH(QByteArray, line);
        std::vector<QString> table(16);
        int bad = -1;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^text table line 2 skipped")));
        const QByteArray data = "2\t\"x\"\t\"y\"\t\"z\"\t\"w\"\n" + line + "\n3\t\"e\"\t\"f\"\t\"g\"\t\"h\"\n";
        // Two rows are read, because a bad line is skipped without ending the reading.
        QCOMPARE(ParseTextTable(data, table.data(), 16, &bad), 2);
        QCOMPARE(bad, 1);
        // Cell 4 is where row 1 would begin. It stays empty even when the first text is good and a
        // later one is not, so a line is stored whole or not at all.
        QCOMPARE(table[4], QString());
        // In the repeated-row case this shows that the first line wins: the later "a" does not
        // replace "x".
        QCOMPARE(table[8], QStringLiteral("x"));
        QCOMPARE(table[12], QStringLiteral("e"));
    }
};

// Needs no display, since the tests only handle strings and a resource file. The moc include below
// is required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestTextTable)
#include "tst_texttable.moc"
