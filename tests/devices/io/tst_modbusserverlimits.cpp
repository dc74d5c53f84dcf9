// What one peer, or a crowd of them, may cost the Modbus server: unsent replies bounded for a peer that
// never reads, idle connections closed, a connection limit that sheds the longest idle first, TCP
// keep-alive on, and a thousand idle peers that leave the process its file handles for counts and pictures.
#include <QtTest>

#include <QImage>

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include "plant/cycle/productioncounters.h"
#include "modbustestclient.h"
#include "modbustestserver.h"
#include "rawloopback.h"

namespace {
quint16 LocalPort(int fd)
{
    sockaddr_in address{};
    socklen_t size = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &size);
    return ntohs(address.sin_port);
}

// The timer column of the loopback connection from `peerPort` to `serverPort` in /proc/net/tcp
// ("02" while keep-alive is armed on an idle connection), empty when there is no such line.
QString TimerOfServerSide(quint16 serverPort, quint16 peerPort)
{
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    const QString local = QStringLiteral("0100007F:%1").arg(serverPort, 4, 16, QLatin1Char('0')).toUpper();
    const QString remote = QStringLiteral("0100007F:%1").arg(peerPort, 4, 16, QLatin1Char('0')).toUpper();
    // A /proc file tells no size: read it whole rather than asking for its end.
    for (const QByteArray &line : table.readAll().split('\n')) {
        const QStringList fields = QString::fromLatin1(line).simplified().split(QLatin1Char(' '));
        if (fields.size() > 5 && fields[1] == local && fields[2] == remote)
            return fields[5].section(QLatin1Char(':'), 0, 0);
    }
    return QString();
}

const QByteArray Probe = ModbusTestClient::readRequest(0x7777, 1, 0, 1);
constexpr int ProbeReplyBytes = 11;

bool Served(ModbusTestClient &client)
{
    return client.send(Probe) && client.receive(ProbeReplyBytes, 3000).size() == ProbeReplyBytes;
}
}  // namespace

