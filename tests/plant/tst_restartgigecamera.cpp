// A GigE Vision camera across the program's restart in place, for real in a child: the camera whose
// control channel the old run held is camera 1 of the new run at once, because the old run closed it
// before it replaced itself, not after the camera's heartbeat time-out (made a minute here).
#include <QtTest>

#include <QApplication>
#include <QDeadlineTimer>

#include "core/params/sysparam.h"
#include "devices/cameras/cameradriver.h"
#include "devices/cameras/cameraregistry.h"
#include "devices/cameras/hikcamera.h"
#include "mainwindow/mojuwizard.h"
#include "mainwindowfixture.h"
#include "platform/osactions.h"
#include "restartedchild.h"
#include "simulatedgigecamera.h"
#include "simulatorlock.h"
#include "vision/view/camerastation.h"
#include "vision/view/cammerwidget.h"

namespace {
// Generous for a loaded machine: every wait ends with its event.
constexpr int Bound = 60000;
// Far beyond the restart: a channel left to time out is still held when the new run opens the camera.
constexpr quint32 LongHeartbeatMs = 60000;
constexpr char GoVariable[] = "MONITOR_RESTART_GO";

// One run of the child: the whole window on the simulated camera; the first run restarts through the
// program's own step once the test has lengthened the camera's heartbeat time-out.
int RestartingRun(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int run = RestartedChild::Run();
    MainWindowFixture fixture;
    fixture.writeSettings("[cameras]\ngigeAddresses=127.0.0.1\n");
    CameraDriverList().append({HikCamera::VendorBit, [] { return static_cast<CameraInterface *>(new HikCamera); }});
    MoJuWizard *window = fixture.build();
    auto *camera = CameraCount > 0 ? qobject_cast<HikCamera *>(OpenedCameras.value(0)) : nullptr;
    CameraStation *station = window->plant()->Station(0);
    const QDeadlineTimer deadline(Bound);
    while (camera && station->frameCounter == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    RestartedChild::Report(QStringLiteral("up"),
                           {{QStringLiteral("gige"), QString::number(camera != nullptr)},
                            {QStringLiteral("serial"), camera ? camera->GetSerialNumber() : QStringLiteral("-")},
                            {QStringLiteral("frames"), QString::number(station->frameCounter > 0)}});
    if (run > 1)
        return 0;
    const QString go = qEnvironmentVariable(GoVariable);
    const QDeadlineTimer goDeadline(Bound);
    while (!QFile::exists(go) && !goDeadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    RestartedChild::SetNextRun(run + 1);
    OsActions::setInstance(nullptr);
    window->plant()->RestartProgram();
    RestartedChild::Report(QStringLiteral("returned"));
    return 1;
}
}  // namespace

class TestRestartGigeCamera : public QObject
{
    Q_OBJECT
private slots:
    void cameraIsCameraOneAgainAtOnce()
    {
        SimulatedGigeCamera sim;
        QVERIFY(sim.Start());
        TestWorkDir dir;
        const QString go = dir.filePath(QStringLiteral("go"));
        RestartedChild child(dir.path(), {{QString::fromLatin1(GoVariable), go}});
        QVERIFY(child.Start());
        const QMap<QString, QString> first = child.WaitFor(QStringLiteral("up"), 1, Bound);
        QVERIFY2(!first.isEmpty(), qPrintable(child.Lines().join('\n') + '\n' + child.Output()));
        QCOMPARE(first.value(QStringLiteral("gige")), QStringLiteral("1"));
        QCOMPARE(first.value(QStringLiteral("frames")), QStringLiteral("1"));
        sim.WriteRegister(SimulatedGigeCamera::HeartbeatTimeoutRegister, LongHeartbeatMs);
        QVERIFY(dir.writeFile(QStringLiteral("go"), "go"));

        const QMap<QString, QString> second = child.WaitFor(QStringLiteral("up"), 2, Bound);
        QVERIFY2(!second.isEmpty(), qPrintable(child.Lines().join('\n') + '\n' + child.Output()));
        QCOMPARE(second.value(QStringLiteral("pid")), first.value(QStringLiteral("pid")));
        QCOMPARE(second.value(QStringLiteral("gige")), QStringLiteral("1"));
        QCOMPARE(second.value(QStringLiteral("serial")), first.value(QStringLiteral("serial")));
        QCOMPARE(second.value(QStringLiteral("frames")), QStringLiteral("1"));
        QVERIFY(child.WaitForEnd(Bound));
        QCOMPARE(child.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.process().exitCode(), 0);
    }

private:
    SimulatorLock simulatorLock_;
};

int main(int argc, char *argv[])
{
    if (RestartedChild::IsChild())
        return RestartingRun(argc, argv);
    QApplication app(argc, argv);
    TestRestartGigeCamera test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_restartgigecamera.moc"
