// Caption fitting: one line when it fits, two lines broken at the blank, script change or katakana word
// nearest the middle, between Han words of the table (then any Han characters) only when a readable single
// line does not fit either, smaller only when two lines do not fit, and the smallest size with `fits` false;
// the words a row's caption breaks between are that row's own.
#include <QFontMetrics>
#include <QPushButton>
#include <QVector>
#include <QtTest>

#include "core/system/globals.h"
#include "core/text/texttable.h"
#include "widgets/captionfit.h"

namespace {
int Width(const QString &text, int pixelSize)
{
    QFont font;
    font.setPixelSize(pixelSize);
    return QFontMetrics(font).horizontalAdvance(text);
}
int Height(int pixelSize)
{
    QFont font;
    font.setPixelSize(pixelSize);
    return QFontMetrics(font).height();
}

// A small text table and its word marks, laid out as TextTable is.
struct FixtureTable
{
    static constexpr int Rows = 4;
    QVector<QString> texts = QVector<QString>(Rows * TextLanguages);
    QVector<QString> marked = QVector<QString>(Rows * TextLanguages);

    void Set(int row, int language, const QString &text, const QString &marks = QString())
    {
        texts[row * TextLanguages + language] = text;
        marked[row * TextLanguages + language] = marks;
    }
    void Use() const { CaptionFit::UseWordTable(texts.constData(), marked.constData(), texts.size()); }
};

// How `caption` is fitted into a box that holds the two lines of `shown` at 16 pixels but not the caption
// on one line at the readable size, so only where it may break decides.
QString Fitted(const QString &caption, const QString &shown)
{
    const QStringList lines = shown.split(QLatin1Char('\n'));
    const QSize box(qMax(Width(lines.at(0), 16), Width(lines.at(1), 16)) + 1, 2 * Height(16));
    return CaptionFit::Fit(caption, QFont(), 22, box).text;
}
}  // namespace

class TestCaptionFit : public QObject
{
    Q_OBJECT
private slots:
    // The text table's Japanese texts tell where a katakana compound parts.
    void initTestCase() { FillTextTable(); }
    // A test that gave a fixture table of its own gives the program's back.
    void cleanup() { CaptionFit::UseWordTable(nullptr, nullptr, 0); }

