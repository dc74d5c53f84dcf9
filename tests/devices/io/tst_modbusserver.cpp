// The Modbus TCP server over loopback: request bytes in, reply bytes out, registers and write
// notifications after; exception responses for what cannot be served, silence for other units; split,
// pipelined and foreign requests; the writer list; a start-up that goes on when the port cannot be had.
#include <QtTest>

#include <QTcpServer>

#include "platform/appsettings.h"
#include "modbustestclient.h"
#include "modbustestserver.h"

using IntList = QList<int>;

namespace {
QByteArray Bytes(const char *hex) { return QByteArray::fromHex(hex); }

// Read register i holds 0x1100 + i, so every reply shows which registers it carries.
void FillReadTable(ModbusServer &server)
{
    QVector<quint16> values;
    for (int i = 0; i < ModbusServer::RegisterCount; ++i)
        values << quint16(0x1100 + i);
    server.SetRegisters(0, values);
}

// Builds the reply expected for registers filled by FillReadTable; without that call the values
// would not match. The size is 9 + 2 * count bytes, so one register makes 11 and two make 13, the
// numbers the tests pass to receive.
QByteArray ReadReply(int transaction, int start, int count)
{
    // Five bytes: the transaction id set below, protocol 0 and the high byte of the length. That
    // high byte can stay 0 because the largest read, 125 registers, has length 3 + 250 = 253.
    QByteArray b = Bytes("0000000000");
    b[0] = char(transaction >> 8);
    b[1] = char(transaction);
    b.append(char(3 + 2 * count)).append('\x01').append('\x03').append(char(2 * count));
    for (int i = 0; i < count; ++i) {
        // Registers go out high byte first. Register 499 gives 0x1100 + 499 = 0x12F3, so the high
        // byte changes within the table as well.
        const int v = 0x1100 + start + i;
        b.append(char(v >> 8)).append(char(v & 0xFF));
    }
    return b;
}

// A read that is always served; sent after a request, its reply shows that nothing came before it.
const QByteArray Probe = ModbusTestClient::readRequest(0x7777, 1, 0, 1);
// Valid only on a server whose read table was filled. Tests that skip FillReadTable can compare no
// more than its size.
const QByteArray ProbeReply = ReadReply(0x7777, 0, 1);
}  // namespace

// Each test starts its own server, so registers and logged writes do not carry over from one test
// or data row to the next. Where a request should get no answer, the Probe behind it ends the
// wait: its reply has to be the first thing to arrive.
class TestModbusServer : public QObject
{
    Q_OBJECT
private slots:
    void requests_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<IntList>("written");
        QTest::addColumn<IntList>("values");

