// The operator log's own rows as the viewer shows them: the rows the program writes in one fixed form
// (the automatic first row of a day, the camera binding's "Save SN") stay stored as written and are
// shown in the operator's language from the text table.
#pragma once

#include <QString>

class RecordTexts
{
public:
    // `stored` in the current language where the text table has its row; otherwise as stored.
    static QString Shown(const QString &stored);
};
