// Where a text may break: where a reader breaks it, and where a row of the text table marks the words of
// its Han runs and katakana compounds.
#include "widgets/captionfit.h"

#include <algorithm>

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVector>

#include "core/system/globals.h"
#include "core/system/languages.h"
#include "core/text/texttable.h"

namespace {
// What a character is to a reader who breaks a line: a blank, part of a word written in Latin letters
// and digits (punctuation included), a Han character, hiragana, katakana (with its prolonged sound mark),
// or punctuation that belongs to the character before or after it.
enum class Kind { Blank, Latin, Han, Hiragana, Katakana, Closing, Opening };

Kind KindOf(QChar c)
{
    if (c.isSpace())
        return Kind::Blank;
    static const QString closing = QStringLiteral("、。，．：；！？）」』】〉》〕・…%)]}.,:;!?");
    static const QString opening = QStringLiteral("（「『【〈《〔([{");
    if (closing.contains(c))
        return Kind::Closing;
    if (opening.contains(c))
        return Kind::Opening;
    // The prolonged sound mark and the iteration marks are of no script of their own.
    if (c == QChar(0x30FC) || c == QChar(0x30FD) || c == QChar(0x30FE))
        return Kind::Katakana;
    if (c == QChar(0x3005))
        return Kind::Han;
    switch (c.script()) {
    case QChar::Script_Han:
        return Kind::Han;
    case QChar::Script_Hiragana:
        return Kind::Hiragana;
    case QChar::Script_Katakana:
        return Kind::Katakana;
    default:
        return Kind::Latin;
    }
}

bool IsNumber(const QString &word)
{
    bool any = false;
    for (const QChar c : word) {
        if (!c.isDigit() && c != QLatin1Char('.') && c != QLatin1Char('%'))
            return false;
        any = any || c.isDigit();
    }
    return any;
}

// A unit a number is measured in, written after it ("0.5 s", "100 ms").
bool IsUnit(const QString &word)
{
    static const QSet<QString> units = {QStringLiteral("s"),  QStringLiteral("ms"), QStringLiteral("min"),
                                        QStringLiteral("h"),  QStringLiteral("mm"), QStringLiteral("cm"),
                                        QStringLiteral("m"),  QStringLiteral("px"), QStringLiteral("%"),
                                        QStringLiteral("°C"), QStringLiteral("℃"),  QStringLiteral("Hz"),
                                        QStringLiteral("fps"), QStringLiteral("MB"), QStringLiteral("GB")};
    return units.contains(word);
}

// The word of `plain` that starts at `start` (up to the next blank).
QString WordAt(const QString &plain, int start)
{
    int end = plain.indexOf(QLatin1Char(' '), start);
    end = end < 0 ? plain.size() : end;
    return plain.mid(start, end - start);
}

bool IsCjk(Kind kind)
{
    return kind == Kind::Han || kind == Kind::Hiragana || kind == Kind::Katakana;
}

// True when the run of Han characters that ends before `i` is one character long.
bool SingleHan(const QString &plain, int i)
{
    return i < 2 || KindOf(plain.at(i - 2)) != Kind::Han;
}

// Two-line forms for the break places `at` (index of the first character of the second line; a blank
// there is dropped), nearest the middle first and, at equal distance, the first line the longer.
QStringList TwoLineForms(const QString &text, QList<int> at)
{
    const int n = text.size();
    std::stable_sort(at.begin(), at.end(), [n](int a, int b) {
        const int da = qAbs(2 * a - n), db = qAbs(2 * b - n);
        return da != db ? da < db : a > b;
    });
    QStringList forms;
    for (const int i : at) {
        const bool blank = text.at(i).isSpace();
        forms << text.left(i) + QLatin1Char('\n') + text.mid(blank ? i + 1 : i);
    }
    return forms;
}
}  // namespace

