// Operator log store: creation with its automatic first row, entries, clearing and the daily rotation.
#include "plant/operatorlog.h"

#include <QDate>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QUuid>

#include "core/system/databasefile.h"
#include "core/system/globals.h"
#include "core/system/statefile.h"
#include "platform/osactions.h"

namespace {
// CreateLogFile registers and removes this connection within one call, apart from the lasting
// OperatorLog::Connection, so a file can be made while the log's own connection is closed or not
// yet registered.
const QString CreateConnection = QStringLiteral("recordCreate");
// IF NOT EXISTS lets CreateLogFile run on a file that already has the table; its rows stay and
// another automatic row is added.
const QString CreateStatement = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS RECORD(recordtime     VARCHAR(255),recordpassword VARCHAR(255),"
    "remarks        VARCHAR(1024))");
constexpr int RotationPauseMs = 300;
// Before any day this program ever logged.
const QDate EarliestDay(2000, 1, 1);

// Registers the connection on first use but never opens it: opening would make SQLite create a
// missing file, so each caller decides that for itself.
QSqlDatabase RecordDatabase()
{
    const QString name = QString::fromLatin1(OperatorLog::Connection);
    if (!QSqlDatabase::contains(name)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QString::fromLatin1(OperatorLog::FileName));
    }
    return QSqlDatabase::database(name, false);
}

// A first read lets SQLite roll back what a crash left half written, so no journal is left to move.
void SettleJournal(const QString &file)
{
    // The inner block ends the database handle and the query before removeDatabase, which Qt
    // requires to run with no user of the connection left.
    const QString name = QStringLiteral("recordSettle");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        if (db.open()) {
            // Opening alone does not read the file; the SELECT makes SQLite look at it and roll
            // back a leftover journal.
            QSqlQuery query(db);
            if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")))
                qWarning().noquote() << "cannot read" << file << "before its move:" << query.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}
}  // namespace

OperatorLog::OperatorLog() : level_([] { return 0; }), clock_([] { return QDateTime::currentDateTime(); }) {}

OperatorLog::~OperatorLog()
{
    const QString name = QString::fromLatin1(Connection);
    // Tested first because RecordDatabase would register the connection just to close it.
    if (QSqlDatabase::contains(name)) {
        RecordDatabase().close();
        QSqlDatabase::removeDatabase(name);
    }
}

