// Operator text table: parses the compiled-in text data (one row a line, four languages) into TextTable.
#include "core/text/texttable.h"

#include <QDebug>
#include <QFile>
#include <QList>
#include <QStringList>

#include "core/system/globals.h"

namespace {

const char kTextDataPath[] = ":/texts/texttable.tsv";
const char kWordMarksPath[] = ":/texts/texttablewords.tsv";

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

// The lines of text data, without their line ends (a comment or an empty line stays, so an index is a
// line's number less one).
QStringList DataLines(const QByteArray &data)
{
    QStringList lines;
    for (const QByteArray &bytes : data.split('\n')) {
        lines << QString::fromUtf8(bytes);
        if (lines.last().endsWith(QLatin1Char('\r')))
            lines.last().chop(1);
    }
    return lines;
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
    const QStringList lines = DataLines(data);
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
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

int ParseTextWordMarks(const QByteArray &data, QString *marked, int tableSize, int *badLines)
{
    const int maxRows = tableSize / TextLanguages;
    int read = 0;
    int bad = 0;
    const QStringList lines = DataLines(data);
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        QString error;
        const int first = line.indexOf(QLatin1Char('\t'));
        const int second = first < 0 ? -1 : line.indexOf(QLatin1Char('\t'), first + 1);
        bool ok = false;
        const int row = first > 0 ? line.leftRef(first).toInt(&ok) : -1;
        int language = -1;
        QString text;
        if (!ok || second < 0) {
            error = QStringLiteral("expected a row number, a language and a text, tab-separated");
        } else {
            const QString name = line.mid(first + 1, second - first - 1);
            for (int l = 0; l < TextLanguages; ++l) {
                if (name == QLatin1String(Languages::Of(l).localeName))
                    language = l;
            }
            int pos = second + 1;
            if (row < 0 || row >= maxRows)
                error = QStringLiteral("row %1 out of range").arg(row);
            else if (language < 0)
                error = QStringLiteral("unknown language %1").arg(name);
            else if (ReadQuoted(line, pos, text, error) && pos != line.size())
                error = QStringLiteral("text after the marked text");
        }
        if (!error.isEmpty()) {
            qWarning().noquote() << QStringLiteral("text word marks line %1 skipped: %2").arg(i + 1).arg(error);
            ++bad;
            continue;
        }
        marked[row * TextLanguages + language] = text;
        ++read;
    }
    if (badLines)
        *badLines = bad;
    return read;
}

int ReadTextWordMarks(QString *marked, int tableSize)
{
    QFile file(QString::fromLatin1(kWordMarksPath));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "text word marks" << kWordMarksPath << "not readable:" << file.errorString();
        return 0;
    }
    return ParseTextWordMarks(file.readAll(), marked, tableSize);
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
