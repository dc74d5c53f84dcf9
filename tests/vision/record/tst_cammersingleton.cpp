// Detection record: PARAM.db round trip, load edge cases, table creation, failing saves, copy and compare.
#include <QtTest>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "core/params/camerarecordtable.h"
#include "testworkdir.h"
#include "vision/record/cammersingleton.h"
#include "vision/shapes/circle.h"
#include "vision/shapes/clustomrect.h"
#include "vision/shapes/repolygon.h"

namespace {
constexpr int W = 640;
constexpr int H = 480;

// PARAM.db in the test's working folder on the connection "dbIn".
class ParamDb
{
public:
    explicit ParamDb(bool withCameraTable = true)
    {
        db = QSqlDatabase::addDatabase("QSQLITE", "dbIn");
        db.setDatabaseName("PARAM.db");
        if (!db.open())
            qFatal("cannot open PARAM.db");
        if (withCameraTable)
            Exec("CREATE TABLE cammer0 (name TEXT, value TEXT)");
    }
    ~ParamDb()
    {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("dbIn");
    }
    QSqlQuery Query() const { return QSqlQuery(db); }
    void Exec(const QString &sql) const
    {
        QSqlQuery q(db);
        if (!q.exec(sql))
            qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    }
    void Put(const QString &name, const QString &value, const QString &table = "cammer0") const
    {
        QSqlQuery q(db);
        q.prepare(QString("INSERT INTO %1 (name, value) VALUES (?, ?)").arg(table));
        q.addBindValue(name);
        q.addBindValue(value);
        if (!q.exec())
            qFatal("insert failed");
    }
    // The value of a row, or a null string when it does not exist.
    QString Value(const QString &name, const QString &table = "cammer0") const
    {
        QSqlQuery q(db);
        q.prepare(QString("SELECT value FROM %1 WHERE name = ?").arg(table));
        q.addBindValue(name);
        if (!q.exec() || !q.next())
            return QString();
        return q.value(0).toString();
    }
    QStringList Names(const QString &table = "cammer0") const
    {
        QSqlQuery q(db);
        QStringList names;
        if (q.exec(QString("SELECT name FROM %1 ORDER BY name").arg(table)))
            while (q.next())
                names << q.value(0).toString();
        return names;
    }
    bool HasTable(const QString &table) const { return db.tables().contains(table); }

    QSqlDatabase db;
};

// A record with shapes of every kind at positions 0 and 3.
void FillRecord(CammerSingleton &record)
{
    record.roiLists.clear();
    for (int d = 0; d < MaxPositions; ++d)
        record.roiLists.append(QList<ROIInterface *>());
    auto *rect = new ClustomRect;
    rect->setCoords(10, 20, 110, 80);
    auto *circle = new Circle;
    circle->SetCircle(200, 150, 40, 12);
    const QPoint pts[4] = {{300, 300}, {400, 310}, {380, 420}, {310, 400}};
    auto *polygon = new RePolygon(4, pts);
    record.roiLists[0] << rect << circle;
    record.roiLists[3] << polygon;
    record.roiCount[0] = 2;
    record.roiCount[3] = 1;
    const int at[3] = {RoiSlot(0, 0), RoiSlot(0, 1), RoiSlot(3, 0)};
    const int kinds[3] = {1, 4, 2};
    for (int k = 0; k < 3; ++k) {
        record.minWH[at[k]] = 3 + k;
        record.sensitivity[at[k]] = -25 - k;
        record.area[at[k]] = 1310840 + k;
        record.funcCode[at[k]] = 9 - k;
        record.shapeKind[at[k]] = kinds[k];
    }
    record.outputChoice[0] = 8;
    record.outputChoice[1] = 2;
    for (int d = 0; d < MaxPositions; ++d)
        for (int k = 0; k < ExtraPerPosition; ++k)
            record.extra[d][k] = d * 10 - k;
}

int TotalMaskPixels(const RoiMaskTable &masks)
{
    int n = 0;
    for (const cv::Mat &m : masks)
        n += m.empty() ? 0 : cv::countNonZero(m);
    return n;
}
}  // namespace

class TestCammerSingleton : public QObject
{
    Q_OBJECT
private slots:
    void newRecordIsEmpty()
    {
        CammerSingleton record(5);
        QCOMPARE(record.cameraIndex, 5);
        QVERIFY(record.roiLists.isEmpty());
        QCOMPARE(record.roiCount[7], 0);
        QCOMPARE(record.extra[7][7], 0);
        QCOMPARE(CameraRecordTableName(5), QString("cammer5"));
    }

