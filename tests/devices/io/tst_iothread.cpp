// The IO thread against a simulated board on a pseudo-terminal: exact bytes of each pass, the poll
// sequence, input changes reaching the GUI thread, the closed port and its retries, the errors of an open
// port and the heartbeat stall.
#include <QtTest>

#include <QSerialPort>
#include <sys/ioctl.h>
#include <atomic>
#include <mutex>
#include <memory>

#include "boardsimulator.h"
#include "faultyserialport.h"
#include "core/system/globals.h"
#include "devices/io/controlport.h"
#include "devices/io/ioserialport.h"
#include "devices/io/iothread.h"
#include "iotestfixture.h"

namespace {
const char StallWarning[] = "controlport_thread - main_thread > 10s will timeout exit";
constexpr int IdleWord = int(0xFFFFFC00);

bool WaitForPortBytes(QSerialPort *port, int count)
{
    QElapsedTimer timer;
    timer.start();
    while (port->bytesAvailable() < count && timer.elapsed() < 5000)
        port->waitForReadyRead(50);
    return port->bytesAvailable() >= count;
}

std::atomic<int> stallWarnings{0};
QtMessageHandler previousHandler = nullptr;
void CountingHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message == QLatin1String(StallWarning)) {
        ++stallWarnings;
        return;
    }
    previousHandler(type, context, message);
}

QList<int> PollCodes(const QList<BoardSimulator::Command> &commands)
{
    QList<int> codes;
    for (const auto &c : commands)
        if (c.code != 1)
            codes << c.code;
    return codes;
}

// Injected clock: milliseconds that only move when the thread takes a plain sleep (a stalled cycle, a
// closed port) or the test jumps them.
struct FakeClock
{
    std::atomic<qint64> ms{1000000};
    std::mutex mutex;
    QList<int> sleeps;
    IOThread::NowFunction now() { return [this] { return qint32(ms.load() / 1000); }; }
    IOThread::SleepFunction sleep()
    {
        return [this](int m) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                sleeps << m;
            }
            ms += m;
            QThread::msleep(1);
        };
    }
    QList<int> taken()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return sleeps;
    }
};
}  // namespace

class InputReceiver : public QObject
{
    Q_OBJECT
public:
    explicit InputReceiver(ControlPort *port) : port_(port) {}
    int runs = 0;
    int edges = 0;
    QThread *deliveredIn = nullptr;
public slots:
    void Run()
    {
        ++runs;
        deliveredIn = QThread::currentThread();
        if (port_->InputTriggered(0))
            ++edges;
    }

private:
    ControlPort *port_;
};

class TestIoThread : public QObject
{
    Q_OBJECT
private slots:
    void replyIsParsedAndFollowedByCommand1InTheSamePass()
    {
        BoardSimulator board;
        QVERIFY(board.isValid());
        board.setAutoReply(false);
        IoTestFixture fixture(board.devicePath());
        std::unique_ptr<QSerialPort> port(OpenIoSerialPort());
        QVERIFY(port->isOpen());
        IoOutputWord = IdleWord;
        IOThread thread(port.get());
        thread.KeepAlive();
        QSignalSpy changed(&thread, &IOThread::sigIOChange);

        board.writeRaw(BoardSimulator::replyFrame(2, 0x05, 0, 0, 0));
        QVERIFY(WaitForPortBytes(port.get(), 8));
        QCOMPARE(thread.PollOnce(), IOThread::PollMilliseconds);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(IoInputWord, 5);
        QVERIFY(board.waitForCommands(2, 60000));
        QCOMPARE(board.received().toHex(), QByteArray("5f0100fc5cf5" "5f02000061f5"));

        // The same inputs again: no signal, but the echo still differs from the wanted word.
        board.clear();
        board.writeRaw(BoardSimulator::replyFrame(2, 0x05, 0, 0, 0));
        QVERIFY(WaitForPortBytes(port.get(), 8));
        thread.PollOnce();
        QCOMPARE(changed.count(), 1);
        QVERIFY(board.waitForCommands(2, 60000));
        QCOMPARE(board.received().toHex(), QByteArray("5f0100fc5cf5" "5f02000061f5"));
    }

