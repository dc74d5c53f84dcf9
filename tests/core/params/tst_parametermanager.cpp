// The parameter store: opening PARAM.db and SN.db, repairing them from the factory set and what can still
// be read of them, also when the repair is killed part way, and loading the record.
#include <QtTest>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <csignal>
#include <sys/resource.h>

#include "core/params/parametermanager.h"
#include "core/params/paramrepairnote.h"
#include "core/system/globals.h"
#include "fakeosactions.h"
#include "messagecapture.h"
#include "outsidesentinel.h"
#include "powercut.h"
#include "sqliteprobe.h"
#include "sysparamfile.h"
#include "testworkdir.h"

namespace {
enum FileState { Good, Missing, NoTable, NotDatabase, CrashedMidWrite, KeyIndexDamaged };

// Changes one byte of the first key of table sysparam's key index, as a bad sector would: every page
// stays well formed, but a look-up by that key no longer finds its row.
bool DamageKeyIndex(const QString &file, const QString &key)
{
    const QList<QVariantList> root = SqliteProbe::Rows(
        file, "SELECT rootpage FROM sqlite_master WHERE type = 'index' AND tbl_name = 'sysparam'");
    const QList<QVariantList> pageSize = SqliteProbe::Rows(file, "PRAGMA page_size");
    if (root.size() != 1 || pageSize.size() != 1)
        return false;
    const qint64 size = pageSize[0][0].toLongLong();
    QFile f(file);
    if (!f.open(QIODevice::ReadWrite) || !f.seek((root[0][0].toLongLong() - 1) * size))
        return false;
    const QByteArray page = f.read(size);
    const int at = page.indexOf(key.toLatin1());
    return at >= 0 && f.seek((root[0][0].toLongLong() - 1) * size + at + key.size() - 1) && f.write("X", 1) == 1;
}

// A PARAM.db or SN.db in the given state; a good one holds `rows`.
void MakeFile(const QString &file, int state, const SysparamRows &rows)
{
    QFile::remove(file);
    if (state == KeyIndexDamaged) {
        QVERIFY(SqliteProbe::Exec(file, "CREATE TABLE sysparam (name TEXT PRIMARY KEY, value TEXT)"));
        for (const auto &row : rows)
            QVERIFY(SqliteProbe::Exec(file, QString("INSERT INTO sysparam VALUES ('%1', '%2')").arg(row.first, row.second)));
        QVERIFY(DamageKeyIndex(file, rows.first().first));
    } else if (state == Good || state == CrashedMidWrite) {
        QVERIFY(WriteSysparamFile(file, rows));
        if (state == CrashedMidWrite)
            QVERIFY(SqliteProbe::LeaveHotJournal(file, "UPDATE sysparam SET value = 'torn'"));
    } else if (state == NoTable) {
        QFile empty(file);
        QVERIFY(empty.open(QIODevice::WriteOnly));
    } else if (state == NotDatabase) {
        QFile garbage(file);
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write(QByteArray(4096, 'x'));
    }
}

// A PARAM.db of 1 KiB pages: table sysparam on page 2, camera table cammer0 with `rows` detection
// records on the pages after it.
bool WriteParamWithRecords(const QString &file, const SysparamRows &params, int rows)
{
    QFile::remove(file);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "damagedFixture");
        db.setDatabaseName(file);
        ok = db.open();
        QSqlQuery query(db);
        ok = ok && query.exec("PRAGMA page_size = 1024") && query.exec("CREATE TABLE sysparam (name TEXT, value TEXT)")
             && query.exec("CREATE TABLE cammer0 (name TEXT, value TEXT)");
        for (const auto &row : params) {
            query.prepare("INSERT INTO sysparam (name, value) VALUES (?, ?)");
            query.addBindValue(row.first);
            query.addBindValue(row.second);
            ok = ok && query.exec();
        }
        db.transaction();
        for (int i = 0; i < rows; ++i) {
            query.prepare("INSERT INTO cammer0 (name, value) VALUES (?, ?)");
            query.addBindValue(QString("roi%1").arg(i));
            query.addBindValue(QString(200, QChar('a' + i % 26)));
            ok = ok && query.exec();
        }
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase("damagedFixture");
    return ok;
}

