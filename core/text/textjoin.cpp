// The joining of text pieces.
#include "core/text/textjoin.h"

#include "core/system/languages.h"

namespace {
// A letter or digit of a script written with blanks between words (not Chinese or Japanese).
bool WordCharacter(QChar c)
{
    if (!c.isLetterOrNumber())
        return false;
    switch (c.script()) {
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
        return false;
    default:
        return true;
    }
}

// Inside a row: a value that touches a word of the row.
bool NeedsBlank(const QString &left, const QString &right)
{
    return !left.isEmpty() && !right.isEmpty() && WordCharacter(left.back()) && WordCharacter(right.front());
}

bool Opening(QChar c)
{
    return c.category() == QChar::Punctuation_Open || c.category() == QChar::Punctuation_InitialQuote;
}

// Between two pieces: a blank unless one has it already, the right one goes on with a comma, colon or
// closing mark, or the left one ends with an opening mark.
bool NeedsSeam(const QString &left, const QString &right)
{
    if (left.isEmpty() || right.isEmpty())
        return false;
    const QChar last = left.back();
    const QChar first = right.front();
    if (last.isSpace() || first.isSpace() || Opening(last))
        return false;
    return !first.isPunct() || Opening(first);
}
}  // namespace

namespace TextJoin {

bool SeparatesWords(int language)
{
    return Languages::Of(language).separatesWords;
}

QString Join(const QString &left, const QString &right, int language)
{
    if (SeparatesWords(language) && NeedsSeam(left, right))
        return left + QLatin1Char(' ') + right;
    return left + right;
}

QString Join(const QStringList &pieces, int language)
{
    QString joined;
    for (const QString &piece : pieces)
        joined = Join(joined, piece, language);
    return joined;
}

QString Fill(const QString &pattern, const QStringList &values, int language)
{
    QString filled;
    int i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('%') && i + 1 < pattern.size() && pattern.at(i + 1).isDigit()) {
            int end = i + 1;
            int number = 0;
            // Two digits at most, as QString::arg reads them.
            while (end < pattern.size() && end < i + 3 && pattern.at(end).isDigit())
                number = number * 10 + pattern.at(end++).digitValue();
            if (number >= 1 && number <= values.size()) {
                const QString value = values.at(number - 1);
                if (SeparatesWords(language) && NeedsBlank(filled, value))
                    filled += QLatin1Char(' ');
                filled += value;
                // What follows the value is joined to it when it comes.
                const QString rest = pattern.mid(end, 1);
                if (SeparatesWords(language) && NeedsBlank(value, rest))
                    filled += QLatin1Char(' ');
                i = end;
                continue;
            }
        }
        filled += c;
        ++i;
    }
    return filled;
}

}  // namespace TextJoin
