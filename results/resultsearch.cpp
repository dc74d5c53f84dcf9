// Range reads over the result day files, on SQLite connections of the reading thread.
#include "results/resultsearch.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent>

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <deque>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "core/system/databasefile.h"
#include "results/resultdatabase.h"
#include "results/resultrecord.h"
#include "results/temperaturechartdata.h"

namespace ResultSearch {
namespace {
QJsonArray ParseArray(const QString &text, bool *ok)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    *ok = error.error == QJsonParseError::NoError && doc.isArray();
    return doc.array();
}

QByteArray TimeText(const QDateTime &time)
{
    return time.toString(ResultTimeFormat()).toLatin1();
}

// The digits of a stored time "yyyy-MM-dd hh:mm:ss.zzz", checked.
struct Stamp
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
    bool valid = false;
    // Orders like the text.
    qint64 Naive() const
    {
        return ((((qint64(year) * 100 + month) * 100 + day) * 100 + hour) * 100 + minute) * 100000 +
               second * 1000 + msec;
    }
};

Stamp ParseStamp(const char *text, int size)
{
    Stamp s;
    static const int Digits[] = {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18, 20, 21, 22};
    if (!text || size != 23 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':' || text[19] != '.')
        return s;
    int v[17];
    for (int i = 0; i < 17; ++i) {
        const char c = text[Digits[i]];
        if (c < '0' || c > '9')
            return s;
        v[i] = c - '0';
    }
    s.year = v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3];
    s.month = v[4] * 10 + v[5];
    s.day = v[6] * 10 + v[7];
    s.hour = v[8] * 10 + v[9];
    s.minute = v[10] * 10 + v[11];
    s.second = v[12] * 10 + v[13];
    s.msec = v[14] * 100 + v[15] * 10 + v[16];
    s.valid = QDate::isValid(s.year, s.month, s.day) && QTime::isValid(s.hour, s.minute, s.second, s.msec);
    return s;
}

// Local times to epoch milliseconds. Rows come in time order, so the conversion of the last minute (offsets
// change only on whole minutes) serves most of them.
class LocalClock
{
public:
    qint64 Ms(const Stamp &s)
    {
        const qint64 minute = s.Naive() / 100000;
        if (minute != minute_) {
            minute_ = minute;
            minuteMs_ = QDateTime(QDate(s.year, s.month, s.day), QTime(s.hour, s.minute)).toMSecsSinceEpoch();
        }
        return minuteMs_ + s.second * 1000 + s.msec;
    }

private:
    qint64 minute_ = -1;
    qint64 minuteMs_ = 0;
};

bool ParseInt(const char *&p, const char *end, int *value)
{
    bool negative = false;
    if (p < end && *p == '-') {
        negative = true;
        ++p;
    }
    const char *first = p;
    qint64 v = 0;
    while (p < end && *p >= '0' && *p <= '9' && p - first < 9)
        v = v * 10 + (*p++ - '0');
    // No digits, too many, or a leading zero that JSON does not allow.
    if (p == first || (p < end && *p >= '0' && *p <= '9') || (*first == '0' && p - first > 1))
        return false;
    *value = int(negative ? -v : v);
    return true;
}

// Calls entry(i, code, value) for every inner array of "[[9,92,80,120,90],[],[1,350,...]]" with at least two
// numbers; false when the text is not of that compact form (nothing is then called).
template <typename F>
bool ForEachDetail(const char *data, int size, F entry)
{
    if (!data || size < 2 || data[0] != '[' || data[size - 1] != ']')
        return false;
    struct Found
    {
        int index, code, value;
    };
    QVarLengthArray<Found, 16> found;
    const char *p = data + 1;
    const char *end = data + size - 1;
    int index = 0;
    while (p < end) {
        if (*p != '[')
            return false;
        ++p;
        int numbers = 0;
        int code = 0;
        int value = 0;
        while (p < end && *p != ']') {
            int v = 0;
            if (!ParseInt(p, end, &v))
                return false;
            if (numbers == 0)
                code = v;
            else if (numbers == 1)
                value = v;
            ++numbers;
            if (p < end && *p == ',')
                ++p;
            else if (p >= end || *p != ']')
                return false;
        }
        if (p >= end)
            return false;
        ++p;  // ']'
        if (numbers >= 2)
            found.append({index, code, value});
        ++index;
        if (p < end) {
            if (*p != ',')
                return false;
            ++p;
            if (p >= end)
                return false;
        }
    }
    for (const Found &f : found)
        entry(f.index, f.code, double(f.value));
    return true;
}

