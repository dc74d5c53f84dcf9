// Operator log store: creation with its automatic first row, entries, clearing and the daily rotation.
#include "core/plant/operatorlog.h"

#include <QDate>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "core/system/databasefile.h"
#include "core/system/globals.h"
#include "core/system/statefile.h"
#include "platform/osactions.h"

namespace {
// Keeps the operator log in one SQLite table, reached through a single named connection. Insert
// and Clear both run through Exec, which opens the connection on demand and, when SQLite reports
// damage, has the file set aside and tries once more on a new one. StartDayCheck must run before
// CheckDate, because it loads the stored date that CheckDate compares with today. When the two
// differ, the present file moves to the day folder under the stored date, and the connection stays
// closed until the next statement opens it.
const QString CreateConnection = QStringLiteral("recordCreate");
const QString CreateStatement = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS RECORD(recordtime     VARCHAR(255),recordpassword VARCHAR(255),"
    "remarks        VARCHAR(1024))");
constexpr int RotationPauseMs = 300;

QSqlDatabase RecordDatabase()
{
    return QSqlDatabase::database(QString::fromLatin1(OperatorLog::Connection), false);
}

// A first read lets SQLite roll back what a crash left half written, so no journal is left to move.
void SettleJournal(const QString &file)
{
    const QString name = QStringLiteral("recordSettle");
    {
        // The inner block ends the life of db and query before removeDatabase runs; Qt warns that
        // a connection is still in use when a handle to it is left.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        if (db.open()) {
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
    if (QSqlDatabase::contains(name)) {
        RecordDatabase().close();
        QSqlDatabase::removeDatabase(name);
    }
}

// True means that the table exists; a failed first row is logged but does not change the result. A
// table that is already there keeps its rows and gets one more automatic row.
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

QString OperatorLog::LevelText(int level)
{
    if (level == 2)
        return TextRow(154);
    if (level == 1)
        return TextRow(155);
    return TextRow(156);
}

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
    // SQLite would make a missing file by itself, but without the table RECORD, so the file is
    // created with its table first.
    if (!QFile::exists(file))
        CreateLogFile(file);
    return EnsureOpen();
}

bool OperatorLog::EnsureOpen()
{
    // The connection is registered once and then reused. Close leaves it registered, so the next
    // call reopens the same file name and finds whatever file a rotation or replacement has put
    // there.
    if (!QSqlDatabase::contains(QString::fromLatin1(Connection))) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QString::fromLatin1(Connection));
        db.setDatabaseName(QString::fromLatin1(FileName));
    }
    QSqlDatabase db = RecordDatabase();
    if (db.isOpen())
        return true;
    if (db.open())
        return true;
    qWarning().noquote() << "cannot open" << FileName << ":" << db.lastError().text();
    return false;
}

bool OperatorLog::IsOpen() const
{
    return QSqlDatabase::contains(QString::fromLatin1(Connection)) && RecordDatabase().isOpen();
}

// Runs one statement with its values bound in order. A second attempt follows when the first
// failed through damage and ReplaceDamaged gave a new file; other failures end at once. After a
// successful second attempt error still holds the text of the first, so callers go by the return
// value.
bool OperatorLog::Exec(const QString &statement, const QVariantList &values, QString *error)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!EnsureOpen()) {
            *error = RecordDatabase().lastError().text();
            return false;
        }
        QSqlError failure;
        {
            // The query must be gone before ReplaceDamaged closes the connection and moves the
            // file, so it lives in its own block and failure carries its error out.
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
        if (attempt > 0 || !DatabaseFile::IsDamage(failure) || !ReplaceDamaged(failure.text()))
            return false;
    }
    return false;
}

// Closes the connection, moves the file aside and starts a new one, stopping at the first step
// that fails. The call back into Exec adds a row naming the moved file, so after a damaged insert
// the new file holds the automatic row, this row and then the repeated entry.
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

// Stores just the time of day, 14:05:09 as 14.05.09; the day is known from the name the file gets
// at rotation. Binding the text lets it contain quotes.
void OperatorLog::Insert(const QString &text)
{
    QString error;
    if (!Exec(QStringLiteral("INSERT INTO RECORD(recordtime, recordpassword, remarks) VALUES(?, ?, ?)"),
              {clock_().time().toString(QStringLiteral("hh.mm.ss")), LevelText(level_()), text}, &error))
        qWarning().noquote() << "operator log entry lost:" << error << ":" << text;
}

void OperatorLog::Clear()
{
    QString error;
    if (!Exec(QStringLiteral("DELETE FROM RECORD"), {}, &error))
        qWarning().noquote() << "cannot clear the operator log:" << error;
}

void OperatorLog::Close()
{
    if (QSqlDatabase::contains(QString::fromLatin1(Connection)))
        RecordDatabase().close();
}

// Reads the stored date and checks it at once, so a day change that came while the program was not
// running is handled at start. Without a usable date the file is taken as today's and nothing
// moves.
void OperatorLog::StartDayCheck()
{
    const QString folder = QString::fromLatin1(DayFolder);
    if (!QDir(folder).exists() && !QDir().mkpath(folder))
        qWarning().noquote() << "cannot make" << folder;

    storedDate_.clear();
    QFile file(QString::fromLatin1(DateFile));
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        const QStringList words =
            QString::fromUtf8(file.readAll()).simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // The date names the day file, so only a real date is taken from the file.
        if (!words.isEmpty() && QDate::fromString(words.first(), QString::fromLatin1(DateFormat)).isValid())
            storedDate_ = words.first();
        else
            qWarning().noquote() << DateFile << "holds no date; taking today";
    }
    if (storedDate_.isEmpty()) {
        storedDate_ = Today();
        WriteStateFile(QString::fromLatin1(DateFile), storedDate_.toLatin1());
    }
    CheckDate();
}

void OperatorLog::CheckDate()
{
    const QString today = Today();
    // Any difference counts, also a clock set back to an earlier day.
    if (today == storedDate_)
        return;
    Close();
    const QString file = QString::fromLatin1(FileName);
    const QString dayFile = DayFilePath(storedDate_);
    // The file moves closed, without an open transaction and with its journal (if one is left).
    SettleJournal(file);
    // When the day file exists already, nothing is overwritten: logging goes on in the present file.
    if (!DatabaseFile::Move(file, dayFile))
        qWarning().noquote() << "cannot move" << file << "to" << dayFile << "; logging goes on in" << file;
    CreateLogFile(file);
    OsActions::instance()->Sleep(RotationPauseMs);
    // The new date is stored even after a failed move, so the move is not tried again on the same
    // day; the next rotation files those rows under the new date.
    storedDate_ = today;
    WriteStateFile(QString::fromLatin1(DateFile), storedDate_.toLatin1());
}
