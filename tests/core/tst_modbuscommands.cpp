// Remote commands through the server's own write handling: the counter clear, the group switch with its
// self-restart, the same and the unknown group, a restart that does not start, a refused peer; every
// command leaves an operator-log line naming the peer.
#include <QtTest>

#include <QSqlDatabase>
#include <QSqlQuery>

#include "core/globals.h"
#include "core/modbuscommands.h"
#include "core/modbusregistermap.h"
#include "core/operatorlog.h"
#include "core/parametergroupswitch.h"
#include "core/parametermanager.h"
#include "core/productioncounters.h"
#include "core/texttable.h"
#include "fakeosactions.h"
#include "grouptree.h"
#include "modbusreadback.h"
#include "modbustestclient.h"
#include "modbustestserver.h"

namespace {
// The sender that Write() uses unless a test names another. The expected log lines repeat this
// address as literal text, so the two have to change together.
const QString Peer = QStringLiteral("192.168.1.20");

// The second argument keeps database() from opening the connection itself. With its default of
// true the question would open a closed database, and the checks that the switch closed it would
// prove nothing.
bool ParamOpen() { return QSqlDatabase::database(ParameterManager::ParamConnection, false).isOpen(); }

// The remarks of every operator-log row after the automatic first one.
QStringList LogLines()
{
    QStringList lines;
    {
        // The handle and the query live in this inner block so that both are gone before
        // removeDatabase(). Qt warns that a connection is still in use, and its queries stop
        // working, when a handle outlives the removal.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("probe"));
        db.setDatabaseName(OperatorLog::FileName);
        if (db.open()) {
            QSqlQuery query(QStringLiteral("SELECT remarks FROM RECORD ORDER BY rowid"), db);
            while (query.next())
                lines << query.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("probe"));
    // An empty list stays empty here, so a log that could not be opened reads the same as one
    // without command lines.
    return lines.mid(1);
}

QByteArray ReadFile(const QString &name)
{
    // The marker tells a file that is absent from one that is present but empty.
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Everything the commands work on, in a Modbus test server's working folder laid out as a group tree.
struct Station {
    explicit Station(const QByteArray &settings = QByteArray()) : modbus(settings)
    {
        // The group tree has to lie in the working folder before Open(), which then finds the laid
        // databases. The live record exists only after that, so the group index is set last.
        GroupTree::Lay();
        params.Open();
        SysParamLive = params.LiveParam();
        SysParamLive->slot[Slot::GroupIndex] = GroupTree::Beta;
        CameraCount = 2;
        DetectCount = 2;
        log.Open();
        // 70000 does not fit one 16-bit register, so the counts take register pairs: 1 x 65536 +
        // 4464.
        counters.cameraTotal[0] = 70000;
        counters.cameraNg[0] = 3;
        counters.mouldsTotal = 70000;
        counters.mouldsNg = 3;
        // Puts the counts into the registers up front, so that reading zeros after a clear shows
        // that the command reset them.
        map.WriteCounts(counters, CameraCount);
        // The receiver is the connection's context object. It is declared last and so destroyed
        // first, which cuts the connection before the command object that the lambda uses goes
        // away.
        QObject::connect(&modbus.server(), &ModbusServer::sigWriteChange, &receiver,
                         [this](QList<int> registers, QString peer) { commands.Handle(registers, peer); });
    }
    // The global points into this station's parameter manager, so it is cleared before that member
    // is destroyed and the next test starts without a dangling pointer.
    ~Station() { SysParamLive = nullptr; }

    // A function-16 request from `peer` writing `values` from register `start`.
    void Write(int start, const QVector<quint16> &values, const QString &peer = Peer)
    {
        // Hands the request straight to the server's handler without a socket, so a test can name
        // any sender address.
        modbus.server().Respond(ModbusTestClient::writeRequest(7, 1, start, values), QHostAddress(peer));
    }

    // The order of the members matters: the register map, the group switch and the command object
    // take addresses of members above them, and destruction runs in reverse.
    ModbusTestServer modbus;
    FakeOsActions os;
    ParameterManager params;
    OperatorLog log;
    ProductionCounters counters;
    ModbusRegisterMap map{&modbus.server()};
    ParameterGroupSwitch groups{&params};
    ModbusCommands commands{{&modbus.server(), &map, &counters, &groups, &params, &log}};
    QObject receiver;
};

// A restart starts the running program again, so here the expected program is the test's own path.
QString Restarted() { return QCoreApplication::applicationFilePath(); }
}  // namespace

class TestModbusCommands : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The log lines are compared with literal texts, so the text table and the language have
        // to be set before the first command writes one.
        FillTextTable();
        LanguageIndex = 1;
    }