// The same through the JSON reader, for any other text.
template <typename F>
void ForEachDetailJson(const Text &text, F entry)
{
    bool ok = false;
    const QJsonArray details = ParseArray(text.toString(), &ok);
    for (int i = 0; ok && i < details.size(); ++i) {
        const QJsonArray element = details[i].toArray();
        if (element.size() >= 2)
            entry(i, element[0].toInt(), element[1].toDouble());
    }
}

// The verdicts of a roi_result text, as the JSON reader reads them; false when it is not an array.
bool Verdicts(const Text &text, QVector<int> &values)
{
    if (ParseIntArray(text.data, text.size, values))
        return true;
    bool ok = false;
    const QJsonArray array = ParseArray(text.toString(), &ok);
    values.clear();
    for (int j = 0; ok && j < array.size(); ++j)
        values.append(array[j].toInt());
    return ok;
}

Text ColumnText(sqlite3_stmt *st, int column)
{
    Text t;
    t.data = reinterpret_cast<const char *>(sqlite3_column_text(st, column));
    t.size = t.data ? sqlite3_column_bytes(st, column) : 0;
    return t;
}

// A row copied out of the statement (today's file is read in batches and the statement finished first).
struct OwnedRow
{
    qint64 idx = 0;
    int camera = 0;
    int detect = 0;
    int result = 0;
    std::string texts[5];
    bool present[5] = {false, false, false, false, false};
};

struct SelectedColumns
{
    // Result column index of each text column, -1 when not selected.
    int round = -1, detectStart = -1, detail = -1, roiResult = -1, result = -1, description = -1;
};

SelectedColumns Layout(unsigned columns)
{
    SelectedColumns c;
    int next = 3;
    if (columns & RoundStartColumn)
        c.round = next++;
    if (columns & DetectStartColumn)
        c.detectStart = next++;
    if (columns & RoiDetailColumn)
        c.detail = next++;
    if (columns & RoiResultColumn)
        c.roiResult = next++;
    if (columns & ResultColumn)
        c.result = next++;
    if (columns & DescriptionColumn)
        c.description = next++;
    return c;
}

RowView View(sqlite3_stmt *st, const SelectedColumns &c)
{
    RowView r;
    r.idx = sqlite3_column_int64(st, 0);
    r.camera = sqlite3_column_int(st, 1);
    r.detect = sqlite3_column_int(st, 2);
    if (c.round >= 0)
        r.roundStart = ColumnText(st, c.round);
    if (c.detectStart >= 0)
        r.detectStart = ColumnText(st, c.detectStart);
    if (c.detail >= 0)
        r.roiDetail = ColumnText(st, c.detail);
    if (c.roiResult >= 0)
        r.roiResult = ColumnText(st, c.roiResult);
    if (c.result >= 0)
        r.result = sqlite3_column_int(st, c.result);
    if (c.description >= 0)
        r.description = ColumnText(st, c.description);
    return r;
}

OwnedRow Copy(const RowView &v)
{
    OwnedRow o;
    o.idx = v.idx;
    o.camera = v.camera;
    o.detect = v.detect;
    o.result = v.result;
    const Text *texts[5] = {&v.roundStart, &v.detectStart, &v.roiDetail, &v.roiResult, &v.description};
    for (int i = 0; i < 5; ++i) {
        o.present[i] = texts[i]->data != nullptr;
        if (o.present[i])
            o.texts[i].assign(texts[i]->data, size_t(texts[i]->size));
    }
    return o;
}

RowView View(const OwnedRow &o)
{
    RowView v;
    v.idx = o.idx;
    v.camera = o.camera;
    v.detect = o.detect;
    v.result = o.result;
    Text *texts[5] = {&v.roundStart, &v.detectStart, &v.roiDetail, &v.roiResult, &v.description};
    for (int i = 0; i < 5; ++i) {
        if (o.present[i]) {
            texts[i]->data = o.texts[i].data();
            texts[i]->size = int(o.texts[i].size());
        }
    }
    return v;
}

