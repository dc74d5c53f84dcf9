// What the 37 character keys of the letter keypad show: lower-case letters, upper-case letters or
// punctuation, and which text rows the caps and symbol keys show.
#pragma once

#include <QString>

class LetterKeyLayout
{
public:
    enum State { Lower, Upper, Punctuation };
    static constexpr int KeyCount = 37;

    State state() const { return state_; }
    // The caps key: lower case or punctuation -> upper case; upper case -> lower case.
    void Caps();
    // The symbol key: letters -> punctuation; punctuation -> lower case.
    void Symbols();
    // Back to lower case (every time the keypad is shown).
    void ResetToLower() { state_ = Lower; }

    // The character of key `id` (0..36) in the current state.
    QChar Key(int id) const;
    // Text rows of the caps key (158 "大写" / 159 "小写") and the symbol key (441 "符号" / 442 "字符").
    int CapsRow() const { return state_ == Upper ? 159 : 158; }
    int SymbolRow() const { return state_ == Punctuation ? 442 : 441; }

    // Key row of each id: row 0 holds ids 0..10, row 1 11..20, row 2 21..29, row 3 30..36.
    static int RowOf(int id);
    static int FirstIdOfRow(int row);

private:
    State state_ = Lower;
};
