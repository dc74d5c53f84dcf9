// The operator log: one SQLite file "RECORD.db" a day with table RECORD (time of day, access level, text),
// moved into "./RECORD" under its date at the first check of a new day; "time.txt" holds that date.
#pragma once

#include <QDateTime>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

class OperatorLog
{
public:
    static constexpr const char *Connection = "dbRecord";
    static constexpr const char *FileName = "RECORD.db";
    static constexpr const char *DayFolder = "./RECORD";
    static constexpr const char *DateFile = "time.txt";
    static constexpr const char *DateFormat = "yyyy-MM-dd";
    static constexpr int CheckIntervalMs = 60000;
    static constexpr const char *StagedTable = "RECORDSTAGED";
    static constexpr const char *ReceiptTable = "RECORDRECEIPT";

    OperatorLog();
    // Closes and removes the connection.
    ~OperatorLog();
    OperatorLog(const OperatorLog &) = delete;
    OperatorLog &operator=(const OperatorLog &) = delete;

    // Where the access level of each entry comes from (0 none, 1 operator, 2 service); default 0.
    void SetLevelSource(std::function<int()> level) { level_ = std::move(level); }
    // The clock for entry times and the day check (tests inject one); default the local time.
    void SetClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }

    // Creates "RECORD.db" with its first row when it is missing, then opens the connection. False when
    // it could not be opened (entries are then dropped until an open succeeds). Anything else than a
    // regular file in its place (a symbolic link, also one leading nowhere, a folder) is never opened
    // through: it is moved aside (WARNING) whenever the log is opened, a new file started and a row says
    // so; while it cannot be moved, nothing is written.
    bool Open();
    // Makes "./RECORD", takes the stored date from "time.txt" (today, written there, when the file is
    // missing or holds no date) and runs the day check once, so a log of an earlier day moves away.
    void StartDayCheck();
    // The day check: on a new day the file goes to "./RECORD/<stored date>.db" and a new one starts.
    void CheckDate();

    // Appends one row: now as "hh.mm.ss", the level's text in the current language, `text` as given.
    // A file that is no database any more is moved aside (WARNING), a new one started with a row saying
    // so, and the row goes there.
    // False when the row could not be written (WARNING).
    bool Insert(const QString &text);
    // True when the current file holds a row whose text is `text` (false also when it cannot be read).
    bool Holds(const QString &text);
    // Records `lines` through `query` (on the store of a change, inside the change's open transaction) as
    // one batch in table RECORDSTAGED of that store, each stamped now with the level in force, so that
    // they are written with the change or not at all. False, with a WARNING, when they could not be.
    bool Stage(QSqlQuery query, const QStringList &lines);
    // Writes every batch staged in the store of `query` that the log lacks, each in one transaction of
    // the log together with its receipt (table RECORDRECEIPT), then drops the batch from the store and
    // the receipt from the log. A batch whose receipt the log holds was written before a cut: it is only
    // dropped, so no line is written twice. Run after each committed change and at start; a batch that
    // cannot be written stays for the next run (WARNING). Returns the number of lines written.
    int WriteStaged(QSqlQuery query);
    // Deletes every row of the current file.
    void Clear();
    // Closes the connection (before a reboot, power off or restart); the next Insert opens it again.
    void Close();
    bool IsOpen() const;
    // Opens the connection to today's file for a reader: the day check and the closing of the stores
    // leave it closed until the next entry. A missing file is not made here; false then, or when the
    // file does not open.
    static bool OpenForReading();

    QString StoredDate() const { return storedDate_; }

    // Creates table RECORD in `file` and adds the automatic first row. False when the table could not
    // be made.
    static bool CreateLogFile(const QString &file = QString::fromLatin1(FileName));
    // Text rows 154 (level 2), 155 (level 1), 156 (otherwise).
    static QString LevelText(int level);
    // "<absolute ./RECORD>/<date>.db".
    static QString DayFilePath(const QString &date);
    // The operator's row telling that a damaged database was moved to `aside` and a new one started.
    static QString DamagedFileText(const QString &aside);

private:
    bool EnsureOpen();
    // False when something else than a regular file stands in the place of "RECORD.db" and could not be
    // moved aside; one that was moved aside is told by the next entry.
    bool OwnFile();
    // Runs `statement` (values bound in order) on the log; a damaged file is replaced once and the
    // statement run again. False, with the error in *error, when it failed.
    bool Exec(const QString &statement, const QVariantList &values, QString *error);
    bool ReplaceDamaged(const QString &reason);
    // One staged batch into the log with its receipt; *written false when the receipt was there already.
    bool WriteBatch(const QString &batch, const QList<QVariantList> &rows, bool *written, QString *error);
    QString Today() const;

    std::function<int()> level_;
    std::function<QDateTime()> clock_;
    QString storedDate_;
    QStringList untoldAside_;
};