namespace {
// Calls `take` with every run of characters of `kind` in `text`.
template <class Take>
void ForEachRun(const QString &text, Kind kind, Take take)
{
    int start = -1;
    for (int i = 0; i <= text.size(); ++i) {
        const bool in = i < text.size() && KindOf(text.at(i)) == kind;
        if (in && start < 0)
            start = i;
        if (!in && start >= 0) {
            take(text.mid(start, i - start));
            start = -1;
        }
    }
}

// Where the rows of a text table part the words of their runs, and what a text that is no row takes.
struct WordTable
{
    // Each row's text (all its lines on one, and each line of it), simplified, with the places its own
    // marks give (the index of the character after each mark); a row marked nowhere is here with none.
    QHash<QString, QSet<int>> rowMarks;
    // For a text that is no row: the katakana words the Japanese texts write, each a run of its own
    // somewhere, and the Han runs of every text as the beginnings and endings of words (every run's
    // beginnings at least two characters long, and its endings).
    QSet<QString> katakanaWords;
    QSet<QString> hanBeginnings;
    QSet<QString> hanEndings;
};

// Adds the marks of `marked` (a row's text with "|" at its marks) under the text they mark.
void AddRowMarks(QHash<QString, QSet<int>> &rowMarks, const QString &marked)
{
    QStringList forms = marked.split(QLatin1Char('\n'));
    if (forms.size() > 1)
        forms.prepend(marked);
    for (const QString &form : forms) {
        QString plain;
        QSet<int> at;
        for (const QChar c : form.simplified()) {
            if (c == QLatin1Char('|'))
                at.insert(plain.size());
            else
                plain += c;
        }
        rowMarks[plain] += at;
    }
}

WordTable Gather(const QString *texts, const QString *marked, int size)
{
    WordTable table;
    for (int i = 0; i < size; ++i) {
        const QString &text = texts[i];
        if (text.isEmpty())
            continue;
        if (Languages::Of(i % TextLanguages).katakanaWords) {
            ForEachRun(text, Kind::Katakana, [&table](const QString &run) {
                if (run.size() >= 2)
                    table.katakanaWords.insert(run);
            });
        }
        ForEachRun(text, Kind::Han, [&table](const QString &run) {
            for (int n = 2; n <= run.size(); ++n) {
                table.hanBeginnings.insert(run.left(n));
                table.hanEndings.insert(run.right(n));
            }
        });
        const bool own = marked && !marked[i].isEmpty() && QString(marked[i]).remove(QLatin1Char('|')) == text;
        AddRowMarks(table.rowMarks, own ? marked[i] : text);
    }
    return table;
}

// The table given to CaptionFit::UseWordTable, or none: the program's own.
const QString *givenTexts = nullptr;
const QString *givenMarked = nullptr;
int givenSize = 0;
bool gathered = false;

const WordTable &Words()
{
    static WordTable table;
    if (gathered)
        return table;
    if (givenTexts) {
        table = Gather(givenTexts, givenMarked, givenSize);
        gathered = true;
        return table;
    }
    // The program's own: the text table and its compiled-in marks, gathered once the table is filled.
    static QVector<QString> marks;
    if (marks.isEmpty()) {
        marks.resize(TextTableSize);
        ReadTextWordMarks(marks.data(), marks.size());
    }
    table = Gather(TextTable, marks.constData(), TextTableSize);
    gathered = !table.hanBeginnings.isEmpty();
    return table;
}

// True when the break before `i`, between two characters of `kind` (Han or katakana), parts the run
// around it between two words: where the row of `plain` marks it, or, for a text that is no row, where
// the table's texts part words. A katakana compound parts between two runs the Japanese texts write; a
// Han run where what comes before the break ends a run of some text, or what follows begins one, each
// at least two characters long ("校準" / "觸控式螢幕": one text ends with 校準, another begins with
// 觸控式螢幕; never "校準觸控" / "式螢幕").
bool BetweenWords(const QString &plain, int i, Kind kind)
{
    if (KindOf(plain.at(i - 1)) != kind || KindOf(plain.at(i)) != kind)
        return false;
    const WordTable &words = Words();
    const auto row = words.rowMarks.constFind(plain);
    if (row != words.rowMarks.constEnd())
        return row->contains(i);
    int start = i - 1;
    while (start > 0 && KindOf(plain.at(start - 1)) == kind)
        --start;
    int end = i + 1;
    while (end < plain.size() && KindOf(plain.at(end)) == kind)
        ++end;
    const QString before = plain.mid(start, i - start);
    const QString after = plain.mid(i, end - i);
    if (kind == Kind::Katakana)
        return words.katakanaWords.contains(before) && words.katakanaWords.contains(after);
    return (before.size() >= 2 && words.hanEndings.contains(before))
           || (after.size() >= 2 && words.hanBeginnings.contains(after));
}

bool BetweenKatakanaWords(const QString &plain, int i)
{
    return BetweenWords(plain, i, Kind::Katakana);
}

bool BetweenHanWords(const QString &plain, int i)
{
    return BetweenWords(plain, i, Kind::Han);
}
}  // namespace

void CaptionFit::UseWordTable(const QString *texts, const QString *marked, int size)
{
    givenTexts = texts;
    givenMarked = marked;
    givenSize = texts ? size : 0;
    gathered = false;
}

QStringList CaptionFit::StaleWordMarks(const QString *texts, const QString *marked, int size)
{
    QStringList stale;
    for (int i = 0; i < size; ++i) {
        if (!marked[i].isEmpty() && QString(marked[i]).remove(QLatin1Char('|')) != texts[i])
            stale << QStringLiteral("row %1 language %2").arg(i / TextLanguages).arg(i % TextLanguages);
    }
    return stale;
}

