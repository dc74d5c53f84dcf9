// The one thread that talks to the IO board: polls it every 5 ms, keeps the input word for the cycle and
// rewrites the board's outputs with the published output word, while the GUI thread's heartbeat is fresh;
// a port that fails (its device gone or hung up) is closed and tried again like one that never opened, and
// a board that stops answering on a port that stays open is told lost and polled on until it answers.
#pragma once

#include <QAtomicInt>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>
#include <functional>

#include "devices/io/ioreplyparser.h"

class QSerialPort;

// The words shared with the GUI thread, guarded by IoMutex.
extern int IoOutputWord;  // wanted output word, published by ControlPort
extern int IoInputWord;   // last input word the board reported, bits 0..9
// Every level each input had at a poll since the GUI thread last asked for that input (bit i high,
// bit i low), so an edge that came and went between two of its looks is not lost.
extern int IoInputsSeenHigh;
extern int IoInputsSeenLow;

class IOThread : public QThread
{
    Q_OBJECT
public:
    using NowFunction = std::function<qint32()>;
    using SleepFunction = std::function<void(int milliseconds)>;

    static constexpr int PollMilliseconds = 5;
    static constexpr int PortClosedMilliseconds = 30;
    static constexpr int StalledMilliseconds = 1000;
    static constexpr int HeartbeatLimitSeconds = 10;
    // A port that is not open is tried again this often.
    static constexpr int PortRetryMilliseconds = 3000;
    // A board that answered none of this many polls in a row, sent over at least SilentMilliseconds, is
    // lost: a cable pulled from a native port or a board without power behind a powered adapter, whose
    // port stays healthy. A few poll periods, far below the time a mould stays open; a GUI stall sends no
    // polls, so it never counts.
    static constexpr int SilentPolls = 20;
    static constexpr int SilentMilliseconds = 200;

    // `port` is the process's IO-board port (may be null or unopened); it is not owned.
    explicit IOThread(QSerialPort *port, QObject *parent = nullptr);
    ~IOThread() override;

    // Whole seconds of a monotonic clock: setting the wall clock cannot fake a stall or hide one.
    static qint32 MonotonicSeconds();

    // Stamps the heartbeat with the current time; called from the GUI thread's cycle.
    void KeepAlive();

    // Replaces the time source (tests): the heartbeat's clock and the plain sleeps of a stalled cycle and
    // a closed port. The poll period's wait stays the thread's own (AwaitNextPass). Only before the
    // thread starts.
    void SetClock(NowFunction now, SleepFunction sleep);
    // The length of the poll period's wait, PollMilliseconds unless a test sets another; only before the
    // thread starts.
    void SetPollPeriod(int milliseconds) { pollPeriod_ = milliseconds; }

    // Hands the port to this thread and starts polling at the inherited priority.
    void StartPolling();

    // Opens the port again when it is not open; without one (the default) a closed port stays closed.
    // Tried from this thread, every PortRetryMilliseconds while the port is closed. Only before the
    // thread starts.
    using PortOpener = std::function<bool(QSerialPort *port)>;
    void SetPortOpener(PortOpener opener) { opener_ = std::move(opener); }
    // How often the opener was tried on a closed port, from any thread.
    int OpenAttempts() const { return openAttempts_.loadAcquire(); }

    // One pass of the loop; returns how long to sleep before the next one.
    int PollOnce();
    // Whether the board has reported its inputs to this thread (stored in IoInputWord), from any thread.
    bool InputsRead() const { return inputsRead_.loadAcquire() != 0; }

    // A new wanted output word was published: the pass that rewrites the board's outputs need not wait
    // for the end of the poll period. Called from the publishing thread.
    void OutputsPublished();

    // The wait after a pass: up to `milliseconds`, ended early by a published output word as soon as
    // the reply to the last poll is in (the pass needs it to resend the outputs). Returns whether an
    // output word ended it. The loop's own wait for the poll period.
    bool AwaitNextPass(int milliseconds);

signals:
    // The board reported an input word different from IoInputWord (already stored when emitted), or its
    // first input word.
    void sigIOChange();
    // A retry opened the port.
    void portOpenChanged(bool open);
    // The open port failed (a read or write error: the adapter pulled, the device hung up) and was
    // closed; `reason` says what the device answered. Retries follow as for a port that did not open.
    void portLost(const QString &reason);
    // The board on the open port stopped answering (SilentPolls); `reason` says for how long. It is polled
    // on as before.
    void boardSilent(const QString &reason);
    // The first answer after boardSilent; the wanted output word goes to the board with it.
    void boardAnswers();

protected:
    void run() override;

private:
    void SendIoFrame(int command, int value);
    void TryOpenPort();
    void OnPortError(int error);
    void ClosePortLost();
    // A port just opened (or the thread starts on one): nothing is owed by the board yet.
    void ExpectAnswers();

    QSerialPort *port_;
    QThread *homeThread_;
    QAtomicInt heartbeat_{0};
    IoReplyParser received_;
    unsigned char readBuffer_[IoReplyParser::Capacity] = {};
    int pollCounter_ = 0;
    bool writeStalled_ = false;
    NowFunction now_;
    SleepFunction sleep_;
    int pollPeriod_ = PollMilliseconds;
    QMutex wakeMutex_;
    QWaitCondition wake_;
    bool outputsPublished_ = false;
    PortOpener opener_;
    QDeadlineTimer nextOpenAttempt_;
    QAtomicInt openAttempts_{0};
    QAtomicInt inputsRead_{0};
    // The reason of a failure the port reported since it opened; empty while it works. Written by the
    // port's error signal in the thread that uses the port.
    QString failure_;
    // Polls sent since the board last answered, and the time of that answer; whether it was told silent.
    int unanswered_ = 0;
    QElapsedTimer sinceAnswer_;
    bool silent_ = false;
};