    void twoRepliesInOneReadSendOneCommand1()
    {
        BoardSimulator board;
        board.setAutoReply(false);
        IoTestFixture fixture(board.devicePath());
        std::unique_ptr<QSerialPort> port(OpenIoSerialPort());
        IoOutputWord = IdleWord | 0x201;
        IOThread thread(port.get());
        thread.KeepAlive();
        QSignalSpy changed(&thread, &IOThread::sigIOChange);

        board.writeRaw(BoardSimulator::replyFrame(2, 0x05, 0, 0, 0) + BoardSimulator::replyFrame(2, 0x06, 0x03, 0, 0));
        QVERIFY(WaitForPortBytes(port.get(), 16));
        thread.PollOnce();
        QCOMPARE(changed.count(), 2);
        QCOMPARE(IoInputWord, 0x306);
        QVERIFY(board.waitForCommands(2, 60000));
        QCOMPARE(board.received().toHex(), QByteArray("5f0101fe5ff5" "5f02000061f5"));
    }

    void bytesBufferedByThePortDoNotHideNewerOnes()
    {
        BoardSimulator board;
        board.setAutoReply(false);
        IoTestFixture fixture(board.devicePath());
        std::unique_ptr<QSerialPort> port(OpenIoSerialPort());
        IOThread thread(port.get());
        thread.KeepAlive();
        // The first reply already sits in the port's own buffer (as after a write), the second still
        // in the device.
        board.writeRaw(BoardSimulator::replyFrame(2, 0x01, 0, 0, 0));
        QVERIFY(WaitForPortBytes(port.get(), 8));
        board.writeRaw(BoardSimulator::replyFrame(2, 0x02, 0, 0, 0));
        // Wait without an event loop, which would let the port drain the device by itself.
        int queued = 0;
        QElapsedTimer timer;
        timer.start();
        while (::ioctl(int(port->handle()), FIONREAD, &queued) == 0 && queued < 8 && timer.elapsed() < 5000)
            QThread::usleep(200);
        QCOMPARE(queued, 8);
        thread.PollOnce();
        QCOMPARE(IoInputWord, 0x02);
    }

    void replyToOtherCommandsIsIgnored()
    {
        BoardSimulator board;
        board.setAutoReply(false);
        IoTestFixture fixture(board.devicePath());
        std::unique_ptr<QSerialPort> port(OpenIoSerialPort());
        IOThread thread(port.get());
        thread.KeepAlive();
        QSignalSpy changed(&thread, &IOThread::sigIOChange);
        board.writeRaw(BoardSimulator::replyFrame(3, 0x05, 0, 0, 0) + BoardSimulator::replyFrame(1, 0x05, 0, 0, 0));
        QVERIFY(WaitForPortBytes(port.get(), 16));
        thread.PollOnce();
        QCOMPARE(changed.count(), 0);
        QCOMPARE(IoInputWord, 0);
        QVERIFY(board.waitForCommands(1, 60000));
        QCOMPARE(board.received().toHex(), QByteArray("5f02000061f5"));
    }

    void pollSequenceSeenByTheBoard()
    {
        BoardSimulator board;
        IoTestFixture fixture(board.devicePath());
        std::unique_ptr<QSerialPort> port(OpenIoSerialPort());
        IoOutputWord = IdleWord;
        QList<int> expected;
        for (int cycle = 0; cycle < 2; ++cycle)
            for (int pass = 1; pass <= 210; ++pass)
                expected << (pass == 200 ? 3 : pass == 210 ? 4 : 2);
        {
            IOThread thread(port.get());
            // Shorter passes than on the machine; the sequence does not depend on their length.
            thread.SetPollPeriod(1);
            thread.StartPolling();
            QElapsedTimer timer;
            timer.start();
            while (PollCodes(board.commands()).size() < expected.size() && timer.elapsed() < 60000)
                board.waitForCommands(board.commands().size() + 1, 1000);
        }
        const QList<BoardSimulator::Command> commands = board.commands();
        QCOMPARE(PollCodes(commands).mid(0, expected.size()), expected);
        int ones = 0;
        int twos = 0;
        for (int i = 0; i < commands.size(); ++i) {
            if (commands[i].code == 2)
                ++twos;
            if (commands[i].code != 1)
                continue;
            ++ones;
            QCOMPARE(commands[i].value, 0xFC00);
            QVERIFY2(i > 0 && commands[i - 1].code != 1, "at most one command 1 per pass");
        }
        // Every answered poll brings a rewrite of the outputs (the echo never equals the wanted word).
        QVERIFY(ones > 0);
        QVERIFY(ones <= twos);
    }

