// Opening, repairing and loading the system-parameter stores PARAM.db and SN.db.
#include "core/params/parametermanager.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QMap>
#include <QSqlError>
#include <QSqlRecord>

#include <sys/stat.h>

#include "core/params/camerarecordtable.h"
#include "core/params/paramrepairnote.h"
#include "core/system/databasefile.h"
#include "core/system/globals.h"
#include "core/system/statefile.h"
#include "platform/osactions.h"

namespace {
const QString ProbeConnection = QStringLiteral("storeProbe");
const QString CreateConnection = QStringLiteral("storeCreate");
const QString SalvageConnection = QStringLiteral("storeSalvage");

// The manager whose Open ran last and that still exists: the process's, or a test's.
const ParameterManager *lastOpened = nullptr;

QString Quoted(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// The first problem SQLite's own check finds in `db`; empty when there is none. The whole check, not the
// quick one: an index that no longer matches its table (a key look-up that misses its row) counts as
// damage too, and PARAM.db is small.
QString Damage(QSqlDatabase db)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA integrity_check")))
        return query.lastError().text();
    if (!query.next())
        return query.lastError().text();
    const QString first = query.value(0).toString();
    return first == QLatin1String("ok") ? QString() : first;
}

// The rows of `table` that can still be read, by rowid: forward up to the first damaged page, then
// backward from the end down to it. `failed` tells whether a page could not be read.
QMap<qint64, QSqlRecord> ReadableRows(QSqlDatabase db, const QString &table, bool *failed)
{
    QMap<qint64, QSqlRecord> rows;
    *failed = false;
    for (const char *order : {"ASC", "DESC"}) {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral("SELECT rowid AS salvage_rowid, * FROM %1 ORDER BY rowid %2")
                            .arg(Quoted(table), QLatin1String(order)))) {
            *failed = true;
            continue;
        }
        bool known = false;
        while (query.next()) {
            const qint64 rowid = query.value(0).toLongLong();
            if (rows.contains(rowid)) {
                known = true;
                break;
            }
            QSqlRecord record = query.record();
            record.remove(0);
            rows.insert(rowid, record);
        }
        if (query.lastError().isValid()) {
            *failed = true;
        } else if (!known) {
            break;  // read to the end without damage
        }
    }
    return rows;
}