// Reads one file from `from` to `to`; false with `error` when it could not be read.
bool ReadFile(const QString &file, bool batched, const ResultFilter &filter, const QDateTime &from,
              const QDateTime &to, unsigned columns, const std::function<void(const RowView &)> &row,
              const StopCheck &stop, bool *stopped, QString *error)
{
    const QByteArray statement = BuildResultQuery(filter, columns, batched);
    if (statement.isEmpty())
        return true;
    sqlite3 *db = nullptr;
    // Read-write without create: a journal left by a power cut is rolled back as by any other connection.
    int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        *error = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close(db);
        return false;
    }
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt *st = nullptr;
    rc = sqlite3_prepare_v2(db, statement.constData(), -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(st);
        sqlite3_close(db);
        return false;
    }
    const QByteArray fromText = TimeText(from);
    const QByteArray toText = TimeText(to);
    sqlite3_bind_text(st, 1, fromText.constData(), fromText.size(), SQLITE_STATIC);
    sqlite3_bind_text(st, 2, toText.constData(), toText.size(), SQLITE_STATIC);
    if (filter.detect >= 0)
        sqlite3_bind_int(st, 3, filter.detect);
    if (filter.camera >= 0)
        sqlite3_bind_int(st, 4, filter.camera);
    const SelectedColumns layout = Layout(columns);
    bool ok = true;
    if (!batched) {
        qint64 n = 0;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            if ((++n & 4095) == 0 && stop && stop()) {
                *stopped = true;
                break;
            }
            row(View(st, layout));
        }
        if (!*stopped && rc != SQLITE_DONE) {
            *error = QString::fromUtf8(sqlite3_errmsg(db));
            ok = false;
        }
    } else {
        qint64 after = -1;
        std::vector<OwnedRow> batch;
        batch.reserve(RowsPerBatch);
        while (true) {
            if (stop && stop()) {
                *stopped = true;
                break;
            }
            sqlite3_bind_int64(st, 5, after);
            batch.clear();
            while ((rc = sqlite3_step(st)) == SQLITE_ROW)
                batch.push_back(Copy(View(st, layout)));
            // The statement ends before any row is worked on, so the read lock lasts only as long as SQLite
            // takes to step through the batch.
            sqlite3_reset(st);
            if (rc != SQLITE_DONE) {
                *error = QString::fromUtf8(sqlite3_errmsg(db));
                ok = false;
                break;
            }
            for (const OwnedRow &r : batch)
                row(View(r));
            if (int(batch.size()) < RowsPerBatch)
                break;
            after = batch.back().idx;
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return ok;
}
}  // namespace

QDateTime ParseTime(const QString &text)
{
    const QByteArray latin = text.toLatin1();
    const Stamp s = ParseStamp(latin.constData(), text.size() == latin.size() ? latin.size() : 0);
    if (!s.valid)
        return QDateTime();
    return QDateTime(QDate(s.year, s.month, s.day), QTime(s.hour, s.minute, s.second, s.msec));
}

bool ParseIntArray(const char *data, int size, QVector<int> &values)
{
    values.clear();
    if (!data || size < 2 || data[0] != '[' || data[size - 1] != ']')
        return false;
    const char *p = data + 1;
    const char *end = data + size - 1;
    while (p < end) {
        int v = 0;
        if (!ParseInt(p, end, &v))
            return false;
        values.append(v);
        if (p < end) {
            if (*p != ',')
                return false;
            ++p;
            if (p >= end)
                return false;
        }
    }
    return true;
}

QByteArray BuildResultQuery(const ResultFilter &filter, unsigned columns, bool batched)
{
    if (filter.camera < -1 || filter.detect < -1)
        return QByteArray();
    QByteArray text("SELECT idx, idx_camera, idx_detect");
    if (columns & RoundStartColumn)
        text += ", roundstart";
    if (columns & DetectStartColumn)
        text += ", detectstart";
    if (columns & RoiDetailColumn)
        text += ", roi_detail";
    if (columns & RoiResultColumn)
        text += ", roi_result";
    if (columns & ResultColumn)
        text += ", result";
    if (columns & DescriptionColumn)
        text += ", description";
    // The times are compared as texts of the stored form, to the millisecond, so the last second of a day
    // is not cut off.
    text += " FROM res_report WHERE roundstart >= ?1 AND roundstart <= ?2";
    if (filter.detect >= 0)
        text += " AND idx_detect = ?3";
    if (filter.camera >= 0)
        text += " AND idx_camera = ?4";
    if (columns & CountedRowsOnly)
        text += " AND (description IS NULL OR substr(description, 1, 11) <> 'Not counted')";
    if (batched)
        text += " AND idx > ?5 ORDER BY idx LIMIT " + QByteArray::number(RowsPerBatch);
    return text;
}

