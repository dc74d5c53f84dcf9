// Where a text may break: where a reader breaks it, and where the text table's texts part the words of
// their Han runs and katakana compounds.
#include "widgets/captionfit.h"

#include <algorithm>

#include <QSet>
#include <QStringList>

#include "core/system/globals.h"
#include "core/system/languages.h"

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
// The katakana words the Japanese texts of the text table write, each a run of its own somewhere, so
// that a compound of two ("システムパラメータ") is broken between them. Gathered once the table is filled.
const QSet<QString> &KatakanaWords()
{
    static QSet<QString> words;
    static bool gathered = false;
    if (gathered)
        return words;
    for (int row = 0; row < TextTableSize / TextLanguages; ++row) {
        for (int language = 0; language < Languages::Count; ++language) {
            if (!Languages::Of(language).katakanaWords)
                continue;
            const QString &text = TextTable[row * TextLanguages + language];
            int start = -1;
            for (int i = 0; i <= text.size(); ++i) {
                const bool katakana = i < text.size() && KindOf(text.at(i)) == Kind::Katakana;
                if (katakana && start < 0)
                    start = i;
                if (!katakana && start >= 0) {
                    if (i - start >= 2)
                        words.insert(text.mid(start, i - start));
                    start = -1;
                }
            }
        }
    }
    gathered = !words.isEmpty();
    return words;
}

// True when the break before `i` parts the run of katakana around it into two words of the table.
bool BetweenKatakanaWords(const QString &plain, int i)
{
    if (KindOf(plain.at(i - 1)) != Kind::Katakana || KindOf(plain.at(i)) != Kind::Katakana)
        return false;
    int start = i - 1;
    while (start > 0 && KindOf(plain.at(start - 1)) == Kind::Katakana)
        --start;
    int end = i + 1;
    while (end < plain.size() && KindOf(plain.at(end)) == Kind::Katakana)
        ++end;
    const QSet<QString> &words = KatakanaWords();
    return words.contains(plain.mid(start, i - start)) && words.contains(plain.mid(i, end - i));
}
}  // namespace

namespace {
// The Han runs of the text table's texts in every language, as the beginnings and endings of words:
// every run's beginnings (at least two characters long) and its endings. Gathered once the table is filled.
struct HanPieces
{
    QSet<QString> beginnings;
    QSet<QString> endings;
};

const HanPieces &HanWords()
{
    static HanPieces pieces;
    static bool gathered = false;
    if (gathered)
        return pieces;
    for (int i = 0; i < TextTableSize; ++i) {
        const QString &text = TextTable[i];
        int start = -1;
        for (int at = 0; at <= text.size(); ++at) {
            const bool han = at < text.size() && KindOf(text.at(at)) == Kind::Han;
            if (han && start < 0)
                start = at;
            if (!han && start >= 0) {
                const QString run = text.mid(start, at - start);
                for (int n = 2; n <= run.size(); ++n) {
                    pieces.beginnings.insert(run.left(n));
                    pieces.endings.insert(run.right(n));
                }
                start = -1;
            }
        }
    }
    gathered = !pieces.beginnings.isEmpty();
    return pieces;
}

// True when the break before `i`, between two Han characters, parts the run around it where the table's
// texts part words: what comes before it ends a run of some text, or what follows begins one, each at
// least two characters long ("校準" / "觸控式螢幕": one text ends with 校準, another begins with
// 觸控式螢幕; never "校準觸控" / "式螢幕").
bool BetweenHanWords(const QString &plain, int i)
{
    if (KindOf(plain.at(i - 1)) != Kind::Han || KindOf(plain.at(i)) != Kind::Han)
        return false;
    int start = i - 1;
    while (start > 0 && KindOf(plain.at(start - 1)) == Kind::Han)
        --start;
    int end = i + 1;
    while (end < plain.size() && KindOf(plain.at(end)) == Kind::Han)
        ++end;
    const HanPieces &words = HanWords();
    return (i - start >= 2 && words.endings.contains(plain.mid(start, i - start)))
           || (end - i >= 2 && words.beginnings.contains(plain.mid(i, end - i)));
}
}  // namespace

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
