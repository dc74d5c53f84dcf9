// A save of two cameras' ROI edits killed before each write, sync and deletion SQLite makes for it: the
// next start finds both cameras as they were, or both saved and each change line in the operator log
// exactly once, also when the kill came between the stored change and its lines, and after a further start.
#include <QSqlDatabase>
#include <QtTest>

#include "cammerfixture.h"
#include "core/params/parametermanager.h"
#include "plant/operatorlog.h"
#include "core/text/texttable.h"
#include "fakeeditorhost.h"
#include "fakeosactions.h"
#include "powercut.h"
#include "roieditor/editoractions.h"
#include "sqliteprobe.h"
#include "sysparamfile.h"
#include "testworkdir.h"
#include "vision/record/funccodes.h"
#include "vision/record/roirecordedits.h"
#include "vision/shapes/clustomrect.h"

namespace {
constexpr int W = 160;
constexpr int H = 120;
constexpr int Cameras = 2;
const QStringList TreeFiles = {"PARAM.db", "SN.db", "RECORD.db"};

// The main window's road to the operator log: lines and staged lines go to a real log.
class LoggingHost : public FakeEditorHost
{
public:
    void InsertRecord(const QString &text) override { log.Insert(text); }
    bool StageRecords(QSqlQuery query, const QStringList &lines) override { return log.Stage(query, lines); }
    void WriteStagedRecords() override { log.WriteStaged(ParameterManager::instance()->ParamQuery()); }
    OperatorLog log;
};

// PARAM.db with the system parameters and one ROI in each camera's table, SN.db, a new RECORD.db; kept in
// "pristine/" for the next run.
bool LayTree()
{
    bool ok = WriteSysparamFile("PARAM.db", {{"trigInDelay", "9 9 9 9 9 9 9 9"}}) &&
              WriteSysparamFile("SN.db", {{"serialNB0", "0"}}) && OperatorLog::CreateLogFile("RECORD.db");
    for (int c = 0; ok && c < Cameras; ++c) {
        ok = SqliteProbe::Exec("PARAM.db", QString("CREATE TABLE cammer%1 (name TEXT, value TEXT)").arg(c)) &&
             SqliteProbe::Exec("PARAM.db", QString("INSERT INTO cammer%1 VALUES ('detect0', '1 0 0 0 0 0 0 0 0'), "
                                                   "('ROI0-0', '3 25 100 0 1 0 0 10 10 40 40')")
                                               .arg(c));
    }
    QDir().mkpath("pristine");
    for (const QString &file : TreeFiles)
        ok = ok && QFile::copy(file, "pristine/" + file);
    return ok;
}

void RestoreTree()
{
    for (const QString &file : TreeFiles) {
        for (const QString &suffix : {"", "-journal", "-wal", "-shm"})
            QFile::remove(file + suffix);
        QFile::copy("pristine/" + file, file);
    }
}

// The child: the editor open on both cameras, a rectangle added to each, the save confirmed.
bool SaveBothCameras()
{
    ParameterManager params;
    params.Load();
    CameraCount = Cameras;
    DetectCount = 2;
    LoggingHost host;
    host.log.Open();
    std::vector<std::unique_ptr<CammerFixture>> rigs;
    for (int c = 0; c < Cameras; ++c) {
        rigs.emplace_back(std::make_unique<CammerFixture>(W, H, false, 2, 3, c));
        CammerData &data = *rigs.back()->data;
        data.liveRecord.LoadFromDB(params.ParamQuery(), W, H, data.liveRoiMasks);
        data.workRecord.CopyFrom(data.liveRecord);
        RoiRecordEdits::LoadEditMasks(data);
        auto *shape = new ClustomRect;
        shape->setRect(60 + 10 * c, 50, 30, 20);
        RoiRecordEdits::AddRoi(data, 0, shape, FuncCode::Defect, rigs.back()->param);
        host.cameras << &data;
    }
    SysParamLive = &rigs.front()->param;
    MouldReCheck::Ui ui;
    ui.confirm = [](const QString &) { return true; };
    ui.warn = [](const QString &text) { qWarning().noquote() << "box:" << text; };
    EditorActions actions(ui);
    PowerCut::Begin();
    return actions.SaveData();
}

struct Found
{
    QList<int> counts;  // ROIs of position 0, by camera
    QStringList lines;  // the log's rows after its first, automatic one
    int staged = 0;     // change lines still waiting in PARAM.db
};

Found Look()
{
    Found found;
    for (int c = 0; c < Cameras; ++c) {
        const QString detect =
            SqliteProbe::Rows("PARAM.db", QString("SELECT value FROM cammer%1 WHERE name = 'detect0'").arg(c))
                .value(0)
                .value(0)
                .toString();
        found.counts << detect.section(' ', 0, 0).toInt();
    }
    for (const QVariantList &row : SqliteProbe::Rows("RECORD.db", "SELECT remarks FROM RECORD ORDER BY rowid"))
        found.lines << row.value(0).toString();
    if (!found.lines.isEmpty())
        found.lines.removeFirst();
    if (SqliteProbe::Tables("PARAM.db").contains(OperatorLog::StagedTable))
        found.staged = SqliteProbe::Rows("PARAM.db", "SELECT count(*) FROM RECORDSTAGED").value(0).value(0).toInt();
    return found;
}

// The next start as the program makes it: the parameter store loaded, then the operator log opened and
// the change lines a cut kept from it written.
Found NextStart()
{
    {
        ParameterManager params;
        params.Load();
        OperatorLog log;
        log.Open();
        log.WriteStaged(params.ParamQuery());
    }
    return Look();
}
}  // namespace

