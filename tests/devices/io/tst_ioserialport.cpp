// The IO board's port on a simulated board behind a pseudo-terminal: the serial library's lock file that
// an earlier image of this same process left is taken over while any other lock stays, a port that does
// not open is tried again from the IO thread and taken when its device appears, and so is one that fails
// while it is polled (the adapter pulled) when the device comes back; a board that stops answering on a
// port that stays open is told lost too and taken back when it answers.
#include <QtTest>

#include <QScopeGuard>
#include <QSerialPort>
#include <QSysInfo>
#include <memory>
#include <unistd.h>

#include "boardsimulator.h"
#include "devices/io/controlport.h"
#include "devices/io/ioserialport.h"
#include "iotestfixture.h"
#include "core/system/repeatlimiter.h"
#include "messagecapture.h"

namespace {
// Generous for a loaded machine: every wait ends with its event.
constexpr int Bound = 30000;

// The candidate that exists, or an empty text.
QString ExistingLock(const QString &device)
{
    for (const QString &path : SerialLockFileCandidates(device)) {
        if (QFile::exists(path))
            return path;
    }
    return QString();
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

class InputReceiver : public QObject
{
    Q_OBJECT
public:
    void Run() { ++runs; }
    int runs = 0;
};
}  // namespace

class TestIoSerialPort : public QObject
{
    Q_OBJECT
private slots:
    // The lock is where the library puts it, naming this process, and goes with the close.
    void lockIsFoundWhereTheLibraryKeepsIt()
    {
        BoardSimulator board;
        QVERIFY(board.isValid());
        QSerialPort port(board.devicePath());
        QVERIFY2(port.open(QIODevice::ReadWrite), qPrintable(port.errorString()));
        const QString lock = ExistingLock(board.devicePath());
        QVERIFY2(!lock.isEmpty(), qPrintable(SerialLockFileCandidates(board.devicePath()).join(' ')));
        QCOMPARE(ReadAll(lock).split('\n').value(0), QByteArray::number(QCoreApplication::applicationPid()));
        // Held by this image: not taken over.
        QVERIFY(!TakeOverOwnSerialLock(board.devicePath()));
        QVERIFY(QFile::exists(lock));
        port.close();
        QVERIFY(ExistingLock(board.devicePath()).isEmpty());
    }

    void lockOnThePort_data()
    {
        QTest::addColumn<QString>("owner");
        QTest::addColumn<bool>("opens");
        QTest::newRow("left by an earlier image of this process: taken over") << "earlier image" << true;
        QTest::newRow("of another running program: kept") << "other program" << false;
        QTest::newRow("naming this process id on another host: kept") << "other host" << false;
        QTest::newRow("held by another port of this process: kept") << "held here" << false;
    }
    // A lock in place as the library leaves it when the process replaced itself (its descriptor gone
    // with the old image), beside locks that are someone's.
    void lockOnThePort()
    {
        QFETCH(QString, owner);
        QFETCH(bool, opens);
        BoardSimulator board;
        QVERIFY(board.isValid());
        QSerialPort first(board.devicePath());
        QVERIFY2(first.open(QIODevice::ReadWrite), qPrintable(first.errorString()));
        const QString lock = ExistingLock(board.devicePath());
        QVERIFY(!lock.isEmpty());
        const QByteArray text = ReadAll(lock);
        QSerialPort port(board.devicePath());
        // A failing row leaves no lock behind for the next one (a new pseudo-terminal may get this name).
        const auto cleanUp = qScopeGuard([&] {
            port.close();
            first.close();
            QFile::remove(lock);
        });
        if (owner != QLatin1String("held here")) {
            first.close();
            QByteArray left = text;
            if (owner == QLatin1String("other program")) {
                // The parent process runs: the library takes its lock for held.
                const qint64 parent = ::getppid();
                const QString program =
                    QFileInfo(QFileInfo(QStringLiteral("/proc/%1/exe").arg(parent)).symLinkTarget()).fileName();
                left = QByteArray::number(parent) + '\n' + program.toUtf8() + '\n' +
                       QSysInfo::machineHostName().toUtf8() + '\n';
            } else if (owner == QLatin1String("other host")) {
                // A lock on a shared folder, of a program that runs with our id elsewhere.
                QList<QByteArray> lines = text.split('\n');
                QVERIFY(lines.size() >= 3);
                lines[2] = "another-host-" + QSysInfo::machineHostName().toUtf8();
                left = lines.join('\n');
            }
            QVERIFY(WriteAll(lock, left));
        }

        QString error;
        QCOMPARE(OpenIoSerialPortAgain(&port, &error), opens);
        QVERIFY(QFile::exists(lock));
        if (opens) {
            QCOMPARE(ReadAll(lock).split('\n').value(0), QByteArray::number(QCoreApplication::applicationPid()));
            // And it is the board's port: the board hears what is sent.
            port.write(BoardSimulator::commandFrame(2, 0));
            QVERIFY(port.waitForBytesWritten(Bound));
            QVERIFY(board.waitForCommands(1, Bound));
            port.close();
        } else {
            QVERIFY(!error.isEmpty());
            if (owner == QLatin1String("held here"))
                QVERIFY(first.isOpen());
        }
    }

