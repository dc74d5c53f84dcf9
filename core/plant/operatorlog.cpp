// Operator log store: creation with its automatic first row, entries, clearing and the daily rotation.
#include "core/plant/operatorlog.h"

#include <QDate>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "core/system/globals.h"
#include "core/system/statefile.h"
#include "platform/osactions.h"

namespace {
const QString CreateConnection = QStringLiteral("recordCreate");
const QString CreateStatement = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS RECORD(recordtime     VARCHAR(255),recordpassword VARCHAR(255),"
    "remarks        VARCHAR(1024))");
constexpr int RotationPauseMs = 300;

QSqlDatabase RecordDatabase()
{
    return QSqlDatabase::database(QString::fromLatin1(OperatorLog::Connection), false);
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

QString OperatorLog::Today() const { return clock_().date().toString(QString::fromLatin1(DateFormat)); }

bool OperatorLog::Open()
{
    const QString file = QString::fromLatin1(FileName);
    if (!QFile::exists(file))
        CreateLogFile(file);
    return EnsureOpen();
}

bool OperatorLog::EnsureOpen()
{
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

void OperatorLog::Insert(const QString &text)
{
    if (!EnsureOpen())
        return;
    QSqlQuery query(RecordDatabase());
    query.prepare(QStringLiteral("INSERT INTO RECORD(recordtime, recordpassword, remarks) VALUES(?, ?, ?)"));
    query.addBindValue(clock_().time().toString(QStringLiteral("hh.mm.ss")));
    query.addBindValue(LevelText(level_()));
    query.addBindValue(text);
    if (!query.exec())
        qWarning().noquote() << "operator log entry lost:" << query.lastError().text() << ":" << text;
}

void OperatorLog::Clear()
{
    if (!EnsureOpen())
        return;
    QSqlQuery query(RecordDatabase());
    if (!query.exec(QStringLiteral("DELETE FROM RECORD")))
        qWarning().noquote() << "cannot clear the operator log:" << query.lastError().text();
}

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
    if (today == storedDate_)
        return;
    Close();
    const QString file = QString::fromLatin1(FileName);
    const QString dayFile = DayFilePath(storedDate_);
    // When the day file exists already, nothing is overwritten: logging goes on in the present file.
    if (!QFile::rename(file, dayFile))
        qWarning().noquote() << "cannot move" << file << "to" << dayFile << "; logging goes on in" << file;
    CreateLogFile(file);
    OsActions::instance()->Sleep(RotationPauseMs);
    storedDate_ = today;
    WriteStateFile(QString::fromLatin1(DateFile), storedDate_.toLatin1());
}
