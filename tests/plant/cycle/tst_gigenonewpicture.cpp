// The whole program on the simulated GigE Vision camera: while the camera sends frames the program refuses
// (another pixel format), the cavity check of a manual capture is NG "no new picture" within a cycle, with
// the WARNING and the camera's title saying so and a result row holding nothing of the check before; when
// it then sends nothing, the next check's WARNING and the title say that; the camera is not lost, and with
// usable frames again the next capture is judged on them.
#include <QLabel>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include "mainwindow/mojuwizard.h"
#include "core/params/sysparam.h"
#include "devices/cameras/cameradriver.h"
#include "devices/cameras/cameraregistry.h"
#include "devices/cameras/hikcamera.h"
#include "devices/io/modbusserver.h"
#include "mainwindowfixture.h"
#include "messagecapture.h"
#include "modbusreadback.h"
#include "results/temperaturechartdata.h"
#include "simulatedgigecamera.h"
#include "simulatorlock.h"
#include "windowpart.h"
#include "vision/view/camerastation.h"
#include "vision/view/cameratitletext.h"
#include "vision/view/camerawgt_datawidget.h"
#include "vision/view/camerawgt_datawidget_title_normal.h"
#include "vision/view/camerawgtbox.h"
#include "vision/view/cammerwidget.h"

namespace {
constexpr int Cavity = 1;
constexpr quint32 Mono8 = 0x01080001;
constexpr quint32 Mono16 = 0x01100007;

// res_report rows as "camera,position,result,description", with ",roi_detail,roi_result" when `rois`.
QStringList ResultRows(bool rois = false)
{
    QStringList rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("freshRead"));
        db.setDatabaseName(QStringLiteral("ResStatistics.db"));
        if (db.open()) {
            QSqlQuery query(db);
            query.exec(QStringLiteral("SELECT idx_camera, idx_detect, result, description, roi_detail, roi_result "
                                      "FROM res_report ORDER BY rowid"));
            while (query.next())
                rows << QStringLiteral("%1,%2,%3,%4")
                                .arg(query.value(0).toInt())
                                .arg(query.value(1).toInt())
                                .arg(query.value(2).toInt())
                                .arg(query.value(3).toString()) +
                            (rois ? QStringLiteral(",%1,%2").arg(query.value(4).toString(), query.value(5).toString())
                                  : QString());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("freshRead"));
    return rows;
}
void SwitchFormat(HikCamera &camera, SimulatedGigeCamera &sim, quint32 format)
{
    camera.StopGrabbing();
    sim.WriteRegister(SimulatedGigeCamera::PixelFormatRegister, format);
    QVERIFY(camera.StartGrabbing());
}
}  // namespace