QStringList DayFiles(const QDate &day, const QDate &today)
{
    const QString name = day.toString(QStringLiteral("yyyy-MM-dd"));
    const QString folder = QStringLiteral("ResStatistics");
    QStringList files{QStringLiteral("%1/%2.db").arg(folder, name)};
    // A rotation that found the name taken filed the day as <date>_N.db.
    QList<QPair<int, QString>> numbered;
    const QStringList beside =
        QDir(folder).entryList({name + QStringLiteral("_*.db")}, QDir::Files | QDir::NoDotAndDotDot);
    for (const QString &entry : beside) {
        bool isNumber = false;
        const int n = entry.mid(name.size() + 1, entry.size() - name.size() - 4).toInt(&isNumber);
        if (isNumber && n > 0)
            numbered.append({n, QStringLiteral("%1/%2").arg(folder, entry)});
    }
    std::sort(numbered.begin(), numbered.end());
    for (const auto &n : numbered)
        files << n.second;
    if (day == today)
        files << QStringLiteral("./") + ResultDatabase::FileName();
    return files;
}

bool WalkRows(const ResultFilter &filter, const QDate &today, unsigned columns,
              const std::function<void(const RowView &)> &row, const std::function<void(const QDate &)> &dayDone,
              const StopCheck &stop, QStringList *unreadable)
{
    if (!filter.start.isValid() || !filter.end.isValid())
        return true;
    const QString todayFile = QStringLiteral("./") + ResultDatabase::FileName();
    bool stopped = false;
    QDateTime cursor = filter.start;
    while (!stopped && cursor <= filter.end) {
        if (stop && stop()) {
            stopped = true;
            break;
        }
        const QDate day = cursor.date();
        const QDateTime dayEnd = day == filter.end.date() ? filter.end : QDateTime(day, QTime(23, 59, 59, 999));
        for (const QString &file : DayFiles(day, today)) {
            if (stopped || !QFile::exists(file))
                continue;
            // Never read through a link, wherever it leads.
            const QString notAFile = DatabaseFile::NotAFile(file);
            if (!notAFile.isEmpty()) {
                qWarning().noquote() << "result search:" << notAFile << "- its rows are left out";
                if (unreadable)
                    unreadable->append(file);
                continue;
            }
            QString error;
            // Only today's file has a writer that a long read would hold up.
            if (!ReadFile(file, file == todayFile, filter, cursor, dayEnd, columns, row, stop, &stopped, &error)) {
                qWarning().noquote() << "result search: the day file" << file << "is damaged or no result database ("
                                     << error << ") - its rows are left out";
                if (unreadable)
                    unreadable->append(file);
            }
        }
        if (!stopped && dayDone)
            dayDone(day);
        cursor = QDateTime(day.addDays(1), QTime(0, 0, 0, 0));
    }
    return !stopped;
}

bool WalkDays(const ResultFilter &filter, const QDate &today, const std::function<void(const Row &)> &row,
              const StopCheck &stop, QStringList *unreadable)
{
    return WalkRows(filter, today, AllColumns, [&](const RowView &v) {
        Row r;
        r.idx = v.idx;
        r.camera = v.camera;
        r.detect = v.detect;
        r.roundStart = v.roundStart.toString();
        r.detectStart = v.detectStart.toString();
        r.roiDetail = v.roiDetail.toString();
        r.roiResult = v.roiResult.toString();
        r.result = v.result;
        r.description = v.description.toString();
        row(r);
    }, {}, stop, unreadable);
}

bool ReadTemperatures(const ResultFilter &filter, const QDate &today, Series &series, const StopCheck &stop,
                      QStringList *unreadable)
{
    LocalClock clock;
    // Series of a camera, position and region, found once.
    std::map<std::tuple<int, int, int>, QVector<QPointF> *> found;
    auto seriesOf = [&](int camera, int detect, int i) -> QVector<QPointF> & {
        QVector<QPointF> *&points = found[std::make_tuple(camera, detect, i)];
        if (!points)
            points = &series[TemperatureChartData::SeriesKey(camera, detect, i)];
        return *points;
    };
    return WalkRows(filter, today, DetectStartColumn | RoiDetailColumn, [&](const RowView &row) {
        const Stamp stamp = ParseStamp(row.detectStart.data, row.detectStart.size);
        // An unreadable detect start is an invalid time, whose epoch seconds Qt gives as 0.
        const double x = stamp.valid ? double(clock.Ms(stamp) / 1000) : 0.0;
        auto add = [&](int i, int code, double value) {
            if ((filter.position != -1 && filter.position != i) || code != 9)
                return;
            seriesOf(row.camera, row.detect, i).append(QPointF(x, value));
        };
        if (!ForEachDetail(row.roiDetail.data, row.roiDetail.size, add))
            ForEachDetailJson(row.roiDetail, add);
    }, {}, stop, unreadable);
}