        QTest::newRow("read 2 from 0") << Bytes("000100000006010300000002")
                                       << Bytes("00010000000701030411001101") << IntList() << IntList();
        // The reply to a write repeats the start and the quantity but not the values, so it is 12
        // bytes however many registers were written.
        QTest::newRow("write 5 into register 1") << Bytes("00020000000901100001000102" "0005")
                                                 << Bytes("000200000006011000010001") << IntList{1} << IntList{5};
        // 125 is the most one read may ask for: 250 data bytes make a length of 253, while 126
        // would make 255, more than the 254 a frame can have.
        QTest::newRow("read of 125 registers") << ModbusTestClient::readRequest(6, 1, 10, 125) << ReadReply(6, 10, 125)
                                              << IntList() << IntList();
        QTest::newRow("read of the last register") << ModbusTestClient::readRequest(7, 1, 499, 1) << ReadReply(7, 499, 1)
                                                  << IntList() << IntList();
        QTest::newRow("transaction id holding a function code")
            << Bytes("061000000006010300020001") << ReadReply(0x0610, 2, 1) << IntList() << IntList();
        QTest::newRow("write values that look like a read request")
            << Bytes("00080000000f0110000a000408" "0006010300000002") << Bytes("000800000006011000" "0a0004")
            << IntList{10, 11, 12, 13} << IntList{0x0006, 0x0103, 0x0000, 0x0002};
        // Registers 377 to 499 are 123, the most one write may carry, and they end exactly at the
        // last register. The values run on from 0x4279 without a repeat, as 123 is below 256, so a
        // shifted or skipped register shows up.
        IntList lastRegisters, lastValues;
        QVector<quint16> lastWords;
        for (int i = 377; i < ModbusServer::RegisterCount; ++i) {
            lastRegisters << i;
            lastValues << 0x4200 + i % 256;
            lastWords << quint16(0x4200 + i % 256);
        }
        QTest::newRow("write of 123 registers up to 499")
            << ModbusTestClient::writeRequest(0x1d, 1, 377, lastWords) << Bytes("001d00000006011001790" "07b")
            << lastRegisters << lastValues;
        // Refused with an exception response: transaction and protocol as asked, length 3, unit, the
        // function with its high bit set, the exception code; nothing stored.
        QTest::newRow("function 4: illegal function")
            << Bytes("000f00000006010400000001") << Bytes("000f000000030184" "01") << IntList() << IntList();
        QTest::newRow("function 6: illegal function")
            << Bytes("001000000006010600010005") << Bytes("0010000000030186" "01") << IntList() << IntList();
        // Length 2 is the unit and the function alone, the shortest request that can be framed.
        // The function has to be refused without looking for data behind it; 2b with the high bit
        // set is ab.
        QTest::newRow("function 2b with no data: illegal function")
            << Bytes("00130000000201" "2b") << Bytes("00130000000301ab" "01") << IntList() << IntList();
        QTest::newRow("read of 0 registers: illegal value")
            << Bytes("000500000006010300000000") << Bytes("0005000000030183" "03") << IntList() << IntList();
        QTest::newRow("read of 126 registers: illegal value")
            << ModbusTestClient::readRequest(10, 1, 0, 126) << Bytes("000a000000030183" "03") << IntList() << IntList();
        // Length 7 where a read has 6: the request frames well, and start and quantity are in
        // range, so only the surplus byte can be the reason for the refusal.
        QTest::newRow("read with a byte too many: illegal value")
            << Bytes("00120000000701030000000100") << Bytes("0012000000030183" "03") << IntList() << IntList();
        // Length 4 ends after the start address. The quantity must not be taken from bytes beyond
        // the frame, where the Probe follows.
        QTest::newRow("read with its quantity missing: illegal value")
            << Bytes("001400000004010300" "00") << Bytes("0014000000030183" "03") << IntList() << IntList();
        QTest::newRow("write of 0 registers: illegal value")
            << Bytes("000900000007011000050000" "00") << Bytes("0009000000030190" "03") << IntList() << IntList();
        // Quantity 007c is 124 and byte count f8 is 248, so these two agree, but just one value
        // follows. A complete request would need length 7 + 248 = 255, which the framer turns down
        // before the server could answer.
        QTest::newRow("write of 124 registers: illegal value")
            << Bytes("001500000009011000000" "07cf80001") << Bytes("0015000000030190" "03")
            << IntList() << IntList();
        // Quantity 2 and byte count 4 agree with each other, but the frame ends after one value of
        // 2 bytes.
        QTest::newRow("write with fewer values than its quantity: illegal value")
            << Bytes("001100000009011000000002040007") << Bytes("0011000000030190" "03") << IntList() << IntList();
        // Here the byte count 4 matches the 4 data bytes, and only the quantity of 1 disagrees.
        // Comparing the byte count with the frame length alone would let it through.
        QTest::newRow("write whose byte count is not twice its quantity: illegal value")
            << Bytes("00160000000b011000000001040007" "0008") << Bytes("0016000000030190" "03") << IntList() << IntList();
        // Three data bytes where 4 are announced: the second value is cut in half.
        QTest::newRow("write with a byte count but fewer values: illegal value")
            << Bytes("00170000000a011000000002040007" "00") << Bytes("0017000000030190" "03") << IntList() << IntList();
        // Length 6 ends right after the quantity, so the length has to be checked before the byte
        // count is read.
        QTest::newRow("write cut before its byte count: illegal value")
            << Bytes("0018000000060110000000" "01") << Bytes("0018000000030190" "03") << IntList() << IntList();
        // 01f2 is 498, so the read would reach register 502. It is refused as a whole; the two
        // registers that exist are not sent.
        QTest::newRow("read 5 from 498: illegal address")
            << Bytes("000300000006010301f20005") << Bytes("0003000000030183" "02") << IntList() << IntList();
        QTest::newRow("read 490 to 509: illegal address")
            << ModbusTestClient::readRequest(0x19, 1, 490, 20) << Bytes("0019000000030183" "02") << IntList() << IntList();
        QTest::newRow("read from 500: illegal address")
            << ModbusTestClient::readRequest(11, 1, 500, 1) << Bytes("000b000000030183" "02") << IntList() << IntList();
        // 65535 + 125 is 65660, which in 16 bits wraps round to 124 and would look like a valid
        // end. The range check needs a wider type.
        QTest::newRow("read 125 from 65535: illegal address")
            << ModbusTestClient::readRequest(0x1a, 1, 65535, 125) << Bytes("001a000000030183" "02") << IntList() << IntList();
        // 01f3 is 499, which does exist. The whole range has to be checked before the first value
        // is stored, or register 499 would keep the 1.
        QTest::newRow("write 3 from 499: illegal address, nothing stored")
            << Bytes("00040000000d011001f3000306" "000100020003") << Bytes("0004000000030190" "02") << IntList() << IntList();
        QTest::newRow("write 499 and 500: illegal address, nothing stored")
            << ModbusTestClient::writeRequest(0x1b, 1, 499, {7, 8}) << Bytes("001b000000030190" "02") << IntList() << IntList();
        QTest::newRow("write from 500: illegal address")
            << ModbusTestClient::writeRequest(12, 1, 500, {1}) << Bytes("000c000000030190" "02") << IntList() << IntList();
        // Another unit: no reply at all.
        QTest::newRow("read for unit 2") << ModbusTestClient::readRequest(13, 2, 0, 1) << QByteArray() << IntList() << IntList();
        // Unit 0 counts as foreign like unit 2: the write is neither answered nor carried out.
        QTest::newRow("write for unit 0") << ModbusTestClient::writeRequest(14, 0, 0, {1}) << QByteArray() << IntList()
                                         << IntList();
        // For unit 1 the same request gets an illegal function exception. Silence here shows that
        // the unit is checked before the function.
        QTest::newRow("function 6 for unit 2") << Bytes("001c00000006020600010005") << QByteArray() << IntList() << IntList();
    }
    void requests()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, reply);
        QFETCH(IntList, written);
        QFETCH(IntList, values);
        ModbusTestServer test;
        QVERIFY(test.server().IsListening());
        FillReadTable(test.server());
        ModbusTestClient client;
        QVERIFY(client.connectTo(test.port()));

        // Request and Probe go out together, so the server also has to find where the request
        // ends, even when it refuses it.
        QVERIFY(client.send(request + Probe));
        // For a foreign unit reply is empty, and the Probe's reply has to come first. A stray
        // answer would push it back and break the comparison.
        QCOMPARE(client.receive(reply.size() + ProbeReply.size()).toHex(), (reply + ProbeReply).toHex());

        // A notification is queued before the reply is written, so it is here by now.
        QCoreApplication::processEvents();
        if (written.isEmpty()) {
            QCOMPARE(test.log().writes.size(), 0);
            // Goes through the whole table, so a value stored at a wrong address is found too.
            // Starting from 0xBEEF tells a stored 0 from a call that left value untouched. The
            // read table holds 0x1100 and up at this point, so the zeros also show that the two
            // tables are separate.
            for (int i = 0; i < ModbusServer::RegisterCount; ++i) {
                quint16 value = 0xBEEF;
                QVERIFY(test.server().GetWriteRegister(i, &value));
                QCOMPARE(int(value), 0);
            }
        } else {
            // One request makes one notification that lists all its registers, even for the write
            // of 123.
            QCOMPARE(test.log().writes.size(), 1);
            QCOMPARE(test.log().writes[0].first, written);
            QCOMPARE(test.log().writes[0].second, QStringLiteral("127.0.0.1"));
        }
        for (int i = 0; i < written.size(); ++i) {
            quint16 value = 0xBEEF;
            QVERIFY(test.server().GetWriteRegister(written[i], &value));
            QCOMPARE(int(value), values[i]);
        }
        // Nothing may follow the Probe's reply, such as a second answer to the request.
        QCOMPARE(client.pending(), QByteArray());
    }

    void requestSplitAcrossSegments()
    {
        ModbusTestServer test;
        FillReadTable(test.server());
        ModbusTestClient client;
        QVERIFY(client.connectTo(test.port()));
        // Turns off the merging of small packets, so that the 29 bytes of the stream tend to reach
        // the server one by one and not as whole requests.
        client.socket().setSocketOption(QAbstractSocket::LowDelayOption, 1);
        const QByteArray stream = Bytes("002100000006010300030002") + ModbusTestClient::writeRequest(0x22, 1, 7, {9, 8});
        for (char c : stream)
            QVERIFY(client.send(QByteArray(1, c)));
        // 13 bytes for the read of two registers and 12 for the write, in the order the requests
        // were sent.
        QCOMPARE(client.receive(13 + 12).toHex(), (ReadReply(0x21, 3, 2) + Bytes("002200000006011000070002")).toHex());
        QTRY_COMPARE(test.log().writes.size(), 1);
        QCOMPARE(test.log().writes[0].first, (IntList{7, 8}));
    }

    void pipelinedRequestsAreAllServedInOrder_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QByteArray>("replies");
        const QByteArray read = ModbusTestClient::readRequest(1, 1, 0, 2);
        const QByteArray write = ModbusTestClient::writeRequest(2, 1, 0, {3});
        const QByteArray writeReply = Bytes("000200000006011000000001");
        QTest::newRow("read then write") << read + write << ReadReply(1, 0, 2) + writeReply;
        // The read still returns 0x1100 for register 0 although the write before it stored 3
        // there: what clients write does not change what they read.
        QTest::newRow("write then read") << write + read << writeReply + ReadReply(1, 0, 2);
        QTest::newRow("foreign unit before a read keeps out of the way")
            << ModbusTestClient::readRequest(5, 2, 0, 2) + ModbusTestClient::readRequest(9, 1, 4, 1) << ReadReply(9, 4, 1);
        // All ten carry the same transaction id, and each has to get its own reply; repeated ids
        // are not merged.
        QTest::newRow("ten reads") << read.repeated(10) << ReadReply(1, 0, 2).repeated(10);
    }
    void pipelinedRequestsAreAllServedInOrder()
    {
        QFETCH(QByteArray, stream);
        QFETCH(QByteArray, replies);
        ModbusTestServer test;
        FillReadTable(test.server());
        ModbusTestClient client;
        QVERIFY(client.connectTo(test.port()));
        QVERIFY(client.send(stream + Probe));
        QCOMPARE(client.receive(replies.size() + ProbeReply.size()).toHex(), (replies + ProbeReply).toHex());
    }

    // The parts of two requests arrive interleaved, the first cut after 6 bytes and the second
    // after 9. With one buffer for all clients the server would see 6 bytes of one followed by 9
    // of the other and answer neither properly.
    void clientsHaveTheirOwnBuffers()
    {
        ModbusTestServer test;
        FillReadTable(test.server());
        ModbusTestClient first;
        ModbusTestClient second;
        QVERIFY(first.connectTo(test.port()));
        QVERIFY(second.connectTo(test.port()));
        const QByteArray a = ModbusTestClient::readRequest(0xA, 1, 1, 1);
        const QByteArray b = ModbusTestClient::readRequest(0xB, 1, 2, 1);
        QVERIFY(first.send(a.left(6)));
        QVERIFY(second.send(b.left(9)));
        QVERIFY(first.send(a.mid(6)));
        QVERIFY(second.send(b.mid(9)));
        QCOMPARE(first.receive(11).toHex(), ReadReply(0xA, 1, 1).toHex());
        QCOMPARE(second.receive(11).toHex(), ReadReply(0xB, 2, 1).toHex());
    }

    void unframeableStreamClosesOnlyThatClient()
    {
        ModbusTestServer test;
        ModbusTestClient bad;
        ModbusTestClient good;
        QVERIFY(bad.connectTo(test.port()));
        QVERIFY(good.connectTo(test.port()));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Modbus client 127.0.0.1 sent a header that is not Modbus TCP"));
        // Protocol 0005 breaks the framing, and with it any way to tell where the next request
        // starts. The server closes the connection instead of answering with an exception.
        QVERIFY(bad.send(Bytes("000100050006010300000001")));
        // The state is looked at first because waitForDisconnected returns false on a socket that
        // is already disconnected.
        QVERIFY(bad.socket().state() == QAbstractSocket::UnconnectedState || bad.socket().waitForDisconnected(5000));
        // The read table is not filled in this test, so only the size of the reply is compared
        // below. That is enough to show the other client is still served.
        QVERIFY(good.send(Probe));
        QCOMPARE(good.receive(ProbeReply.size()).size(), ProbeReply.size());
    }

    // The list governs writes only: the peer it leaves out still gets its read answered. The
    // refused write gets no reply at all, not even an exception, so the Probe's reply comes first.
    void writerListRefusesOtherPeers()
    {
        ModbusTestServer test("writers=127.9.8.7\n");
        FillReadTable(test.server());
        ModbusTestClient client;
        QVERIFY(client.connectTo(test.port()));
        QTest::ignoreMessage(QtWarningMsg, "Modbus write from 127.0.0.1 refused: not in modbus/writers");
        QVERIFY(client.send(ModbusTestClient::writeRequest(1, 1, 0, {1}) + Probe));
        QCOMPARE(client.receive(ProbeReply.size()).toHex(), ProbeReply.toHex());
        QCoreApplication::processEvents();
        QCOMPARE(test.log().writes.size(), 0);
        quint16 value = 0xBEEF;
        QVERIFY(test.server().GetWriteRegister(0, &value));
        QCOMPARE(int(value), 0);
    }

    void mistypedWriterListAdmitsNobody_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("warning");
        // The setting is there but yields no entry. It must count as a list with nobody on it, not
        // as no list, and it gives no warning of its own.
        QTest::newRow("only a separator") << QByteArray("writers=,\n") << QString();
        QTest::newRow("separated by semicolons") << QByteArray("writers=127.0.0.1;127.0.0.2\n")
                                                 << "modbus/writers holds \";\" (entries are separated by commas); nobody may write";
        QTest::newRow("quoted, separated by semicolons") << QByteArray("writers=\"127.0.0.1;127.0.0.2\"\n")
                                                         << "modbus/writers holds \";\" (entries are separated by commas); nobody may write";
    }
    void mistypedWriterListAdmitsNobody()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QString, warning);
        // An announced message that never comes fails the test, so the row without a warning must
        // not announce one. This stands before the server is made so that a warning at start-up is
        // caught as well.
        if (!warning.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
        ModbusTestServer test(settings);
        FillReadTable(test.server());
        ModbusTestClient client;
        QVERIFY(client.connectTo(test.port()));
        QTest::ignoreMessage(QtWarningMsg, "Modbus write from 127.0.0.1 refused: not in modbus/writers");
        QVERIFY(client.send(ModbusTestClient::writeRequest(1, 1, 0, {1}) + Probe));
        QCOMPARE(client.receive(ProbeReply.size()).toHex(), ProbeReply.toHex());
        QCoreApplication::processEvents();
        QCOMPARE(test.log().writes.size(), 0);
    }

    void writerListAdmitsListedPeers()
    {
        ModbusTestServer test("writers=127.9.8.7, 127.0.0.0/8\n");
        ModbusTestClient client;
        QVERIFY(client.connectTo(test.port()));
        QVERIFY(client.send(ModbusTestClient::writeRequest(1, 1, 1, {4})));
        QCOMPARE(client.receive(12).toHex(), QByteArray("000100000006011000010001"));
        QTRY_COMPARE(test.log().writes.size(), 1);
        QCOMPARE(test.log().writes[0].second, QStringLiteral("127.0.0.1"));
    }

    void registerSettersStayInTheTable()
    {
        ModbusTestServer test;
        ModbusServer &server = test.server();
        server.SetRegister(0, 0x12345);  // low 16 bits
        server.SetRegister(499, 7);
        // 500 is one past the end and -1 one before the start; both calls have to be dropped
        // without touching a neighbour.
        server.SetRegister(500, 8);
        server.SetRegister(-1, 9);
        // Registers 496 to 499 take 1 to 4, and the 5 and 6 that would land on 500 and 501 are
        // dropped. The 7 set in register 499 above is replaced by 4.
        server.SetRegisters(496, {1, 2, 3, 4, 5, 6});
        ModbusTestClient client;
        QVERIFY(client.connectTo(test.port()));
        QVERIFY(client.send(ModbusTestClient::readRequest(1, 1, 0, 1) + ModbusTestClient::readRequest(2, 1, 495, 5)));
        // Register 0 reads 2345, the low half of 0x12345. The second reply starts at 495, which
        // was never set, so it reads 0 before the values 1 to 4.
        QCOMPARE(client.receive(11 + 19).toHex(),
                 QByteArray("0001000000050103022345" "00020000000d01030a" "0000" "0001000200030004"));
        quint16 value = 0xBEEF;
        QVERIFY(!server.GetWriteRegister(500, &value));
        QVERIFY(!server.GetWriteRegister(-1, &value));
        // A refused register leaves the caller's variable as it was, so the return value has to be
        // checked before value is used.
        QCOMPARE(int(value), 0xBEEF);
    }

    // A server made to listen later takes no port until it is told to, so what it first serves is what
    // its owner filled in.
    void listensOnlyOnceItIsTold()
    {
        TestWorkDir dir;
        // With port 0 the system picks a free port, and ListeningPort tells which once the server
        // listens; before that it is 0.
        dir.writeSettings("[modbus]\nport=0\nlistenAddress=127.0.0.1\n");
        ModbusServer server(ModbusServer::Listening::Later);
        QVERIFY(!server.IsListening());
        QCOMPARE(int(server.ListeningPort()), 0);
        // Set before Listen, so even the first client to connect reads 3 here and not an empty
        // table.
        server.SetRegister(2, 3);
        server.Listen();
        QVERIFY(server.IsListening());
        ModbusTestClient client;
        QVERIFY(client.connectTo(server.ListeningPort()));
        QVERIFY(client.send(ModbusTestClient::readRequest(1, 1, 2, 1)));
        QCOMPARE(client.receive(11).toHex(), QByteArray("000100000005010302" "0003"));
    }

    void startUpGoesOnWithoutAServer_data()
    {
        QTest::addColumn<bool>("holdPort");
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("warning");
        // The warning is matched as a regular expression because the port number is only known
        // when the test runs.
        QTest::newRow("port held by another program") << true << QByteArray() << "Modbus server cannot listen on 127.0.0.1 port .*";
        QTest::newRow("listen address not an address") << false << QByteArray("listenAddress=panel-pc\n")
                                                       << "modbus/listenAddress is not an address; no Modbus server";
    }
    void startUpGoesOnWithoutAServer()
    {
        QFETCH(bool, holdPort);
        QFETCH(QByteArray, settings);
        QFETCH(QString, warning);
        // Lives until the end of the test, so the port stays taken while the server tries to
        // listen on it.
        QTcpServer holder;
        if (holdPort) {
            QVERIFY(holder.listen(QHostAddress::LocalHost, 0));
            settings = "port=" + QByteArray::number(holder.serverPort()) + "\n";
        }
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
        TestWorkDir dir;
        // A row's own lines come after the default address. For the second row the expected
        // warning appears only if the later listenAddress wins.
        dir.writeFile(AppSettings::FileName(), "[modbus]\nlistenAddress=127.0.0.1\n" + settings);
        // The file was written directly, so the settings are read again before the server is made.
        AppSettings::Reload();
        ModbusServer server;  // returns although it could not listen
        QVERIFY(!server.IsListening());
        // The register calls keep working without a socket, so callers need not ask whether the
        // server listens. SetRegister fills the table clients read, and the write register below
        // therefore stays 0.
        server.SetRegister(0, 1);
        quint16 value = 0xBEEF;
        QVERIFY(server.GetWriteRegister(0, &value));
        QCOMPARE(int(value), 0);
    }
};

QTEST_GUILESS_MAIN(TestModbusServer)
#include "tst_modbusserver.moc"
