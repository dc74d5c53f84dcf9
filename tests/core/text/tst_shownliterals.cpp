// No text the program shows bypasses the two text systems: every string literal of the program's sources
// that holds Chinese or Japanese script is the argument of a translation call (tr(), translate(), the
// NOOP markers and the files' own Tr() wrappers), part of a log line, or one of the few kept literals
// named below with the reason they are no operator text. A Simplified-Chinese literal handed to a box
// directly reads in Simplified Chinese on every language; a small fixture shows the scan finding one.
#include <QtTest>

#include <QRegularExpression>

#include "programsources.h"

namespace {

// Calls whose string arguments reach the screen through the translation files.
const QSet<QString> &TranslatingCalls()
{
    static const QSet<QString> calls = {
        QStringLiteral("tr"),         QStringLiteral("translate"),         QStringLiteral("QT_TR_NOOP"),
        QStringLiteral("QT_TRANSLATE_NOOP"), QStringLiteral("QT_TRANSLATE_NOOP3"), QStringLiteral("Tr"),
        QStringLiteral("Translated")};
    return calls;
}

bool Scripted(const QString &text)
{
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if ((u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3040 && u <= 0x30FF))
            return true;
    }
    return false;
}

struct Literal
{
    int line;
    QString text;
};

// The scripted string literals of one C++ source that stand outside a translation call and a log line.
QList<Literal> UntranslatedLiterals(const QString &source)
{
    static const QRegularExpression logCall(QStringLiteral("\\bq(C?)(Info|Warning|Debug|Critical|Fatal)\\b"));
    QList<Literal> found;
    QStringList callees;  // the call of each open parenthesis, innermost last
    int statementStart = 0;
    int line = 1;
    const int n = source.size();
    auto identifierBefore = [&](int end) {
        int i = end;
        while (i > 0 && source.at(i - 1).isSpace())
            --i;
        const int stop = i;
        while (i > 0 && (source.at(i - 1).isLetterOrNumber() || source.at(i - 1) == QLatin1Char('_')))
            --i;
        return source.mid(i, stop - i);
    };
    for (int i = 0; i < n; ++i) {
        const QChar c = source.at(i);
        if (c == QLatin1Char('\n')) {
            ++line;
        } else if (c == QLatin1Char('/') && i + 1 < n && source.at(i + 1) == QLatin1Char('/')) {
            while (i + 1 < n && source.at(i + 1) != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && source.at(i + 1) == QLatin1Char('*')) {
            for (i += 2; i + 1 < n && !(source.at(i) == QLatin1Char('*') && source.at(i + 1) == QLatin1Char('/')); ++i)
                line += source.at(i) == QLatin1Char('\n');
            ++i;
        } else if (c == QLatin1Char('\'') && !(i > 0 && source.at(i - 1).isLetterOrNumber())) {
            for (++i; i < n && source.at(i) != QLatin1Char('\''); ++i)
                i += source.at(i) == QLatin1Char('\\');
        } else if (c == QLatin1Char('"')) {
            const int startLine = line;
            QString text;
            if (i > 0 && source.at(i - 1) == QLatin1Char('R')) {
                const int open = source.indexOf(QLatin1Char('('), i);
                const QString close = QLatin1Char(')') + source.mid(i + 1, open - i - 1) + QLatin1Char('"');
                const int end = source.indexOf(close, open);
                text = source.mid(open + 1, end - open - 1);
                line += text.count(QLatin1Char('\n'));
                i = end + close.size() - 1;
            } else {
                for (++i; i < n && source.at(i) != QLatin1Char('"'); ++i) {
                    if (source.at(i) == QLatin1Char('\\'))
                        ++i;
                    text += source.at(i);
                }
            }
            if (!Scripted(text))
                continue;
            const bool translated = !callees.isEmpty() && TranslatingCalls().contains(callees.last());
            const bool logged = logCall.match(source.mid(statementStart, i - statementStart)).hasMatch();
            if (!translated && !logged)
                found << Literal{startLine, text};
        } else if (c == QLatin1Char('(')) {
            callees << identifierBefore(i);
        } else if (c == QLatin1Char(')')) {
            if (!callees.isEmpty())
                callees.removeLast();
        } else if (c == QLatin1Char(';') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
            statementStart = i + 1;
        }
    }
    return found;
}

// Literals in script that are no operator text, by file: why each may stand as it is.
const QMultiMap<QString, QString> &Kept()
{
    static const QMultiMap<QString, QString> kept = {
        // The languages' table: the calendars' day format and each language's IO column words.
        {QStringLiteral("core/system/languages.cpp"), QString()},
        // The characters that may not begin or end a line, and the small kana that follow their word.
        {QStringLiteral("widgets/captionfit_breaks.cpp"), QString()},
        // The endings of a Japanese sentence, where a message's line break stays.
        {QStringLiteral("widgets/boxpainting.cpp"), QString()},
        // The IO signal names, a table of their own with each language's name.
        {QStringLiteral("settings/io/ionametable.cpp"), QString()},
        // Stored data: the operator log's first row of a new database and its note of a damaged one,
        // which the viewer shows in the operator's language.
        {QStringLiteral("plant/operatorlog.cpp"), QString::fromUtf8("自动条目,生成新的数据库")},
        {QStringLiteral("plant/operatorlog.cpp"), QString::fromUtf8("自动条目,数据库已损坏,移至 %1 / automatic entry: damaged database moved to %1")},
        // The LED names of the board helpers' log lines.
        {QStringLiteral("core/system/boardhelpers.cpp"), QString()},
    };
    return kept;
}

bool IsKept(const QString &file, const QString &text)
{
    const QList<QString> texts = Kept().values(file);
    for (const QString &kept : texts) {
        if (kept.isEmpty() || text.contains(kept))
            return true;
    }
    return false;
}


}  // namespace

