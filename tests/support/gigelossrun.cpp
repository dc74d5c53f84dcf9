// The loss and return of the simulated GigE Vision camera, measured.
#include "gigelossrun.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <memory>

#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "devices/cameras/hikcamera.h"
#include "gigeloopback.h"
#include "simulatedgigecamera.h"
#include "vision/engine/cameralink.h"
#include "vision/view/camerawatchdog.h"

namespace {

// Runs the event loop until `done` or `ms` passed.
template <typename Done>
void RunUntil(Done done, int ms)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

}  // namespace

GigeLossFigures RunGigeLoss(int awayMs, int waitMs)
{
    GigeLossFigures figures;
    SimulatedGigeCamera::Setup setup;
    setup.moving = true;
    SimulatedGigeCamera sim(setup);
    if (!sim.Start())
        return figures;
    std::unique_ptr<CameraInterface> camera = OpenGigeCamera(false);
    if (!camera)
        return figures;
    SysParam param;
    SysParam *previous = SysParamLive;
    SysParamLive = &param;
    CameraLink link(0, camera.get());
    link.ApplyCameraParams();
    figures.opened = link.grabbing;

    CameraWatchdog watchdog;
    QElapsedTimer clock;
    clock.start();
    qint64 lostAt = -1, reconnectedAt = -1;
    const QString serial = camera->GetSerialNumber();
    auto log = [&](const QString &line) {
        if (line.contains(QStringLiteral("重连成功")))
            return;
        ++figures.lossLines;
        if (figures.lossLine.isEmpty())
            figures.lossLine = line;
    };
    auto account = [&](CameraWatchdog::Outcome outcome, qint64 tookMs) {
        figures.longestTickMs = qMax(figures.longestTickMs, tookMs);
        if (outcome == CameraWatchdog::Lost && lostAt < 0)
            lostAt = clock.elapsed();
        if (outcome == CameraWatchdog::Reconnected && reconnectedAt < 0)
            reconnectedAt = clock.elapsed();
    };
    QObject context;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &context, [&] {
        QElapsedTimer took;
        took.start();
        const CameraWatchdog::Outcome outcome = watchdog.Tick(link, serial, log);
        account(outcome, took.elapsed());
    });
    QObject::connect(camera.get(), &CameraInterface::sigConnectionLost, &context, [&] {
        QElapsedTimer took;
        took.start();
        const CameraWatchdog::Outcome outcome = watchdog.LossNoticed(link, serial, log);
        account(outcome, took.elapsed());
    }, Qt::QueuedConnection);
    qint64 lastPulse = -1;
    bool measuring = false;
    QTimer pulse;
    QObject::connect(&pulse, &QTimer::timeout, &context, [&] {
        const qint64 now = clock.elapsed();
        if (measuring && lastPulse >= 0)
            figures.longestPauseMs = qMax(figures.longestPauseMs, now - lastPulse);
        lastPulse = now;
    });
    tick.start(CameraWatchdog::IntervalMs);
    pulse.start(10);
    RunUntil([] { return false; }, 1500);

    sim.Stop();
    const qint64 diedAt = clock.elapsed();
    lastPulse = -1;
    measuring = true;
    RunUntil([&] { return lostAt >= 0; }, waitMs);
    if (lostAt >= 0)
        figures.lossMs = lostAt - diedAt;
    RunUntil([] { return false; }, qMax(0, awayMs - int(clock.elapsed() - diedAt)));

    measuring = false;
    sim.Start();
    const qint64 backAt = clock.elapsed();
    lastPulse = -1;
    measuring = true;
    RunUntil([&] { return reconnectedAt >= 0; }, waitMs);
    if (reconnectedAt >= 0)
        figures.reconnectMs = reconnectedAt - backAt;
    measuring = false;
    tick.stop();
    pulse.stop();
    camera->StopAndClose();
    SysParamLive = previous;
    return figures;
}