    void saveAndLoadRoundTrip()
    {
        TestWorkDir dir;
        ParamDb db;
        CammerSingleton saved(0);
        FillRecord(saved);
        QVERIFY(saved.SaveToDB(db.Query()));

        QCOMPARE(db.Value("detect0"), QString("2 0 -1 -2 -3 -4 -5 -6 -7"));
        QCOMPARE(db.Value("detect3"), QString("1 30 29 28 27 26 25 24 23"));
        QCOMPARE(db.Value("ROI0-0"), QString("3 -25 1310840 9 1 8 0 10 20 110 80"));
        QCOMPARE(db.Value("ROI0-1"), QString("4 -26 1310841 8 4 2 0 200 150 %1").arg(12 * 65536 + 40));
        QCOMPARE(db.Value("ROI3-0"), QString("5 -27 1310842 7 2 8 4 300 300 400 310 380 420 310 400 "));

        CammerSingleton loaded(0);
        RoiMaskTable masks;
        QVERIFY(loaded.LoadFromDB(db.Query(), W, H, masks));
        QVERIFY(loaded.IsEqual(saved));
        QCOMPARE(loaded.roiLists.size(), MaxPositions);
        QCOMPARE(masks[RoiSlot(0, 0)].cols, 101);
        QCOMPARE(masks[RoiSlot(0, 1)].rows, 80);
        QVERIFY(!masks[RoiSlot(3, 0)].empty());
        QVERIFY(masks[RoiSlot(0, 2)].empty());

        // Saving again changes nothing.
        QVERIFY(loaded.SaveToDB(db.Query()));
        QCOMPARE(db.Names().size(), 8 + 3);
    }

    void slotsBeyondACountComeBackAsZero()
    {
        TestWorkDir dir;
        ParamDb db;
        CammerSingleton saved(0);
        FillRecord(saved);
        saved.minWH[RoiSlot(0, 5)] = 42;
        QVERIFY(saved.SaveToDB(db.Query()));
        CammerSingleton loaded(0);
        RoiMaskTable masks;
        loaded.LoadFromDB(db.Query(), W, H, masks);
        QCOMPARE(loaded.minWH[RoiSlot(0, 5)], 0);
        QVERIFY(!loaded.IsEqual(saved));
    }

    void emptyTableGetsDetectRows()
    {
        TestWorkDir dir;
        ParamDb db;
        CammerSingleton record(0);
        RoiMaskTable masks;
        QVERIFY(record.LoadFromDB(db.Query(), W, H, masks));
        QCOMPARE(db.Names(), (QStringList{"detect0", "detect1", "detect2", "detect3", "detect4", "detect5", "detect6",
                                          "detect7"}));
        QCOMPARE(db.Value("detect5"), QString("0"));
        QCOMPARE(record.roiLists.size(), 8);
        for (const auto &list : record.roiLists)
            QVERIFY(list.isEmpty());
    }

    void missingTableIsCreated()
    {
        TestWorkDir dir;
        ParamDb db(false);
        db.Exec("CREATE TABLE cammer1 (name TEXT, value TEXT)");
        CammerSingleton record(2);
        RoiMaskTable masks;
        QVERIFY(record.LoadFromDB(db.Query(), W, H, masks));
        QVERIFY(db.HasTable("cammer2"));
        QCOMPARE(db.Names("cammer2").size(), 8);
        QVERIFY(db.Names("cammer1").isEmpty());

        // ROI edits made after such a load are kept.
        FillRecord(record);
        record.cameraIndex = 2;
        QVERIFY(record.SaveToDB(db.Query()));
        CammerSingleton again(2);
        again.LoadFromDB(db.Query(), W, H, masks);
        QVERIFY(again.IsEqual(record));
    }

    void ensureTableKeepsAnExistingTable()
    {
        TestWorkDir dir;
        ParamDb db;
        db.Put("detect0", "1");
        QVERIFY(EnsureCameraRecordTable(db.Query(), 0));
        QCOMPARE(db.Value("detect0"), QString("1"));
        for (int c = 0; c < MaxCameras; ++c)
            QVERIFY(EnsureCameraRecordTable(db.Query(), c));
        QVERIFY(db.HasTable("cammer7"));
    }

