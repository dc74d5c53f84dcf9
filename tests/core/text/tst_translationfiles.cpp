// The translation files keep step with the code and the text table: every tr() source, as the English
// file lists it and as lupdate finds it in the program's sources, has a finished entry in each of the
// three files; the files hold the same sources; a translation keeps its source's placeholders; a source
// that is also a row of the text table reads in Traditional Chinese and Japanese as that row does; and no
// Traditional Chinese or Japanese translation is left in Simplified Chinese (its source copied over, or a
// character only Simplified Chinese writes), which a small fixture shows the check finding.
#include <QtTest>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "core/system/globals.h"
#include "core/system/languages.h"
#include "core/text/texttable.h"
#include "programsources.h"
#include "simplifiedscript.h"

namespace {

struct Entry
{
    QString translation;
    bool finished = false;
};
// (context, source) to entry.
using Entries = QMap<QPair<QString, QString>, Entry>;

// The codes of the translated languages, as the languages' table names their files.
QList<const char *> TranslatedLanguages()
{
    QList<const char *> codes;
    for (int l = 0; l < Languages::Count; ++l) {
        if (*Languages::Of(l).translationCode)
            codes << Languages::Of(l).translationCode;
    }
    return codes;
}

QString TsFile(const char *language)
{
    return QStringLiteral(MONITOR_SOURCE_DIR "/translations/tr_%1.ts").arg(QLatin1String(language));
}

bool ReadTs(const QString &path, Entries *entries, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    QXmlStreamReader xml(&file);
    QString context;
    QString source;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            Entry entry;
            entry.translation = xml.readElementText();
            entry.finished = type.isEmpty() && !entry.translation.isEmpty();
            entries->insert(qMakePair(context, source), entry);
        }
    }
    if (xml.hasError()) {
        *error = QStringLiteral("%1: %2 at line %3").arg(path, xml.errorString()).arg(xml.lineNumber());
        return false;
    }
    return true;
}


QSet<QString> Placeholders(const QString &text)
{
    static const QRegularExpression placeholder(QStringLiteral("%\\d"));
    QSet<QString> found;
    for (auto it = placeholder.globalMatch(text); it.hasNext();)
        found.insert(it.next().captured());
    return found;
}

QString Bare(QString text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s"));
    return text.remove(blanks);
}

// The text-table rows whose Simplified Chinese is `source`, or is it but for the blanks around it.
QList<int> RowsOf(const QString &source)
{
    QList<int> exact;
    QList<int> padded;
    const QString trimmed = QString(source).remove(QLatin1Char('\r')).trimmed();
    for (int row = 0; row * TextLanguages < TextTableSize; ++row) {
        const QString &simplified = TextTable[row * TextLanguages];
        if (simplified.isEmpty())
            continue;
        if (simplified == source)
            exact << row;
        else if (QString(simplified).remove(QLatin1Char('\r')).trimmed() == trimmed)
            padded << row;
    }
    return exact.isEmpty() ? padded : exact;
}

// The translations of a Traditional Chinese (column 2) or Japanese (column 3) file left in Simplified Chinese:
// one holding a character of `simplifiedOnly`, or, in Japanese, one equal to its source where the source has
// a Han character that no Japanese text writes (the table's column, the file's other translations).
// Traditional Chinese writes every other character as Simplified Chinese does, so there a copy of the
// source is a fault only through such a character; Japanese words differ, so a copy must be of its words.
QStringList ScriptFaults(const Entries &entries, int column, const QSet<QChar> &simplifiedOnly)
{
    // What the language writes: its table column, and the translations that are not a copy of their source.
    QSet<QChar> written = SimplifiedScript::HanOfTheTable(column);
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        if (it.value().translation == it.key().second)
            continue;
        for (const QChar c : it.value().translation)
            written.insert(c);
    }
    QStringList faults;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        const QString &source = it.key().second;
        const QString &translation = it.value().translation;
        QString why;
        for (const QChar c : translation) {
            if (simplifiedOnly.contains(c)) {
                why = QStringLiteral("holds %1, which only Simplified Chinese writes").arg(c);
                break;
            }
        }
        for (int i = 0; why.isEmpty() && column == Languages::Japanese && translation == source && i < source.size(); ++i) {
            if (SimplifiedScript::Han(source.at(i)) && !written.contains(source.at(i)))
                why = QStringLiteral("is its Simplified source, with %1, which no Japanese text writes").arg(source.at(i));
        }
        if (!why.isEmpty())
            faults << QStringLiteral("%1 \"%2\" -> \"%3\" %4").arg(it.key().first, source, translation, why);
    }
    return faults;
}

}  // namespace

