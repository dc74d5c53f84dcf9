// Developer tool: a simulated GigE Vision area camera on 127.0.0.2 sending a moving picture, for the
// monitor started with cameras/gigeAddresses=127.0.0.2 (as scripts/run.sh writes it). Runs until stopped.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTimer>

#include <csignal>
#include <cstdio>

#include "simulatedgigecamera.h"

namespace {
volatile std::sig_atomic_t stopAsked = 0;
void AskStop(int) { stopAsked = 1; }
}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Simulated GigE Vision area camera on %1")
                                         .arg(QLatin1String(SimulatedGigeCamera::DemoAddress)));
    parser.addHelpOption();
    const QCommandLineOption serial("serial", "serial number", "text", "SIMGIGE0001");
    const QCommandLineOption maker("maker", "manufacturer name", "text", "Hikrobot");
    const QCommandLineOption model("model", "model name (ending in C: colour, M: mono)", "text", "MV-SIM100-GC");
    const QCommandLineOption width("width", "frame width", "pixels", "1920");
    const QCommandLineOption height("height", "frame height", "pixels", "1080");
    const QCommandLineOption fps("fps", "frames a second", "rate", "10");
    const QCommandLineOption bayer("bayer", "send BayerRG8 colour frames instead of Mono8");
    const QCommandLineOption mono16("mono16", "send Mono16 frames (which a grey-mode camera refuses)");
    parser.addOptions({serial, maker, model, width, height, fps, bayer, mono16});
    parser.process(app);

    SimulatedGigeCamera::Setup setup;
    // Apart from the tests' simulators on 127.0.0.1: neither program finds the other's camera.
    setup.address = SimulatedGigeCamera::DemoAddress;
    setup.serial = parser.value(serial).toLatin1();
    setup.maker = parser.value(maker).toLatin1();
    setup.model = parser.value(model).toLatin1();
    setup.width = parser.value(width).toInt();
    setup.height = parser.value(height).toInt();
    setup.framePeriodUs = int(1000000 / qMax(1.0, parser.value(fps).toDouble()));
    setup.pixelFormat = parser.isSet(mono16) ? 0x01100007u : parser.isSet(bayer) ? 0x01080009u : 0x01080001u;
    setup.moving = true;
    SimulatedGigeCamera camera(setup);
    if (!camera.Start()) {
        std::fprintf(stderr, "the simulated camera does not start (is another one on %s already?)\n",
                     setup.address.constData());
        return 1;
    }
    std::printf("simulated GigE Vision camera %s (%s, %s) on %s, %dx%d %s; Ctrl+C stops it\n",
                setup.serial.constData(), setup.maker.constData(), setup.model.constData(),
                setup.address.constData(), setup.width,
                setup.height, parser.isSet(mono16) ? "Mono16" : parser.isSet(bayer) ? "BayerRG8" : "Mono8");
    std::fflush(stdout);
    std::signal(SIGINT, AskStop);
    std::signal(SIGTERM, AskStop);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (stopAsked)
            app.quit();
    });
    poll.start(200);
    return app.exec();
}
