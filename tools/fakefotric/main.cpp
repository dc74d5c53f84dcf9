// Runs the stand-in thermal camera on a loopback address until interrupted, for trying the monitor
// without a camera: fakefotric [address]   (default 127.0.0.1; REST port 10080, stream port 10081)
#include <csignal>
#include <cstdio>

#include "fakefotriccamera.h"

int main(int argc, char **argv)
{
    const std::string address = argc > 1 ? argv[1] : "127.0.0.1";
    if (address.rfind("127.", 0) != 0) {
        std::fprintf(stderr, "fakefotric: serves on loopback addresses (127.x.x.x) only\n");
        return 2;
    }
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);  // before the server threads start, so they inherit it
    FakeFotricCamera camera(address);
    if (!camera.Start()) {
        std::fprintf(stderr, "fakefotric: cannot listen on %s ports 10080 and 10081\n", address.c_str());
        return 1;
    }
    std::printf("fake thermal camera on %s: REST port %u, stream port %u (Ctrl-C ends it)\n", address.c_str(),
                unsigned(camera.RestPort()), unsigned(camera.StreamPort()));
    std::fflush(stdout);
    int signal = 0;
    sigwait(&signals, &signal);
    camera.Stop();
    return 0;
}