    void inputChangeReachesTheCycleQueued()
    {
        BoardSimulator board;
        IoTestFixture fixture(board.devicePath());
        ControlPort port;
        InputReceiver receiver(&port);
        port.StartIOThread(&receiver, &InputReceiver::Run);
        QVERIFY(port.ioThread());

        board.setInputs(0x001);
        QTRY_COMPARE(receiver.edges, 1);
        QCOMPARE(receiver.deliveredIn, QThread::currentThread());
        const int runs = receiver.runs;
        board.setInputs(0x000);
        QTRY_COMPARE(receiver.runs, runs + 1);
        QCOMPARE(receiver.edges, 1);

        // A published output word reaches the board's outputs.
        port.SetOutput(1, true);
        port.SetOutput(9, true);
        port.PublishOutputs();
        QTRY_COMPARE(board.outputs(), 0x202);
        port.KeepAlive();
    }

    // With a poll period of a minute, only the publish can bring the outputs to the board: the woken pass
    // is an ordinary one (command 1 after the parsed reply, then the poll), and a change published before
    // the board has answered waits for that answer instead of polling again.
    void publishedOutputsReachTheBoardBeforeTheNextPoll_data()
    {
        QTest::addColumn<bool>("replyBeforePublish");
        QTest::newRow("reply waiting") << true;
        QTest::newRow("reply after the publish") << false;
    }

    void publishedOutputsReachTheBoardBeforeTheNextPoll()
    {
        QFETCH(bool, replyBeforePublish);
        BoardSimulator board;
        board.setAutoReply(false);
        IoTestFixture fixture(board.devicePath());
        std::unique_ptr<QSerialPort> port(OpenIoSerialPort());
        QVERIFY(port->isOpen());
        IoOutputWord = IdleWord;
        const QByteArray reply = BoardSimulator::replyFrame(2, 0, 0, 0, 0);
        {
            IOThread thread(port.get());
            thread.SetPollPeriod(60000);
            thread.StartPolling();
            QVERIFY(board.waitForCommands(1, 60000));
            if (replyBeforePublish)
                board.writeRaw(reply);

            {
                QMutexLocker lock(IoMutex);
                IoOutputWord = IdleWord | 0x5;
            }
            thread.OutputsPublished();
            if (!replyBeforePublish) {
                QThread::msleep(100);  // the woken thread is waiting for the answer by now
                board.writeRaw(reply);
            }

            QVERIFY(board.waitForCommands(3, 60000));
            QCOMPARE(board.received().toHex(), QByteArray("5f02000061f5" "5f0105fc61f5" "5f02000061f5"));
        }
    }

    void closedPortSendsNothingAndWakesEvery30ms()
    {
        IoTestFixture fixture;
        std::unique_ptr<QSerialPort> port;
        {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("IO board port COM1 .* does not open"));
            port.reset(OpenIoSerialPort());
        }
        QVERIFY(!port->isOpen());
        FakeClock clock;
        {
            IOThread thread(port.get());
            thread.SetClock(clock.now(), clock.sleep());
            thread.StartPolling();
            QTRY_VERIFY(clock.taken().size() >= 5);
        }
        for (int ms : clock.taken())
            QCOMPARE(ms, IOThread::PortClosedMilliseconds);