bool ReadResults(const ResultFilter &filter, const QDate &today, RoiResults &results, const StopCheck &stop,
                 QStringList *unreadable)
{
    return WalkDays(filter, today, [&](const Row &row) {
        if (IsNotCounted(row.description))
            return;
        const QDateTime detectStart = ParseTime(row.detectStart);
        const QDateTime roundStart = ParseTime(row.roundStart);
        bool ok = false;
        const QJsonArray verdicts = ParseArray(row.roiResult, &ok);
        for (int j = 0; ok && j < verdicts.size(); ++j)
            results.insert(TemperatureChartData::RoiResultKey(row.detectStart, row.camera, row.detect, j),
                           RoiResultEntry(verdicts[j].toInt(), detectStart, roundStart));
    }, stop, unreadable);
}

namespace {
// One row of a date, reduced to what the cycle count needs.
struct DayRow
{
    qint64 detectKey;  // orders like the detect start text; LLONG_MAX for one that does not parse
    int camera;
    int detect;
    qint64 order;  // reading order, which decides between rows of the same key
    qint64 roundMs;
    bool roundValid;
    int first;  // verdicts[first .. first + count)
    int count;
};

// The rows of a date in the order of their per-ROI keys, fed to the count; rows of the same key (the same
// detect start, camera and position) leave only the later verdict of each region, as a map would.
// The rows of one date as read, in reading order.
struct DayRows
{
    std::vector<DayRow> rows;
    std::vector<int> verdicts;
    QStringList unreadable;
    bool stopped = false;
};

// Reads the rows of one date (every file of it) for the count; runs on a pool thread.
DayRows ReadDayRows(const ResultFilter &filter, const QDate &today, const StopCheck &stop)
{
    DayRows day;
    LocalClock clock;
    QVector<int> parsed;
    qint64 order = 0;
    day.stopped = !WalkRows(filter, today, RoundStartColumn | DetectStartColumn | RoiResultColumn | CountedRowsOnly,
                            [&](const RowView &row) {
        if (!Verdicts(row.roiResult, parsed))
            return;
        const Stamp detect = ParseStamp(row.detectStart.data, row.detectStart.size);
        const Stamp round = ParseStamp(row.roundStart.data, row.roundStart.size);
        DayRow r;
        r.detectKey = detect.valid ? detect.Naive() : LLONG_MAX;
        r.camera = row.camera;
        r.detect = row.detect;
        r.order = order++;
        r.roundValid = round.valid;
        r.roundMs = round.valid ? clock.Ms(round) : 0;
        r.first = int(day.verdicts.size());
        r.count = parsed.size();
        day.verdicts.insert(day.verdicts.end(), parsed.cbegin(), parsed.cend());
        day.rows.push_back(r);
    }, {}, stop, &day.unreadable);
    return day;
}

class DayCount
{
public:
    DayCount(ResultBuckets &buckets) : buckets_(buckets) {}

    // The rows of the next date; `orderBase` puts them after every row of the dates before.
    void Add(DayRows &day, qint64 orderBase)
    {
        const int offset = int(verdicts_.size());
        verdicts_.insert(verdicts_.end(), day.verdicts.cbegin(), day.verdicts.cend());
        for (DayRow r : day.rows) {
            r.first += offset;
            r.order += orderBase;
            rows_.push_back(r);
        }
    }