class TestGigeNoNewPicture : public QObject
{
    Q_OBJECT
private slots:
    void refusedFramesMakeTheCheckNg()
    {
        MainWindowFixture fixture;
        fixture.writeSettings("[cameras]\ngigeAddresses=127.0.0.1\n");
        CameraDriverList().append({HikCamera::VendorBit, [] { return static_cast<CameraInterface *>(new HikCamera); }});
        SimulatedGigeCamera sim;
        QVERIFY(sim.Start());

        // The cavity check alone, its OK and NG as pulses (an NG does not stop the machine).
        SysParam &r = fixture.record();
        r.slot[Slot::ProductDetection] = 0;
        r.DeriveFromIoMode();
        r.slot[Slot::OkNgPulses] = 1;
        QVERIFY(fixture.openParamStore());
        TemperatureChartData::instance()->Init();
        MoJuWizard *window = fixture.build();
        QCOMPARE(CameraCount, 1);
        auto *camera = qobject_cast<HikCamera *>(OpenedCameras.at(0));
        QVERIFY(camera);
        CameraStation *station = window->plant()->Station(0);
        QTRY_VERIFY_WITH_TIMEOUT(station->frameCounter > 0, 10000);

        // Usable frames: the capture is judged on them.
        window->SlotManualTrig(Cavity);
        QTRY_COMPARE_WITH_TIMEOUT(ReadRegisters(*window->plant()->modbusServer, 150, 3), (QVector<int>{1, 1, 1}), 10000);
        QVERIFY(!station->noNewPicture);
        // What the check before left in the result store, as a thermal camera's check measuring 250 does.
        ResultRecord before = TemperatureChartData::instance()->CurrentResult();
        before.roiDetails = {{9, 250, 0, 100}};
        before.roiResults = {0};
        TemperatureChartData::instance()->SetCurrentResult(before);

        // The camera is switched to a format the program does not take (as a camera takes it: between two
        // acquisitions): every frame is refused.
        SwitchFormat(*camera, sim, Mono16);
        QTRY_COMPARE_WITH_TIMEOUT(camera->RefusedFrameFormat(), QStringLiteral("Mono16"), 10000);
        MessageCapture log;
        QElapsedTimer took;
        took.start();
        window->SlotManualTrig(Cavity);
        QTRY_COMPARE_WITH_TIMEOUT(ReadRegisters(*window->plant()->modbusServer, 150, 3), (QVector<int>{2, 2, 1}), 10000);
        qInfo() << "NG for want of a picture after" << took.elapsed() << "ms";
        QVERIFY(station->noNewPicture);
        QVERIFY(!station->overallOk);
        const QStringList warnings = log.texts(QtWarningMsg).filter(QStringLiteral("no new picture"));
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings.first().contains(QStringLiteral("camera 1 (SIMGIGE0001)")) &&
                     warnings.first().contains(QStringLiteral("Mono16 frames of 64x48")),
                 qPrintable(warnings.first()));
        // A manual capture's row, which the statistics leave out.
        QTRY_VERIFY(ResultRows().contains(QStringLiteral("0,1,0,Not counted: no new picture")));
        QVERIFY2(ResultRows(true).contains(QStringLiteral("0,1,0,Not counted: no new picture,[],[]")),
                 qPrintable(ResultRows(true).join('\n')));
        CameraWgt_DataWidget_Title_Normal *title = WindowPart<CameraWgtBox>(window)->GetDataWidget(0)->NormalTitle();
        title->UpdateStatus();
        const QString report = title->DetectReportLabel()->text();
        QVERIFY2(report.contains(TextRow(CameraTitleText::TextNoNewPicture)), qPrintable(report));
        // Not lost for it: the watchdog's rule stands.
        QVERIFY(station->cameraAlive);
        QVERIFY(log.texts(QtWarningMsg).filter(QStringLiteral("lost")).isEmpty());

        // The camera stops sending while it stays connected: the next check is NG for want of a picture
        // with a line of its own saying that no frame came, and the title no longer names Mono16.
        QTRY_COMPARE_WITH_TIMEOUT(station->watchdog.RefusedFormat(), QStringLiteral("Mono16"), 10000);
        camera->StopGrabbing();
        QTRY_VERIFY_WITH_TIMEOUT(station->watchdog.RefusedFormat().isEmpty(), 10000);
        window->SlotManualTrig(Cavity);
        QTRY_COMPARE_WITH_TIMEOUT(ResultRows().count(QStringLiteral("0,1,0,Not counted: no new picture")), 2, 10000);
        const QStringList lines = log.texts(QtWarningMsg).filter(QStringLiteral("no new picture"));
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines.last().contains(QStringLiteral("camera 1 (SIMGIGE0001)")) &&
                     lines.last().endsWith(QStringLiteral("its library delivered no frame")),
                 qPrintable(lines.last()));
        title->UpdateStatus();
        const QString nothing = title->DetectReportLabel()->text();
        QVERIFY2(nothing.contains(TextRow(CameraTitleText::TextNoNewPicture)) && !nothing.contains(QStringLiteral("Mono16")),
                 qPrintable(nothing));
        QVERIFY(station->cameraAlive);

        // Usable frames again: the next capture is judged on a new one.
        SwitchFormat(*camera, sim, Mono8);
        QTRY_VERIFY_WITH_TIMEOUT(camera->RefusedFrameFormat().isEmpty(), 10000);
        window->SlotManualTrig(Cavity);
        QTRY_COMPARE_WITH_TIMEOUT(ReadRegisters(*window->plant()->modbusServer, 150, 3), (QVector<int>{1, 1, 1}), 10000);
        QVERIFY(!station->noNewPicture);
        title->UpdateStatus();
        QVERIFY(!title->DetectReportLabel()->text().contains(TextRow(CameraTitleText::TextNoNewPicture)));
    }

private:
    SimulatorLock simulatorLock_;
};

QTEST_MAIN(TestGigeNoNewPicture)
#include "tst_gigenonewpicture.moc"