// Overwrites page `page` (counted from 1; negative counts from the end) of a 1 KiB-page file with garbage.
// `lost` receives the names of the detection records ("roi<n>") that stood on it: each is stored as its
// name directly followed by its value of letters.
bool DamagePage(const QString &file, int page, QSet<QString> *lost = nullptr)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    const qint64 pages = f.size() / 1024;
    const qint64 index = page > 0 ? page - 1 : pages + page;
    if (!f.seek(index * 1024))
        return false;
    const QByteArray before = f.read(1024);
    if (lost) {
        static const QRegularExpression name(QStringLiteral("roi\\d+(?=[a-z])"));
        auto found = name.globalMatch(QString::fromLatin1(before.constData(), before.size()));
        while (found.hasNext())
            lost->insert(found.next().captured());
    }
    return before.size() == 1024 && f.seek(index * 1024) && f.write(QByteArray(1024, char(0xff))) == 1024;
}

const SysparamRows FactoryParam = {{"trigInDelay", "5 5 5 5 5 5 5 5"}, {"enable", "1 1 1 1 1 1 1 1"}};
const SysparamRows WorkingParam = {{"trigInDelay", "9 9 9 9 9 9 9 9"}};
const SysparamRows FactorySerials = {{"serialNB0", "FACTORY-SN0"}};
const SysparamRows WorkingSerials = {{"serialNB0", "WORKING-SN0"}};

QByteArray ReadAll(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Name and value of every row of `table` in `file`.
QMap<QString, QString> TableRows(const QString &file, const QString &table)
{
    QMap<QString, QString> rows;
    for (const QVariantList &row : SqliteProbe::Rows(file, QString("SELECT name, value FROM %1").arg(table)))
        rows.insert(row.value(0).toString(), row.value(1).toString());
    return rows;
}

enum NoFile { NoFileLinkOutside, NoFileDangling, NoFileFolder };

void AddNoFileRows()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("a link to a file outside") << int(NoFileLinkOutside);
    QTest::newRow("a link leading nowhere") << int(NoFileDangling);
    QTest::newRow("a folder") << int(NoFileFolder);
}

// The bytes of a table sysparam file holding `rows`.
QByteArray StoreBytes(const SysparamRows &rows)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("store.db");
    return WriteSysparamFile(file, rows) ? ReadAll(file) : QByteArray();
}

bool LayNoFile(const QString &name, int kind, const OutsideSentinel &outside)
{
    if (kind == NoFileFolder)
        return QDir().mkdir(name);
    return outside.Link(name, kind == NoFileDangling ? OutsideSentinel::Way::Dangling : OutsideSentinel::Way::Absolute);
}

enum Broken { DamagedPage, NoSysparam, Truncated, Empty };

// A PARAM.db with the operator's values and detection records, broken as `broken` says.
bool LayBrokenParam(int broken, int records)
{
    if (broken == Empty) {
        QFile::remove("PARAM.db");
        QFile empty("PARAM.db");
        return empty.open(QIODevice::WriteOnly);
    }
    if (!WriteParamWithRecords("PARAM.db", WorkingParam, records))
        return false;
    if (broken == DamagedPage)
        return DamagePage("PARAM.db", -8);
    if (broken == NoSysparam)
        return SqliteProbe::Exec("PARAM.db", "DROP TABLE sysparam");
    QFile f("PARAM.db");
    return f.resize(f.size() * 2 / 3 / 1024 * 1024);
}
// A disk that takes no more than `bytes` of any file while it lives (0: no limit): a write past that fails
// as on a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        if (bytes == 0)
            return;
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = old_;
        limited.rlim_cur = bytes;
        set_ = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        if (!set_)
            return;
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previous_);
    }
    bool set() const { return set_; }

private:
    rlimit old_{};
    void (*previous_)(int) = SIG_DFL;
    bool set_ = false;
};

enum Unusable { FolderInPlace, DiskFull, AsideTaken };

// Before each file operation of a repair: the name the repair noted for the damaged file is taken by a
// link that leads nowhere, so the damaged file cannot be kept under it.
void TakeNotedAside()
{
    for (const QString &aside : ParamRepairNote::Names(ParamRepairNote::Read())) {
        if (!QFileInfo(aside).isSymLink() && !QFileInfo::exists(aside))
            QFile::link("nowhere", aside);
    }
}
}  // namespace