// Copies what can be read of every table of `damaged` into the open `fresh` file (made from the factory
// set): the rows of table sysparam replace the factory's values by name, the rows of the other tables
// (the detection records) are added by rowid, in one transaction; *committed tells whether it was
// committed, *copied the rows taken of each table the damaged file lists. Returns the tables of which
// something could not be read ("*": the list of tables itself).
QStringList Salvage(const QString &damaged, QSqlDatabase fresh, bool *committed, QMap<QString, int> *copiedRows)
{
    QStringList incomplete;
    *committed = true;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), SalvageConnection);
    db.setDatabaseName(damaged);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!db.open()) {
        qWarning().noquote() << "cannot open" << damaged << ":" << db.lastError().text();
        return {QStringLiteral("*")};
    }
    QList<QPair<QString, QString>> tables;
    {
        QSqlQuery query(db);
        // A file cut short claims more pages than it has, which SQLite refuses to read at all unless told
        // that the schema is taken as found; the pages that are there are then read as usual.
        if (!query.exec(QStringLiteral("PRAGMA writable_schema = ON")))
            qWarning().noquote() << "cannot read" << damaged << "as found:" << query.lastError().text();
        if (query.exec(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"))) {
            while (query.next())
                tables.append({query.value(0).toString(), query.value(1).toString()});
        }
        if (query.lastError().isValid()) {
            qWarning().noquote() << "cannot list the tables of" << damaged << ":" << query.lastError().text();
            incomplete << QStringLiteral("*");
        }
    }
    fresh.transaction();
    for (const auto &table : tables) {
        bool failed = false;
        const QMap<qint64, QSqlRecord> rows = ReadableRows(db, table.first, &failed);
        if (failed)
            incomplete << table.first;
        if (!fresh.tables().contains(table.first)) {
            QSqlQuery create(fresh);
            if (!create.exec(table.second)) {
                qWarning().noquote() << "cannot make table" << table.first << ":" << create.lastError().text();
                continue;
            }
        }
        const QSqlRecord columns = fresh.record(table.first);
        int copied = 0;
        for (auto row = rows.begin(); row != rows.end(); ++row) {
            QSqlQuery query(fresh);
            if (table.first == QLatin1String("sysparam")) {
                const QString name = row->value(QStringLiteral("name")).toString();
                const QVariant value = row->value(QStringLiteral("value"));
                query.prepare(QStringLiteral("UPDATE sysparam SET value = ? WHERE name = ?"));
                query.addBindValue(value);
                query.addBindValue(name);
                if (query.exec() && query.numRowsAffected() > 0) {
                    ++copied;
                    continue;
                }
                query.prepare(QStringLiteral("INSERT INTO sysparam(name, value) VALUES(?, ?)"));
                query.addBindValue(name);
                query.addBindValue(value);
            } else {
                QStringList names{QStringLiteral("rowid")};
                QStringList marks{QStringLiteral("?")};
                for (int i = 0; i < row->count(); ++i) {
                    if (columns.contains(row->fieldName(i))) {
                        names << Quoted(row->fieldName(i));
                        marks << QStringLiteral("?");
                    }
                }
                query.prepare(QStringLiteral("INSERT OR REPLACE INTO %1(%2) VALUES(%3)")
                                  .arg(Quoted(table.first), names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
                query.addBindValue(row.key());
                for (int i = 0; i < row->count(); ++i) {
                    if (columns.contains(row->fieldName(i)))
                        query.addBindValue(row->value(i));
                }
            }
            if (query.exec())
                ++copied;
            else
                qWarning().noquote() << "cannot copy a row of" << table.first << ":" << query.lastError().text();
        }
        copiedRows->insert(table.first, copied);
        qWarning().noquote() << QStringLiteral("%1 rows of table %2 recovered%3")
                                    .arg(copied)
                                    .arg(table.first, failed ? QStringLiteral(", the rest was unreadable") : QString());
    }
    *committed = fresh.commit();
    if (!*committed)
        qWarning().noquote() << "cannot commit what was read of" << damaged << ":" << fresh.lastError().text();
    db.close();
    return incomplete;
}
bool TemplatesStored(int camera)
{
    for (int p = 1; p <= MaxPositions; ++p) {
        const QDir folder(QStringLiteral("cammer%1%2").arg(camera + 1).arg(p));
        if (!folder.entryList({QStringLiteral("template*.bmp")}, QDir::Files).isEmpty())
            return true;
    }
    return false;
}

// What a repair took nothing of although the damaged file held it: the system parameters when their table
// could not be read and gave no row (or nothing of the file could be listed although it held something),
// the areas of a camera whose templates are stored when its table gave no row and was not read whole.
QStringList LostParts(qint64 size, const QStringList &incomplete, const QMap<QString, int> &copied)
{
    const bool unlisted = incomplete.contains(QStringLiteral("*")) && size > 0;
    const QString params = QStringLiteral("sysparam");
    QStringList lost;
    if (unlisted || (incomplete.contains(params) && copied.value(params) == 0))
        lost << params;
    for (int c = 0; c < MaxCameras; ++c) {
        const QString table = CameraRecordTableName(c);
        const bool readWhole = copied.contains(table) && !incomplete.contains(table);
        if (copied.value(table) == 0 && !readWhole && TemplatesStored(c))
            lost << table;
    }
    return lost;
}
}  // namespace

ParameterManager *ParameterManager::instance()
{
    static ParameterManager *manager = new ParameterManager();
    return manager;
}

ParameterManager::ParameterManager(QObject *parent) : QObject(parent) {}

ParameterManager::~ParameterManager()
{
    if (lastOpened == this)
        lastOpened = nullptr;
    for (const char *name : {ParamConnection, SerialConnection}) {
        if (QSqlDatabase::contains(name)) {
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
    }
}

bool ParameterManager::StoreUsable(const QString &file)
{
    if (!QFile::exists(file))
        return false;
    bool usable = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), ProbeConnection);
        db.setDatabaseName(file);
        // Opened for writing: a journal left by a crash in the middle of a write is rolled back by SQLite
        // on the first read, which a read-only connection cannot do.
        if (db.open()) {
            QSqlQuery query(db);
            if (!query.exec(QStringLiteral(
                    "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'sysparam'")))
                qWarning().noquote() << "cannot read" << file << ":" << query.lastError().text();
            else if (!(usable = query.next()))
                qWarning().noquote() << file << "has no table sysparam";
        } else {
            qWarning().noquote() << "cannot open" << file << ":" << db.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(ProbeConnection);
    return usable;
}

QString ParameterManager::DamageOf(const QString &file)
{
    QString damage;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), ProbeConnection);
        db.setDatabaseName(file);
        if (db.open())
            damage = Damage(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(ProbeConnection);
    return damage;
}