class TestShownLiterals : public QObject
{
    Q_OBJECT

private slots:
    void noShownTextBypassesTheTableOrTr()
    {
        QStringList faults;
        int scanned = 0;
        for (const QString &relative : ProgramSources::Relative()) {
            QFile file(QStringLiteral(MONITOR_SOURCE_DIR "/") + relative);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(relative));
            ++scanned;
            for (const Literal &literal : UntranslatedLiterals(QString::fromUtf8(file.readAll()))) {
                if (!IsKept(relative, literal.text))
                    faults << QStringLiteral("%1:%2: \"%3\"").arg(relative).arg(literal.line).arg(literal.text);
            }
        }
        QVERIFY(scanned > 100);
        for (const QString &line : faults)
            qWarning().noquote() << line;
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 shown literals outside the table and tr()").arg(faults.size())));
    }

    // The scan itself, on small sources.
    void theScanFindsABareLiteral_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("found");
        QTest::newRow("a literal handed to a box") << QString::fromUtf8("box.Warn(QString::fromUtf8(\"警告\"));") << 1;
        QTest::newRow("a named literal") << QString::fromUtf8("const char *const Off = \"没有启用\";") << 1;
        QTest::newRow("a literal in a string list") << QString::fromUtf8("names << QStringLiteral(\"相机\");") << 1;
        QTest::newRow("a literal run over two lines")
            << QString::fromUtf8("show(QStringLiteral(\"a\"\n                  \"相机\"));") << 1;
        QTest::newRow("tr()") << QString::fromUtf8("label->setText(tr(\"相机\"));") << 0;
        QTest::newRow("translate() with its context")
            << QString::fromUtf8("QCoreApplication::translate(\"Ctx\",\n    \"相机\");") << 0;
        QTest::newRow("a marked source") << QString::fromUtf8("{QT_TRANSLATE_NOOP(\"Ctx\", \"相机\"), 1},") << 0;
        QTest::newRow("the file's wrapper") << QString::fromUtf8("warn(Tr(\"相机\") + x);") << 0;
        QTest::newRow("a log line") << QString::fromUtf8("qInfo() << \"相机\" << QString(\"丢失\");") << 0;
        QTest::newRow("a comment") << QString::fromUtf8("// \"相机\"\n/* \"相机\" */ int a = '\"';") << 0;
        QTest::newRow("no script") << QString::fromUtf8("box.Warn(QStringLiteral(\"camera\"));") << 0;
    }
    void theScanFindsABareLiteral()
    {
        QFETCH(QString, source);
        QFETCH(int, found);
        QCOMPARE(UntranslatedLiterals(source).size(), found);
    }
};

QTEST_GUILESS_MAIN(TestShownLiterals)
#include "tst_shownliterals.moc"
