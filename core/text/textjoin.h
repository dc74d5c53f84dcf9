// Joining pieces of operator text as each language writes them: English keeps a blank between two words
// that meet at a seam, Chinese and Japanese run the pieces together as they are. Every operator-log line
// and message made of several text rows or of a row and the values put into it is joined here.
#pragma once

#include <QString>
#include <QStringList>

namespace TextJoin {

// True when `language` (a LanguageIndex) puts blanks between its words.
bool SeparatesWords(int language);

// `left` followed by `right`, with one blank between them when the language separates words, neither
// has a blank at the seam, `right` does not go on with a comma, colon or closing mark and `left` does
// not end with an opening one.
QString Join(const QString &left, const QString &right, int language);
QString Join(const QStringList &pieces, int language);

// `pattern` with %1, %2, ... replaced by `values` in one pass, each value kept apart by a blank from a
// letter or digit of the pattern it would touch, in a language that separates words.
QString Fill(const QString &pattern, const QStringList &values, int language);

}  // namespace TextJoin
