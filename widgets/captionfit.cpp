// Caption fitting: measured with the button's own font metrics, so what fits here fits on the screen.
#include "widgets/captionfit.h"

#include <algorithm>

#include <QFontInfo>
#include <QFontMetrics>
#include <QPushButton>
#include <QSet>
#include <QStringList>
#include <QVariant>

#include "core/system/globals.h"
#include "core/system/languages.h"

namespace {
const char CaptionProperty[] = "caption";
const char CaptionPixelSizeProperty[] = "captionPixelSize";
}  // namespace

bool CaptionFit::Fits(const QString &text, const QFont &font, int pixelSize, const QSize &box)
{
    QFont sized(font);
    sized.setPixelSize(pixelSize);
    const QFontMetrics metrics(sized);
    const QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() * metrics.height() > box.height())
        return false;
    for (const QString &line : lines) {
        if (metrics.horizontalAdvance(line) > box.width())
            return false;
    }
    return true;
}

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

int CaptionFit::LeastPixelSize(const QFont &font, int boxHeight)
{
    // A line of the neighbours shown as given may stand in a box squeezed down to its letters' height;
    // where the box is lower than the font, every caption in it is fitted to its full line height.
    int neighbours = QFontInfo(font).pixelSize();
    if (neighbours > boxHeight) {
        QFont sized(font);
        for (; neighbours > 1; --neighbours) {
            sized.setPixelSize(neighbours);
            if (QFontMetrics(sized).height() <= boxHeight)
                break;
        }
    }
    return qMin(neighbours, qMax(int(ReadablePixelSize), (5 * neighbours + 5) / 6));
}

bool CaptionFit::HasCjk(const QString &text)
{
    for (const QChar c : text) {
        if (IsCjk(KindOf(c)))
            return true;
    }
    return false;
}

QString CaptionFit::Wrap(const QString &text, const QFontMetrics &metrics, int width, Places places)
{
    // Each line the text itself begins stays a line of its own.
    QStringList wrapped;
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        const QString lines = WrapParagraph(paragraph.simplified(), metrics, width, places);
        if (lines.isNull())
            return QString();
        wrapped << lines;
    }
    return wrapped.join(QLatin1Char('\n'));
}

QString CaptionFit::WrapParagraph(const QString &plain, const QFontMetrics &metrics, int width, Places allowed)
{
    QList<int> places = ReaderPlaces(plain);
    if (allowed != Places::Reader)
        places += HanPlaces(plain);
    if (allowed == Places::AlsoInsideKana)
        places += KanaPlaces(plain);
    std::sort(places.begin(), places.end());
    places << plain.size();
    QStringList lines;
    int from = 0;
    while (from < plain.size()) {
        // The furthest place whose line still fits; a piece wider than the box has no wrap.
        int end = -1;
        for (const int place : places) {
            if (place <= from)
                continue;
            if (metrics.horizontalAdvance(plain.mid(from, place - from).trimmed()) > width)
                break;
            end = place;
        }
        if (end < 0)
            return QString();
        lines << plain.mid(from, end - from).trimmed();
        from = end;
        while (from < plain.size() && plain.at(from).isSpace())
            ++from;
    }
    // An empty paragraph is an empty line, not a failure.
    return lines.isEmpty() ? QStringLiteral("") : lines.join(QLatin1Char('\n'));
}

CaptionFit::Result CaptionFit::Fit(const QString &text, const QFont &font, int pixelSize, const QSize &box)
{
    const QString one = text.simplified();
    // The forms of each kind of break, worked out when first tried: most captions fit on one line.
    enum { OneLine, Reader, HanWords, AnyHan, Kana, Kinds };
    QStringList forms[Kinds] = {QStringList{one}, {}, {}, {}, {}};
    bool known[Kinds] = {true, false, false, false, false};
    const auto formsOf = [&](int kind) -> const QStringList & {
        if (!known[kind]) {
            forms[kind] = kind == Reader     ? ReaderBreaks(one)
                          : kind == HanWords ? HanWordBreaks(one)
                          : kind == AnyHan   ? HanBreaks(one)
                                             : KanaBreaks(one);
            known[kind] = true;
        }
        return forms[kind];
    };
    const auto fitting = [&](int from, int to, int size) -> QString {
        for (int kind = from; kind <= to; ++kind) {
            for (const QString &form : formsOf(kind)) {
                if (Fits(form, font, size, box))
                    return form;
            }
        }
        return QString();
    };
    // At sizes read at a glance: one line or a reader's break, made smaller first; then a break between
    // Han words of the table; then between any two Han characters; then, rather than a cut, one inside
    // a word of kana. Below them, the same.
    const int readable = qMax(int(SmallestPixelSize), qMin(pixelSize, int(ReadablePixelSize)));
    const struct
    {
        int from, to, largest, smallest;
    } steps[] = {{OneLine, Reader, pixelSize, readable},
                 {HanWords, HanWords, pixelSize, readable},
                 {AnyHan, AnyHan, pixelSize, readable},
                 {Kana, Kana, pixelSize, readable},
                 {OneLine, Kana, readable - 1, SmallestPixelSize}};
    for (const auto &step : steps) {
        for (int size = step.largest; size >= step.smallest; --size) {
            const QString form = fitting(step.from, step.to, size);
            if (!form.isNull())
                return {form, size, true};
        }
    }
    const QStringList &reader = formsOf(Reader);
    const QStringList &han = formsOf(AnyHan);
    return {!reader.isEmpty() ? reader.first() : !han.isEmpty() ? han.first() : one, SmallestPixelSize, false};
}

CaptionFit::Result CaptionFit::Apply(QPushButton *button, const QString &caption, int pixelSize, const QSize &box)
{
    // The style sheet's font family is the button's font only once it is polished.
    button->ensurePolished();
    const Result fitted = Fit(caption, button->font(), pixelSize, box);
    button->setProperty(CaptionProperty, caption);
    button->setProperty(CaptionPixelSizeProperty, pixelSize);
    button->setText(fitted.text);
    button->setStyleSheet(QStringLiteral("font-size: %1px;").arg(fitted.pixelSize));
    return fitted;
}

QString CaptionFit::Caption(const QPushButton *button)
{
    const QVariant caption = button->property(CaptionProperty);
    return caption.isValid() ? caption.toString() : button->text();
}

bool CaptionFit::Applied(const QPushButton *button)
{
    return button->property(CaptionProperty).isValid();
}

int CaptionFit::AppliedPixelSize(const QPushButton *button)
{
    return button->property(CaptionPixelSizeProperty).toInt();
}
