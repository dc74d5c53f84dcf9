// Whether a text on a screen is Simplified Chinese where the operator chose another language: it holds
// a character only Simplified Chinese writes, or it is a Simplified source text (of tr() or of the text
// table) that the language has a translation for.
#pragma once

#include <QHash>
#include <QSet>
#include <QString>

class SimplifiedScript
{
public:
    // Reads the text table (filled by the caller) and the translation files of the source tree.
    SimplifiedScript();

    // Why `text` is Simplified Chinese under `language` (1 English, 2 Traditional Chinese, 3 Japanese),
    // or an empty string; Simplified Chinese itself (0) has no such fault.
    QString Fault(const QString &text, int language) const;

    // The characters only Simplified Chinese writes as the text table alone shows them (filled by the
    // caller): common ones and those where its Simplified and Traditional texts differ, less every
    // character a Traditional Chinese or Japanese text of the table uses. The translation files play no
    // part, so that their own faults can be checked against it.
    static QSet<QChar> SimplifiedOnlyOfTheTable();
    // The Han characters the table's texts of `language` (2 Traditional Chinese, 3 Japanese) write.
    static QSet<QChar> HanOfTheTable(int language);
    static bool Han(QChar c);

private:
    // The characters taken for Simplified-only: those where the table's Simplified and Traditional texts
    // differ, and common ones, less every character a Traditional Chinese or Japanese text uses.
    QSet<QChar> simplifiedOnly_;
    // Per language, each Simplified source with its translations (tr() files and table rows).
    QHash<QString, QSet<QString>> translations_[4];
};
