// IO port logic: logical outputs to board levels, publishing, input edges.
#include "devices/io/controlport.h"

#include <QMutexLocker>
#include <QSerialPort>
#include <QtDebug>

#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "devices/io/ioserialport.h"

namespace {
inline int LiveSlot(int slot) { return SysParamLive->slot[slot]; }

inline void SetBit(int &word, int bit, bool level)
{
    if (level)
        word |= 1 << bit;
    else
        word &= ~(1 << bit);
}

inline bool Bit(int word, int bit) { return (word >> bit) & 1; }

constexpr int SpareOutputBit = 3;
constexpr int SpareInputBit = 3;
constexpr int ReleaseInput = 1;
constexpr int AlarmOutput = 2;
}  // namespace

ControlPort::ControlPort()
{
    port_ = OpenIoSerialPort();
    boardConnected_ = port_->isOpen();
    // Each input starts at its inactive level, so one found active at the first look is an edge,
    // inverted or not.
    for (int i = 0; i < TriggerInputs; ++i)
        previous_[i] = LiveSlot(Slot::InputInvert0 + i) != 0 ? 1 : 0;
    InitOutputs();
    PublishOutputs();
}

ControlPort::~ControlPort()
{
    // Only tests get here: the thread must stop (and hand the port back) before the port goes.
    delete ioThread_;
    delete port_;
}

bool ControlPort::Polarity(int output)
{
    return LiveSlot(Slot::OutputPolarity0 + output) != 0;
}

void ControlPort::InitOutputs()
{
    const int spare = LiveSlot(Slot::SpareOutput3Role);
    for (int i = 0; i < OutputCount; ++i) {
        if (spare == i + 1)
            SetBit(wanted_, SpareOutputBit, Polarity(i));
        SetBit(wanted_, i, Polarity(i));
    }
}

void ControlPort::SetOutput(int index, bool on)
{
    const bool raw = on != Polarity(index);
    const int spare = LiveSlot(Slot::SpareOutput3Role);
    if (spare != 0 && spare == index + 1)
        SetBit(wanted_, SpareOutputBit, raw);
    SetBit(wanted_, index, raw);
}

int ControlPort::PublishedWord() const
{
    int word = wanted_;
    const int spare = LiveSlot(Slot::SpareOutput3Role);
    for (int i = 0; i < OutputCount; ++i) {
        if (((heldOutputs_ >> i) & 1) == 0)
            continue;
        const bool raw = !Polarity(i);
        if (spare != 0 && spare == i + 1)
            SetBit(word, SpareOutputBit, raw);
        SetBit(word, i, raw);
    }
    return word;
}

void ControlPort::HoldOutputs(int outputs)
{
    heldOutputs_ = outputs;
    PublishOutputs();
}

void ControlPort::PublishOutputs()
{
    const int word = PublishedWord();
    {
        QMutexLocker lock(IoMutex);
        IoOutputWord = word;
    }
    if (word == lastPublished_)
        return;
    lastPublished_ = word;
    // A new word ends the IO thread's wait, so it goes out now: the woken pass is an ordinary one (the
    // outputs, then the poll) and the next wait counts from it.
    if (ioThread_)
        ioThread_->OutputsPublished();
    emit sigIOChange();
}

void ControlPort::RestoreWantedWord(int word)
{
    wanted_ = word;
    PublishOutputs();
}

bool ControlPort::InputTriggered(int input)
{
    // Nothing is known of the inputs until the IO thread has had the board's word.
    if (ioThread_ && !ioThread_->InputsRead())
        return false;
    int seenHigh = 0;
    int seenLow = 0;
    {
        QMutexLocker lock(IoMutex);
        inputCopy_ = IoInputWord;
        seenHigh = IoInputsSeenHigh;
        seenLow = IoInputsSeenLow;
        IoInputsSeenHigh &= ~(1 << input);
        IoInputsSeenLow &= ~(1 << input);
    }
    const int spare = LiveSlot(Slot::SpareInput3Role);
    if (spare >= 1 && spare <= 3) {
        SetBit(inputCopy_, spare - 1, Bit(inputCopy_, SpareInputBit));
        SetBit(seenHigh, spare - 1, Bit(seenHigh, SpareInputBit));
        SetBit(seenLow, spare - 1, Bit(seenLow, SpareInputBit));
    }

    const bool raw = Bit(inputCopy_, input);
    const bool inverted = LiveSlot(Slot::InputInvert0 + input) != 0;
    // An active level seen at any poll since the last look counts, though the input has left it again.
    const bool wasHigh = raw || Bit(seenHigh, input);
    const bool wasLow = !raw || Bit(seenLow, input);
    const bool triggered =
        (previous_[input] == 0 && wasHigh && !inverted) || (previous_[input] == 1 && wasLow && inverted);

    const int mode = LiveSlot(Slot::IoMode);
    if (mode != 1 && mode != 2) {
        const bool raw1 = Bit(inputCopy_, ReleaseInput);
        const bool inverted1 = LiveSlot(Slot::InputInvert0 + ReleaseInput) != 0;
        const unsigned char prev1 = previous_[ReleaseInput];
        const bool released = (prev1 == 1 && !raw1 && !inverted1) || (prev1 == 0 && raw1 && inverted1);
        if (released) {
            if (Bit(wanted_, AlarmOutput)) {
                SetBit(wanted_, AlarmOutput, Polarity(AlarmOutput));
                if (LiveSlot(Slot::SpareOutput3Role) == AlarmOutput + 1)
                    SetBit(wanted_, SpareOutputBit, Polarity(AlarmOutput));
            }
            PublishOutputs();
            StatusFlags[StatusFlag::SafetyDoorOpened] = 1;
        }
    }

    previous_[input] = raw ? 1 : 0;
    return triggered;
}