bool OperatorLog::CreateLogFile(const QString &file)
{
    bool created = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), CreateConnection);
        db.setDatabaseName(file);
        if (!db.open()) {
            qWarning().noquote() << "cannot create" << file << ":" << db.lastError().text();
        } else {
            QSqlQuery query(db);
            // The result depends on the table alone. When only the first row fails, a warning is
            // logged and the file still counts as created, since entries can be stored in it.
            created = query.exec(CreateStatement);
            if (!created) {
                qWarning().noquote() << "cannot create table RECORD in" << file << ":" << query.lastError().text();
            } else if (!query.exec(QStringLiteral("INSERT INTO RECORD(recordtime, recordpassword, remarks) "
                                                  "VALUES('00.00.00', 'auto', '自动条目,生成新的数据库')"))) {
                qWarning().noquote() << "cannot add the first row to" << file << ":" << query.lastError().text();
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(CreateConnection);
    return created;
}

// The text rather than the number is stored in the row, so older rows keep the language they were
// written in.
QString OperatorLog::LevelText(int level)
{
    if (level == 2)
        return TextRow(154);
    if (level == 1)
        return TextRow(155);
    return TextRow(156);
}

// `date` goes into the path unchecked; StartDayCheck therefore accepts only a valid date from the
// state file.
QString OperatorLog::DayFilePath(const QString &date)
{
    return QStringLiteral("%1/%2.db").arg(QDir(QString::fromLatin1(DayFolder)).absolutePath(), date);
}

QString OperatorLog::DamagedFileText(const QString &aside)
{
    return QStringLiteral("自动条目,数据库已损坏,移至 %1 / automatic entry: damaged database moved to %1").arg(aside);
}

QString OperatorLog::Today() const { return clock_().date().toString(QString::fromLatin1(DateFormat)); }

bool OperatorLog::Open()
{
    const QString file = QString::fromLatin1(FileName);
    // Comes before the exists test, which follows links: a link leading nowhere would look like a
    // missing file and be created through.
    if (!OwnFile())
        return false;
    if (!QFile::exists(file))
        CreateLogFile(file);
    return EnsureOpen();
}

// Moves a foreign entry away and only remembers where it went. The row about it needs an open log,
// so EnsureOpen writes it later. True means the place may be used, false that the entry could not
// be moved.
bool OperatorLog::OwnFile()
{
    const QString file = QString::fromLatin1(FileName);
    const QString why = DatabaseFile::NotAFile(file);
    if (why.isEmpty())
        return true;
    Close();
    const QString aside = DatabaseFile::SetAsideEntry(file, why);
    if (aside.isEmpty())
        return false;
    untoldAside_ << aside;
    return true;
}

// The file's place is checked only when the connection has to be opened; on an open connection
// this returns at once. A true result means open, even if a row about a moved entry was lost.
bool OperatorLog::EnsureOpen()
{
    QSqlDatabase db = RecordDatabase();
    if (db.isOpen())
        return true;
    const QString file = QString::fromLatin1(FileName);
    if (!OwnFile())
        return false;
    if (!untoldAside_.isEmpty() && !QFile::exists(file))
        CreateLogFile(file);
    if (!db.open()) {
        qWarning().noquote() << "cannot open" << FileName << ":" << db.lastError().text();
        return false;
    }
    // The list is emptied before the rows are written because Exec calls EnsureOpen again and may
    // even replace the file and reopen it; the same entries would then be told twice.
    const QStringList untold = untoldAside_;
    untoldAside_.clear();
    for (const QString &aside : untold) {
        QString error;
        if (!Exec(QStringLiteral("INSERT INTO RECORD(recordtime, recordpassword, remarks) VALUES(?, ?, ?)"),
                  {clock_().time().toString(QStringLiteral("hh.mm.ss")), LevelText(level_()), DamagedFileText(aside)}, &error))
            qWarning().noquote() << "operator log entry lost:" << error << ":" << DamagedFileText(aside);
    }
    return true;
}

// Static, so it has no list to remember a moved entry in: a foreign entry is refused here and
// moving it is left to OwnFile. The connection stays open afterwards and the next entry uses it.
bool OperatorLog::OpenForReading()
{
    // SQLite would make an empty file without table RECORD, which the next entry could not use; and it
    // would read through a link wherever it leads.
    const QString why = DatabaseFile::NotAFile(QString::fromLatin1(FileName));
    if (!why.isEmpty()) {
        qWarning().noquote() << why << "; not read through it";
        return false;
    }
    if (!QFile::exists(QString::fromLatin1(FileName)))
        return false;
    QSqlDatabase db = RecordDatabase();
    if (db.isOpen() || db.open())
        return true;
    qWarning().noquote() << "cannot open" << FileName << "for reading:" << db.lastError().text();
    return false;
}

bool OperatorLog::IsOpen() const
{
    return QSqlDatabase::contains(QString::fromLatin1(Connection)) && RecordDatabase().isOpen();
}

// Judge success by the return value, not by *error: when the first attempt meets damage and the
// second succeeds, *error still holds the text of the first failure.
bool OperatorLog::Exec(const QString &statement, const QVariantList &values, QString *error)
{
    // The second attempt happens only after the damaged file was replaced; if it fails on the new
    // file too, the loop ends with false.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!EnsureOpen()) {
            *error = RecordDatabase().lastError().text();
            return false;
        }
        // The error is copied out so that the query can end with the block, before ReplaceDamaged
        // closes the connection and moves the file.
        QSqlError failure;
        {
            QSqlQuery query(RecordDatabase());
            // A damaged file already fails the prepare.
            if (query.prepare(statement)) {
                for (const QVariant &value : values)
                    query.addBindValue(value);
                if (query.exec())
                    return true;
            }
            failure = query.lastError();
        }
        *error = failure.text();
        // Other failures than damage leave the file where it is and go straight to the caller.
        if (attempt > 0 || !DatabaseFile::IsDamage(failure) || !ReplaceDamaged(failure.text()))
            return false;
    }
    return false;
}

