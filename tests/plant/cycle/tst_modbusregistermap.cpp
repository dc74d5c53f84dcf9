// The read table as the supervisory system reads it: 32-bit values high half first, counters of the cameras
// in use only, verdict codes 1 and 2, signed temperatures, the registers of an earlier, longer list cleared by a shorter one,
// and no running state and no verdict while the IO board is away.
#include <QtTest>

#include "plant/cycle/modbusregistermap.h"
#include "plant/cycle/productioncounters.h"
#include "modbusreadback.h"
#include "modbustestserver.h"

using Values = QVector<int>;

class TestModbusRegisterMap : public QObject
{
    Q_OBJECT
private slots:
    void counts()
    {
        ModbusTestServer test;
        ModbusServer &server = test.server();
        server.SetRegisters(0, QVector<quint16>(ModbusServer::RegisterCount, 0x7777));
        ProductionCounters counters;
        counters.cameraTotal[0] = 12;
        counters.cameraNg[0] = 1;
        counters.cameraTotal[1] = 70000;
        counters.cameraNg[1] = 3;
        counters.cameraTotal[2] = 99;  // camera not in use
        counters.mouldsTotal = 0x12345678;
        counters.mouldsNg = 0x00010002;
        ModbusRegisterMap(&server).WriteCounts(counters, 2);

        QCOMPARE(ReadRegisters(server, 50, 6), (Values{0x1234, 0x5678, 1, 2, 0x1233, 0x5676}));
        QCOMPARE(ReadRegisters(server, 56, 6), (Values{0, 12, 0, 1, 0, 11}));
        QCOMPARE(ReadRegisters(server, 62, 6), (Values{1, 4464, 0, 3, 1, 4461}));
        QCOMPARE(ReadRegisters(server, 68, 2), (Values{0x7777, 0x7777}));
        QCOMPARE(ReadRegisters(server, 49, 1), Values{0x7777});
    }

    void okNeverBelowZero()
    {
        ProductionCounters counters;
        counters.cameraTotal[0] = 1;
        counters.cameraNg[0] = 2;
        counters.mouldsNg = 7;
        const QVector<quint16> block = ModbusRegisterMap::CountBlock(counters, 1);
        QCOMPARE(block.size(), 12);
        QCOMPARE(block.mid(4, 2), (QVector<quint16>{0, 0}));  // 54-55, not 4 294 967 289
        QCOMPARE(block.mid(10), (QVector<quint16>{0, 0}));
    }

    void temperatures_data()
    {
        QTest::addColumn<Values>("list");
        QTest::addColumn<Values>("registers");  // 200 .. 205
        QTest::newRow("minus 5 first") << Values{-5} << Values{65535, 65531, 0x7777, 0x7777, 0x7777, 0x7777};
        QTest::newRow("three values in order") << Values{250, 0x12345678, -70000}
                                               << Values{0, 250, 0x1234, 0x5678, 0xFFFE, 0xEE90};
        QTest::newRow("empty list leaves all") << Values{} << Values(6, 0x7777);
    }
    void temperatures()
    {
        QFETCH(Values, list);
        QFETCH(Values, registers);
        ModbusTestServer test;
        ModbusServer &server = test.server();
        server.SetRegisters(0, QVector<quint16>(ModbusServer::RegisterCount, 0x7777));
        ModbusRegisterMap(&server).WriteTemperatures(list);
        QCOMPARE(ReadRegisters(server, 200, 6), registers);
    }

    // A supervisor reading after a check that measured less (a camera without a new picture) reads 0,
    // not a temperature of the check before.
    void shorterListClearsTheEarlierValues_data()
    {
        QTest::addColumn<Values>("before");
        QTest::addColumn<Values>("after");
        QTest::addColumn<Values>("registers");  // 200 .. 205
        QTest::newRow("nothing measured after 250") << Values{250} << Values{} << Values{0, 0, 0x7777, 0x7777, 0x7777, 0x7777};
        QTest::newRow("one value after three")
            << Values{1, 2, 3} << Values{-5} << Values{65535, 65531, 0, 0, 0, 0};
        QTest::newRow("longer list after a shorter one") << Values{7} << Values{8, 9} << Values{0, 8, 0, 9, 0x7777, 0x7777};
    }
    void shorterListClearsTheEarlierValues()
    {
        QFETCH(Values, before);
        QFETCH(Values, after);
        QFETCH(Values, registers);
        ModbusTestServer test;
        ModbusServer &server = test.server();
        server.SetRegisters(0, QVector<quint16>(ModbusServer::RegisterCount, 0x7777));
        ModbusRegisterMap map(&server);
        map.WriteTemperatures(before);
        map.WriteTemperatures(after);
        QCOMPARE(ReadRegisters(server, 200, 6), registers);
    }