    // A board missing at start is tried again every few seconds and taken when it appears: one line
    // when it does not open, one when it is taken, and the board is polled.
    void portThatAppearsIsTaken()
    {
        BoardSimulator board;
        QVERIFY(board.isValid());
        TestWorkDir place;
        const QString device = place.filePath(QStringLiteral("board-tty"));
        IoTestFixture fixture(device);
        MessageCapture log;
        ControlPort port;
        QVERIFY(!port.BoardConnected());
        QCOMPARE(log.texts(QtWarningMsg).filter(QStringLiteral("does not open")).size(), 1);
        QSignalSpy connected(&port, &ControlPort::boardConnectedChanged);
        InputReceiver receiver;
        port.StartIOThread(&receiver, &InputReceiver::Run);
        QVERIFY(QFile::link(board.devicePath(), device));
        QVERIFY(connected.wait(Bound));
        QCOMPARE(connected.size(), 1);
        QCOMPARE(connected.first().first().toBool(), true);
        QVERIFY(port.BoardConnected());
        QVERIFY(board.waitForCommands(4, Bound));
        QCOMPARE(log.texts().filter(QStringLiteral("IO board port COM1 (%1) opened").arg(device)).size(), 1);
        QCOMPARE(log.texts(QtWarningMsg).filter(QStringLiteral("does not open")).size(), 1);
        // Input changes reach the receiver as from a port opened at start.
        board.injectInputs(0x1);
        QTRY_VERIFY_WITH_TIMEOUT(receiver.runs > 0, Bound);
    }

    void portLostWhilePollingIsTakenAgain_data()
    {
        QTest::addColumn<int>("losses");
        QTest::newRow("pulled and put back") << 1;
        QTest::newRow("pulled and put back twice") << 2;
    }
    // The adapter is pulled while the board is polled: the port is closed and told lost once, however
    // often it is tried again; the adapter put back (a new device at the name the settings give) is
    // taken, polled, given the output word wanted now, and its input changes reach the receiver. A second
    // loss within the minute is told as the first: its lines pass the logs' limit on identical lines.
    void portLostWhilePollingIsTakenAgain()
    {
        QFETCH(int, losses);
        TestWorkDir place;
        const QString device = place.filePath(QStringLiteral("board-tty"));
        auto board = std::make_unique<BoardSimulator>();
        QVERIFY(board->isValid());
        QVERIFY(QFile::link(board->devicePath(), device));
        IoTestFixture fixture(device);
        MessageCapture log;
        ControlPort port;
        QVERIFY(port.BoardConnected());
        QSignalSpy connected(&port, &ControlPort::boardConnectedChanged);
        InputReceiver receiver;
        port.StartIOThread(&receiver, &InputReceiver::Run);
        // As the cycle does: a stale heartbeat would stop the thread's retries.
        QTimer heartbeat;
        QObject::connect(&heartbeat, &QTimer::timeout, &port, &ControlPort::KeepAlive);
        heartbeat.start(100);
        QVERIFY(board->waitForCommands(4, Bound));
        const auto lostLines = [&log] { return log.texts(QtWarningMsg).filter(QStringLiteral("lost")); };
        const auto lost = [&lostLines] { return lostLines().size(); };
        const QString opened = QStringLiteral("IO board port COM1 (%1) opened").arg(device);
        RepeatLimiter logLimit;

        for (int loss = 1; loss <= losses; ++loss) {
            // The name goes with the device (a pseudo-terminal's number is soon another's).
            board->unplug();
            QVERIFY(QFile::remove(device));
            QTRY_COMPARE_WITH_TIMEOUT(connected.size(), 2 * loss - 1, Bound);
            QCOMPARE(connected.last().first().toBool(), false);
            QVERIFY(!port.BoardConnected());
            QVERIFY(port.BoardLost());
            // The machine's wish changes while nobody can tell the board.
            port.SetOutput(loss, true);
            port.PublishOutputs();
            const int tried = port.ioThread()->OpenAttempts();
            QTRY_VERIFY_WITH_TIMEOUT(port.ioThread()->OpenAttempts() >= tried + 2, Bound);
            QCOMPARE(lost(), loss);
            QVERIFY2(logLimit.Pass(lostLines().last(), 0).write, qPrintable(lostLines().join('\n')));
            QVERIFY(!port.BoardConnected());

            auto back = std::make_unique<BoardSimulator>();
            QVERIFY(back->isValid());
            board = std::move(back);
            QVERIFY(QFile::link(board->devicePath(), device));
            QTRY_COMPARE_WITH_TIMEOUT(connected.size(), 2 * loss, Bound);
            QCOMPARE(connected.last().first().toBool(), true);
            QVERIFY(port.BoardConnected());
            QVERIFY(!port.BoardLost());
            QVERIFY(board->waitForCommands(4, Bound));
            QTRY_COMPARE_WITH_TIMEOUT(board->outputs(), port.WantedWord() & 0x3FF, Bound);
            QCOMPARE(log.texts().filter(opened).size(), loss);
            QVERIFY2(logLimit.Pass(log.texts().filter(opened).last(), 0).write,
                     qPrintable(log.texts().filter(opened).join('\n')));
        }
        QCOMPARE(lost(), losses);
        QVERIFY(log.texts(QtWarningMsg).filter(QStringLiteral("does not open")).isEmpty());
        QVERIFY(log.texts(QtWarningMsg).filter(QStringLiteral("takes no data")).isEmpty());
        const int runs = receiver.runs;
        board->injectInputs(0x1);
        QTRY_VERIFY_WITH_TIMEOUT(receiver.runs > runs, Bound);
    }

