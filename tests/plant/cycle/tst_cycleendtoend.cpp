// The whole system on one mould: the main window with its simulated cameras, the IO thread on a board
// simulator behind a pseudo-terminal, the Modbus server on loopback, the result database and the image
// saver. The board opens the mould, the simulated camera shows the cavity with a part left in it, and the
// board, the Modbus registers, ResStatistics.db and "./alarmimage" must all tell NG; a clean cavity OK.
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include "boardsimulator.h"
#include "mainwindow/mojuwizard.h"
#include "core/params/sysparam.h"
#include "devices/cameras/camerainterface.h"
#include "devices/cameras/cameraregistry.h"
#include "devices/io/controlport.h"
#include "devices/io/modbusserver.h"
#include "mainwindowfixture.h"
#include "modbusreadback.h"
#include "mouldsetup.h"
#include "results/temperaturechartdata.h"
#include "screenshot.h"

namespace {
const cv::Size FullHd(1920, 1080);
constexpr int Cavity = 1;
constexpr int OutClose = 1 << 0;
constexpr int OutEjector = 1 << 1;
constexpr int OutAlarm = 1 << 2;

// Rows of res_report as "camera,position,result".
QStringList ResultRows()
{
    QStringList rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("e2eRead"));
        db.setDatabaseName(QStringLiteral("ResStatistics.db"));
        if (db.open()) {
            QSqlQuery query(db);
            query.exec(QStringLiteral("SELECT idx_camera, idx_detect, result FROM res_report ORDER BY rowid"));
            while (query.next())
                rows << QStringLiteral("%1,%2,%3").arg(query.value(0).toInt()).arg(query.value(1).toInt())
                            .arg(query.value(2).toInt());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("e2eRead"));
    return rows;
}

QStringList NgPictures()
{
    return QDir(QStringLiteral("alarmimage/camera1/detect2/NG")).entryList({QStringLiteral("*.jpg")}, QDir::Files);
}
}  // namespace

class TestCycleEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void mouldWithPartLeftStopsTheMachine();
};

void TestCycleEndToEnd::mouldWithPartLeftStopsTheMachine()
{
    BoardSimulator board;
    QVERIFY(board.isValid());
    MainWindowFixture fixture;
    fixture.useIoDevice(board.devicePath());

    // The cavity check on input 0 without delay, OK/NG as pulses on the outputs, pictures and statistics.
    SysParam &r = fixture.record();
    SetDefectCheck(r, false);
    r.slot[Slot::TriggerDelay0 + Cavity] = 0;
    r.slot[Slot::OkNgPulses] = 1;
    r.slot[Slot::NgPicturesKept] = 10;
    r.slot[Slot::StatisticsScreenOn] = 1;

    // Camera 1 has a defect ROI over the cavity, its template is the clean mould; the simulated camera
    // shows first the mould with a part left in it, then the clean mould.
    const cv::Mat mould = MouldPicture(FullHd);
    QVERIFY(SaveSimulatedMould(mould, WithPartLeft(mould)));
    QVERIFY(fixture.openParamStore());
    QVERIFY(SaveDefectRoi(0, Cavity, MouldDefectRoi));
    TemperatureChartData::instance()->Init();

    QElapsedTimer clock;
    clock.start();
    MoJuWizard *window = fixture.build();
    qInfo() << "built in" << clock.restart() << "ms";
    QCOMPARE(CameraCount, 2);
    window->plant()->StartIOThread();
    QVERIFY(board.waitForCommands(4, 60000));

    // The mould opens on a part left in the cavity.
    OpenedCameras.at(0)->LoadSimulatedFrame();
    board.injectInputs(0x1);
    QTRY_COMPARE_WITH_TIMEOUT(board.outputs() & (OutClose | OutEjector | OutAlarm), OutClose | OutAlarm, 10000);
    QTRY_COMPARE(ReadRegisters(*window->plant()->modbusServer, 150, 9), (QVector<int>{2, 2, 1, 2, 2, 1, 1, 1, 1}));
    QTRY_COMPARE(ResultRows(), QStringList{QStringLiteral("0,1,0")});
    QTRY_COMPARE_WITH_TIMEOUT(NgPictures().size(), 1, 10000);
    KeepPictureFile(QStringLiteral("alarmimage/camera1/detect2/NG/") + NgPictures().first(),
                    QStringLiteral("cycle-ng-picture.jpg"));
    QCOMPARE(window->plant()->State().counters.mouldsTotal, 1u);
    QCOMPARE(window->plant()->State().counters.mouldsNg, 1u);
    qInfo() << "NG mould in" << clock.restart() << "ms";

    // The next mould is clean; the mould closes first (the cycle sees the input drop).
    board.injectInputs(0x0);
    QTRY_VERIFY(!window->plant()->controlPort->GetIO(false, 0));
    OpenedCameras.at(0)->LoadSimulatedFrame();
    board.injectInputs(0x1);
    QTRY_COMPARE_WITH_TIMEOUT(board.outputs() & (OutClose | OutEjector | OutAlarm), OutEjector, 10000);
    QTRY_COMPARE(ReadRegisters(*window->plant()->modbusServer, 150, 3), (QVector<int>{1, 1, 1}));
    QTRY_COMPARE(ResultRows(), (QStringList{QStringLiteral("0,1,0"), QStringLiteral("0,1,1")}));
    QCOMPARE(window->plant()->State().counters.mouldsTotal, 2u);
    QCOMPARE(window->plant()->State().counters.mouldsNg, 1u);
    QCOMPARE(NgPictures().size(), 1);
}

QTEST_MAIN(TestCycleEndToEnd)
#include "tst_cycleendtoend.moc"