QStringList ParameterManager::RepairsToTell()
{
    QStringList names;
    for (const QString &name : ParamRepairNote::Names(ParamRepairNote::Read())) {
        if (QFile::exists(name))
            names << name;
    }
    return names;
}

void ParameterManager::RepairsTold()
{
    ParamRepairNote::Remove();
}

QString ParameterManager::FileIdentity(const QString &file)
{
    struct stat info {};
    if (::stat(QFile::encodeName(file).constData(), &info) != 0)
        return QString();
    return QStringLiteral("%1:%2").arg(quint64(info.st_dev)).arg(quint64(info.st_ino));
}

QList<ParamRepairNote::Entry> ParameterManager::RecordLost()
{
    QList<ParamRepairNote::Entry> entries = ParamRepairNote::Read();
    const QString current = FileIdentity(QString::fromLatin1(ParamFile));
    QList<ParamRepairNote::Entry> lost;
    bool ended = false;
    for (ParamRepairNote::Entry &entry : entries) {
        if (entry.lost.isEmpty())
            continue;
        if (!current.isEmpty() && entry.made == current) {
            lost << entry;
            continue;
        }
        qWarning().noquote() << ParamFile << "is no longer the file repaired of" << entry.aside
                             << "; what that repair could not recover holds the machine no more";
        entry.lost.clear();
        ended = true;
    }
    if (ended)
        ParamRepairNote::Write(ParamRepairNote::Untold(entries));
    return lost;
}

void ParameterManager::LossReleased()
{
    QList<ParamRepairNote::Entry> entries = ParamRepairNote::Read();
    for (ParamRepairNote::Entry &entry : entries)
        entry.lost.clear();
    ParamRepairNote::Write(ParamRepairNote::Untold(entries));
}

ParameterManager::ParamFailure ParameterManager::LastOpenProblem(QString *detail)
{
    if (detail)
        *detail = lastOpened ? lastOpened->problemDetail_ : QString();
    return lastOpened ? lastOpened->problem_ : ParamFailure::None;
}

void ParameterManager::Step() const
{
    if (fileStep_)
        fileStep_();
}