// Closes the connection, moves the file, makes a new one and opens it, stopping at the first step
// that fails. The row about the damage is extra: its failure is ignored, because the caller's
// statement can run on the new file anyway.
bool OperatorLog::ReplaceDamaged(const QString &reason)
{
    Close();
    const QString file = QString::fromLatin1(FileName);
    const QString aside = DatabaseFile::SetAside(file, reason);
    if (aside.isEmpty() || !CreateLogFile(file) || !EnsureOpen())
        return false;
    QString error;
    Exec(QStringLiteral("INSERT INTO RECORD(recordtime, recordpassword, remarks) VALUES(?, ?, ?)"),
         {clock_().time().toString(QStringLiteral("hh.mm.ss")), LevelText(level_()), DamagedFileText(aside)}, &error);
    return true;
}

// Compares the whole text exactly. It does not go through Exec, so a failed read is only warned
// about and never replaces the file.
bool OperatorLog::Holds(const QString &text)
{
    if (!EnsureOpen())
        return false;
    QSqlQuery query(RecordDatabase());
    query.prepare(QStringLiteral("SELECT 1 FROM RECORD WHERE remarks = ? LIMIT 1"));
    query.addBindValue(text);
    if (!query.exec()) {
        qWarning().noquote() << "cannot read" << FileName << ":" << query.lastError().text();
        return false;
    }
    return query.next();
}

bool OperatorLog::Insert(const QString &text)
{
    QString error;
    // Time and level are fixed before Exec starts, so an entry repeated on a new file keeps its
    // original values.
    if (Exec(QStringLiteral("INSERT INTO RECORD(recordtime, recordpassword, remarks) VALUES(?, ?, ?)"),
             {clock_().time().toString(QStringLiteral("hh.mm.ss")), LevelText(level_()), text}, &error))
        return true;
    qWarning().noquote() << "operator log entry lost:" << error << ":" << text;
    return false;
}

// On failure, lines already inserted remain in the caller's open transaction, so the caller has to
// roll it back to get all or nothing.
bool OperatorLog::Stage(QSqlQuery query, const QStringList &lines)
{
    if (lines.isEmpty())
        return true;
    // One id for the whole call lets WriteStaged recognise these lines as a unit and the receipt
    // name them.
    const QString batch = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString time = clock_().time().toString(QStringLiteral("hh.mm.ss"));
    const QString level = LevelText(level_());
    // The copy stays on the same connection as `query`, which puts the table and its rows inside
    // the caller's transaction.
    QSqlQuery stage = query;
    bool ok = stage.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1(batch TEXT, recordtime TEXT, "
                                        "recordpassword TEXT, remarks TEXT)")
                             .arg(QLatin1String(StagedTable)));
    for (int i = 0; ok && i < lines.size(); ++i) {
        ok = stage.prepare(QStringLiteral("INSERT INTO %1(batch, recordtime, recordpassword, remarks) VALUES(?, ?, ?, ?)")
                               .arg(QLatin1String(StagedTable)));
        stage.addBindValue(batch);
        stage.addBindValue(time);
        stage.addBindValue(level);
        stage.addBindValue(lines[i]);
        // A failed prepare keeps ok false and skips exec; the loop then ends with that error still
        // in the query.
        ok = ok && stage.exec();
    }
    if (!ok)
        qWarning().noquote() << "cannot record the operator log lines of a change:" << stage.lastError().text();
    return ok;
}

