// CSV files of a data export.
#include "results/resultcsvexport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <charconv>

#include "results/resultsearch.h"

namespace {
// Written out whenever this much has gathered.
constexpr int ChunkBytes = 1 << 20;

class CsvFile
{
public:
    explicit CsvFile(const QString &path) : file_(path) {}
    bool Open() { return file_.open(QIODevice::WriteOnly | QIODevice::Truncate); }
    QByteArray &Line() { return buffer_; }
    void MaybeFlush()
    {
        if (buffer_.size() >= ChunkBytes)
            Flush();
    }
    bool Flush()
    {
        if (!buffer_.isEmpty() && file_.write(buffer_) != buffer_.size())
            failed_ = true;
        buffer_.clear();
        return !failed_;
    }
    bool Close()
    {
        Flush();
        file_.close();
        return !failed_ && file_.error() == QFile::NoError;
    }
    QString ErrorString() const { return file_.errorString(); }

private:
    QFile file_;
    QByteArray buffer_;
    bool failed_ = false;
};

void Append(QByteArray &out, const ResultSearch::Text &text)
{
    if (text.data)
        out.append(text.data, text.size);
}

// ",<number>" without a temporary text.
void AppendNumber(QByteArray &out, int value)
{
    char digits[16];
    digits[0] = ',';
    const std::to_chars_result end = std::to_chars(digits + 1, digits + sizeof digits, value);
    out.append(digits, int(end.ptr - digits));
}

// One CSV field: quoted when it holds a separator, a quote or a line end.
void AppendField(QByteArray &out, const ResultSearch::Text &text)
{
    const QByteArray view = QByteArray::fromRawData(text.data ? text.data : "", text.size);
    if (!view.contains(',') && !view.contains('"') && !view.contains('\n')) {
        out.append(view);
        return;
    }
    QByteArray quoted(view);
    quoted.replace('"', "\"\"");
    out.append('"').append(quoted).append('"');
}

// Calls entry(i, code, temperature) for the inner arrays of roi_detail with at least two numbers.
template <typename F>
void Details(const ResultSearch::Text &text, F entry)
{
    const QJsonArray details = QJsonDocument::fromJson(QByteArray::fromRawData(text.data ? text.data : "", text.size))
                                   .array();
    for (int i = 0; i < details.size(); ++i) {
        const QJsonArray element = details.at(i).toArray();
        if (element.size() >= 2)
            entry(i, element.at(0).toInt(), element.at(1).toInt());
    }
}

// The compact form the recorder writes, read without the JSON reader; false for any other text.
template <typename F>
bool CompactDetails(const ResultSearch::Text &text, F entry)
{
    if (!text.data || text.size < 2 || text.data[0] != '[' || text.data[text.size - 1] != ']')
        return false;
    // "[[9,92,80,120,90],[],[1,350,80,500,0,50]]": split on "],[" after the outer brackets.
    const QByteArray inner = QByteArray::fromRawData(text.data + 1, text.size - 2);
    if (inner.isEmpty())
        return true;
    struct Found
    {
        int index, code, value;
    };
    QVarLengthArray<Found, 16> found;
    QVector<int> numbers;
    int index = 0;
    int from = 0;
    while (from < inner.size()) {
        int close = inner.indexOf(']', from);
        if (close < 0 || inner.at(from) != '[')
            return false;
        if (!ResultSearch::ParseIntArray(inner.constData() + from, close - from + 1, numbers))
            return false;
        if (numbers.size() >= 2)
            found.append({index, numbers.at(0), numbers.at(1)});
        ++index;
        from = close + 1;
        if (from < inner.size()) {
            if (inner.at(from) != ',' || from + 1 >= inner.size())
                return false;
            ++from;
        }
    }
    for (const Found &f : found)
        entry(f.index, f.code, f.value);
    return true;
}
}  // namespace

namespace ResultCsvExport {
bool Write(const ResultFilter &filter, const QDate &today, const QString &folder, bool onlyDescription,
           const QString &description, QString *error)
{
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("cannot create the output folder %1").arg(folder);
        return false;
    }
    CsvFile results(QDir(folder).filePath(QStringLiteral("results.csv")));
    CsvFile temperatures(QDir(folder).filePath(QStringLiteral("temperatures.csv")));
    if (!results.Open() || !temperatures.Open()) {
        *error = QStringLiteral("cannot write into %1").arg(folder);
        return false;
    }
    results.Line().append("roundstart,detectstart,camera,detect,result,roi_result,description\n");
    temperatures.Line().append("detectstart,camera,detect,region,temperature\n");
    const QByteArray wanted = description.toUtf8();

    QStringList unreadable;
    ResultSearch::WalkRows(filter, today, ResultSearch::AllColumns, [&](const ResultSearch::RowView &row) {
        if (onlyDescription &&
            (!row.description.data ||
             QByteArray::fromRawData(row.description.data, row.description.size) != wanted))
            return;
        QByteArray &out = results.Line();
        Append(out, row.roundStart);
        out.append(',');
        Append(out, row.detectStart);
        AppendNumber(out, row.camera);
        AppendNumber(out, row.detect);
        AppendNumber(out, row.result);
        out.append(',');
        AppendField(out, row.roiResult);
        out.append(',');
        AppendField(out, row.description);
        out.append('\n');
        QByteArray &t = temperatures.Line();
        auto entry = [&](int i, int code, int temperature) {
            if (code != 9)
                return;
            Append(t, row.detectStart);
            AppendNumber(t, row.camera);
            AppendNumber(t, row.detect);
            AppendNumber(t, i);
            AppendNumber(t, temperature);
            t.append('\n');
        };
        if (!CompactDetails(row.roiDetail, entry))
            Details(row.roiDetail, entry);
        results.MaybeFlush();
        temperatures.MaybeFlush();
    }, {}, {}, &unreadable);
    const bool written = results.Close() & temperatures.Close();
    if (!unreadable.isEmpty()) {
        *error = QStringLiteral("cannot read %1").arg(unreadable.join(QStringLiteral(", ")));
        return false;
    }
    if (!written) {
        *error = QStringLiteral("cannot write the CSV files into %1").arg(folder);
        return false;
    }
    return true;
}
}  // namespace ResultCsvExport