class TestParameterManager : public QObject
{
    Q_OBJECT
private slots:
    void init() { std::memset(CameraSerials, 0, sizeof(CameraSerials)); }

    void paramRepair_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("factory");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("delay");  // slot 72 after the load
        QTest::newRow("good file is used") << int(Good) << true << QStringList() << 9;
        QTest::newRow("crash mid-write: rolled back, operator's values kept") << int(CrashedMidWrite) << true
                                                                            << QStringList() << 9;
        QTest::newRow("missing: factory copy, sync, one reboot") << int(Missing) << true
                                                                 << QStringList{"sync", "reboot"} << 5;
        QTest::newRow("empty file without table: factory values, told") << int(NoTable) << true << QStringList() << 5;
        QTest::newRow("not a database: factory values, told") << int(NotDatabase) << true << QStringList() << 5;
        QTest::newRow("a damaged key index: operator's values kept, told") << int(KeyIndexDamaged) << true
                                                                        << QStringList() << 9;
        QTest::newRow("missing without factory: defaults, no reboot") << int(Missing) << false << QStringList() << 0;
        QTest::newRow("empty without factory: defaults, no reboot") << int(NoTable) << false << QStringList() << 0;
    }
    void paramRepair()
    {
        QFETCH(int, state);
        QFETCH(bool, factory);
        TestWorkDir dir;
        FakeOsActions os;
        MakeFile("PARAM.db", state, WorkingParam);
        MakeFile("SN.db", Good, WorkingSerials);
        if (factory)
            MakeFile("paraGroup/default/PARAM.db", Good, FactoryParam);
        if (!factory && state != Good)
            QTest::ignoreMessage(QtCriticalMsg,
                                 QRegularExpression("factory copy ./paraGroup/default/PARAM.db is missing.*PARAM.db"));
        ParameterManager manager;
        QVERIFY(manager.Load());
        QTEST(os.calls, "calls");
        QTEST(manager.LiveParam()->slot[Slot::TriggerDelay0], "delay");
        // An unusable file is kept under its time and the operator told, until told once.
        const bool repaired = state == NoTable || state == NotDatabase || state == KeyIndexDamaged;
        const QStringList told = ParameterManager::RepairsToTell();
        QCOMPARE(told.size(), repaired ? 1 : 0);
        if (repaired)
            QVERIFY2(QRegularExpression("^PARAM\\.db\\.damaged-\\d{8}-\\d{6}$").match(told.first()).hasMatch(),
                     qPrintable(told.first()));
        QVERIFY(!QFile::exists("PARAM.db.unusable"));
        QVERIFY(!QFile::exists("PARAM.db.repair"));
        QVERIFY(!QFile::exists("PARAM.db-journal"));
        QVERIFY(!SqliteProbe::Tables("PARAM.db").contains("crash_filler"));
        if (!factory && state != Good) {
            // Created from the defaults: every key is there, so the next save keeps every value.
            QStringList keys = SysParam::KeyNames();
            keys.sort();
            QCOMPARE(QStringList(ReadSysparamFile("PARAM.db").keys()), keys);
            {
                QSqlDatabase db = QSqlDatabase::database(ParameterManager::ParamConnection, false);
                QVERIFY(db.tables().contains("cammer0"));
                QVERIFY(db.tables().contains("cammer7"));
            }
            QVERIFY(SysParam::Save(manager.LiveParam(), manager.ParamQuery()));
        }
    }

    // On a development machine the reboot after the factory copy is only logged: the program restarts in
    // its place, so it runs on the copied file as the panel would after its reboot.
    void logOnlyRepairRestartsTheProgram_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("PARAM.db missing") << "PARAM.db" << QStringList{QCoreApplication::applicationFilePath()};
        QTest::newRow("SN.db missing") << "SN.db" << QStringList{"sleep 1000", QCoreApplication::applicationFilePath()};
    }
    void logOnlyRepairRestartsTheProgram()
    {
        QFETCH(QString, file);
        TestWorkDir dir;
        FakeOsActions os(true);
        MakeFile("PARAM.db", file == "PARAM.db" ? Missing : Good, WorkingParam);
        MakeFile("SN.db", file == "SN.db" ? Missing : Good, WorkingSerials);
        MakeFile("paraGroup/default/PARAM.db", Good, FactoryParam);
        MakeFile("paraGroup/default/SN.db", Good, FactorySerials);
        ParameterManager manager;
        QVERIFY(manager.Load());
        QTEST(os.calls, "calls");
    }

    void serialRepair_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("factory");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("serial0");
        QTest::newRow("good file is used") << int(Good) << true << QStringList() << "WORKING-SN0";
        QTest::newRow("crash mid-write: rolled back, serials kept") << int(CrashedMidWrite) << true << QStringList()
                                                                   << "WORKING-SN0";
        QTest::newRow("missing: factory copy, wait, reboot") << int(Missing) << true
                                                             << QStringList{"sleep 1000", "reboot"} << "FACTORY-SN0";
        QTest::newRow("empty: factory copy, wait, reboot") << int(NoTable) << true
                                                           << QStringList{"sleep 1000", "reboot"} << "FACTORY-SN0";
        QTest::newRow("missing without factory: rows of 0") << int(Missing) << false << QStringList() << "";
    }
    void serialRepair()
    {
        QFETCH(int, state);
        QFETCH(bool, factory);
        TestWorkDir dir;
        FakeOsActions os;
        MakeFile("PARAM.db", Good, WorkingParam);
        MakeFile("SN.db", state, WorkingSerials);
        if (factory)
            MakeFile("paraGroup/default/SN.db", Good, FactorySerials);
        if (!factory)
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("factory copy ./paraGroup/default/SN.db is missing"));
        ParameterManager manager;
        QVERIFY(manager.Load());
        QTEST(os.calls, "calls");
        QTEST(QString::fromLatin1(CameraSerials[0]), "serial0");
        QCOMPARE(ReadSysparamFile("SN.db").size(), 8);
        QVERIFY(!QFile::exists("SN.db-journal"));
    }

    void connectionsAndClose()
    {
        TestWorkDir dir;
        FakeOsActions os;
        MakeFile("PARAM.db", Good, WorkingParam);
        MakeFile("SN.db", Good, WorkingSerials);
        ParameterManager manager;
        QVERIFY(manager.Load());
        QVERIFY(QSqlDatabase::database(ParameterManager::ParamConnection, false).isOpen());
        QVERIFY(QSqlDatabase::database(ParameterManager::SerialConnection, false).isOpen());
        // The working record holds constructor values until a settings screen copies the live one in.
        QCOMPARE(manager.EditParam()->slot[Slot::TriggerDelay0], 0);
        QCOMPARE(manager.LiveParam()->slot[Slot::TriggerDelay0], 9);
        manager.Close();
        QVERIFY(!QSqlDatabase::database(ParameterManager::ParamConnection, false).isOpen());
        QVERIFY(QSqlDatabase::database(ParameterManager::SerialConnection, false).isOpen());
    }
    void damagedPagesAreSetAsideAndTheReadableRowsKept_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("factory");
        QTest::addColumn<int>("delay");  // slot 72 after the load
        QTest::addColumn<bool>("someRecords");
        QTest::newRow("a page of the detection records") << -8 << true << 9 << true;
        QTest::newRow("a page of the detection records, no factory copy") << -8 << false << 9 << true;
        QTest::newRow("the page of the system parameters: factory values") << 2 << true << 5 << true;
    }
    void damagedPagesAreSetAsideAndTheReadableRowsKept()
    {
        QFETCH(int, page);
        QFETCH(bool, factory);
        QFETCH(bool, someRecords);
        const int records = 300;
        TestWorkDir dir;
        FakeOsActions os;
        QVERIFY(WriteParamWithRecords("PARAM.db", WorkingParam, records));
        QSet<QString> lost;
        QVERIFY(DamagePage("PARAM.db", page, &lost));
        QVERIFY(!ParameterManager::DamageOf("PARAM.db").isEmpty());
        MakeFile("SN.db", Good, WorkingSerials);
        if (factory)
            MakeFile("paraGroup/default/PARAM.db", Good, FactoryParam);
        else
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("factory copy .* is missing or unusable"));
        const QByteArray damaged = ReadAll("PARAM.db");

        ParameterManager manager;
        QVERIFY(manager.Load());
        QTEST(manager.LiveParam()->slot[Slot::TriggerDelay0], "delay");
        QCOMPARE(os.calls, QStringList());  // the program goes on, no reboot

        // Kept aside with its time, byte for byte, and told until the operator was told.
        const QStringList aside = ParameterManager::RepairsToTell();
        QCOMPARE(aside.size(), 1);
        QVERIFY2(QRegularExpression("^PARAM\\.db\\.damaged-\\d{8}-\\d{6}$").match(aside.first()).hasMatch(),
                 qPrintable(aside.first()));
        QCOMPARE(ReadAll(aside.first()), damaged);
        QCOMPARE(ParameterManager::RepairsToTell(), aside);
        ParameterManager::RepairsTold();
        QCOMPARE(ParameterManager::RepairsToTell(), QStringList());

        // The new file is whole and holds every record that stood outside the damaged page, those after it
        // as well as those before it, each with its value.
        QCOMPARE(ParameterManager::DamageOf("PARAM.db"), QString());
        QCOMPARE(lost.isEmpty(), page > 0);
        QSet<QString> expected;
        for (int i = 0; i < records; ++i) {
            if (!lost.contains(QString("roi%1").arg(i)))
                expected.insert(QString("roi%1").arg(i));
        }
        QSet<QString> recovered;
        for (const QVariantList &row : SqliteProbe::Rows("PARAM.db", "SELECT name, value FROM cammer0")) {
            const int i = row.value(0).toString().mid(3).toInt();
            QCOMPARE(row.value(1), QVariant(QString(200, QChar('a' + i % 26))));
            recovered.insert(row.value(0).toString());
        }
        QCOMPARE(!recovered.isEmpty(), someRecords);
        QCOMPARE(recovered, expected);
        const QString last = QString("roi%1").arg(records - 1);
        QVERIFY2(recovered.contains(last), "the record after the damaged page is kept");
        QCOMPARE(SqliteProbe::Rows("PARAM.db", "SELECT value FROM cammer0 WHERE name = 'roi0'").value(0).value(0),
                 QVariant(QString(200, 'a')));
        QVERIFY(ReadSysparamFile("PARAM.db").contains("enable"));
    }

    // A PARAM.db that cannot give the record is left as it is and the start learns what was tried (and
    // holds the machine); the note of the repairs names no file that is not there.
    void unusableParamIsLeftAsItIs_data()
    {
        QTest::addColumn<int>("cause");
        QTest::addColumn<int>("failure");
        QTest::newRow("a folder in its place") << int(FolderInPlace) << int(ParameterManager::ParamFailure::NotAFile);
        QTest::newRow("a full disk refuses the repaired copy")
            << int(DiskFull) << int(ParameterManager::ParamFailure::RepairNotWritten);
        QTest::newRow("the damaged file cannot be kept aside")
            << int(AsideTaken) << int(ParameterManager::ParamFailure::DamagedNotKept);
    }
    void unusableParamIsLeftAsItIs()
    {
        QFETCH(int, cause);
        TestWorkDir dir;
        FakeOsActions os;
        MakeFile("SN.db", Good, WorkingSerials);
        MakeFile("paraGroup/default/PARAM.db", Good, FactoryParam);
        QByteArray original;
        if (cause == FolderInPlace) {
            QVERIFY(QDir().mkdir("PARAM.db"));
        } else {
            QVERIFY(LayBrokenParam(DamagedPage, 40));
            original = ReadAll("PARAM.db");
        }
        {
            ParameterManager manager;
            if (cause == AsideTaken)
                manager.SetFileStep(TakeNotedAside);
            {
                FileSizeLimit full(cause == DiskFull ? 1024 : 0);
                QVERIFY(cause != DiskFull || full.set());
                QVERIFY(!manager.Load());
            }
            QTEST(int(manager.ParamProblem()), "failure");
            QTEST(int(ParameterManager::LastOpenProblem()), "failure");
            if (cause == FolderInPlace)
                QCOMPARE(manager.LiveParam()->slot[Slot::TriggerDelay0], 0);
        }
        QCOMPARE(int(ParameterManager::LastOpenProblem()), int(ParameterManager::ParamFailure::None));
        QCOMPARE(os.calls, QStringList());
        if (cause == FolderInPlace)
            QVERIFY(QFileInfo("PARAM.db").isDir());
        else
            QCOMPARE(ReadAll("PARAM.db"), original);
        QVERIFY(!QFile::exists("PARAM.db.repair"));
        for (const QString &name : ParamRepairNote::Names(ParamRepairNote::Read()))
            QVERIFY2(QFile::exists(name), qPrintable(name + " is noted but not there"));
        QCOMPARE(ParameterManager::RepairsToTell(), QStringList());
    }

    // Anything else than a regular file in the place of PARAM.db is never opened: no connection is made on
    // it, the record keeps the built-in defaults (start-up holds the machine), nothing reboots, the entry
    // stays as it is and what a link leads to (the operator's PARAM.db outside) is neither read nor written.
    void paramThatIsNoFileIsNeverOpened_data() { AddNoFileRows(); }
    void paramThatIsNoFileIsNeverOpened()
    {
        QFETCH(int, kind);
        TestWorkDir dir;
        FakeOsActions os;
        MakeFile("SN.db", Good, WorkingSerials);
        MakeFile("paraGroup/default/PARAM.db", Good, FactoryParam);
        OutsideSentinel outside(StoreBytes(WorkingParam));
        QVERIFY(LayNoFile("PARAM.db", kind, outside));
        MessageCapture messages;
        {
            ParameterManager manager;
            QVERIFY(!manager.Load());
            QCOMPARE(int(manager.ParamProblem()), int(ParameterManager::ParamFailure::NotAFile));
            QCOMPARE(manager.LiveParam()->slot[Slot::TriggerDelay0], 0);
            QVERIFY(!QSqlDatabase::database(ParameterManager::ParamConnection, false).isOpen());
            SysParam::Save(manager.LiveParam(), manager.ParamQuery());
        }
        QVERIFY2(outside.Intact(), qPrintable(outside.Describe()));
        QCOMPARE(os.calls, QStringList());
        QCOMPARE(QFileInfo("PARAM.db").isSymLink(), kind != NoFileFolder);
        QCOMPARE(QFileInfo("PARAM.db").isDir(), kind == NoFileFolder);
        const QStringList told = messages.texts(QtCriticalMsg).filter("no record is used");
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().startsWith(kind == NoFileFolder ? "PARAM.db is a folder" : "PARAM.db is a symbolic link (to "),
                 qPrintable(told.first()));
    }

    // Anything else than a regular file in the place of SN.db is not opened through: it goes aside under
    // its time, the factory copy takes its place and the machine reboots as for an unusable SN.db; what a
    // link leads to (serials outside) is neither read nor written.
    void serialsThatAreNoFileAreSetAside_data() { AddNoFileRows(); }
    void serialsThatAreNoFileAreSetAside()
    {
        QFETCH(int, kind);
        TestWorkDir dir;
        FakeOsActions os;
        MakeFile("PARAM.db", Good, WorkingParam);
        MakeFile("paraGroup/default/SN.db", Good, FactorySerials);
        OutsideSentinel outside(StoreBytes({{"serialNB0", "OUTSIDE-SN0"}}));
        QVERIFY(LayNoFile("SN.db", kind, outside));
        MessageCapture messages;
        ParameterManager manager;
        QVERIFY(manager.Load());
        QCOMPARE(os.calls, (QStringList{"sleep 1000", "reboot"}));
        QCOMPARE(QString::fromLatin1(CameraSerials[0]), QString("FACTORY-SN0"));
        QVERIFY2(outside.Intact(), qPrintable(outside.Describe()));
        QVERIFY(QFileInfo("SN.db").isFile() && !QFileInfo("SN.db").isSymLink());
        const QStringList aside = QDir().entryList({"SN.db.damaged-*"}, QDir::AllEntries | QDir::System);
        QCOMPARE(aside.size(), 1);
        QCOMPARE(QFileInfo(aside.first()).isSymLink(), kind != NoFileFolder);
        const QStringList warnings = messages.texts(QtWarningMsg).filter("not opened through it");
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings.first().startsWith(kind == NoFileFolder ? "SN.db is a folder" : "SN.db is a symbolic link (to "),
                 qPrintable(warnings.first()));
    }

    // The repair of a broken PARAM.db killed before each of its file operations (its own and SQLite's):
    // the next start runs on the operator's readable rows, never on the factory set alone, keeps the
    // broken file byte for byte and tells the operator, at every start until told once.
    void repairCutAtEachOperation_data()
    {
        QTest::addColumn<int>("broken");
        QTest::addColumn<int>("delay");  // slot 72 after the repair
        QTest::addColumn<int>("kept");   // detection records readable, -1: some but not all
        QTest::newRow("a damaged page of the records") << int(DamagedPage) << 9 << -1;
        QTest::newRow("no table sysparam") << int(NoSysparam) << 5 << 120;
        QTest::newRow("truncated") << int(Truncated) << 9 << -1;
        QTest::newRow("empty") << int(Empty) << 5 << 0;
    }
    void repairCutAtEachOperation()
    {
        QFETCH(int, broken);
        const int records = 120;
        TestWorkDir dir;
        FakeOsActions os;
        MakeFile("SN.db", Good, WorkingSerials);
        MakeFile("paraGroup/default/PARAM.db", Good, FactoryParam);
        QVERIFY(LayBrokenParam(broken, records));
        const QByteArray original = ReadAll("PARAM.db");
        const auto restore = [&] {
            for (const QString &name : QDir().entryList({"PARAM.db*"}, QDir::Files | QDir::Hidden))
                QFile::remove(name);
            QFile file("PARAM.db");
            return file.open(QIODevice::WriteOnly) && file.write(original) == original.size();
        };
        const auto repair = [] {
            ParameterManager manager;
            manager.SetFileStep(PowerCut::Step);
            PowerCut::Begin();
            return manager.Open();
        };
        // The next start as the program makes it, and what it runs on.
        struct Start {
            int delay = 0;
            QMap<QString, QString> records;
            QStringList told;
        };
        const auto nextStart = [] {
            Start start;
            ParameterManager manager;
            manager.Load();
            start.delay = manager.LiveParam()->slot[Slot::TriggerDelay0];
            start.records = TableRows("PARAM.db", "cammer0");
            start.told = ParameterManager::RepairsToTell();
            return start;
        };

        QCOMPARE(PowerCut::RunCutAt(0, repair), PowerCut::Run::Finished);
        const Start whole = nextStart();
        QTEST(whole.delay, "delay");
        QFETCH(int, kept);
        if (kept >= 0)
            QCOMPARE(whole.records.size(), kept);
        else
            QVERIFY2(whole.records.size() > 0 && whole.records.size() < records, qPrintable(QString::number(whole.records.size())));
        for (auto row = whole.records.begin(); row != whole.records.end(); ++row) {
            const int i = row.key().mid(3).toInt();
            QCOMPARE(row.value(), QString(200, QChar('a' + i % 26)));
        }
        QCOMPARE(whole.told.size(), 1);

        int cuts = 0;
        for (int n = 1;; ++n) {
            QVERIFY(restore());
            const PowerCut::Run run = PowerCut::RunCutAt(n, repair);
            QVERIFY2(run != PowerCut::Run::Failed, qPrintable(QString("repair cut at %1 failed").arg(n)));
            if (run == PowerCut::Run::Finished)
                break;
            ++cuts;
            const QString where = QString("cut before operation %1").arg(n);
            const Start next = nextStart();
            QVERIFY2(next.delay == whole.delay, qPrintable(where));
            QVERIFY2(next.records == whole.records,
                     qPrintable(where + QString(": %1 records of %2").arg(next.records.size()).arg(whole.records.size())));
            // Told of exactly the one broken file: a repair made again reuses the name it noted.
            QVERIFY2(next.told.size() == 1, qPrintable(where + ": told " + next.told.join(", ")));
            for (const QString &name : next.told)
                QVERIFY2(ReadAll(name) == original, qPrintable(where + ": " + name + " is not the broken file"));
            QVERIFY2(!QFile::exists("PARAM.db.repair"), qPrintable(where));
            QCOMPARE(ParameterManager::DamageOf("PARAM.db"), QString());
            // Told again at the next start, until told once.
            QCOMPARE(nextStart().told, next.told);
            ParameterManager::RepairsTold();
            QCOMPARE(nextStart().told, QStringList());
        }
        QVERIFY2(cuts > 5, qPrintable(QString::number(cuts)));
    }
};

QTEST_GUILESS_MAIN(TestParameterManager)
#include "tst_parametermanager.moc"