bool ControlPort::GetIO(bool output, int index) const
{
    if (output)
        return Bit(wanted_, index);
    const bool raw = Bit(inputCopy_, index);
    if (index >= TriggerInputs)
        return raw;
    return raw != (LiveSlot(Slot::InputInvert0 + index) != 0);
}

void ControlPort::CreateIOThread()
{
    ioThread_ = new IOThread(port_);
    ioThread_->SetPortOpener([](QSerialPort *port) { return OpenIoSerialPortAgain(port); });
    connect(ioThread_, &IOThread::portOpenChanged, this, &ControlPort::OnPortOpened, Qt::QueuedConnection);
    connect(ioThread_, &IOThread::portLost, this, &ControlPort::OnPortLost, Qt::QueuedConnection);
    connect(ioThread_, &IOThread::boardSilent, this, &ControlPort::OnBoardSilent, Qt::QueuedConnection);
    connect(ioThread_, &IOThread::boardAnswers, this, &ControlPort::OnBoardAnswers, Qt::QueuedConnection);
    if (inputReceiver_)
        connect(ioThread_, &IOThread::sigIOChange, inputReceiver_.data(), inputSlot_);
}

void ControlPort::OnPortOpenChanged(bool open)
{
    if (open)
        boardLost_ = false;
    if (open == boardConnected_)
        return;
    boardConnected_ = open;
    emit boardConnectedChanged(open);
}

void ControlPort::OnPortOpened()
{
    const QString after = losses_ > 0 ? QStringLiteral(" after loss %1").arg(losses_) : QString();
    qInfo().noquote() << QStringLiteral("IO board port %1 opened%2").arg(PortText(), after);
    OnPortOpenChanged(true);
}

void ControlPort::TellLost(const QString &line)
{
    // A board that was there is lost anew; a port failing under a board already lost is the same loss.
    if (boardConnected_ || !boardLost_)
        ++losses_;
    qWarning().noquote() << QStringLiteral("IO board port %1 lost (loss %2 since start): %3")
                                .arg(PortText())
                                .arg(losses_)
                                .arg(line);
    boardLost_ = true;
    OnPortOpenChanged(false);
}

void ControlPort::OnPortLost(const QString &reason)
{
    // Once per loss: the retries that follow say nothing until one takes the port.
    TellLost(QStringLiteral("%1; it is closed and tried again every %2 s")
                 .arg(reason)
                 .arg(IOThread::PortRetryMilliseconds / 1000));
}

void ControlPort::OnBoardSilent(const QString &reason)
{
    TellLost(QStringLiteral("%1; it is polled on and taken back when it answers").arg(reason));
}

void ControlPort::OnBoardAnswers()
{
    qInfo().noquote() << QStringLiteral("IO board on port %1 answers again after loss %2").arg(PortText()).arg(losses_);
    OnPortOpenChanged(true);
}

QString ControlPort::PortText() const
{
    const int index = IoSerialPortIndex();
    return QStringLiteral("%1 (%2)").arg(IoComPortName(index), IoSerialDevicePath(index));
}

void ControlPort::ReleaseBoard()
{
    if (released_)
        return;
    released_ = true;
    // TakeBoardAgain starts polling again only where it ran before.
    restartPolling_ = ioThread_ != nullptr;
    // The thread hands the port back to this thread when it ends.
    delete ioThread_;
    ioThread_ = nullptr;
    if (port_)
        port_->close();
    qInfo().noquote() << QStringLiteral("IO board port %1 released").arg(PortText());
}

void ControlPort::TakeBoardAgain()
{
    if (!released_)
        return;
    released_ = false;
    QString error;
    if (port_ && !OpenIoSerialPortAgain(port_, &error))
        qWarning().noquote() << QStringLiteral("IO board port %1 does not open: %2").arg(PortText(), error);
    if (restartPolling_) {
        CreateIOThread();
        ioThread_->StartPolling();
    }
    OnPortOpenChanged(port_ && port_->isOpen());
}

void ControlPort::KeepAlive()
{
    if (ioThread_)
        ioThread_->KeepAlive();
}
