// Latencies of the machine interfaces: a changed input frame from the simulated board (pseudo-terminal)
// until the cycle's slot runs, and the Modbus round trip of a 100-register read with 1 and 8 clients.
// Each benchmark reports the median and the 99th percentile of its samples in microseconds. The memory
// benchmark reports how much the process grew while one peer pipelined reads and never read a reply.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QMutex>
#include <QFile>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <random>
#include <sys/socket.h>
#include <fcntl.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "boardsimulator.h"
#include "devices/io/controlport.h"
#include "iotestfixture.h"
#include "modbustestclient.h"
#include "modbustestserver.h"
#include "rawloopback.h"

namespace {
using Clock = std::chrono::steady_clock;

void ReportPercentiles(benchmark::State &state, std::vector<double> samples)
{
    if (samples.empty())
        return;
    std::sort(samples.begin(), samples.end());
    const size_t n = samples.size();
    state.counters["median_us"] = samples[n / 2];
    state.counters["p99_us"] = samples[std::min(n - 1, static_cast<size_t>(0.99 * double(n)))];
    state.counters["samples"] = double(n);
}

class Cycle : public QObject
{
public:
    std::atomic<bool> ran{false};
    Clock::time_point at;
    void Run()
    {
        at = Clock::now();
        ran = true;
    }
};

void BM_InputFrameToCycle(benchmark::State &state)
{
    BoardSimulator board;
    IoTestFixture fixture(board.devicePath());
    ControlPort port;
    Cycle cycle;
    port.StartIOThread(&cycle, &Cycle::Run);
    // Let the first passes settle the input word.
    while (!board.waitForCommands(10, 1000)) {
    }
    QCoreApplication::processEvents();

    std::vector<double> samples;
    int word = 0;
    // Changes come at any moment of the 5 ms poll: without a random phase every change would land
    // just after a pass (the previous delivery) and measure a whole period.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> phase(0, 5200);
    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::microseconds(phase(random)));
        cycle.ran = false;
        word ^= 0x001;
        const Clock::time_point written = board.injectInputs(word);
        while (!cycle.ran)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double us = std::chrono::duration<double, std::micro>(cycle.at - written).count();
        samples.push_back(us);
        state.SetIterationTime(us / 1e6);
        port.KeepAlive();
    }
    ReportPercentiles(state, samples);
}
BENCHMARK(BM_InputFrameToCycle)->UseManualTime()->Iterations(1000)->Unit(benchmark::kMicrosecond);

int ConnectLoopback(quint16 port)
{
    const int fd = RawLoopbackConnect(port);
    if (fd < 0)
        return -1;
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

bool RoundTrip(int fd, const QByteArray &request, int replyBytes)
{
    if (::send(fd, request.constData(), size_t(request.size()), 0) != request.size())
        return false;
    char buffer[512];
    int got = 0;
    while (got < replyBytes) {
        const ssize_t n = ::recv(fd, buffer + got, size_t(replyBytes - got), 0);
        if (n <= 0)
            return false;
        got += int(n);
    }
    return true;
}

// Every iteration, each client sends one 100-register read at the same moment and waits for its reply.
void BM_ModbusRead100(benchmark::State &state)
{
    const int clients = int(state.range(0));
    ModbusTestServer test;
    const QByteArray request = ModbusTestClient::readRequest(1, 1, 0, 100);
    const int replyBytes = 9 + 200;

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable done;
    int generation = 0;
    int finished = 0;
    bool stop = false;
    bool failed = false;
    std::vector<double> samples;
    std::vector<std::thread> workers;
    for (int c = 0; c < clients; ++c) {
        workers.emplace_back([&] {
            const int fd = ConnectLoopback(test.port());
            int seen = 0;
            for (;;) {
                {
                    std::unique_lock<std::mutex> lock(mutex);
                    wake.wait(lock, [&] { return stop || generation != seen; });
                    if (stop)
                        break;
                    seen = generation;
                }
                const Clock::time_point sent = Clock::now();
                const bool ok = fd >= 0 && RoundTrip(fd, request, replyBytes);
                const double us = std::chrono::duration<double, std::micro>(Clock::now() - sent).count();
                std::lock_guard<std::mutex> lock(mutex);
                failed = failed || !ok;
                samples.push_back(us);
                ++finished;
                done.notify_all();
            }
            if (fd >= 0)
                ::close(fd);
        });
    }

    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        std::unique_lock<std::mutex> lock(mutex);
        finished = 0;
        ++generation;
        wake.notify_all();
        done.wait(lock, [&] { return finished == clients; });
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        stop = true;
    }
    wake.notify_all();
    for (auto &w : workers)
        w.join();
    if (failed)
        state.SkipWithError("a round trip failed");
    ReportPercentiles(state, samples);
}
BENCHMARK(BM_ModbusRead100)->Arg(1)->Arg(8)->UseManualTime()->Iterations(5000)->Unit(benchmark::kMicrosecond);
}  // namespace

// Resident memory of this process in KiB.
double ResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble();
    }
    return 0;
}

// A raw loopback peer sends `Arg` MiB of 125-register reads and reads nothing; the server's growth
// ("grown_kib") stays near its per-connection limit, and drops back once the peer is gone.
void BM_ModbusPeerNeverReads(benchmark::State &state)
{
    ModbusTestServer test;
    QByteArray requests;
    for (int i = 0; i < 4096; ++i)
        requests += ModbusTestClient::readRequest(i, 1, 0, ModbusServer::MaxReadQuantity);
    const qint64 wanted = state.range(0) * 1024 * 1024;
    double grown = 0;
    double sentMiB = 0;
    for (auto _ : state) {
        const double before = ResidentKiB();
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(test.port());
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        qint64 sent = 0;
        auto lastProgress = Clock::now();
        while (sent < wanted && Clock::now() - lastProgress < std::chrono::milliseconds(1000)) {
            const ssize_t n = ::send(fd, requests.constData(), size_t(requests.size()), MSG_NOSIGNAL);
            if (n > 0) {
                sent += n;
                lastProgress = Clock::now();
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        grown = ResidentKiB() - before;
        sentMiB = double(sent) / (1024 * 1024);
        ::close(fd);
        while (test.server().ConnectionCount() > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    state.counters["grown_kib"] = grown;
    state.counters["sent_mib"] = sentMiB;
    state.counters["largest_unsent_bytes"] = double(test.server().LargestUnsentBytes());
}
BENCHMARK(BM_ModbusPeerNeverReads)->Arg(60)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