    void countOutOfRangeLeavesThePositionEmpty_data()
    {
        QTest::addColumn<QString>("count");
        QTest::newRow("51") << "51";
        QTest::newRow("-1") << "-1";
    }
    void countOutOfRangeLeavesThePositionEmpty()
    {
        QFETCH(QString, count);
        TestWorkDir dir;
        ParamDb db;
        db.Put("detect1", count + " 1 2 3 4 5 6 7 8");
        db.Put("ROI1-0", "3 25 100 0 1 0 0 10 10 60 60");
        db.Put("detect2", "1");
        db.Put("ROI2-0", "7 8 9 5 1 3 0 20 20 90 90");
        QList<int> shown;
        CammerSingleton record(0);
        RoiMaskTable masks;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("ROI count .* out of range"));
        record.LoadFromDB(db.Query(), W, H, masks, [&](int row) { shown << row; });
        QCOMPARE(shown, QList<int>{0});
        QCOMPARE(record.roiCount[1], 0);
        QVERIFY(record.roiLists[1].isEmpty());
        QCOMPARE(record.extra[1][7], 8);
        QCOMPARE(record.roiCount[2], 1);
        QCOMPARE(record.roiLists[2].size(), 1);
        QCOMPARE(record.funcCode[RoiSlot(2, 0)], 5);
        QVERIFY(masks[RoiSlot(1, 0)].empty());