ParameterManager::ParamFailure ParameterManager::RepairParam(const QString &problem)
{
    const QString file = QString::fromLatin1(ParamFile);
    const QString building = file + QStringLiteral(".repair");
    const QString factory = QString::fromLatin1(FactoryFolder) + file;
    const auto dropBuilding = [&] {
        Step();
        QFile::remove(building);
        DatabaseFile::RemoveJournals(building);
    };
    // What an earlier repair cut off part way left is built anew.
    dropBuilding();
    Step();
    const bool fromFactory = QFile::copy(factory, building) && StoreUsable(building);
    if (!fromFactory) {
        dropBuilding();
        qCritical().noquote() << "factory copy" << factory << "is missing or unusable; the readable part of"
                              << file << "goes onto the built-in defaults";
    }
    bool made = true;
    QStringList incomplete;
    QMap<QString, int> copiedRows;
    const qint64 damagedSize = QFileInfo(file).size();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), CreateConnection);
        db.setDatabaseName(building);
        if (!db.open()) {
            qWarning().noquote() << "cannot create" << building << ":" << db.lastError().text();
            made = false;
        } else {
            if (!fromFactory) {
                made = SysParam::CreateParamTable(QSqlQuery(db), SysParam());
                for (int c = 0; made && c < MaxCameras; ++c)
                    made = EnsureCameraRecordTable(QSqlQuery(db), c);
            }
            if (made)
                incomplete = Salvage(file, db, &made, &copiedRows);
            QSqlDatabase::removeDatabase(SalvageConnection);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(CreateConnection);
    Step();
    if (!made || !StoreUsable(building) || !DatabaseFile::SyncFile(building)) {
        dropBuilding();
        return ParamFailure::RepairNotWritten;
    }
    // The note is on disk before the new file goes into place, so every start after it tells the
    // operator. A repair cut off before its rename left its name in the note: the same one is taken.
    QList<ParamRepairNote::Entry> notes = ParamRepairNote::Read();
    QString aside;
    int noted = -1;
    bool fresh = false;
    for (int i = 0; i < notes.size(); ++i) {
        if (!QFile::exists(notes[i].aside) || DatabaseFile::SameFile(notes[i].aside, file)) {
            aside = notes[i].aside;
            noted = i;
            break;
        }
    }
    // What nothing could be recovered of is noted with the file that lacks it: the machine is held while
    // that file is PARAM.db.
    const QStringList lost = LostParts(damagedSize, incomplete, copiedRows);
    const QString madeFile = FileIdentity(building);
    // A repair that fails from here on takes its name out of the note again: the note names only files
    // that exist.
    const auto giveUp = [&](ParamFailure failure) {
        dropBuilding();
        if (!QFile::exists(aside)) {
            QList<ParamRepairNote::Entry> kept;
            for (const ParamRepairNote::Entry &entry : notes) {
                if (entry.aside != aside)
                    kept << entry;
            }
            Step();
            ParamRepairNote::Write(kept);
        }
        return failure;
    };
    if (aside.isEmpty()) {
        aside = DatabaseFile::AsideName(file);
        ParamRepairNote::Entry entry;
        entry.aside = aside;
        notes << entry;
        noted = notes.size() - 1;
        fresh = true;
    }
    if (fresh || notes[noted].lost != lost || notes[noted].made != madeFile) {
        notes[noted].lost = lost;
        notes[noted].made = madeFile;
        Step();
        if (!ParamRepairNote::Write(notes))
            return giveUp(ParamFailure::RepairNotWritten);
    }
    if (!QFile::exists(aside)) {
        Step();
        if (!DatabaseFile::KeepAs(file, aside))
            return giveUp(ParamFailure::DamagedNotKept);
    }
    // A journal left beside the old file would be played back into the new one.
    Step();
    DatabaseFile::RemoveJournals(file);
    Step();
    if (!DatabaseFile::Replace(building, file)) {
        dropBuilding();
        return ParamFailure::RepairNotWritten;
    }
    Step();
    DatabaseFile::SyncFolder(QStringLiteral("."));
    qWarning().noquote() << file << "is damaged (" << problem << "); kept as" << aside << "and made anew from"
                         << (fromFactory ? factory : QStringLiteral("the built-in defaults")) << "and what could be read of it"
                         << (incomplete.isEmpty() ? QString() : QStringLiteral("(unreadable: %1)").arg(incomplete.join(QStringLiteral(", "))))
                         << (lost.isEmpty() ? QString() : QStringLiteral("; nothing could be recovered of %1").arg(lost.join(QStringLiteral(", "))));
    return StoreUsable(file) ? ParamFailure::None : ParamFailure::NotOpened;
}

