// The languages of the screens, one row each: everything that differs from one language to another but
// its texts (its column of the text table and its translation file) is read from here, so a language is
// added in one place.
#pragma once

#include <QString>

struct Language
{
    // Names its translation file ("tr_<code>.ts" in translations/, "Translator/tr_<code>.qm" in the
    // working folder); empty for Simplified Chinese, the language the program's texts are written in.
    const char *translationCode;
    const char *helpFolder;  // the help viewer's pages in the working folder
    const char *localeName;  // the locale whose day and month names the calendars show
    const char *dateFormat;  // a day as the calendars' month bar writes it
    bool separatesWords;     // joined texts keep a blank between two words
    bool katakanaWords;      // lines break between its katakana words, never inside one or before ー
    bool wideLabels;         // its labels need more room than the screens' Chinese layout gives
    const char *inputWord;   // the IO names screen's head of a board input ("Input" 1)
    const char *outputWord;  // and of a board output
};

namespace Languages {

// The language index (LanguageIndex, the record's language, the text table's column) of each row.
enum Index { SimplifiedChinese = 0, English = 1, TraditionalChinese = 2, Japanese = 3 };
constexpr int Count = 4;

// The row of the text table that names each language, in its column.
constexpr int NameRow = 317;

// The row of language `index`; Simplified Chinese for an index outside the table.
const Language &Of(int index);
// The display language's row.
const Language &Current();

// The translation file of `index` in the working folder; empty for the source language.
QString TranslationFile(int index);

}  // namespace Languages