    void fit_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("smaller");
        const int w = Width(QStringLiteral("Stop Detection"), 22);
        const int h = Height(22);
        QTest::newRow("fits on one line") << "Stop Detection" << QSize(w + 2, h) << "Stop Detection" << false;
        QTest::newRow("two lines at the blank nearest the middle")
            << "Stop Detection" << QSize(w - 10, 2 * h) << "Stop\nDetection" << false;
        QTest::newRow("three words: the middle blank") << "Cavity manual capture"
                                                       << QSize(Width("Cavity manual", 22) + 1, 2 * h)
                                                       << "Cavity manual\ncapture" << false;
        // Han parts where the table's texts part its words, only then between any two characters.
        Broken("no blanks: between Han words of the table", "模腔手动抓拍", "模腔手动\n抓拍", 16, true);
        Broken("a Han word of the table before a smaller size", "校準觸控式螢幕", "校準\n觸控式螢幕", 16, true);
        QTest::newRow("no Han words of the table: between characters")
            << QString::fromUtf8("甲乙丙丁戊己") << QSize(Width(QString::fromUtf8("甲乙丙"), 22) + 1, 2 * h)
            << QString::fromUtf8("甲乙丙\n丁戊己") << false;
        QTest::newRow("one word: smaller, never broken")
            << "Template" << QSize(Width("Template", 22) - 10, 2 * h) << "Template" << true;
        QTest::newRow("one line high: smaller on one line")
            << "Stop Detection" << QSize(w - 10, h) << "Stop Detection" << true;
        // Broken where a reader breaks, never inside "NG", a number or a katakana word.
        Broken("Han before Latin letters", "最近NG图", "最近\nNG图", 22, false);
        // No reader's break: smaller on one line while it is readable, rather than "1" / "号相机".
        QTest::newRow("a number stays with its counter")
            << QString::fromUtf8("1号相机") << QSize(Width(QString::fromUtf8("相机"), 22) + 1, 2 * h)
            << QString::fromUtf8("1号相机") << true;
        QTest::newRow("a number before a blank stays with its counter")
            << QString::fromUtf8("1 号相机") << QSize(Width(QString::fromUtf8("号相机"), 22) + 1, 2 * h)
            << QString::fromUtf8("1 号相机") << true;
        Broken("a number after a blank stays with its word", "Camera 1 NG", "Camera 1\nNG", 22, false);
        Broken("Han before katakana", "最大オフセット", "最大\nオフセット", 18, true);
        Broken("a katakana word kept whole", "入力タイムアウト", "入力\nタイムアウト", 16, true);
        Broken("katakana before Han", "テンプレート枚数", "テンプレート\n枚数", 16, true);
        Broken("a lamp's signal name", "エジェクタ後退", "エジェクタ\n後退", 18, true);
        Broken("a particle stays with its word", "グループの復元", "グループの\n復元", 14, true);
        Broken("two katakana words of the table part as at a blank", "パラメータグループの復元",
               "パラメータ\nグループの復元", 20, true);
        // A single Han character stays with the katakana word it is written before: the caption is made
        // smaller on one line instead of "再" / "サンプリング".
        QTest::newRow("a one-character prefix stays with its word")
            << QString::fromUtf8("再サンプリング") << QSize(Width(QString::fromUtf8("再サンプリング"), 16) + 1, 2 * h)
            << QString::fromUtf8("再サンプリング") << true;
        QTest::newRow("a number and its counter stay with their word")
            << QString::fromUtf8("1号カメラ") << QSize(Width(QString::fromUtf8("1号カメラ"), 16) + 1, 2 * h)
            << QString::fromUtf8("1号カメラ") << true;
        // Only a katakana compound too wide for one readable line is broken inside, between its words.
        Broken("a katakana compound between its words", "システムパラメータ", "システム\nパラメータ", 16, true);
        // A decimal number keeps its unit on its line; it parts from the word before it instead.
        Broken("a decimal number with its unit", "Delay 0.5 s", "Delay\n0.5 s", 22, false);
        Broken("a decimal number with its Han unit", "延时 0.5 秒", "延时\n0.5 秒", 22, false);
        // Inside a katakana word only as the last resort, and never before the prolonged sound mark.
        // パラメータ parts as パラ / メータ between two words of the table; パスワード, one word, parts
        // before ワ rather than before ー, where the second line would begin with it.
        Broken("a compound with the prolonged sound mark", "パラメータ", "パラ\nメータ", 16, true);
        QTest::newRow("no line begins with the prolonged sound mark")
            << QString::fromUtf8("パスワード")
            << QSize(qMax(Width(QString::fromUtf8("ワード"), 16), Width(QString::fromUtf8("パスワ"), 16)) + 1, 2 * Height(16))
            << QString::fromUtf8("パス\nワード") << true;
        // ターゲット, one word, parts before ゲ rather than before the small ッ.
        QTest::newRow("no line begins with a small tsu")
            << QString::fromUtf8("ターゲット")
            << QSize(qMax(Width(QString::fromUtf8("ゲット"), 16), Width(QString::fromUtf8("ターゲ"), 16)) + 1, 2 * Height(16))
            << QString::fromUtf8("ター\nゲット") << true;
        QTest::newRow("a katakana word alone: smaller, never broken")
            << QString::fromUtf8("タイムアウト") << QSize(Width(QString::fromUtf8("タイムアウト"), 22) - 20, 2 * h)
            << QString::fromUtf8("タイムアウト") << true;
    }

    // A row whose box holds the two lines of `shown` at `pixelSize` but not the caption on one line at the
    // readable size, so only the break place decides.
    static void Broken(const char *name, const char *caption, const char *shown, int pixelSize, bool smaller)
    {
        const QString text = QString::fromUtf8(shown);
        const QStringList lines = text.split('\n');
        const int width = qMax(Width(lines.at(0), pixelSize), Width(lines.at(1), pixelSize)) + 1;
        QTest::newRow(name) << QString::fromUtf8(caption) << QSize(width, 2 * Height(pixelSize)) << text << smaller;
    }
    void fit()
    {
        QFETCH(QString, caption);
        QFETCH(QSize, box);
        QFETCH(QString, text);
        QFETCH(bool, smaller);
        const CaptionFit::Result fitted = CaptionFit::Fit(caption, QFont(), 22, box);
        QVERIFY(fitted.fits);
        QCOMPARE(fitted.text, text);
        QCOMPARE(fitted.pixelSize < 22, smaller);
        // Whatever was chosen, every line lies inside the box.
        for (const QString &line : fitted.text.split('\n'))
            QVERIFY(Width(line, fitted.pixelSize) <= box.width());
        QVERIFY(fitted.text.count('\n') * Height(fitted.pixelSize) + Height(fitted.pixelSize) <= box.height());
    }

    void tooSmallEvenAtTheSmallestSize()
    {
        const CaptionFit::Result fitted = CaptionFit::Fit(QStringLiteral("Temperature wave"), QFont(), 16, QSize(5, 5));
        QVERIFY(!fitted.fits);
        QCOMPARE(fitted.pixelSize, int(CaptionFit::SmallestPixelSize));
        QCOMPARE(fitted.text, QStringLiteral("Temperature\nwave"));
    }

    void applyKeepsTheCaption()
    {
        QPushButton button;
        CaptionFit::Apply(&button, QStringLiteral("Stop Detection"), 22,
                          QSize(Width(QStringLiteral("Detection"), 22) + 4, 3 * Height(22)));
        QCOMPARE(button.text(), QStringLiteral("Stop\nDetection"));
        QCOMPARE(CaptionFit::Caption(&button), QStringLiteral("Stop Detection"));
        QCOMPARE(button.styleSheet(), QStringLiteral("font-size: 22px;"));
        QCOMPARE(CaptionFit::AppliedPixelSize(&button), 22);
    }

    // The least size of a fitted caption: five sixths of what one line of its neighbours takes in the
    // box, down to the readable size; in a box lower than the font, of the largest whose line stands in
    // it, as every caption there is fitted.
    void leastPixelSize_data()
    {
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<int>("boxHeight");
        QTest::addColumn<int>("least");
        QTest::newRow("a row's caption") << 26 << 50 << 22;
        QTest::newRow("a button's caption") << 18 << 50 << 15;
        QTest::newRow("a column's button") << 16 << 40 << 14;
        QTest::newRow("down to the readable size") << 14 << 50 << 12;
        QTest::newRow("a font below the readable size") << 11 << 50 << 11;
        int standing = 44;
        QFont font;
        for (; standing > 1; --standing) {
            font.setPixelSize(standing);
            if (QFontMetrics(font).height() <= 36)
                break;
        }
        QTest::newRow("a box lower than the font") << 44 << 36 << (5 * standing + 5) / 6;
    }
    void leastPixelSize()
    {
        QFETCH(int, pixelSize);
        QFETCH(int, boxHeight);
        QFETCH(int, least);
        QFont font;
        font.setPixelSize(pixelSize);
        QCOMPARE(CaptionFit::LeastPixelSize(font, boxHeight), least);
    }

    // Where a caption breaks between words written with no blank is its own row's: editing one row of
    // the text table never moves where another row's caption breaks; a text that is no row breaks where
    // the table's texts part words; the compiled-in marks are those of the table's texts as they are.
    void editingOneRowKeepsAnotherRowsBreak_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("marks");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("edited");
        QTest::addColumn<QString>("shown");
        using L = Languages::Index;
        QTest::newRow("a Han word that another row no longer writes")
            << int(L::TraditionalChinese) << QString::fromUtf8("校準觸控式螢幕") << QString::fromUtf8("校準|觸控式螢幕")
            << QString::fromUtf8("校準") << QString::fromUtf8("校正") << QString::fromUtf8("校準\n觸控式螢幕");
        QTest::newRow("a row marked nowhere, where another row comes to write a word")
            << int(L::SimplifiedChinese) << QString::fromUtf8("甲乙丙丁戊己") << QString() << QString()
            << QString::fromUtf8("甲乙") << QString::fromUtf8("甲乙丙\n丁戊己");
        QTest::newRow("a katakana word that another row no longer writes")
            << int(L::Japanese) << QString::fromUtf8("システムパラメータ") << QString::fromUtf8("システム|パラメータ")
            << QString::fromUtf8("パラメータ") << QString::fromUtf8("パラメーター")
            << QString::fromUtf8("システム\nパラメータ");
    }

    void editingOneRowKeepsAnotherRowsBreak()
    {
        QFETCH(int, language);
        QFETCH(QString, caption);
        QFETCH(QString, marks);
        QFETCH(QString, other);
        QFETCH(QString, edited);
        QFETCH(QString, shown);
        FixtureTable table;
        table.Set(0, language, caption, marks);
        table.Set(1, language, other);
        table.Set(2, Languages::Japanese, QString::fromUtf8("システム"));
        table.Use();
        QCOMPARE(Fitted(caption, shown), shown);
        table.Set(1, language, edited);
        table.Use();
        QCOMPARE(Fitted(caption, shown), shown);
    }

    void aTextThatIsNoRowBreaksWhereTheTableWritesWords()
    {
        FixtureTable table;
        table.Set(0, Languages::TraditionalChinese, QString::fromUtf8("校準"));
        table.Set(1, Languages::TraditionalChinese, QString::fromUtf8("觸控式螢幕"));
        table.Use();
        const QString composed = QString::fromUtf8("校準觸控式螢幕");
        QCOMPARE(Fitted(composed, QString::fromUtf8("校準\n觸控式螢幕")), QString::fromUtf8("校準\n觸控式螢幕"));
    }

    void aMarkOfAnEditedTextIsStale()
    {
        FixtureTable table;
        table.Set(0, Languages::TraditionalChinese, QString::fromUtf8("校正觸控式螢幕"), QString::fromUtf8("校準觸控|式螢幕"));
        table.Set(1, Languages::TraditionalChinese, QString::fromUtf8("觸控式螢幕"));
        QCOMPARE(CaptionFit::StaleWordMarks(table.texts.constData(), table.marked.constData(), table.texts.size()),
                 QStringList{QStringLiteral("row 0 language 2")});
        // Stale, it marks nothing: the row breaks none of its runs between words, neither at the stale mark
        // nor where another row writes a word.
        table.Use();
        QVERIFY(CaptionFit::HanWordBreaks(QString::fromUtf8("校正觸控式螢幕")).isEmpty());
    }

    void theTablesMarksAreOfItsTexts()
    {
        FillTextTable();
        QVector<QString> marked(TextTableSize);
        QVERIFY(ReadTextWordMarks(marked.data(), marked.size()) > 0);
        const QStringList stale = CaptionFit::StaleWordMarks(TextTable, marked.constData(), TextTableSize);
        QVERIFY2(stale.isEmpty(), qPrintable(QStringLiteral("marked texts that are no longer their rows' texts: ")
                                             + stale.join(QStringLiteral(", "))));
    }

    void aMalformedMarksLineIsSkipped()
    {
        QString marked[2 * TextLanguages];
        int bad = 0;
        const QByteArray data = QByteArray("# comment\n") + "1\tja_JP\t\"" + QString::fromUtf8("システム|パラメータ").toUtf8()
                                + "\"\n1\txx_XX\t\"a\"\n5\tzh_CN\t\"a\"\n0\tzh_CN\tno quotes\n";
        QCOMPARE(ParseTextWordMarks(data, marked, 2 * TextLanguages, &bad), 1);
        QCOMPARE(bad, 3);
        QCOMPARE(marked[1 * TextLanguages + Languages::Japanese], QString::fromUtf8("システム|パラメータ"));
    }
};

QTEST_MAIN(TestCaptionFit)
#include "tst_captionfit.moc"