    void clearCounts()
    {
        Station station;
        // The value written carries no meaning: 1234 here, and 0 and 1 in later tests, all clear
        // the counts.
        station.Write(ModbusRegisterMap::CommandClearCounts, {1234});
        QCOMPARE(station.counters.ToText(), ProductionCounters().ToText());
        QCOMPARE(ReadFile("count.txt"), ProductionCounters().ToText());
        QCOMPARE(ReadRegisters(station.modbus.server(), 50, 12), QVector<int>(12, 0));
        QCOMPARE(LogLines(), QStringList{"The count has been cleared (Modbus 192.168.1.20)"});
        QVERIFY(station.os.calls.isEmpty());
    }

    void switchRestoresThenRestarts()
    {
        Station station;
        station.Write(ModbusRegisterMap::CommandGroupSwitch, {GroupTree::Alpha});
        QCOMPARE(GroupTree::ParamOwner("PARAM.db"), QString("alpha"));
        QCOMPARE(ReadFile("cammer11/template0.bmp"), QByteArray("alpha 11"));
        QCOMPARE(ReadFile("sysadd.txt"), QByteArray("1\n"));
        QCOMPARE(LogLines(), QStringList{"Restore the parameter group to alpha (Modbus 192.168.1.20)"});
        // The order is part of the check: the new process is started before this one exits, and
        // the exit is the last call.
        QCOMPARE(station.os.calls, (QStringList{"sleep 300", "sleep 500", "sleep 3000", Restarted(), "exit 0"}));
        // After a restart that worked both databases stay closed; restartThatDoesNotStartReopens()
        // covers the other outcome.
        QVERIFY(!ParamOpen());
        QVERIFY(!station.log.IsOpen());
    }

    void clearComesBeforeTheSwitch()
    {
        Station station;
        // One request covers two neighbouring registers: 0 goes to the counter clear and the group
        // number to the switch. The clear has to run first because the switch ends in leaving the
        // program.
        station.Write(ModbusRegisterMap::CommandClearCounts, {0, GroupTree::Alpha});
        QCOMPARE(LogLines(), (QStringList{"The count has been cleared (Modbus 192.168.1.20)",
                                          "Restore the parameter group to alpha (Modbus 192.168.1.20)"}));
        QCOMPARE(ReadFile("count.txt"), ProductionCounters().ToText());
        QCOMPARE(station.os.count("exit"), 1);
    }

    void noSwitch_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("line");
        // The cast to int matches the column's type; QTest rejects a row whose value has another
        // type.
        QTest::newRow("same group") << int(GroupTree::Beta)
                                    << "Parameter group 2 is already in use (Modbus 192.168.1.20)";
        QTest::newRow("unknown group") << 9 << "Parameter group 9 does not exist, not switched (Modbus 192.168.1.20)";
    }
    void noSwitch()
    {
        QFETCH(int, index);
        QFETCH(QString, line);
        Station station;
        // Taken after the station is set up, so the comparison shows just what the command
        // changed. The log file is left out on both sides because the refusal itself adds a row to
        // it.
        const auto before = GroupTree::Working();
        station.Write(ModbusRegisterMap::CommandGroupSwitch, {quint16(index)});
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
        // A default-constructed result stands for a program that did not start. The switch then
        // must not exit, and has to open again what it closed.
        OsActions::Result refused;
        station.os.setAnswer(Restarted(), refused);
        station.Write(ModbusRegisterMap::CommandGroupSwitch, {GroupTree::Alpha});
        QCOMPARE(LogLines(), (QStringList{"Restore the parameter group to alpha (Modbus 192.168.1.20)",
                                          "Restart failed, databases reopened"}));
        QCOMPARE(station.os.count("exit"), 0);
        QVERIFY(ParamOpen());
        QVERIFY(station.log.IsOpen());
    }

    void writesFromOtherPeersAreIgnored()
    {
        Station station("writers=10.0.0.1\n");
        // Both commands are in the request, so a refused peer is shown to reach neither the
        // counters nor the parameter group.
        station.Write(ModbusRegisterMap::CommandClearCounts, {1, GroupTree::Alpha});
        QCOMPARE(LogLines(), QStringList());
        QCOMPARE(station.counters.mouldsTotal, 70000u);
        QCOMPARE(GroupTree::ParamOwner("PARAM.db"), QString("working"));
        QVERIFY(station.os.calls.isEmpty());

        // The same station obeys the listed peer, so the refusal above came from the sender and
        // not from the request.
        station.Write(ModbusRegisterMap::CommandClearCounts, {1}, "10.0.0.1");
        QCOMPARE(station.counters.mouldsTotal, 0u);
    }

    void otherRegistersAreNoCommands()
    {
        Station station;
        // Registers 2 to 4 are written, none of which is a command register.
        station.Write(2, {1, 1, 1});
        QCOMPARE(LogLines(), QStringList());
        QCOMPARE(station.counters.mouldsTotal, 70000u);
        QVERIFY(station.os.calls.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestModbusCommands)
#include "tst_modbuscommands.moc"