// True with *written false means that the receipt was already there and nothing was added; false
// means that the batch has to stay staged.
bool OperatorLog::WriteBatch(const QString &batch, const QList<QVariantList> &rows, bool *written, QString *error)
{
    *written = false;
    // Through Exec first: a damaged log is replaced here, never inside the transaction below.
    if (!Exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1(batch TEXT PRIMARY KEY)").arg(QLatin1String(ReceiptTable)),
              {}, error))
        return false;
    QSqlDatabase db = RecordDatabase();
    {
        // Looked up and finished in its own block before the transaction begins.
        QSqlQuery receipt(db);
        receipt.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE batch = ?").arg(QLatin1String(ReceiptTable)));
        receipt.addBindValue(batch);
        if (!receipt.exec()) {
            *error = receipt.lastError().text();
            return false;
        }
        if (receipt.next())
            return true;
    }
    if (!db.transaction()) {
        *error = db.lastError().text();
        return false;
    }
    // Rows and receipt share one transaction: after a power cut the log holds both or neither, so
    // the receipt proves that the lines are there.
    bool ok = true;
    {
        QSqlQuery insert(db);
        for (int i = 0; ok && i < rows.size(); ++i) {
            ok = insert.prepare(QStringLiteral("INSERT INTO RECORD(recordtime, recordpassword, remarks) VALUES(?, ?, ?)"));
            for (const QVariant &value : rows[i])
                insert.addBindValue(value);
            ok = ok && insert.exec();
        }
        if (ok) {
            ok = insert.prepare(QStringLiteral("INSERT INTO %1(batch) VALUES(?)").arg(QLatin1String(ReceiptTable)));
            insert.addBindValue(batch);
            ok = ok && insert.exec();
        }
        if (!ok)
            *error = insert.lastError().text();
    }
    if (ok && !db.commit()) {
        ok = false;
        *error = db.lastError().text();
    }
    if (!ok) {
        db.rollback();
        return false;
    }
    *written = true;
    return true;
}

// Two databases cannot commit together here, so the receipt bridges them: log lines with receipt
// first, then the staged batch is deleted, then the receipt. A cut between any two steps leaves a
// state that the next run completes without doubling lines.
int OperatorLog::WriteStaged(QSqlQuery query)
{
    // A store in which nothing was ever staged has no such table and is left untouched.
    const QSqlDriver *driver = query.driver();
    if (!driver || !driver->isOpen() || !driver->tables(QSql::Tables).contains(QLatin1String(StagedTable)))
        return 0;
    // All batches are read into memory first, so no SELECT is still running on the table when its
    // rows are deleted below.
    QList<QPair<QString, QList<QVariantList>>> batches;
    {
        QSqlQuery staged = query;
        staged.setForwardOnly(true);
        if (!staged.exec(QStringLiteral("SELECT batch, recordtime, recordpassword, remarks FROM %1 ORDER BY rowid")
                             .arg(QLatin1String(StagedTable)))) {
            qWarning().noquote() << "cannot read the operator log lines of a change:" << staged.lastError().text();
            return 0;
        }
        while (staged.next()) {
            const QString batch = staged.value(0).toString();
            // Rows come in insertion order and a new group starts when the id changes: ids A, A, B
            // give two batches of two lines and one.
            if (batches.isEmpty() || batches.last().first != batch)
                batches.append({batch, {}});
            batches.last().second.append({staged.value(1), staged.value(2), staged.value(3)});
        }
    }
    int lines = 0;
    for (const auto &batch : batches) {
        bool written = false;
        QString error;
        if (!WriteBatch(batch.first, batch.second, &written, &error)) {
            qWarning().noquote() << "operator log lines of a change kept for the next start:" << error;
            // Stops instead of trying the next batch, so later lines do not get into the log ahead
            // of earlier ones.
            break;
        }
        // A batch found with its receipt adds nothing to the count.
        if (written)
            lines += batch.second.size();
        QSqlQuery drop = query;
        // Goes before the receipt is deleted. The other way round, a cut in between would leave a
        // batch without receipt, which the next run would write again.
        drop.prepare(QStringLiteral("DELETE FROM %1 WHERE batch = ?").arg(QLatin1String(StagedTable)));
        drop.addBindValue(batch.first);
        // While the batch stays, so does its receipt: the next run only drops it.
        if (!drop.exec()) {
            qWarning().noquote() << "cannot drop the operator log lines of a change once written:"
                                 << drop.lastError().text();
            break;
        }
        // A failure here is only warned about: the batch is gone, so the leftover receipt matches
        // nothing staged.
        if (!Exec(QStringLiteral("DELETE FROM %1 WHERE batch = ?").arg(QLatin1String(ReceiptTable)), {batch.first}, &error))
            qWarning().noquote() << "cannot drop the receipt of operator log lines:" << error;
    }
    return lines;
}

