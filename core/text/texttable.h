// Fills the four-language operator text table at start-up.
#pragma once

#include <QByteArray>
#include <QString>

// Fills rows 0 to 648 of TextTable in all four languages from the compiled-in text data.
void FillTextTable();

// Reads text data in the form of core/text/texttable.tsv into `table` (row r, language l at
// r * 4 + l; `tableSize` elements). Returns the number of rows read. A malformed line, a row out of
// range or a row number that does not rise is skipped with a warning and counted in *badLines.
int ParseTextTable(const QByteArray &data, QString *table, int tableSize, int *badLines = nullptr);

// Reads word marks in the form of core/text/texttablewords.tsv into `marked` (row r, language l at
// r * 4 + l; `tableSize` elements). Returns the number of marked texts read. A malformed line, a row
// out of range or an unknown language is skipped with a warning and counted in *badLines.
int ParseTextWordMarks(const QByteArray &data, QString *marked, int tableSize, int *badLines = nullptr);
// Reads the compiled-in word marks of the text table into `marked` (`tableSize` elements).
int ReadTextWordMarks(QString *marked, int tableSize);
