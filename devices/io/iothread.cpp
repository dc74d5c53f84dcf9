// The IO board's polling loop: read and parse replies, resend outputs, send the next poll command.
#include "devices/io/iothread.h"

#include <QDeadlineTimer>
#include <QMutexLocker>
#include <QSerialPort>
#include <QtDebug>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <termios.h>

#include "core/system/globals.h"

int IoOutputWord = -1;
int IoInputWord = 0;
int IoInputsSeenHigh = 0;
int IoInputsSeenLow = 0;

namespace {
// Frames the board has not taken yet; beyond this the line is dead and old commands are worthless.
constexpr qint64 MaxPendingWrite = 4096;
}  // namespace

IOThread::IOThread(QSerialPort *port, QObject *parent)
    : QThread(parent), port_(port), homeThread_(QThread::currentThread()), now_(&IOThread::MonotonicSeconds),
      sleep_([](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); })
{
    ExpectAnswers();
    // Direct: the port reports in the thread that uses it, which is the one that reads failure_.
    if (port_)
        connect(port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
            OnPortError(error);
        }, Qt::DirectConnection);
}

IOThread::~IOThread()
{
    {
        QMutexLocker lock(&wakeMutex_);
        requestInterruption();
        wake_.wakeAll();
    }
    wait();
}

qint32 IOThread::MonotonicSeconds()
{
    using namespace std::chrono;
    return static_cast<qint32>(duration_cast<seconds>(steady_clock::now().time_since_epoch()).count());
}

void IOThread::KeepAlive()
{
    heartbeat_.storeRelease(now_());
}

void IOThread::SetClock(NowFunction now, SleepFunction sleep)
{
    now_ = std::move(now);
    sleep_ = std::move(sleep);
}

void IOThread::StartPolling()
{
    // The port's notifiers must belong to the thread that uses it.
    if (port_ && port_->thread() != this)
        port_->moveToThread(this);
    nextOpenAttempt_.setRemainingTime(PortRetryMilliseconds);
    start();
}

void IOThread::TryOpenPort()
{
    if (!opener_ || !nextOpenAttempt_.hasExpired())
        return;
    nextOpenAttempt_.setRemainingTime(PortRetryMilliseconds);
    openAttempts_.fetchAndAddRelease(1);
    if (!opener_(port_))
        return;
    ExpectAnswers();
    emit portOpenChanged(true);
}

void IOThread::OnPortError(int error)
{
    // A read or write that fails on the open port means its device is gone: an adapter pulled, a line
    // hung up (a read then finds nothing where the device said there was something). Time-outs and a
    // refused open are no failure.
    if (error != QSerialPort::ReadError && error != QSerialPort::WriteError && error != QSerialPort::ResourceError)
        return;
    if (!port_->isOpen() || !failure_.isEmpty())
        return;
    // The library's text after a hang-up is whatever errno held; the terminal itself says what is wrong.
    termios attributes{};
    if (::tcgetattr(static_cast<int>(port_->handle()), &attributes) != 0)
        failure_ = QString::fromLocal8Bit(std::strerror(errno));
    else
        failure_ = port_->errorString();
}

void IOThread::ClosePortLost()
{
    const QString reason = failure_;
    port_->close();
    // The close of a dead device reports errors of its own.
    failure_.clear();
    port_->clearError();
    // Bytes of the lost line would only start the next one with noise.
    received_ = IoReplyParser();
    pollCounter_ = 0;
    writeStalled_ = false;
    // A closed port is told lost by itself; its board owes nothing until the port opens again.
    ExpectAnswers();
    nextOpenAttempt_.setRemainingTime(PortRetryMilliseconds);
    emit portLost(reason);
}

void IOThread::ExpectAnswers()
{
    unanswered_ = 0;
    sinceAnswer_.start();
    silent_ = false;
}

void IOThread::run()
{
    heartbeat_.storeRelease(now_());
    {
        // The levels seen count from this thread's own polls.
        QMutexLocker lock(IoMutex);
        IoInputsSeenHigh = IoInputsSeenLow = 0;
    }
    ExpectAnswers();
    while (!isInterruptionRequested()) {
        // Only the poll period gives way to outputs: the waits of a stalled cycle or a closed port stay whole.
        const int ms = PollOnce();
        if (ms == PollMilliseconds)
            AwaitNextPass(pollPeriod_);
        else
            sleep_(ms);
    }
    // Give the port back so its owner can close it from its own thread.
    if (port_)
        port_->moveToThread(homeThread_);
}