QList<int> CaptionFit::ReaderPlaces(const QString &plain)
{
    QList<int> at;
    for (int i = 1; i < plain.size(); ++i) {
        const Kind before = KindOf(plain.at(i - 1));
        const Kind after = KindOf(plain.at(i));
        if (after == Kind::Blank) {
            // A number stays with the word it counts or the unit it is measured in: the Han or kana
            // after it ("1 号相机", "0.5 秒"), a unit after it ("0.5 s"), else the Latin word before it
            // ("Camera 1"); a measure parts from the word before it ("Delay" / "0.5 s").
            const int start = plain.lastIndexOf(QLatin1Char(' '), i - 1) + 1;
            const QString next = WordAt(plain, i + 1);
            const bool countsNext = IsNumber(plain.mid(start, i - start)) && i + 1 < plain.size()
                                    && (IsCjk(KindOf(plain.at(i + 1))) || IsUnit(next));
            const int afterNext = i + 1 + next.size() + 1;
            const bool measure = afterNext < plain.size()
                                 && (IsUnit(WordAt(plain, afterNext)) || IsCjk(KindOf(plain.at(afterNext))));
            const bool countedBefore = IsNumber(next) && !IsCjk(before) && !measure;
            if (!countsNext && !countedBefore)
                at << i;
            continue;
        }
        if (before == Kind::Blank || after == Kind::Closing || before == Kind::Opening)
            continue;
        // Punctuation that closes a phrase of Han or kana ends a line well.
        if (before == Kind::Closing && i >= 2 && IsCjk(KindOf(plain.at(i - 2))))
            at << i;
        // Two katakana words of the table written as one compound part as at a blank.
        else if (BetweenKatakanaWords(plain, i))
            at << i;
        // A Han or kana character followed by one of another script; hiragana (okurigana, particles)
        // stays with the word before it, and so does a single Han character with what it is written
        // before ("再" / "サンプリング", "全" / "カメラ", "1号" / "カメラ" are one word each).
        else if (IsCjk(before) && before != after && after != Kind::Hiragana
                 && !(before == Kind::Han && after == Kind::Katakana && SingleHan(plain, i)))
            at << i;
    }
    return at;
}

QList<int> CaptionFit::HanPlaces(const QString &plain)
{
    QList<int> at;
    for (int i = 1; i < plain.size(); ++i) {
        if (KindOf(plain.at(i - 1)) == Kind::Han && KindOf(plain.at(i)) == Kind::Han)
            at << i;
    }
    return at;
}

QList<int> CaptionFit::KanaPlaces(const QString &plain)
{
    // Small kana and the prolonged sound mark never begin a line.
    static const QString followers = QStringLiteral("ァィゥェォッャュョヮヵヶぁぃぅぇぉっゃゅょゎー");
    QList<int> at;
    for (int i = 1; i < plain.size(); ++i) {
        const Kind before = KindOf(plain.at(i - 1));
        const Kind after = KindOf(plain.at(i));
        if (IsCjk(before) && IsCjk(after) && !(before == Kind::Han && after == Kind::Han)
            && !followers.contains(plain.at(i)))
            at << i;
    }
    return at;
}

QStringList CaptionFit::KanaBreaks(const QString &text)
{
    const QString plain = text.simplified();
    // Between two words of a katakana compound first, then anywhere inside kana.
    QList<int> between, inside;
    for (const int i : KanaPlaces(plain))
        (BetweenKatakanaWords(plain, i) ? between : inside) << i;
    return TwoLineForms(plain, between) + TwoLineForms(plain, inside);
}

QStringList CaptionFit::ReaderBreaks(const QString &text)
{
    const QString plain = text.simplified();
    return TwoLineForms(plain, ReaderPlaces(plain));
}

QStringList CaptionFit::WholeWordBreaks(const QString &text)
{
    return ReaderBreaks(text) + HanWordBreaks(text);
}

QStringList CaptionFit::HanWordBreaks(const QString &text)
{
    const QString plain = text.simplified();
    QList<int> at;
    for (int i = 1; i < plain.size(); ++i) {
        if (BetweenHanWords(plain, i))
            at << i;
    }
    return TwoLineForms(plain, at);
}

QStringList CaptionFit::HanBreaks(const QString &text)
{
    const QString plain = text.simplified();
    return TwoLineForms(plain, HanPlaces(plain));
}

QString CaptionFit::BreakInsideWord(const QString &text, const QString &shown, Setting setting)
{
    // Each line the text itself begins is matched with the lines drawn for it.
    const QStringList given = text.split(QLatin1Char('\n'));
    QStringList drawn = shown.split(QLatin1Char('\n'));
    int line = 0;
    for (const QString &paragraph : given) {
        const QString plain = paragraph.simplified();
        QList<int> allowed = ReaderPlaces(plain);
        for (int i = 1; i < plain.size(); ++i) {
            // A caption parts Han where the table's texts part words; a paragraph between any two Han
            // characters, as Chinese and Japanese are set.
            const bool han = KindOf(plain.at(i - 1)) == Kind::Han && KindOf(plain.at(i)) == Kind::Han;
            if (han && (setting == Setting::Paragraph || BetweenHanWords(plain, i)))
                allowed << i;
        }
        int at = 0;
        while (line < drawn.size()) {
            const QString part = drawn.at(line).simplified();
            ++line;
            if (!plain.mid(at).startsWith(part))
                return QString();  // not a fitted form of this text: nothing to judge
            at += part.size();
            if (at >= plain.size())
                break;
            if (!allowed.contains(at))
                return plain.left(at) + QLatin1Char('|') + plain.mid(at);
            if (plain.at(at).isSpace())
                ++at;
        }
    }
    return QString();
}

bool CaptionFit::HasCjk(const QString &text)
{
    for (const QChar c : text) {
        if (IsCjk(KindOf(c)))
            return true;
    }
    return false;
}
