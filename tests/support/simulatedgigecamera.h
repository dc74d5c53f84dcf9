// A simulated GigE Vision area camera on a loopback address (the GenICam library's own simulator, described
// by simulatedgigecamera.xml): the tests, the frame-latency benchmark and the run command's simulator tool
// start one, steer its registers and pictures, stop it to play a lost camera and start it again.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <memory>

class SimulatedGigeCamera
{
public:
    // Spare registers of the simulator's description (float registers hold IEEE single floats).
    static constexpr quint32 GainRegister = 0x8000;       // dB, 0..20
    static constexpr quint32 GainAutoRegister = 0x8004;
    static constexpr quint32 SharpnessRegister = 0x8008;  // 0..200
    static constexpr quint32 SharpnessEnableRegister = 0x800c;
    static constexpr quint32 GammaRegister = 0x8010;      // 0..4
    static constexpr quint32 GammaEnableRegister = 0x8014;
    static constexpr quint32 UserSetSelectorRegister = 0x8018;
    static constexpr quint32 GainMaxRegister = 0x8020;    // upper end of the gain range, 20 at start
    // The simulator's own registers.
    static constexpr quint32 WidthRegister = 0x100;
    static constexpr quint32 HeightRegister = 0x104;
    static constexpr quint32 ExposureRegister = 0x120;    // microseconds
    static constexpr quint32 PixelFormatRegister = 0x128;
    static constexpr quint32 FramePeriodRegister = 0x138; // microseconds
    static constexpr quint32 TriggerModeRegister = 0x300;
    static constexpr quint32 TriggerSourceRegister = 0x304;
    static constexpr quint32 HeartbeatTimeoutRegister = 0x938;

    // The tests' and the benchmark's simulators, one at a time (SimulatorLock).
    static constexpr const char *TestAddress = "127.0.0.1";
    // The run command's simulator (build/gigesimulator) and its working folder's `cameras/gigeAddresses`:
    // a monitor run beside a test suite opens neither the tests' camera nor they its.
    static constexpr const char *DemoAddress = "127.0.0.2";

    struct Setup
    {
        QByteArray address = TestAddress;   // within 127.0.0.0/8
        QByteArray serial = "SIMGIGE0001";
        QByteArray maker = "Hikrobot";      // bootstrap manufacturer name (address 0x48)
        QByteArray model = "MV-SIM100-GC";  // ends in C: a colour model
        int width = 64;
        int height = 48;
        quint32 pixelFormat = 0x01080001;   // Mono8
        int framePeriodUs = 20000;
        bool moving = false;                // a moving test picture instead of a uniform one
        QString xml;                        // another register description (a camera lacking a feature)
    };

    SimulatedGigeCamera();
    explicit SimulatedGigeCamera(const Setup &setup);
    ~SimulatedGigeCamera();

    // Starts listening on the setup's address with the setup written into its registers; false when it
    // does not run (another simulator there).
    bool Start();
    // Stops answering and sending, as a camera whose cable is pulled.
    void Stop();
    bool IsRunning() const;

    Setup &setup() { return setup_; }

    // The uniform picture: grey frames carry `grey`, Bayer RG frames the mosaic of (red, green, blue).
    void SetPicture(uchar grey, uchar red, uchar green, uchar blue);

    quint32 ReadRegister(quint32 address) const;
    void WriteRegister(quint32 address, quint32 value);
    float ReadFloat(quint32 address) const;
    void WriteFloat(quint32 address, float value);

    // Steady-clock nanoseconds at which the newest frame was filled, just before it was sent.
    qint64 LastFillNs() const;
    quint64 FramesFilled() const;

    static QString XmlPath();

    struct Picture
    {
        std::atomic<int> grey{128};
        std::atomic<int> red{200};
        std::atomic<int> green{100};
        std::atomic<int> blue{50};
        std::atomic<bool> moving{false};
        std::atomic<qint64> lastFillNs{0};
        std::atomic<quint64> frames{0};
    };

private:
    Setup setup_;
    Picture picture_;
    void *camera_ = nullptr;  // the library's simulator object
};
