// Opening, repairing and loading the system-parameter stores PARAM.db and SN.db.
#include "core/params/parametermanager.h"

#include <QDebug>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>

#include "core/params/camerarecordtable.h"
#include "core/system/databasefile.h"
#include "core/system/globals.h"
#include "platform/osactions.h"

namespace {
const QString ProbeConnection = QStringLiteral("storeProbe");
const QString CreateConnection = QStringLiteral("storeCreate");
}  // namespace

ParameterManager *ParameterManager::instance()
{
    static ParameterManager *manager = new ParameterManager();
    return manager;
}

ParameterManager::ParameterManager(QObject *parent) : QObject(parent) {}

ParameterManager::~ParameterManager()
{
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

bool ParameterManager::RepairStore(Store store)
{
    const QString file = QString::fromLatin1(store == Store::Param ? ParamFile : SerialFile);
    if (StoreUsable(file))
        return true;
    // An unusable file may still hold an operator's camera tables: keep it beside, never delete it. Its
    // journal goes with it; left here it would be played back into the factory copy.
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
        os->Reboot();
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
    bool ok = RepairStore(Store::Param);
    ok = OpenConnection(ParamConnection, ParamFile) && ok;
    ok = RepairStore(Store::Serial) && ok;
    ok = OpenConnection(SerialConnection, SerialFile) && ok;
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