class TestModbusServerLimits : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false")); }

    void peerThatNeverReadsCostsBoundedMemory()
    {
        ModbusTestServer test;
        const int fd = RawLoopbackConnect(test.port());
        QVERIFY(fd >= 0);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        // Reads of 125 registers: 259 reply bytes for every 12 request bytes.
        QByteArray requests;
        for (int i = 0; i < 4096; ++i)
            requests += ModbusTestClient::readRequest(i, 1, 0, ModbusServer::MaxReadQuantity);
        qint64 sent = 0;
        QElapsedTimer blocked;
        blocked.start();
        while (sent < 16 * 1024 * 1024 && !blocked.hasExpired(1500)) {
            const ssize_t n = ::send(fd, requests.constData(), size_t(requests.size()), MSG_NOSIGNAL);
            if (n > 0) {
                sent += n;
                blocked.restart();
            } else {
                QTest::qWait(20);
            }
        }
        QTest::qWait(300);
        // However much the peer sent (16 MiB of requests ask for 340 MiB of replies), the server queued no
        // more than its limit.
        QVERIFY2(test.server().LargestUnsentBytes() < ModbusServer::MaxUnsentBytes + 260,
                 qPrintable(QString::number(test.server().LargestUnsentBytes())));
        QCOMPARE(test.server().ConnectionCount(), 1);
        ::close(fd);
        QTRY_COMPARE(test.server().ConnectionCount(), 0);

        // Others are served all along.
        ModbusTestClient other;
        QVERIFY(other.connectTo(test.port()));
        QVERIFY(Served(other));
    }

    void idleConnectionIsClosed()
    {
        ModbusTestServer test("idleTimeoutSeconds=1\n");
        ModbusTestClient idle;
        ModbusTestClient busy;
        QVERIFY(idle.connectTo(test.port()));
        QVERIFY(busy.connectTo(test.port()));
        QTRY_COMPARE(test.server().ConnectionCount(), 2);
        QElapsedTimer clock;
        clock.start();
        while (!clock.hasExpired(2500)) {
            QVERIFY(Served(busy));
            QTest::qWait(200);
        }
        QVERIFY(idle.socket().state() == QAbstractSocket::UnconnectedState || idle.socket().waitForDisconnected(3000));
        QCOMPARE(test.server().ConnectionCount(), 1);
        QVERIFY(Served(busy));
    }

    void connectionLimitShedsTheLongestIdle()
    {
        ModbusTestServer test("maxConnections=3\n");
        ModbusTestClient first;
        ModbusTestClient second;
        ModbusTestClient third;
        QVERIFY(first.connectTo(test.port()));
        QVERIFY(second.connectTo(test.port()));
        QVERIFY(third.connectTo(test.port()));
        QTRY_COMPARE(test.server().ConnectionCount(), 3);
        QTest::qWait(50);
        QVERIFY(Served(first));
        QVERIFY(Served(third));
        QTest::ignoreMessage(QtWarningMsg, "Modbus connection limit 3 reached: 1 idle connections closed");
        ModbusTestClient fourth;
        QVERIFY(fourth.connectTo(test.port()));
        QVERIFY(second.socket().state() == QAbstractSocket::UnconnectedState
                || second.socket().waitForDisconnected(3000));
        QVERIFY(Served(first));
        QVERIFY(Served(third));
        QVERIFY(Served(fourth));
        QCOMPARE(test.server().ConnectionCount(), 3);
        QTest::qWait(400);  // the limit's warning comes with the next sweep
    }

    void limitSettingsOutOfRangeFallBack_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("warning");
        QTest::newRow("no connection allowed") << QByteArray("maxConnections=0\n")
                                               << "modbus/maxConnections=0 is not a whole number of at least 1; taking 32";
        QTest::newRow("time-out not a number") << QByteArray("idleTimeoutSeconds=soon\n")
                                              << "modbus/idleTimeoutSeconds=soon is not a whole number of at least 0; taking 60";
    }
    void limitSettingsOutOfRangeFallBack()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QString, warning);
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
        ModbusTestServer test(settings);
        ModbusTestClient client;
        QVERIFY(client.connectTo(test.port()));
        QVERIFY(Served(client));
    }

    void keepAliveWatchesEveryConnection()
    {
        ModbusTestServer test;
        const int fd = RawLoopbackConnect(test.port());
        QVERIFY(fd >= 0);
        QTRY_COMPARE(test.server().ConnectionCount(), 1);
        QTRY_COMPARE(TimerOfServerSide(test.port(), LocalPort(fd)), QStringLiteral("02"));
        ::close(fd);
    }

    // 1000 peers connect and stay silent while the process may hold 1200 files: the server keeps only its
    // limit of them, so "count.txt" and a picture are still written.
    void thousandIdlePeersLeaveFilesWritable()
    {
        rlimit saved{};
        QVERIFY(::getrlimit(RLIMIT_NOFILE, &saved) == 0);
        rlimit lowered = saved;
        lowered.rlim_cur = qMin<rlim_t>(saved.rlim_cur, 1200);
        QVERIFY(::setrlimit(RLIMIT_NOFILE, &lowered) == 0);

        QVector<int> peers;
        {
            ModbusTestServer test;
            QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false\ndefault.warning=false"));
            for (int i = 0; i < 1000; ++i) {
                const int fd = RawLoopbackConnect(test.port());
                if (fd >= 0)
                    peers.append(fd);
                if (i % 50 == 0)
                    QTest::qWait(1);
            }
            QTest::qWait(500);
            QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
            QCOMPARE(peers.size(), 1000);
            QVERIFY(test.server().ConnectionCount() <= ModbusServer::DefaultMaxConnections);

            ProductionCounters counters;
            counters.mouldsTotal = 124;
            QVERIFY(counters.Write());
            QVERIFY(counters.Read());
            QCOMPARE(counters.mouldsTotal, 124u);
            QImage picture(64, 48, QImage::Format_RGB32);
            picture.fill(Qt::gray);
            QVERIFY(picture.save(QStringLiteral("ng.jpg"), "JPG"));

            ModbusTestClient supervisor;
            QVERIFY(supervisor.connectTo(test.port()));
            QVERIFY(Served(supervisor));
            for (int fd : peers)
                ::close(fd);
        }
        ::setrlimit(RLIMIT_NOFILE, &saved);
    }
};

QTEST_GUILESS_MAIN(TestModbusServerLimits)
#include "tst_modbusserverlimits.moc"