// Only the entries go. The receipts stay, so a batch that could not be dropped from its store is
// not written again after the clearing.
void OperatorLog::Clear()
{
    QString error;
    if (!Exec(QStringLiteral("DELETE FROM RECORD"), {}, &error))
        qWarning().noquote() << "cannot clear the operator log:" << error;
}

// The connection stays registered, so EnsureOpen can open it again; without a registered one
// nothing happens.
void OperatorLog::Close()
{
    if (QSqlDatabase::contains(QString::fromLatin1(Connection)))
        RecordDatabase().close();
}

void OperatorLog::StartDayCheck()
{
    const QString folder = QString::fromLatin1(DayFolder);
    if (!QDir(folder).exists() && !QDir().mkpath(folder))
        qWarning().noquote() << "cannot make" << folder;

    // Empty stands for "no usable date" until the tests below accept one; a file that does not
    // open leaves it empty too.
    storedDate_.clear();
    QFile file(QString::fromLatin1(DateFile));
    if (OpenStateFile(&file, QIODevice::ReadOnly | QIODevice::Text)) {
        // Only the first word counts, and line ends or extra blanks around it do not matter.
        const QStringList words =
            QString::fromUtf8(file.readAll()).simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // The date names the day file, so only a real date is taken from the file, and only one this
        // machine had: a date after today (the clock set back since) would file today's lines under a
        // later day.
        const QDate date = words.isEmpty() ? QDate() : QDate::fromString(words.first(), QString::fromLatin1(DateFormat));
        if (!date.isValid())
            qWarning().noquote() << DateFile << "holds no date; taking today";
        else if (date > clock_().date())
            qWarning().noquote() << QStringLiteral("%1 holds %2, a date after today; taking today").arg(QLatin1String(DateFile), words.first());
        else if (date < EarliestDay)
            qWarning().noquote() << QStringLiteral("%1 holds %2, no day of this machine; taking today").arg(QLatin1String(DateFile), words.first());
        else
            storedDate_ = words.first();
    }
    if (storedDate_.isEmpty()) {
        storedDate_ = Today();
        WriteStateFile(QString::fromLatin1(DateFile), storedDate_.toLatin1());
    }
    // Returns at once when today was just stored; an earlier date moves the old file away now.
    CheckDate();
}

// Needs storedDate_ to be set, which StartDayCheck does, because it names the day file.
void OperatorLog::CheckDate()
{
    const QString today = Today();
    // Tests for difference, not for later: a clock set back to an earlier day also files the log
    // under the stored date.
    if (today == storedDate_)
        return;
    // The connection stays closed after the rotation; the next entry opens it on the file then in
    // place.
    Close();
    const QString file = QString::fromLatin1(FileName);
    const QString dayFile = DayFilePath(storedDate_);
    // Only a file of the log's own is filed as a day's log; anything else went aside.
    const bool own = OwnFile() && QFile::exists(file);
    // The file moves closed, without an open transaction and with its journal (if one is left).
    if (own)
        SettleJournal(file);
    // When the day file exists already, nothing is overwritten: logging goes on in the present file.
    if (own && !DatabaseFile::Move(file, dayFile))
        qWarning().noquote() << "cannot move" << file << "to" << dayFile << "; logging goes on in" << file;
    // Runs after a failed move as well: the present file keeps its rows and gets one more
    // automatic row. A foreign entry that could not be moved is not written through.
    if (DatabaseFile::NotAFile(file).isEmpty())
        CreateLogFile(file);
    OsActions::instance()->Sleep(RotationPauseMs);
    // Advances even when the move failed, so the attempt is not repeated at every check; the rows
    // kept then leave under the newer date at the next rotation.
    storedDate_ = today;
    // Written last: after a cut before this line the next start still finds the old date and runs
    // the rotation again.
    WriteStateFile(QString::fromLatin1(DateFile), storedDate_.toLatin1());
}