    void longListIsCutAtTheTableEnd()
    {
        ModbusTestServer test;
        ModbusServer &server = test.server();
        Values list;
        for (int n = 0; n < 160; ++n)
            list << n + 1;
        ModbusRegisterMap(&server).WriteTemperatures(list);
        QCOMPARE(ReadRegisters(server, 496, 4), (Values{0, 149, 0, 150}));
    }

    void verdicts()
    {
        ModbusTestServer test;
        ModbusServer &server = test.server();
        ModbusRegisterMap::CameraVerdict ok;
        ModbusRegisterMap::CameraVerdict hot;
        hot.overallOk = false;
        hot.temperatureOk = false;
        ModbusRegisterMap map(&server);
        map.WriteVerdicts({ok, hot});
        QCOMPARE(ReadRegisters(server, 150, 9), (Values{2, 1, 2, 1, 1, 1, 2, 1, 2}));
        map.WriteVerdicts({ok, ok});
        QCOMPARE(ReadRegisters(server, 150, 9), (Values{1, 1, 1, 1, 1, 1, 1, 1, 1}));
    }

    void stateRegisters()
    {
        ModbusTestServer test;
        ModbusServer &server = test.server();
        ModbusRegisterMap map(&server);
        map.SetRunning(true);
        map.SetNgStopPosition(2);
        map.SetGroupIndex(3);
        QCOMPARE(ReadRegisters(server, 0, 3), (Values{1, 2, 3}));
        map.SetRunning(false);
        map.SetNgStopPosition(0);
        QCOMPARE(ReadRegisters(server, 0, 3), (Values{0, 0, 3}));
    }

    void whileTheBoardIsAway_data()
    {
        QTest::addColumn<bool>("runningAfter");  // what detection does while the board is away
        QTest::addColumn<bool>("verdictMeanwhile");
        QTest::newRow("lost and back") << true << false;
        QTest::newRow("the operator stops meanwhile") << false << false;
        QTest::newRow("a verdict meanwhile (a manual capture) is read") << true << true;
    }
    // The machine's moulds are not judged without the board: detection reads as not running and no
    // verdict is read until one is reached; once the board is back both read as the plant has them.
    void whileTheBoardIsAway()
    {
        QFETCH(bool, runningAfter);
        QFETCH(bool, verdictMeanwhile);
        ModbusTestServer test;
        ModbusServer &server = test.server();
        ModbusRegisterMap::CameraVerdict ok;
        ModbusRegisterMap::CameraVerdict ng;
        ng.overallOk = ng.ordinaryOk = false;
        ModbusRegisterMap map(&server);
        map.SetRunning(true);
        map.WriteVerdicts({ok, ok});
        map.SetBoardAway(true);
        QCOMPARE(ReadRegisters(server, 0, 1), Values{0});
        QCOMPARE(ReadRegisters(server, 150, 9), Values(9, 0));

        map.SetRunning(runningAfter);
        if (verdictMeanwhile)
            map.WriteVerdicts({ng, ok});
        const Values last = verdictMeanwhile ? Values{2, 2, 1, 2, 2, 1, 1, 1, 1} : Values(9, 1);
        QCOMPARE(ReadRegisters(server, 0, 1), Values{0});
        QCOMPARE(ReadRegisters(server, 150, 9), verdictMeanwhile ? last : Values(9, 0));

        map.SetBoardAway(false);
        QCOMPARE(ReadRegisters(server, 0, 1), Values{runningAfter ? 1 : 0});
        QCOMPARE(ReadRegisters(server, 150, 9), last);
        // Away again: withheld again until the next verdict.
        map.SetBoardAway(true);
        QCOMPARE(ReadRegisters(server, 150, 9), Values(9, 0));
    }

    // A board away from the start: nothing was judged, and nothing is written over the verdicts.
    void boardAwayBeforeAnyVerdict()
    {
        ModbusTestServer test;
        ModbusServer &server = test.server();
        server.SetRegisters(150, QVector<quint16>(9, 0));
        ModbusRegisterMap map(&server);
        map.SetBoardAway(true);
        map.SetRunning(true);
        QCOMPARE(ReadRegisters(server, 0, 1), Values{0});
        map.SetBoardAway(false);
        QCOMPARE(ReadRegisters(server, 0, 1), Values{1});
        QCOMPARE(ReadRegisters(server, 150, 9), Values(9, 0));
    }
};

QTEST_GUILESS_MAIN(TestModbusRegisterMap)
#include "tst_modbusregistermap.moc"
