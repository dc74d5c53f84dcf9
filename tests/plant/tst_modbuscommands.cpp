// Remote commands through the server's own write handling: the counter clear, the group switch with its
// self-restart, the same and the unknown group, a restart that does not start, a refused peer; every
// command leaves an operator-log line naming the peer.
#include <QtTest>

#include <QSqlDatabase>

#include "plant/cycle/modbusregistermap.h"
#include "plant/cycle/productioncounters.h"
#include "plant/databaseflush.h"
#include "core/params/parametermanager.h"
#include "plant/modbuscommands.h"
#include "plant/operatorlog.h"
#include "plant/parametergroupswitch.h"
#include "core/system/globals.h"
#include "core/text/texttable.h"
#include "fakeosactions.h"
#include "grouptree.h"
#include "modbusreadback.h"
#include "modbustestclient.h"
#include "englishtexts.h"
#include "modbustestserver.h"
#include "sqliteprobe.h"

namespace {
// Loopback addresses other than 127.0.0.1 stand in for the supervisory system's own address.
const QString Peer = QStringLiteral("127.0.0.2");

bool ParamOpen() { return QSqlDatabase::database(ParameterManager::ParamConnection, false).isOpen(); }

// The remarks of every operator-log row after the automatic first one.
QStringList LogLines()
{
    QStringList lines;
    const auto rows = SqliteProbe::Rows(OperatorLog::FileName, "SELECT remarks FROM RECORD ORDER BY rowid");
    for (const QVariantList &row : rows)
        lines << row.value(0).toString();
    return lines.mid(1);
}

QByteArray ReadFile(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Everything the commands work on, in a Modbus test server's working folder laid out as a group tree.
struct Station {
    explicit Station(const QByteArray &settings = QByteArray()) : modbus(settings)
    {
        GroupTree::Lay();
        params.Open();
        SysParamLive = params.LiveParam();
        SysParamLive->slot[Slot::GroupIndex] = GroupTree::Beta;
        CameraCount = 2;
        DetectCount = 2;
        log.Open();
        counters.cameraTotal[0] = 70000;
        counters.cameraNg[0] = 3;
        counters.mouldsTotal = 70000;
        counters.mouldsNg = 3;
        map.WriteCounts(counters, CameraCount);
        QObject::connect(&modbus.server(), &ModbusServer::sigWriteChange, &receiver,
                         [this](QList<int> registers, QString peer) { commands.Handle(registers, peer); });
    }
    ~Station() { SysParamLive = nullptr; }

    // A function-16 request from `peer` writing `values` from register `start`, followed on the same
    // connection by a one-register read whose reply shows that the write has been dealt with; then the
    // queued write notification is delivered as the main window's event loop would.
    bool Write(int start, const QVector<quint16> &values, const QString &peer = Peer, bool admitted = true)
    {
        ModbusTestClient client;
        if (!client.socket().bind(QHostAddress(peer)) || !client.connectTo(modbus.port()))
            return false;
        if (!client.send(ModbusTestClient::writeRequest(7, 1, start, values) +
                         ModbusTestClient::readRequest(8, 1, 0, 1)))
            return false;
        const int expected = (admitted ? 12 : 0) + 11;
        const bool answered = client.receive(expected).size() == expected;
        QCoreApplication::sendPostedEvents();
        return answered;
    }

    ModbusTestServer modbus;
    FakeOsActions os;
    ParameterManager params;
    OperatorLog log;
    ProductionCounters counters;
    ModbusRegisterMap map{&modbus.server()};
    ParameterGroupSwitch groups{&params};
    qint64 now = 0;  // the commands' clock, in milliseconds
    bool ngStop = false;
    ModbusCommands commands{{&modbus.server(), &map, &counters, &groups, &params, &log, [this] { return now; },
                             [this] { return ngStop; }}};
    QObject receiver;
};

QString Restarted() { return QCoreApplication::applicationFilePath(); }
}  // namespace

class TestModbusCommands : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        FillTextTable();
        LanguageIndex = 1;
    }

    void clearCounts()
    {
        Station station;
        QVERIFY(station.Write(ModbusRegisterMap::CommandClearCounts, {1234}));
        QCOMPARE(station.counters.ToText(), ProductionCounters().ToText());
        QCOMPARE(ReadFile("count.txt"), ProductionCounters().ToText());
        QCOMPARE(ReadRegisters(station.modbus.server(), 50, 12), QVector<int>(12, 0));
        QCOMPARE(LogLines(), QStringList{"The count has been cleared (Modbus 127.0.0.2)"});
        QVERIFY(station.os.calls.isEmpty());
    }

    void switchRestoresThenRestarts()
    {
        Station station;
        // The close is held before a file of the group is moved in.
        QStringList steps;
        RestartSteps watch;
        watch.holdMachine = [&steps] { steps << "hold with PARAM.db of " + GroupTree::ParamOwner("PARAM.db"); };
        watch.takeBack = [&steps] { steps << "end hold"; };
        SetRestartSteps(watch);
        const auto restore = qScopeGuard([] { SetRestartSteps({}); });
        QVERIFY(station.Write(ModbusRegisterMap::CommandGroupSwitch, {GroupTree::Alpha}));
        QCOMPARE(steps.value(0), QString("hold with PARAM.db of working"));
        QVERIFY(!steps.contains("end hold"));
        QCOMPARE(GroupTree::ParamOwner("PARAM.db"), QString("alpha"));
        QCOMPARE(ReadFile("cammer11/template0.bmp"), QByteArray("alpha 11"));
        QCOMPARE(ReadFile("sysadd.txt"), QByteArray("1\n"));
        QCOMPARE(LogLines(), QStringList{"Restore the parameter group to alpha (Modbus 127.0.0.2)"});
        QCOMPARE(station.os.calls, (QStringList{"sleep 300", "sleep 500", "sleep 3000", Restarted()}));
        QVERIFY(!ParamOpen());
        QVERIFY(!station.log.IsOpen());
    }

    // A switch whose process dies part way through its renames is finished at the next start, which then
    // writes the switch's line naming the peer.
    void switchFinishedAtTheNextStartNamesThePeer()
    {
        struct Cut {};
        Station station;
        int renames = 0;
        station.groups.SetRenamer([&renames](const QString &from, const QString &to) {
            if (++renames > 2)
                throw Cut();
            return QDir().rename(from, to);
        });
        // The request is stored; the commands then run here, where the cut can end them.
        QObject::disconnect(&station.modbus.server(), nullptr, &station.receiver, nullptr);
        QVERIFY(station.Write(ModbusRegisterMap::CommandGroupSwitch, {GroupTree::Alpha}));
        bool cut = false;
        try {
            station.commands.Handle({ModbusRegisterMap::CommandGroupSwitch}, Peer);
        } catch (const Cut &) {
            cut = true;
        }
        QVERIFY(cut);
        QVERIFY(QFile::exists(GroupMoves::StateFile));
        QCOMPARE(LogLines(), QStringList());
        station.params.Close();
        station.log.Close();
        QCOMPARE(GroupMoves().RecoverAtStart("./paraGroup"), GroupMoves::Result::Done);
        QCOMPARE(GroupTree::ParamOwner("PARAM.db"), QString("alpha"));
        QString line;
        QVERIFY(GroupMoves::PendingDoneLine(&line));
        QCOMPARE(line, QString("Restore the parameter group to alpha (Modbus 127.0.0.2)"));
    }

    void clearComesBeforeTheSwitch()
    {
        Station station;
        QVERIFY(station.Write(ModbusRegisterMap::CommandClearCounts, {0, GroupTree::Alpha}));
        QCOMPARE(LogLines(), (QStringList{"The count has been cleared (Modbus 127.0.0.2)",
                                          "Restore the parameter group to alpha (Modbus 127.0.0.2)"}));
        QCOMPARE(ReadFile("count.txt"), ProductionCounters().ToText());
        QCOMPARE(station.os.count(Restarted()), 1);
    }

    void switchDuringAnNgStopIsRefusedUntilTheStopClears()
    {
        Station station;
        const auto working = GroupTree::Working();
        station.ngStop = true;
        QVERIFY(station.Write(ModbusRegisterMap::CommandGroupSwitch, {GroupTree::Alpha}));
        QCOMPARE(GroupTree::Working(), working);
        QCOMPARE(SysParamLive->slot[Slot::GroupIndex], int(GroupTree::Beta));
        QVERIFY(station.os.calls.isEmpty());
        QVERIFY(ParamOpen());
        QCOMPARE(LogLines(), QStringList{TextRow(629).arg(GroupTree::Alpha) + " (Modbus 127.0.0.2)"});
        QCOMPARE(LogLines().first(), QString("NG stop not cleared: parameter group 1 not switched (Modbus 127.0.0.2)"));

        // Refused, not kept: clearing the stop switches nothing by itself ...
        station.ngStop = false;
        QVERIFY(station.Write(ModbusRegisterMap::CommandClearCounts, {0}));
        QCOMPARE(GroupTree::ParamOwner("PARAM.db"), QString("working"));
        // ... the supervisor's next write does.
        QVERIFY(station.Write(ModbusRegisterMap::CommandGroupSwitch, {GroupTree::Alpha}));
        QCOMPARE(GroupTree::ParamOwner("PARAM.db"), QString("alpha"));
        QCOMPARE(station.os.count(Restarted()), 1);
    }

    void noSwitch_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("line");
        QTest::newRow("same group") << int(GroupTree::Beta) << QString::fromUtf8("参数组2已在使用中 (Modbus 127.0.0.2)");
        QTest::newRow("unknown group") << 9 << QString::fromUtf8("参数组9不存在，未切换 (Modbus 127.0.0.2)");
    }
    void noSwitch()
    {
        QFETCH(int, index);
        QFETCH(QString, line);
        Station station;
        const auto before = GroupTree::Working();
        QVERIFY(station.Write(ModbusRegisterMap::CommandGroupSwitch, {quint16(index)}));
        QCOMPARE(LogLines(), QStringList{line});
        auto after = GroupTree::Working();
        after.remove(OperatorLog::FileName);
        auto expected = before;
        expected.remove(OperatorLog::FileName);
        QCOMPARE(after, expected);
        QCOMPARE(SysParamLive->slot[Slot::GroupIndex], int(GroupTree::Beta));
        QVERIFY(station.os.calls.isEmpty());
        QVERIFY(ParamOpen());
    }

    void restartThatDoesNotStartReopens()
    {
        Station station;
        OsActions::Result refused;
        station.os.setAnswer(Restarted(), refused);
        QVERIFY(station.Write(ModbusRegisterMap::CommandGroupSwitch, {GroupTree::Alpha}));
        QCOMPARE(LogLines(), (QStringList{"Restore the parameter group to alpha (Modbus 127.0.0.2)",
                                          "Restart failed, databases reopened"}));
        QCOMPARE(station.os.count("exit"), 0);
        QVERIFY(ParamOpen());
        QVERIFY(station.log.IsOpen());
    }

    void writesFromOtherPeersAreIgnored()
    {
        Station station("writers=127.0.0.3\n");
        QVERIFY(station.Write(ModbusRegisterMap::CommandClearCounts, {1, GroupTree::Alpha}, Peer, false));
        QCOMPARE(LogLines(), QStringList());
        QCOMPARE(station.counters.mouldsTotal, 70000u);
        QCOMPARE(GroupTree::ParamOwner("PARAM.db"), QString("working"));
        QVERIFY(station.os.calls.isEmpty());

        QVERIFY(station.Write(ModbusRegisterMap::CommandClearCounts, {1}, "127.0.0.3"));
        QCOMPARE(station.counters.mouldsTotal, 0u);
    }

    void otherRegistersAreNoCommands()
    {
        Station station;
        QVERIFY(station.Write(2, {1, 1, 1}));
        QCOMPARE(LogLines(), QStringList());
        QCOMPARE(station.counters.mouldsTotal, 70000u);
        QVERIFY(station.os.calls.isEmpty());
    }

    // A flood of one refused command leaves one line a minute, the next with the count held back; in
    // English with the English texts (last: the translator stays).
    void refusalsLimitedAndTranslated_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("summary");
        QTest::newRow("Chinese") << false << QString::fromUtf8("参数组9不存在，未切换 (Modbus 127.0.0.2)")
                                 << QString::fromUtf8("前一分钟内另有4条相同记录未写入：");
        QTest::newRow("English") << true << "Parameter group 9 does not exist, not switched (Modbus 127.0.0.2)"
                                 << "4 more identical lines of the last minute not written: ";
    }
    void refusalsLimitedAndTranslated()
    {
        QFETCH(bool, english);
        QFETCH(QString, line);
        QFETCH(QString, summary);
        Station station;
        if (english && !InstallEnglishTexts())
            QSKIP("the built translation file is not there");
        for (int i = 0; i < 5; ++i) {
            station.now = i * 1000;
            QVERIFY(station.Write(ModbusRegisterMap::CommandGroupSwitch, {9}));
        }
        QCOMPARE(LogLines(), QStringList{line});
        station.now = 61000;
        QVERIFY(station.Write(ModbusRegisterMap::CommandGroupSwitch, {9}));
        QCOMPARE(LogLines(), (QStringList{line, summary + line, line}));
    }
};

QTEST_GUILESS_MAIN(TestModbusCommands)
#include "tst_modbuscommands.moc"