class TestEditorSaveCut : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { FillTextTable(); }

    void saveCutAtEachWriteLeavesAllOrNothing()
    {
        TestWorkDir dir;
        FakeOsActions os;
        QVERIFY(LayTree());
        QCOMPARE(PowerCut::RunCutAt(0, SaveBothCameras), PowerCut::Run::Finished);
        const Found saved = Look();
        QCOMPARE(saved.counts, (QList<int>{2, 2}));
        QCOMPARE(saved.lines.size(), Cameras);
        QVERIFY2(saved.lines[0].startsWith("1号相机") && saved.lines[1].startsWith("2号相机"),
                 qPrintable(saved.lines.join(" | ")));
        QCOMPARE(saved.staged, 0);

        int cuts = 0;
        int linesLeftToTheStart = 0;  // the change stored, its lines not yet in the log
        int linesNotYetDropped = 0;   // the lines in the log, still staged beside the change
        for (int n = 1;; ++n) {
            RestoreTree();
            const PowerCut::Run run = PowerCut::RunCutAt(n, SaveBothCameras);
            QVERIFY2(run != PowerCut::Run::Failed, qPrintable(QString("run cut at %1 failed").arg(n)));
            if (run == PowerCut::Run::Finished)
                break;
            ++cuts;
            const Found cut = Look();
            if (cut.counts == saved.counts && cut.lines.isEmpty())
                ++linesLeftToTheStart;
            if (cut.staged > 0 && !cut.lines.isEmpty())
                ++linesNotYetDropped;
            const QString where = QString("cut before operation %1").arg(n);
            const Found next = NextStart();
            QVERIFY2(next.counts == saved.counts || next.counts == QList<int>({1, 1}),
                     qPrintable(where + QString(": ROIs %1, %2").arg(next.counts.value(0)).arg(next.counts.value(1))));
            QVERIFY2(next.lines == (next.counts == saved.counts ? saved.lines : QStringList()),
                     qPrintable(where + ": " + next.lines.join(" | ")));
            QCOMPARE(next.staged, 0);
            // A further start writes nothing again.
            QCOMPARE(NextStart().lines, next.lines);
        }
        QVERIFY2(cuts > 10, qPrintable(QString::number(cuts)));
        QVERIFY(linesLeftToTheStart > 0);
        QVERIFY(linesNotYetDropped > 0);
    }
};

QTEST_GUILESS_MAIN(TestEditorSaveCut)
#include "tst_editorsavecut.moc"
