// The demonstration folder of the run command: after the demo tool has set it up, a manual cavity capture
// on the simulated cameras reads OK on the empty mould and NG on the mould with a part left in it.
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include "mainwindow/mojuwizard.h"
#include "core/params/parametermanager.h"
#include "core/params/sysparam.h"
#include "devices/cameras/cameraregistry.h"
#include "devices/io/modbusserver.h"
#include "mainwindowfixture.h"
#include "modbusreadback.h"
#include "windowpart.h"
#include "results/camerareportform.h"
#include "results/camerareportform_model.h"
#include "vision/view/camerastation.h"
#include "vision/view/camerawgt_datawidget.h"
#include "vision/view/camerawgt_datawidget_title_normal.h"
#include "vision/view/camerawgtbox.h"
#include "vision/view/cammerwidget.h"
#include "vision/record/funccodes.h"

namespace {
QString BinaryDir()
{
    return QString::fromLocal8Bit(qgetenv("MONITOR_TEST_BINARY_DIR"));
}

// Each panel's title after the ticker's refresh shows `verdict` in its colour with the counts, and its
// report lists the defect ROI with its limit and its measured value.
// An NG stops the machine into the NG view, whose panels carry the editing title; their normal title
// is refreshed here as the ticker does once the view returns.
void CheckPanels(MoJuWizard *window, bool ok)
{
    window->RefreshCameraPanels();
    for (int c = 0; c < CameraCount; ++c) {
        CameraWgt_DataWidget *panel = WindowPart<CameraWgtBox>(window)->GetDataWidget(c);
        if (!ok) {
            QCOMPARE(panel->TitleMode(), 2);
            panel->NormalTitle()->UpdateStatus();
        }
        QLabel *label = panel->NormalTitle()->ResultLabel();
        QCOMPARE(label->text(), QString::fromLatin1(ok ? "OK" : "NG"));
        QCOMPARE(label->property("isok").toBool(), ok);
        QVERIFY(label->styleSheet().contains(QLatin1String(ok ? "#4CAF50" : "#F44336")));
        QVERIFY(panel->NormalTitle()->DetectReportLabel()->text().contains(QStringLiteral("总数 ")));
        const CameraReportItems rows = panel->ReportForm()->Model()->Rows();
        QVERIFY(!rows.isEmpty());
        const CameraReportItem &roi = rows.first();
        QCOMPARE(roi.tool, CammerWidget::FuncName(FuncCode::Defect));
        QCOMPARE(roi.upper, double(window->plant()->Station(c)->liveRecord.area[RoiSlot(1, 0)]));
        QCOMPARE(roi.value, double(window->plant()->Station(c)->roiValue[RoiSlot(1, 0)]));
        QCOMPARE(roi.ok, ok);
    }
}

bool CopyFile(const QString &from, const QString &to)
{
    QDir().mkpath(QFileInfo(to).path());
    return QFile::copy(from, to);
}
}  // namespace

class TestSimulatedDemo : public QObject
{
    Q_OBJECT
private slots:
    void emptyMouldOkPartLeftNg()
    {
        if (BinaryDir().isEmpty())
            QSKIP("MONITOR_TEST_BINARY_DIR is not set");
        MainWindowFixture fixture;
        const QString laid = BinaryDir() + QStringLiteral("/workdir-template/");
        for (const char *name : {"cammer15/template0.bmp", "cammer15/template1.bmp", "cammer25/template0.bmp",
                                 "cammer25/template1.bmp", "paraGroup/default/PARAM.db"})
            QVERIFY2(CopyFile(laid + name, QString::fromLatin1(name)), name);
        QProcess tool;
        tool.start(BinaryDir() + QStringLiteral("/makesimulateddemo"), {QDir::currentPath()});
        QVERIFY(tool.waitForFinished(30000));
        QCOMPARE(tool.exitCode(), 0);

        // The record as a first start loads it from the demo's PARAM.db.
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                        QString::fromLatin1(ParameterManager::ParamConnection));
            db.setDatabaseName(QStringLiteral("PARAM.db"));
            QVERIFY(db.open());
            QVERIFY(SysParam::Load(&fixture.record(), QSqlQuery(db)));
        }
        MoJuWizard *window = fixture.build();
        QVERIFY(CameraSimulation);
        QCOMPARE(CameraCount, 2);

        // The ticker refreshes the panels that are shown.
        window->show();
        window->SlotManualTrig(1);
        window->plant()->Run();
        QCOMPARE(ReadRegisters(*window->plant()->modbusServer, 150, 1), QVector<int>{1});
        QVERIFY(!window->plant()->State().lastVerdictNg);
        CheckPanels(window, true);
        window->SlotManualTrig(1);
        window->plant()->Run();
        QCOMPARE(ReadRegisters(*window->plant()->modbusServer, 150, 1), QVector<int>{2});
        QVERIFY(window->plant()->State().lastVerdictNg);
        QVERIFY(!window->plant()->Station(0)->overallOk);
        QVERIFY(!window->plant()->Station(1)->overallOk);
        QCOMPARE(window->plant()->State().counters.mouldsTotal, 0u);
        // Camera 1's part fills its right cavity: the NG area is the part's, and every defect box lies on
        // it, not on cavity edges of a moved frame.
        const CameraStation *first = window->plant()->Station(0);
        const int slot = RoiSlot(1, 0);
        QVERIFY2(first->roiValue[slot] > 200000 && first->roiValue[slot] < 300000,
                 qPrintable(QString::number(first->roiValue[slot])));
        const QRect part(1030, 300, 560, 480);
        const DefectBoxes &boxes = first->defectBoxes[slot];
        QVERIFY(boxes.count > 0);
        for (int j = 0; j < boxes.count; ++j) {
            const QRect box(QPoint(boxes.box[j][0], boxes.box[j][1]), QPoint(boxes.box[j][2] - 1, boxes.box[j][3] - 1));
            QVERIFY2(part.adjusted(-8, -8, 8, 8).contains(box),
                     qPrintable(QStringLiteral("box %1,%2 %3x%4").arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())));
        }
        CheckPanels(window, false);

        fixture.destroy();
        QSqlDatabase::database(QString::fromLatin1(ParameterManager::ParamConnection), false).close();
        QSqlDatabase::removeDatabase(QString::fromLatin1(ParameterManager::ParamConnection));
    }
};

QTEST_MAIN(TestSimulatedDemo)
#include "tst_simulateddemo.moc"