        // The next save writes count 0 and removes the position's ROI rows.
        QVERIFY(record.SaveToDB(db.Query()));
        QCOMPARE(db.Value("detect1"), QString("0 1 2 3 4 5 6 7 8"));
        QVERIFY(db.Value("ROI1-0").isNull());
    }

    void roiRowEdgeCases_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("output");
        QTest::addColumn<QString>("saved");
        QTest::newRow("output 9 loads as 0") << "1 2 3 0 1 9 0 10 10 60 60" << 1 << 1 << 0 << "1 2 3 0 1 0 0 10 10 60 60";
        QTest::newRow("output -1 loads as 0") << "1 2 3 0 1 -1 0 10 10 60 60" << 1 << 1 << 0 << "1 2 3 0 1 0 0 10 10 60 60";
        QTest::newRow("output 8 stays") << "1 2 3 0 1 8 0 10 10 60 60" << 1 << 1 << 8 << "1 2 3 0 1 8 0 10 10 60 60";
        QTest::newRow("kind 3 is a rectangle saved as 3") << "1 2 3 0 3 0 0 10 10 60 60" << 3 << 1 << 0
                                                          << "1 2 3 0 3 0 0 10 10 60 60";
        QTest::newRow("circle clamped on load") << "1 2 3 9 4 0 0 5 5 655400" << 4 << 4 << 0
                                                << QString("1 2 3 9 4 0 0 5 5 %1").arg(2 * 65536 + 2);
    }
    void roiRowEdgeCases()
    {
        QFETCH(QString, row);
        QFETCH(int, kind);
        QFETCH(int, type);
        QFETCH(int, output);
        QFETCH(QString, saved);
        TestWorkDir dir;
        ParamDb db;
        db.Put("detect0", "1");
        db.Put("ROI0-0", row);
        CammerSingleton record(0);
        RoiMaskTable masks;
        record.LoadFromDB(db.Query(), W, H, masks);
        QCOMPARE(record.shapeKind[0], kind);
        QCOMPARE(record.roiLists[0][0]->Type(), type);
        QCOMPARE(record.outputChoice[0], output);
        QVERIFY(!masks[0].empty());
        QVERIFY(record.SaveToDB(db.Query()));
        QCOMPARE(db.Value("ROI0-0"), saved);
    }

    void missingRoiRowsGetDefaults_data()
    {
        QTest::addColumn<QSize>("image");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QSize>("mask");
        QTest::newRow("640 x 480: the default square") << QSize(W, H) << "3 25 100 0 1 0 0 50 50 100 100"
                                                       << QSize(51, 51);
        QTest::newRow("80 x 60: kept inside the image like a loaded ROI")
            << QSize(80, 60) << "3 25 100 0 1 0 0 50 50 77 57" << QSize(28, 8);
    }
    void missingRoiRowsGetDefaults()
    {
        QFETCH(QSize, image);
        QFETCH(QString, saved);
        QFETCH(QSize, mask);
        TestWorkDir dir;
        ParamDb db;
        db.Put("detect4", "2");
        CammerSingleton record(0);
        RoiMaskTable masks;
        record.LoadFromDB(db.Query(), image.width(), image.height(), masks);
        QCOMPARE(record.roiLists[4].size(), 2);
        for (int i = 0; i < 2; ++i) {
            const int slot = RoiSlot(4, i);
            QCOMPARE(record.minWH[slot], 3);
            QCOMPARE(record.sensitivity[slot], 25);
            QCOMPARE(record.area[slot], 100);
            QCOMPARE(record.funcCode[slot], 0);
            QCOMPARE(record.shapeKind[slot], 1);
            QCOMPARE(QSize(masks[slot].cols, masks[slot].rows), mask);
        }
        QVERIFY(db.Value("ROI4-0").isNull());  // not inserted by the load
        QVERIFY(record.SaveToDB(db.Query()));
        QCOMPARE(db.Value("ROI4-1"), saved);
    }

    void polygonCountOutOfRangeCountsAsMissing_data()
    {
        QTest::addColumn<QString>("points");
        QTest::newRow("negative") << "-3 10 10 20 20 30 30";
        QTest::newRow("above 8096") << "8097 10 10 20 20 30 30";
        QTest::newRow("far above") << "99999999999 10 10";
    }
    void polygonCountOutOfRangeCountsAsMissing()
    {
        QFETCH(QString, points);
        TestWorkDir dir;
        ParamDb db;
        db.Put("detect0", "2");
        db.Put("ROI0-0", "7 7 7 5 2 4 " + points);
        db.Put("ROI0-1", "1 2 3 0 2 0 3 10 10 60 10 35 50 ");
        CammerSingleton record(0);
        RoiMaskTable masks;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("ROI0-0: polygon of .* vertices refused"));
        record.LoadFromDB(db.Query(), W, H, masks);
        QCOMPARE(record.shapeKind[0], 1);
        QCOMPARE(record.funcCode[0], 0);
        QCOMPARE(record.minWH[0], 3);
        QCOMPARE(record.outputChoice[0], 0);
        QCOMPARE(record.roiLists[0][0]->ToText(), QString("0 50 50 100 100"));
        QCOMPARE(record.roiLists[0][1]->Type(), 2);
        QCOMPARE(record.roiLists[0][1]->HandleCount(), 3);
    }

    void loweredCountDeletesOnlyItsRows()
    {
        TestWorkDir dir;
        ParamDb db;
        db.Put("detect2", "5");
        db.Put("detect3", "1");
        for (int i = 0; i < 5; ++i)
            db.Put(QString("ROI2-%1").arg(i), QString("%1 25 100 0 1 0 0 10 10 60 60").arg(i));
        db.Put("ROI3-0", "3 25 100 0 1 0 0 10 10 60 60");
        CammerSingleton record(0);
        RoiMaskTable masks;
        record.LoadFromDB(db.Query(), W, H, masks);
        for (int i = 2; i < 5; ++i)
            delete record.roiLists[2].takeLast();
        record.roiCount[2] = 2;
        QVERIFY(record.SaveToDB(db.Query()));
        QCOMPARE(db.Value("ROI2-1"), QString("1 25 100 0 1 0 0 10 10 60 60"));
        for (int i = 2; i < 5; ++i)
            QVERIFY(db.Value(QString("ROI2-%1").arg(i)).isNull());
        QCOMPARE(db.Value("ROI3-0"), QString("3 25 100 0 1 0 0 10 10 60 60"));
        QCOMPARE(db.Value("detect2"), QString("2 0 0 0 0 0 0 0 0"));
    }

    void failedSaveReportsFailure_data()
    {
        QTest::addColumn<QString>("breakage");
        QTest::newRow("no table") << "DROP TABLE cammer0";
        QTest::newRow("statement refused")
            << "CREATE TRIGGER refuse BEFORE INSERT ON cammer0 WHEN NEW.name = 'ROI3-0' BEGIN SELECT RAISE(ABORT, 'refused'); END";
        QTest::newRow("closed database") << "";
    }
    void failedSaveReportsFailure()
    {
        QFETCH(QString, breakage);
        TestWorkDir dir;
        ParamDb db;
        CammerSingleton record(0);
        RoiMaskTable masks;
        record.LoadFromDB(db.Query(), W, H, masks);
        FillRecord(record);
        if (breakage.isEmpty())
            db.db.close();
        else
            db.Exec(breakage);
        if (!breakage.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("failed"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not saved"));
        QVERIFY(!record.SaveToDB(db.Query()));
        if (breakage.startsWith("CREATE TRIGGER")) {
            // The rows written before the failure are rolled back.
            QCOMPARE(db.Value("detect0"), QString("0"));
            QVERIFY(db.Value("ROI0-0").isNull());
        }
    }

    void loadOnAClosedDatabaseGivesAnEmptyRecord()
    {
        TestWorkDir dir;
        ParamDb db;
        db.db.close();
        CammerSingleton record(0);
        RoiMaskTable masks;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("PARAM.db is not open"));
        QVERIFY(!record.LoadFromDB(db.Query(), W, H, masks));
        QCOMPARE(record.roiLists.size(), 8);
        QCOMPARE(record.roiCount[0], 0);
    }

    void reloadReplacesTheShapes()
    {
        TestWorkDir dir;
        ParamDb db;
        CammerSingleton saved(0);
        FillRecord(saved);
        QVERIFY(saved.SaveToDB(db.Query()));
        CammerSingleton record(0);
        RoiMaskTable masks;
        record.LoadFromDB(db.Query(), W, H, masks);
        record.LoadFromDB(db.Query(), W, H, masks);
        QCOMPARE(record.roiLists.size(), 8);
        QVERIFY(record.IsEqual(saved));
        QVERIFY(TotalMaskPixels(masks) > 0);
    }

    void copyIsEqualAndIndependent()
    {
        CammerSingleton live(3);
        FillRecord(live);
        live.roiLists[0][1]->SetSelected(1);
        CammerSingleton work(0);
        work.CopyFrom(live);
        QVERIFY(work.IsEqual(live));
        QCOMPARE(work.cameraIndex, 3);
        QVERIFY(work.roiLists[0][1] != live.roiLists[0][1]);
        QCOMPARE(work.roiLists[0][1]->IsSelected(), 0);

        work.minWH[RoiSlot(7, 49)] = 1;  // beyond every count
        QVERIFY(!work.IsEqual(live));
        work.minWH[RoiSlot(7, 49)] = 0;
        QVERIFY(work.IsEqual(live));
        work.roiLists[3][0]->Translate(5, 0, W, H);
        QVERIFY(!work.IsEqual(live));

        // Copying back replaces the lists it has, keeping their number.
        work.CopyFrom(live);
        QVERIFY(work.IsEqual(live));
        CammerSingleton fewer(3);
        QVERIFY(!fewer.IsEqual(live));
        live.CopyFrom(fewer);
        QCOMPARE(live.roiLists.size(), 8);
        QVERIFY(live.roiLists[0].isEmpty());
    }

    void clearRoiListEmptiesTheList()
    {
        QList<ROIInterface *> list{new ClustomRect, new Circle, new RePolygon};
        CammerSingleton::ClearROIList(list);
        QVERIFY(list.isEmpty());
    }

    void factorySetCarriesTheCameraTables()
    {
        const QString path = qEnvironmentVariable("MONITOR_TEST_BINARY_DIR") + "/workdir-template/paraGroup/default/PARAM.db";
        if (!QFile::exists(path))
            QSKIP("the built factory set is not there (MONITOR_TEST_BINARY_DIR unset?)");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "factory");
            db.setDatabaseName(path);
            db.setConnectOptions("QSQLITE_OPEN_READONLY");
            QVERIFY(db.open());
            const QStringList tables = db.tables();
            for (int c = 0; c < MaxCameras; ++c)
                QVERIFY2(tables.contains(QString("cammer%1").arg(c)), qPrintable(tables.join(' ')));
            QVERIFY(tables.contains("sysparam"));
            db.close();
        }
        QSqlDatabase::removeDatabase("factory");
    }

    void pointerTravelsInAVariant()
    {
        CammerSingleton record(1);
        QVERIFY(QMetaType::type("CammerSingleton *") != QMetaType::UnknownType);
        const QVariant v = QVariant::fromValue(&record);
        QVERIFY(v.canConvert<CammerSingleton *>());
        QCOMPARE(v.value<CammerSingleton *>(), &record);
    }
};

QTEST_GUILESS_MAIN(TestCammerSingleton)
#include "tst_cammersingleton.moc"