int IOThread::PollOnce()
{
    if (now_() - heartbeat_.loadAcquire() > HeartbeatLimitSeconds) {
        qWarning("controlport_thread - main_thread > 10s will timeout exit");
        return StalledMilliseconds;
    }
    if (!port_)
        return PortClosedMilliseconds;
    if (!failure_.isEmpty()) {
        ClosePortLost();
        return PortClosedMilliseconds;
    }
    if (!port_->isOpen()) {
        TryOpenPort();
        if (!port_->isOpen())
            return PortClosedMilliseconds;
    }

    int wanted;
    {
        QMutexLocker lock(IoMutex);
        wanted = IoOutputWord;
    }

    // Always ask the device, without waiting: writing may already have buffered some bytes, and
    // taking only those would leave the newest reply for the next pass.
    port_->waitForReadyRead(0);
    if (!failure_.isEmpty()) {
        ClosePortLost();
        return PortClosedMilliseconds;
    }
    const qint64 waiting = port_->bytesAvailable();
    if (waiting > 0) {
        const qint64 n = port_->read(reinterpret_cast<char *>(readBuffer_),
                                     waiting < IoReplyParser::Capacity ? waiting : IoReplyParser::Capacity);
        if (n > 0)
            received_.Append(readBuffer_, static_cast<int>(n));
    }

    bool resend = false;
    bool answered = false;
    IoReply reply;
    while (received_.Next(&reply)) {
        answered = true;
        if (reply.code != IoFrame::ReadInputs)
            continue;
        const int inputs = IoReplyInputWord(reply);
        bool changed = false;
        {
            QMutexLocker lock(IoMutex);
            IoInputsSeenHigh |= inputs;
            IoInputsSeenLow |= ~inputs & 0x3ff;
            if (inputs != IoInputWord || inputsRead_.loadAcquire() == 0) {
                IoInputWord = inputs;
                changed = true;
            }
            inputsRead_.storeRelease(1);
        }
        if (changed)
            emit sigIOChange();
        if (IoReplyOutputEcho(reply) != wanted)
            resend = true;
    }

    if (answered) {
        unanswered_ = 0;
        sinceAnswer_.start();
        if (silent_) {
            // The board may have lost its outputs with its power: it gets the wanted word at once.
            silent_ = false;
            resend = true;
            emit boardAnswers();
        }
    }

    if (resend)
        SendIoFrame(IoFrame::SetOutputs, wanted);

    ++pollCounter_;
    if (pollCounter_ == 200) {
        SendIoFrame(IoFrame::Query3, 0);
    } else if (pollCounter_ == 210) {
        SendIoFrame(IoFrame::Query4, 0);
        pollCounter_ = 0;
    } else {
        SendIoFrame(IoFrame::ReadInputs, 0);
    }
    ++unanswered_;
    if (!silent_ && unanswered_ >= SilentPolls && sinceAnswer_.elapsed() >= SilentMilliseconds) {
        silent_ = true;
        emit boardSilent(QStringLiteral("the board answered none of %1 polls in a row over %2 ms")
                             .arg(SilentPolls)
                             .arg(SilentMilliseconds));
    }
    return PollMilliseconds;
}

void IOThread::OutputsPublished()
{
    QMutexLocker lock(&wakeMutex_);
    outputsPublished_ = true;
    wake_.wakeAll();
}

bool IOThread::AwaitNextPass(int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    {
        QMutexLocker lock(&wakeMutex_);
        while (!outputsPublished_ && !isInterruptionRequested()) {
            if (!wake_.wait(&wakeMutex_, deadline))
                break;
        }
        if (!outputsPublished_)
            return false;
        outputsPublished_ = false;
    }
    // The last poll's reply may still be on the wire; without it the pass would send no outputs.
    while (port_ && port_->isOpen() && !isInterruptionRequested() &&
           received_.Fill() + port_->bytesAvailable() < IoFrame::ReplyBytes) {
        if (!port_->waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            break;
    }
    return true;
}

void IOThread::SendIoFrame(int command, int value)
{
    if (port_->bytesToWrite() > MaxPendingWrite) {
        if (!writeStalled_)
            qWarning().noquote() << QStringLiteral("IO board port %1 takes no data, dropping %2 pending bytes")
                                        .arg(port_->portName()).arg(port_->bytesToWrite());
        writeStalled_ = true;
        port_->clear(QSerialPort::Output);
    } else if (port_->bytesToWrite() == 0) {
        writeStalled_ = false;
    }
    const auto frame = BuildIoCommandFrame(command, value);
    port_->write(reinterpret_cast<const char *>(frame.data()), IoFrame::CommandBytes);
    port_->waitForBytesWritten(1);
}
