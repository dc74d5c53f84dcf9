// The machine-signal names that the IO board's inputs and outputs can carry, in every language, and the
// column labels of the naming screen: fixed tables, so a stored index names the same signal everywhere.
#pragma once

#include <QString>

class IoNameTable
{
public:
    static constexpr int InputNameCount = 16;
    static constexpr int OutputNameCount = 14;
    static constexpr int BoardSignals = 10;

    // The name of index `index` in language `language` (Japanese uses the English name); an index
    // outside the table names nothing (empty).
    static QString InputName(int index, int language);
    static QString OutputName(int index, int language);
    // The labels above input k and output k of the board.
    static QString InputColumnLabel(int k, int language);
    static QString OutputColumnLabel(int k, int language);
    // `index` when it is in a table of `count` names, else 0, so a damaged slot still shows a name.
    static int Valid(int index, int count);
};
