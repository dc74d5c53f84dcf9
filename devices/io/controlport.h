// The GUI thread's view of the IO board: output polarities and the spare output, publishing the wanted
// output word to the IO thread, and input edges (inversion, spare input, the input-1 release rule).
#pragma once

#include <QObject>

#include "devices/io/iothread.h"

class QSerialPort;

class ControlPort : public QObject
{
    Q_OBJECT
public:
    static constexpr int OutputCount = 10;
    static constexpr int InputCount = 10;
    static constexpr int TriggerInputs = 8;

    // Opens the IO board's port and publishes the idle output word.
    ControlPort();
    ~ControlPort() override;

    // Every output to its off level.
    void InitOutputs();
    // Output `index` (0..9) to the board level of `on`; not published until PublishOutputs.
    void SetOutput(int index, bool on);
    // Hands the wanted word to the IO thread; emits sigIOChange when it differs from the last one.
    void PublishOutputs();
    // True when input `input` (0..7) reached its active level since the previous call for it.
    bool InputTriggered(int input);
    // Output: the board level of output bit `index` in the wanted word. Input: the logical level of input
    // bit `index` in the last input copy (inputs 8 and 9 raw).
    bool GetIO(bool output, int index) const;

    // Creates the IO thread, connects its input-change signal to `slot` of `receiver` (queued across the
    // threads) and starts it. Called once, after the main window is built.
    template <class Receiver>
    void StartIOThread(Receiver *receiver, void (Receiver::*slot)())
    {
        if (ioThread_)
            return;
        CreateIOThread();
        connect(ioThread_, &IOThread::sigIOChange, receiver, slot);
        ioThread_->StartPolling();
    }
    // Stamps the IO thread's heartbeat; called at the end of every run of the cycle.
    void KeepAlive();

    IOThread *ioThread() const { return ioThread_; }
    int WantedWord() const { return wanted_; }

signals:
    // A publish changed the published output word.
    void sigIOChange();

private:
    void CreateIOThread();
    static bool Polarity(int output);

    unsigned char previous_[16] = {};
    int wanted_ = -1;
    int inputCopy_ = 0;
    IOThread *ioThread_ = nullptr;
    int lastPublished_ = 0;
    QSerialPort *port_ = nullptr;
};
