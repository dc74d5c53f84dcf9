// Runs the stand-in thermal camera on a loopback address until interrupted, for trying the monitor
// without a camera, or prepares a working folder for it:
//   fakefotric [address]        serve on address (default the run command's, 127.0.0.2), REST port 10080,
//                               stream port 10081
//   fakefotric --demo FOLDER    camera 1's cavity template and temperature-alarm ROI into FOLDER
#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <cstring>

#include "fakefotriccamera.h"
#include "thermaldemo.h"

namespace {
constexpr int SensorWidth = 160;
constexpr int SensorHeight = 120;
}  // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--demo") == 0) {
        QCoreApplication app(argc, argv);
        return MakeThermalDemo(QString::fromLocal8Bit(argv[2]), SensorWidth, SensorHeight) ? 0 : 1;
    }
    const std::string address = argc > 1 ? argv[1] : FakeFotricCamera::DemoAddress;
    if (argc > 2 || address.rfind("127.", 0) != 0) {
        std::fprintf(stderr, "usage: fakefotric [127.x.x.x] | fakefotric --demo FOLDER (loopback addresses only)\n");
        return 2;
    }
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);  // before the server threads start, so they inherit it
    FakeFotricCamera camera(address);
    camera.SetSensor(SensorWidth, SensorHeight);
    if (!camera.Start()) {
        std::fprintf(stderr, "fakefotric: cannot listen on %s ports 10080 and 10081\n", address.c_str());
        return 1;
    }
    std::printf("fake thermal camera on %s: REST port %u, stream port %u (Ctrl-C ends it)\n", address.c_str(),
                unsigned(camera.RestPort()), unsigned(camera.StreamPort()));
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stops, &signal);
    camera.Stop();
    return 0;
}
