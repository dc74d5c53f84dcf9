// The GUI thread's view of the IO board: output polarities and the spare output, publishing the wanted
// output word to the IO thread, and input edges (inversion, spare input, the input-1 release rule).
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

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
    // Outputs (bit i = output i) kept on in every word published from now on, whatever SetOutput asks,
    // until held again with 0: a hold the cycle cannot undo while it runs on. Published at once.
    void HoldOutputs(int outputs);
    int HeldOutputs() const { return heldOutputs_; }
    // True when input `input` (0..7) reached its active level since the previous call for it, also when
    // it has left it again meanwhile; an input found active at the first look counts. False while the IO
    // thread polls and the board has not reported its inputs yet.
    bool InputTriggered(int input);
    // Whether the IO thread has had the board's inputs since it started polling.
    bool InputsRead() const { return ioThread_ && ioThread_->InputsRead(); }
    // Output: the board level of output bit `index` in the wanted word. Input: the logical level of input
    // bit `index` in the last input copy (inputs 8 and 9 raw).
    bool GetIO(bool output, int index) const;

    // Creates the IO thread, connects its input-change signal to `slot` of `receiver` (queued across the
    // threads) and starts it. Called once, after the main window is built.
    // A port that does not open is tried again from the IO thread every few seconds.
    template <class Receiver>
    void StartIOThread(Receiver *receiver, void (Receiver::*slot)())
    {
        if (ioThread_)
            return;
        inputReceiver_ = receiver;
        inputSlot_ = [receiver, slot] { (receiver->*slot)(); };
        CreateIOThread();
        ioThread_->StartPolling();
    }
    // Stamps the IO thread's heartbeat; called at the end of every run of the cycle.
    void KeepAlive();

    // Whether the board is there: its port open and the board answering. False from a failed open until
    // a retry takes the port, from a loss of the port until it opens again, and from a board that fell
    // silent until it answers.
    bool BoardConnected() const { return boardConnected_; }
    // Whether the board is away because it was lost (its open port failed, or it stopped answering), not
    // because its port did not open: from the loss until it is taken back.
    bool BoardLost() const { return boardLost_; }
    // Losses since start; each loss's lines carry its number, so a second loss within a minute is not
    // taken for a repeat of the first by the log's limit on identical lines.
    int Losses() const { return losses_; }
    // "COM1 (/dev/ttyS0)": the record's port and its device, for log lines.
    QString PortText() const;

    // Lets go of the board before the process replaces itself: the IO thread ends and the port closes,
    // so its lock goes as a close removes it. The board keeps the last word it was sent.
    void ReleaseBoard();
    // After a release whose replacement did not come: the port opens again and the IO thread polls it
    // (started again when it ran before).
    void TakeBoardAgain();

    IOThread *ioThread() const { return ioThread_; }
    int WantedWord() const { return wanted_; }
    // Puts back a wanted word taken from WantedWord and publishes it.
    void RestoreWantedWord(int word);

signals:
    // A publish changed the published output word.
    void sigIOChange();
    // The board's port opened (a retry took it) or closed (refused, or lost while open: BoardLost).
    void boardConnectedChanged(bool connected);

private:
    void CreateIOThread();
    void OnPortOpenChanged(bool open);
    void OnPortOpened();
    void OnPortLost(const QString &reason);
    void OnBoardSilent(const QString &reason);
    void OnBoardAnswers();
    void TellLost(const QString &line);
    static bool Polarity(int output);
    int PublishedWord() const;

    unsigned char previous_[16] = {};
    int wanted_ = -1;
    int inputCopy_ = 0;
    IOThread *ioThread_ = nullptr;
    int lastPublished_ = 0;
    int heldOutputs_ = 0;
    QSerialPort *port_ = nullptr;
    bool boardConnected_ = false;
    bool boardLost_ = false;
    int losses_ = 0;
    QPointer<QObject> inputReceiver_;
    std::function<void()> inputSlot_;
    bool released_ = false;
    bool restartPolling_ = false;
};
