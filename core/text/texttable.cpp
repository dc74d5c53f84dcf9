// Operator text table: parses the compiled-in text data (one row a line, four languages) into TextTable.
#include "core/text/texttable.h"

#include <QDebug>
#include <QFile>
#include <QList>

#include "core/system/globals.h"

namespace {

const char kTextDataPath[] = ":/texts/texttable.tsv";

// Reads one double-quoted text starting at line[pos]; on success pos is just past the closing quote.
bool ReadQuoted(const QString &line, int &pos, QString &text, QString &error)
{
    if (pos >= line.size() || line.at(pos) != QLatin1Char('"')) {
        error = QStringLiteral("text does not start with a double quote");
        return false;
    }
    text.clear();
    for (++pos; pos < line.size(); ++pos) {
        const QChar c = line.at(pos);
        if (c == QLatin1Char('"')) {
            ++pos;
            return true;
        }
        if (c != QLatin1Char('\\')) {
            text.append(c);
            continue;
        }
        if (++pos >= line.size())
            break;
        switch (line.at(pos).unicode()) {
        case 'n': text.append(QLatin1Char('\n')); break;
        case 'r': text.append(QLatin1Char('\r')); break;
        case 't': text.append(QLatin1Char('\t')); break;
        case '"': text.append(QLatin1Char('"')); break;
        case '\\': text.append(QLatin1Char('\\')); break;
        default:
            error = QStringLiteral("unknown escape \\%1").arg(line.at(pos));
            return false;
        }
    }
    error = QStringLiteral("text has no closing double quote");
    return false;
}

// Splits one data line into its row number and four texts.
bool ParseLine(const QString &line, int &row, QString texts[TextLanguages], QString &error)
{
    const int tab = line.indexOf(QLatin1Char('\t'));
    bool ok = false;
    row = tab > 0 ? line.leftRef(tab).toInt(&ok) : -1;
    if (!ok) {
        error = QStringLiteral("no row number");
        return false;
    }
    int pos = tab + 1;
    for (int l = 0; l < TextLanguages; ++l) {
        if (l > 0) {
            if (pos >= line.size() || line.at(pos) != QLatin1Char('\t')) {
                error = QStringLiteral("expected %1 tab-separated texts").arg(TextLanguages);
                return false;
            }
            ++pos;
        }
        if (!ReadQuoted(line, pos, texts[l], error))
            return false;
    }
    if (pos != line.size()) {
        error = QStringLiteral("text after the last language");
        return false;
    }
    return true;
}

}  // namespace

int ParseTextTable(const QByteArray &data, QString *table, int tableSize, int *badLines)
{
    const int maxRows = tableSize / TextLanguages;
    int rows = 0;
    int bad = 0;
    int lastRow = -1;
    const QList<QByteArray> lines = data.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        QString line = QString::fromUtf8(lines.at(i));
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        int row = -1;
        QString texts[TextLanguages];
        QString error;
        if (ParseLine(line, row, texts, error)) {
            if (row < 0 || row >= maxRows)
                error = QStringLiteral("row %1 out of range").arg(row);
            else if (row <= lastRow)
                error = QStringLiteral("row %1 does not follow row %2").arg(row).arg(lastRow);
        }
        if (!error.isEmpty()) {
            qWarning().noquote() << QStringLiteral("text table line %1 skipped: %2").arg(i + 1).arg(error);
            ++bad;
            continue;
        }
        for (int l = 0; l < TextLanguages; ++l)
            table[row * TextLanguages + l] = texts[l];
        lastRow = row;
        ++rows;
    }
    if (badLines)
        *badLines = bad;
    return rows;
}

void FillTextTable()
{
    QFile file(QString::fromLatin1(kTextDataPath));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "text table data" << kTextDataPath << "not readable:" << file.errorString();
        return;
    }
    ParseTextTable(file.readAll(), TextTable, TextTableSize);
}