        IOThread withoutPort(nullptr);
        withoutPort.KeepAlive();
        QCOMPARE(withoutPort.PollOnce(), IOThread::PortClosedMilliseconds);
    }

    // A port that does not open is tried again every few seconds, not at every pass of the loop.
    void closedPortIsTriedEveryThreeSeconds()
    {
        IoTestFixture fixture;
        std::unique_ptr<QSerialPort> port;
        {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("IO board port COM1 .* does not open"));
            port.reset(OpenIoSerialPort());
        }
        QVERIFY(!port->isOpen());
        std::mutex mutex;
        QList<qint64> attempts;
        QElapsedTimer clock;
        clock.start();
        {
            IOThread thread(port.get());
            thread.SetPortOpener([&](QSerialPort *) {
                std::lock_guard<std::mutex> lock(mutex);
                attempts << clock.elapsed();
                return false;
            });
            QTimer heartbeat;
            QObject::connect(&heartbeat, &QTimer::timeout, &thread, &IOThread::KeepAlive);
            heartbeat.start(100);
            thread.StartPolling();
            QTRY_VERIFY_WITH_TIMEOUT(thread.OpenAttempts() >= 2, 30000);
        }
        std::lock_guard<std::mutex> lock(mutex);
        qint64 previous = 0;
        for (qint64 at : attempts) {
            QVERIFY2(at - previous >= IOThread::PortRetryMilliseconds * 9 / 10,
                     qPrintable(QStringLiteral("attempts at %1 ms").arg(at)));
            previous = at;
        }
    }

    void errorOfAnOpenPort_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("lost");
        QTest::newRow("resource error: the device went away") << int(QSerialPort::ResourceError) << true;
        QTest::newRow("read error: the line hung up") << int(QSerialPort::ReadError) << true;
        QTest::newRow("write error") << int(QSerialPort::WriteError) << true;
        QTest::newRow("time-out: the port stays") << int(QSerialPort::TimeoutError) << false;
    }
    // An error the open port reports as its device fails closes it and tells it lost; one that says
    // nothing about the device leaves it polled.
    void errorOfAnOpenPort()
    {
        QFETCH(int, error);
        QFETCH(bool, lost);
        BoardSimulator board;
        QVERIFY(board.isValid());
        IoTestFixture fixture(board.devicePath());
        FaultySerialPort port(board.devicePath());
        QVERIFY(OpenIoSerialPortAgain(&port));
        IOThread thread(&port);
        thread.KeepAlive();
        QSignalSpy lostSpy(&thread, &IOThread::portLost);
        QCOMPARE(thread.PollOnce(), IOThread::PollMilliseconds);
        port.raise(QSerialPort::SerialPortError(error));
        QCOMPARE(thread.PollOnce(), lost ? IOThread::PortClosedMilliseconds : IOThread::PollMilliseconds);
        QCOMPARE(lostSpy.size(), lost ? 1 : 0);
        QCOMPARE(port.isOpen(), !lost);
        // Closed, it stays closed and quiet until it is tried again.
        QCOMPARE(thread.PollOnce(), lost ? IOThread::PortClosedMilliseconds : IOThread::PollMilliseconds);
        QCOMPARE(lostSpy.size(), lost ? 1 : 0);
    }

    void stalledGuiThreadStopsTraffic()
    {
        BoardSimulator board;
        board.setAutoReply(false);
        IoTestFixture fixture(board.devicePath());
        std::unique_ptr<QSerialPort> port(OpenIoSerialPort());
        std::atomic<qint32> now{5000};
        IOThread thread(port.get());
        thread.SetClock([&] { return now.load(); }, [](int) {});
        thread.KeepAlive();

        now = 5010;  // 10 s is still fresh
        QCOMPARE(thread.PollOnce(), IOThread::PollMilliseconds);
        now = 5011;
        QTest::ignoreMessage(QtWarningMsg, StallWarning);
        QCOMPARE(thread.PollOnce(), IOThread::StalledMilliseconds);
        thread.KeepAlive();
        QCOMPARE(thread.PollOnce(), IOThread::PollMilliseconds);
        // Exactly the two passes with a fresh heartbeat reached the board.
        QVERIFY(board.waitForCommands(2, 60000));
        QCOMPARE(board.received().toHex(), QByteArray("5f02000061f5" "5f02000061f5"));
    }

    void stallWarnsOncePerSecondUntilTheNextKeepAlive()
    {
        BoardSimulator board;
        IoTestFixture fixture(board.devicePath());
        std::unique_ptr<QSerialPort> port(OpenIoSerialPort());
        FakeClock clock;
        stallWarnings = 0;
        previousHandler = qInstallMessageHandler(CountingHandler);
        {
            IOThread thread(port.get());
            thread.SetClock(clock.now(), clock.sleep());
            thread.StartPolling();
            QVERIFY(board.waitForCommands(3, 60000));

            clock.ms += 11000;  // the cycle stops running
            QTRY_VERIFY(clock.taken().count(IOThread::StalledMilliseconds) >= 3);
            QVERIFY(thread.isRunning());

            const int stalled = board.commands().size();
            thread.KeepAlive();
            QVERIFY(board.waitForCommands(stalled + 3, 60000));
        }
        qInstallMessageHandler(previousHandler);
        const QList<int> sleeps = clock.taken();
        QCOMPARE(stallWarnings.load(), sleeps.count(IOThread::StalledMilliseconds));
        // Warnings come once per (fake) second: nothing but 1 s sleeps between the first and the last.
        const int first = sleeps.indexOf(IOThread::StalledMilliseconds);
        const int last = sleeps.lastIndexOf(IOThread::StalledMilliseconds);
        QCOMPARE(last - first + 1, sleeps.count(IOThread::StalledMilliseconds));
    }
};

QTEST_GUILESS_MAIN(TestIoThread)
#include "tst_iothread.moc"