    // Feeds the rows read so far whose detect start lies before the next date; rows checked after midnight
    // (a cycle of 23:59:59 checked at 00:00:00) wait for that date's rows, among which their keys fall.
    // `last` feeds all.
    void Flush(const QDate &day, bool last)
    {
        std::sort(rows_.begin(), rows_.end(), [](const DayRow &a, const DayRow &b) {
            return std::tie(a.detectKey, a.camera, a.detect, a.order) <
                   std::tie(b.detectKey, b.camera, b.detect, b.order);
        });
        const QDate next = day.addDays(1);
        const qint64 nextKey = (qint64(next.year()) * 10000 + next.month() * 100 + next.day()) * 1000000000LL;
        size_t end = rows_.size();
        if (!last)
            end = size_t(std::lower_bound(rows_.begin(), rows_.end(), nextKey,
                                          [](const DayRow &r, qint64 key) { return r.detectKey < key; }) -
                         rows_.begin());
        for (size_t i = 0; i < end;) {
            size_t j = i + 1;
            while (j < end && rows_[i].detectKey != LLONG_MAX && rows_[j].detectKey == rows_[i].detectKey &&
                   rows_[j].camera == rows_[i].camera && rows_[j].detect == rows_[i].detect)
                ++j;
            if (j == i + 1)
                FeedRow(rows_[i]);
            else
                FeedSameKey(i, j);
            i = j;
        }
        std::vector<DayRow> carried(rows_.begin() + std::ptrdiff_t(end), rows_.end());
        std::vector<int> verdicts;
        for (DayRow &r : carried) {
            const int first = int(verdicts.size());
            verdicts.insert(verdicts.end(), verdicts_.begin() + r.first, verdicts_.begin() + r.first + r.count);
            r.first = first;
        }
        rows_.swap(carried);
        verdicts_.swap(verdicts);
    }

private:
    void FeedRow(const DayRow &r)
    {
        for (int k = 0; k < r.count; ++k)
            buckets_.CountEntry(r.camera, r.detect, k, verdicts_[size_t(r.first + k)], r.roundMs, r.roundValid);
    }

    // Several rows of one key: per region the last read wins, and regions come in key text order.
    void FeedSameKey(size_t from, size_t to)
    {
        struct Region
        {
            int verdict;
            qint64 roundMs;
            bool roundValid;
        };
        std::map<QString, std::pair<int, Region>> regions;
        for (size_t i = from; i < to; ++i) {
            const DayRow &r = rows_[i];
            for (int k = 0; k < r.count; ++k)
                regions[QString::number(k)] = {k, {verdicts_[size_t(r.first + k)], r.roundMs, r.roundValid}};
        }
        for (const auto &region : regions) {
            const Region &v = region.second.second;
            buckets_.CountEntry(rows_[from].camera, rows_[from].detect, region.second.first, v.verdict, v.roundMs,
                                v.roundValid);
        }
    }

    ResultBuckets &buckets_;
    std::vector<DayRow> rows_;
    std::vector<int> verdicts_;
};
}  // namespace

bool CountResults(const ResultFilter &filter, const QDate &today, ResultBuckets &buckets, const StopCheck &stop,
                  QStringList *unreadable)
{
    buckets.BuildRangeBuckets(filter);
    buckets.BeginCount(filter);
    // The dates are read side by side on a few threads of their own and counted in date order, a few dates
    // ahead at most, so memory stays that of a few dates' rows.
    QList<ResultFilter> dates;
    if (filter.start.isValid() && filter.end.isValid()) {
        for (QDateTime cursor = filter.start; cursor <= filter.end;
             cursor = QDateTime(cursor.date().addDays(1), QTime(0, 0, 0, 0))) {
            ResultFilter day = filter;
            day.start = cursor;
            day.end = cursor.date() == filter.end.date() ? filter.end : QDateTime(cursor.date(), QTime(23, 59, 59, 999));
            dates.append(day);
        }
    }
    QThreadPool pool;
    pool.setMaxThreadCount(qBound(1, QThread::idealThreadCount() / 2, 4));
    std::deque<QFuture<DayRows>> reading;
    int next = 0;
    auto launch = [&] {
        while (next < dates.size() && int(reading.size()) < pool.maxThreadCount() + 1) {
            const ResultFilter day = dates.at(next++);
            reading.push_back(QtConcurrent::run(&pool, [day, today, stop] { return ReadDayRows(day, today, stop); }));
        }
    };
    DayCount count(buckets);
    bool done = true;
    for (int i = 0; i < dates.size(); ++i) {
        launch();
        QFuture<DayRows> future = reading.front();
        reading.pop_front();
        DayRows day = future.result();
        if (unreadable)
            unreadable->append(day.unreadable);
        if (day.stopped) {
            done = false;
            break;  // the dates still being read see the stop as well
        }
        count.Add(day, qint64(i) << 40);
        count.Flush(dates.at(i).start.date(), false);
    }
    pool.waitForDone();
    if (done)
        count.Flush(filter.end.date(), true);
    buckets.EndCount();
    return done;
}
}  // namespace ResultSearch