    void silentBoardIsLostUntilItAnswers_data()
    {
        QTest::addColumn<bool>("frozen");
        QTest::newRow("without power: the polls go unanswered") << false;
        QTest::newRow("frozen: nothing is taken off the line") << true;
    }
    // The board stops answering while its port stays open: after a few unanswered polls it is told lost
    // as a pulled adapter is, a second time within the minute as the first (each line passes the logs'
    // limit on identical lines); it is polled on, and its first answer takes it back with the output
    // word the machine wants now.
    void silentBoardIsLostUntilItAnswers()
    {
        QFETCH(bool, frozen);
        BoardSimulator board;
        QVERIFY(board.isValid());
        IoTestFixture fixture(board.devicePath());
        MessageCapture log;
        ControlPort port;
        QVERIFY(port.BoardConnected());
        QSignalSpy connected(&port, &ControlPort::boardConnectedChanged);
        InputReceiver receiver;
        port.StartIOThread(&receiver, &InputReceiver::Run);
        QTimer heartbeat;
        QObject::connect(&heartbeat, &QTimer::timeout, &port, &ControlPort::KeepAlive);
        heartbeat.start(100);
        QVERIFY(board.waitForCommands(4, Bound));
        const QString lostLine = QStringLiteral("IO board port %1 lost").arg(port.PortText());
        const QString backLine = QStringLiteral("IO board on port %1 answers again").arg(port.PortText());
        RepeatLimiter logLimit;

        for (int loss = 1; loss <= 2; ++loss) {
            board.setSilent(true, frozen);
            QTRY_COMPARE_WITH_TIMEOUT(connected.size(), 2 * loss - 1, Bound);
            QCOMPARE(connected.last().first().toBool(), false);
            QVERIFY(!port.BoardConnected());
            QVERIFY(port.BoardLost());
            const QStringList lost = log.texts(QtWarningMsg).filter(lostLine);
            QCOMPARE(lost.size(), loss);
            QVERIFY2(logLimit.Pass(lost.last(), 0).write, qPrintable(lost.join('\n')));
            if (!frozen) {
                const int sent = board.commands().size();
                QVERIFY(board.waitForCommands(sent + 10, Bound));
            }
            // The machine's wish changes while the board cannot take it.
            port.SetOutput(loss, true);
            port.PublishOutputs();

            board.setSilent(false, frozen);
            QTRY_COMPARE_WITH_TIMEOUT(connected.size(), 2 * loss, Bound);
            QCOMPARE(connected.last().first().toBool(), true);
            QVERIFY(port.BoardConnected());
            QVERIFY(!port.BoardLost());
            QTRY_COMPARE_WITH_TIMEOUT(board.outputs(), port.WantedWord() & 0x3FF, Bound);
            const QStringList back = log.texts().filter(backLine);
            QCOMPARE(back.size(), loss);
            QVERIFY2(logLimit.Pass(back.last(), 0).write, qPrintable(back.join('\n')));
        }
        QCOMPARE(log.texts(QtWarningMsg).filter(lostLine).size(), 2);
        const int runs = receiver.runs;
        board.injectInputs(0x1);
        QTRY_VERIFY_WITH_TIMEOUT(receiver.runs > runs, Bound);
    }
};

QTEST_GUILESS_MAIN(TestIoSerialPort)
#include "tst_ioserialport.moc"