bool ParameterManager::RepairStore(Store store)
{
    const QString file = QString::fromLatin1(store == Store::Param ? ParamFile : SerialFile);
    // SQLite would follow a link wherever it leads, also out of the working folder, and make a file where
    // one that leads nowhere points.
    const QString notAFile = DatabaseFile::NotAFile(file);
    if (store == Store::Param && !notAFile.isEmpty()) {
        // Something else in its place (a link, a folder): never followed, removed or moved, only told.
        problem_ = ParamFailure::NotAFile;
        problemDetail_ = notAFile;
        qCritical().noquote() << problemDetail_ << "; it is left as it is and no record is used";
        return false;
    }
    if (store == Store::Serial && !notAFile.isEmpty()) {
        // Set aside as an unusable file is, not opened through: the factory copy takes its place.
        if (DatabaseFile::SetAsideEntry(file, notAFile).isEmpty())
            return false;
    }
    if (store == Store::Param && QFile::exists(file)) {
        QString problem;
        // Damaged pages do not show until a statement reads them; SQLite's own check finds them.
        if (!StoreUsable(file))
            problem = QStringLiteral("no readable table sysparam");
        else
            problem = DamageOf(file);
        if (problem.isEmpty())
            return true;
        problem_ = RepairParam(problem);
        if (problem_ == ParamFailure::None)
            return true;
        problemDetail_ = QStringLiteral("%1 is damaged (%2) and could not be repaired").arg(file, problem);
        qCritical().noquote() << problemDetail_;
        return false;
    }
    if (StoreUsable(file))
        return true;
    // An unusable file may still hold what the operator set: keep it beside, never delete it. Its journal
    // goes with it; left here it would be played back into the factory copy.
    if (QFile::exists(file)) {
        const QString aside = file + QStringLiteral(".unusable");
        QFile::remove(aside);
        DatabaseFile::RemoveJournals(aside);
        if (!DatabaseFile::Move(file, aside)) {
            qWarning().noquote() << "cannot move" << file << "aside; removing it";
            QFile::remove(file);
        }
    }
    DatabaseFile::RemoveJournals(file);
    const QString factory = QString::fromLatin1(FactoryFolder) + file;
    if (QFile::copy(factory, file) && StoreUsable(file)) {
        qWarning().noquote() << file << "restored from" << factory << "; rebooting";
        OsActions *os = OsActions::instance();
        if (store == Store::Param)
            os->Sync();
        else
            os->Sleep(1000);
        if (os->logOnly()) {
            // The reboot is only logged there: the program's restart reads the copy as the reboot would.
            qInfo() << "log-only: the program restarts in place of the machine";
            os->SelfRestart();
        } else {
            os->Reboot();
        }
        return true;
    }
    QFile::remove(file);
    qCritical().noquote() << "factory copy" << factory << "is missing or unusable; creating" << file
                          << "from the built-in defaults";
    bool created = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), CreateConnection);
        db.setDatabaseName(file);
        if (db.open()) {
            created = store == Store::Param ? SysParam::CreateParamTable(QSqlQuery(db), SysParam())
                                            : SysParam::CreateSerialTable(QSqlQuery(db));
            // Like the factory file, PARAM.db carries the empty detection-record table of every camera.
            for (int c = 0; created && store == Store::Param && c < MaxCameras; ++c)
                created = EnsureCameraRecordTable(QSqlQuery(db), c);
        } else {
            qWarning().noquote() << "cannot create" << file << ":" << db.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(CreateConnection);
    return created;
}

bool ParameterManager::OpenConnection(const char *connection, const char *file)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QString::fromLatin1(connection));
    db.setDatabaseName(QString::fromLatin1(file));
    if (db.open())
        return true;
    qWarning().noquote() << "cannot open" << file << ":" << db.lastError().text();
    return false;
}

bool ParameterManager::Open()
{
    lastOpened = this;
    problem_ = ParamFailure::None;
    problemDetail_.clear();
    bool ok = RepairStore(Store::Param);
    // Only a usable file of the working folder's own is opened: a connection is not even made on anything
    // else (a link, a folder, a damaged file the repair could not replace), so nothing reads, writes or
    // reopens it later and the record keeps the built-in defaults.
    if (problem_ != ParamFailure::None) {
        ok = false;
    } else if (!OpenConnection(ParamConnection, ParamFile)) {
        ok = false;
        if (problem_ == ParamFailure::None) {
            problem_ = ParamFailure::NotOpened;
            problemDetail_ = QStringLiteral("%1 does not open").arg(QString::fromLatin1(ParamFile));
        }
    }
    ok = RepairStore(Store::Serial) && ok;
    const QString serialNotAFile = DatabaseFile::NotAFile(QString::fromLatin1(SerialFile));
    if (!serialNotAFile.isEmpty()) {
        qCritical().noquote() << serialNotAFile << "; not opened, no camera serial is read";
        ok = false;
    } else {
        ok = OpenConnection(SerialConnection, SerialFile) && ok;
    }
    return ok;
}

void ParameterManager::Close()
{
    if (QSqlDatabase::contains(ParamConnection))
        QSqlDatabase::database(ParamConnection, false).close();
}

QSqlQuery ParameterManager::ParamQuery() const
{
    return QSqlQuery(QSqlDatabase::database(ParamConnection, false));
}

QSqlQuery ParameterManager::SerialQuery() const
{
    return QSqlQuery(QSqlDatabase::database(SerialConnection, false));
}

bool ParameterManager::Load()
{
    bool ok = Open();
    live_ = SysParam();
    edit_ = SysParam();
    ok = SysParam::Load(&live_, ParamQuery()) && ok;
    ok = SysParam::LoadCameraSerials(&live_, SerialQuery()) && ok;
    return ok;
}
