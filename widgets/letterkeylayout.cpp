// Letter keypad key texts by case and punctuation state.
#include "widgets/letterkeylayout.h"

namespace {
// Turns a key id into its character by table lookup. Ids count row by row: the first 11 read a
// fixed row, the other 26 index the table chosen by the state, so those three tables must keep
// equal length and key order.
const char DigitsRow[] = "1234567890_";
const char LowerKeys[] = "qwertyuiopasdfghjklzxcvbnm";
const char UpperKeys[] = "QWERTYUIOPASDFGHJKLZXCVBNM";
const char PunctuationKeys[] = "-=[]\\;',./@#$%^?*()`~!{}:\"";
// The closing 37 lets RowOf test the last row like the others: id 20 is not below 11 but is below
// 21, so it is in row 1.
constexpr int FirstRowIds[5] = {0, 11, 21, 30, 37};
}  // namespace

void LetterKeyLayout::Caps()
{
    state_ = state_ == Upper ? Lower : Upper;
}

void LetterKeyLayout::Symbols()
{
    state_ = state_ == Punctuation ? Lower : Punctuation;
}

QChar LetterKeyLayout::Key(int id) const
{
    if (id < 0 || id >= KeyCount)
        return QChar();
    if (id < 11)
        return QLatin1Char(DigitsRow[id]);
    const int letter = id - 11;
    switch (state_) {
    case Upper:
        return QLatin1Char(UpperKeys[letter]);
    case Punctuation:
        return QLatin1Char(PunctuationKeys[letter]);
    case Lower:
        break;
    }
    return QLatin1Char(LowerKeys[letter]);
}

int LetterKeyLayout::RowOf(int id)
{
    for (int row = 0; row < 4; ++row)
        if (id < FirstRowIds[row + 1])
            return row;
    return -1;
}

int LetterKeyLayout::FirstIdOfRow(int row)
{
    return FirstRowIds[row];
}