class TestTranslationFiles : public QObject
{
    Q_OBJECT
    QMap<QString, Entries> files_;

private slots:
    void initTestCase()
    {
        FillTextTable();
        for (const char *language : TranslatedLanguages()) {
            QString error;
            Entries entries;
            QVERIFY2(ReadTs(TsFile(language), &entries, &error), qPrintable(error));
            QVERIFY2(!entries.isEmpty(), language);
            files_.insert(QLatin1String(language), entries);
        }
    }

    // The languages' table and translations/ agree: a file no language names would never be installed,
    // and a language without a name could not be chosen.
    void theLanguagesTableNamesEveryTranslationFile()
    {
        QStringList named;
        for (const char *language : TranslatedLanguages())
            named << QStringLiteral("tr_%1.ts").arg(QLatin1String(language));
        QStringList present = QDir(QStringLiteral(MONITOR_SOURCE_DIR "/translations"))
                                  .entryList({QStringLiteral("tr_*.ts")}, QDir::Files, QDir::Name);
        named.sort();
        QCOMPARE(present, named);
        for (int l = 0; l < Languages::Count; ++l)
            QVERIFY2(!TextTable[Languages::NameRow * TextLanguages + l].isEmpty(), qPrintable(QString::number(l)));
    }

    // A tr() text of the code that no file lists stays in Simplified Chinese in every other language.
    void everySourceOfTheCodeIsListed()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile list(dir.filePath(QStringLiteral("sources.lst")));
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write(ProgramSources::Absolute().join(QLatin1Char('\n')).toUtf8());
        list.close();
        const QString scanned = dir.filePath(QStringLiteral("scanned.ts"));
        QProcess lupdate;
        lupdate.start(QStringLiteral(MONITOR_LUPDATE),
                      {QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                       QLatin1Char('@') + list.fileName(), QStringLiteral("-ts"), scanned});
        QVERIFY2(lupdate.waitForFinished(60000), qPrintable(lupdate.errorString()));
        QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0,
                 lupdate.readAllStandardError().constData());
        Entries found;
        QString error;
        QVERIFY2(ReadTs(scanned, &found, &error), qPrintable(error));
        // The code has tr() texts; an empty scan means lupdate read nothing.
        QVERIFY(found.size() > 100);
        QStringList missing;
        for (auto it = found.cbegin(); it != found.cend(); ++it) {
            for (const char *language : TranslatedLanguages()) {
                if (!files_.value(QLatin1String(language)).contains(it.key()))
                    missing << QStringLiteral("tr_%1.ts lacks %2 \"%3\"").arg(QLatin1String(language), it.key().first, it.key().second);
            }
        }
        for (const QString &line : missing)
            qWarning().noquote() << line;
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("%1 sources without an entry").arg(missing.size())));
    }

    // The three files list the same sources, each with a finished translation.
    void everyFileHasEveryEntry()
    {
        QSet<QPair<QString, QString>> all;
        for (const Entries &entries : qAsConst(files_)) {
            for (auto it = entries.cbegin(); it != entries.cend(); ++it)
                all.insert(it.key());
        }
        QStringList faults;
        for (const auto &key : qAsConst(all)) {
            for (const char *language : TranslatedLanguages()) {
                const Entries &entries = files_[QLatin1String(language)];
                if (!entries.contains(key))
                    faults << QStringLiteral("tr_%1.ts lacks %2 \"%3\"").arg(QLatin1String(language), key.first, key.second);
                else if (!entries.value(key).finished)
                    faults << QStringLiteral("tr_%1.ts has no finished translation of %2 \"%3\"")
                                  .arg(QLatin1String(language), key.first, key.second);
            }
        }
        for (const QString &line : faults)
            qWarning().noquote() << line;
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 entries missing or unfinished").arg(faults.size())));
    }

    void translationsKeepThePlaceholders()
    {
        QStringList faults;
        for (const char *language : TranslatedLanguages()) {
            const Entries &entries = files_[QLatin1String(language)];
            for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
                if (it.value().finished && Placeholders(it.key().second) != Placeholders(it.value().translation))
                    faults << QStringLiteral("tr_%1.ts: \"%2\" -> \"%3\"").arg(QLatin1String(language), it.key().second, it.value().translation);
            }
        }
        for (const QString &line : faults)
            qWarning().noquote() << line;
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 translations change the placeholders").arg(faults.size())));
    }

    // The same words read the same on a screen whether they come from tr() or from the table; where the
    // table lays a text out over lines or pads it with blanks, a translation may lay it out otherwise.
    void tableTextsReadAsTheTable_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("column");
        QTest::newRow("Traditional Chinese") << QStringLiteral("zh_TW") << 2;
        QTest::newRow("Japanese") << QStringLiteral("ja") << 3;
    }
    void tableTextsReadAsTheTable()
    {
        QFETCH(QString, language);
        QFETCH(int, column);
        const Entries &entries = files_[language];
        QStringList faults;
        int matched = 0;
        for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
            const QList<int> rows = RowsOf(it.key().second);
            QStringList wanted;
            for (int row : rows) {
                const QString &text = TextTable[row * TextLanguages + column];
                if (!text.isEmpty())
                    wanted << text;
            }
            if (wanted.isEmpty())
                continue;
            ++matched;
            bool same = false;
            for (const QString &text : qAsConst(wanted))
                same = same || Bare(text) == Bare(it.value().translation);
            if (!same)
                faults << QStringLiteral("tr_%1.ts: %2 \"%3\" is \"%4\", row %5 reads \"%6\"")
                              .arg(language, it.key().first, it.key().second, it.value().translation)
                              .arg(rows.first())
                              .arg(wanted.first());
        }
        for (const QString &line : faults)
            qWarning().noquote() << line;
        // The screens' common words (the boxes' buttons, the editor's) are table rows.
        QVERIFY(matched > 50);
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 entries differ from their row").arg(faults.size())));
    }

    // Traditional Chinese and Japanese are written in their own script, not left in Simplified Chinese.
    void translationsAreInTheirOwnScript_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("column");
        QTest::newRow("Traditional Chinese") << QStringLiteral("zh_TW") << 2;
        QTest::newRow("Japanese") << QStringLiteral("ja") << 3;
    }
    void translationsAreInTheirOwnScript()
    {
        QFETCH(QString, language);
        QFETCH(int, column);
        const QSet<QChar> simplifiedOnly = SimplifiedScript::SimplifiedOnlyOfTheTable();
        QVERIFY(simplifiedOnly.contains(QChar(0x673A)));  // 机, of 相机 / 相機
        const QStringList faults = ScriptFaults(files_[language], column, simplifiedOnly);
        for (const QString &line : faults)
            qWarning().noquote() << QStringLiteral("tr_%1.ts:").arg(language) << line;
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 translations in Simplified Chinese").arg(faults.size())));
    }

    // The check itself, on a file of one entry.
    void theScriptCheckFindsSimplifiedText_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("translation");
        QTest::addColumn<bool>("fault");
        QTest::newRow("Japanese: the source copied") << 3 << QString::fromUtf8("相机") << QString::fromUtf8("相机") << true;
        QTest::newRow("Japanese: the source copied, no Simplified-only character")
            << 3 << QString::fromUtf8("好吧") << QString::fromUtf8("好吧") << true;
        QTest::newRow("Japanese: a Simplified-only character") << 3 << QString::fromUtf8("检测") << QString::fromUtf8("检出") << true;
        QTest::newRow("Traditional Chinese: the source copied") << 2 << QString::fromUtf8("相机") << QString::fromUtf8("相机") << true;
        QTest::newRow("Traditional Chinese: a Simplified-only character")
            << 2 << QString::fromUtf8("相机参数") << QString::fromUtf8("相机參數") << true;
        QTest::newRow("Japanese: translated") << 3 << QString::fromUtf8("相机") << QString::fromUtf8("カメラ") << false;
        QTest::newRow("Japanese: written alike") << 3 << QString::fromUtf8("停止中") << QString::fromUtf8("停止中") << false;
        QTest::newRow("Traditional Chinese: translated") << 2 << QString::fromUtf8("相机") << QString::fromUtf8("相機") << false;
        QTest::newRow("Traditional Chinese: written alike") << 2 << QString::fromUtf8("停止中") << QString::fromUtf8("停止中") << false;
        QTest::newRow("Traditional Chinese: written alike, a character no table text has")
            << 2 << QString::fromUtf8("命名") << QString::fromUtf8("命名") << false;
    }
    void theScriptCheckFindsSimplifiedText()
    {
        QFETCH(int, column);
        QFETCH(QString, source);
        QFETCH(QString, translation);
        QFETCH(bool, fault);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile ts(dir.filePath(QStringLiteral("tr_fixture.ts")));
        QVERIFY(ts.open(QIODevice::WriteOnly));
        ts.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\">\n"
                                "<context>\n    <name>Fixture</name>\n    <message>\n        <source>%1</source>\n"
                                "        <translation>%2</translation>\n    </message>\n</context>\n</TS>\n")
                     .arg(source, translation)
                     .toUtf8());
        ts.close();
        Entries entries;
        QString error;
        QVERIFY2(ReadTs(ts.fileName(), &entries, &error), qPrintable(error));
        QCOMPARE(entries.size(), 1);
        const QStringList faults = ScriptFaults(entries, column, SimplifiedScript::SimplifiedOnlyOfTheTable());
        QVERIFY2(faults.isEmpty() != fault, qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TestTranslationFiles)
#include "tst_translationfiles.moc"
