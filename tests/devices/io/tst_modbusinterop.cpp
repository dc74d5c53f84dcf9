// The Modbus server with a real Modbus client (libmodbus) on loopback: reads, writes with their
// notification, the exceptions of what the server cannot serve, and silence for another unit.
#include <QtTest>

#include <cerrno>
#include <modbus.h>

#include "modbustestserver.h"

namespace {
class Client
{
public:
    explicit Client(quint16 port) : ctx_(modbus_new_tcp("127.0.0.1", port))
    {
        if (ctx_ && modbus_connect(ctx_) != 0) {
            modbus_free(ctx_);
            ctx_ = nullptr;
        }
        if (ctx_)
            modbus_set_slave(ctx_, 1);
    }
    ~Client()
    {
        if (ctx_) {
            modbus_close(ctx_);
            modbus_free(ctx_);
        }
    }
    modbus_t *get() const { return ctx_; }

private:
    modbus_t *ctx_;
};
}  // namespace

class TestModbusInterop : public QObject
{
    Q_OBJECT
private slots:
    void readsRegisters_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("count");
        QTest::newRow("first registers") << 0 << 3;
        QTest::newRow("counters block") << 50 << 18;
        QTest::newRow("125 at once") << 200 << 125;
        QTest::newRow("last register") << 499 << 1;
    }
    void readsRegisters()
    {
        QFETCH(int, start);
        QFETCH(int, count);
        ModbusTestServer test;
        QVector<quint16> values;
        for (int i = 0; i < ModbusServer::RegisterCount; ++i)
            values << quint16(i * 131 + 7);
        test.server().SetRegisters(0, values);
        Client client(test.port());
        QVERIFY2(client.get(), modbus_strerror(errno));
        std::vector<uint16_t> read(size_t(count), 0);
        QCOMPARE(modbus_read_registers(client.get(), start, count, read.data()), count);
        for (int i = 0; i < count; ++i)
            QCOMPARE(int(read[size_t(i)]), int(values[start + i]));
    }

    void writesRegistersAndNotifies()
    {
        ModbusTestServer test;
        Client client(test.port());
        QVERIFY2(client.get(), modbus_strerror(errno));
        const uint16_t values[2] = {0, 3};  // clear counters, switch to group 3
        QCOMPARE(modbus_write_registers(client.get(), 0, 2, values), 2);
        QTRY_COMPARE(test.log().writes.size(), 1);
        QCOMPARE(test.log().writes[0].first, (QList<int>{0, 1}));
        QCOMPARE(test.log().writes[0].second, QStringLiteral("127.0.0.1"));
        quint16 group = 0;
        QVERIFY(test.server().GetWriteRegister(1, &group));
        QCOMPARE(int(group), 3);
        // A read on the same connection still lines up with its reply.
        uint16_t read = 0xFFFF;
        QCOMPARE(modbus_read_registers(client.get(), 0, 1, &read), 1);
        QCOMPARE(int(read), 0);
    }

    // What the server cannot serve comes back as the protocol's exception, which libmodbus turns into
    // its errno at once; nothing is stored.
    void refusedRequestsGetTheirException_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("error");
        QTest::newRow("single-register write (function 6)") << 0 << int(EMBXILFUN);
        QTest::newRow("input registers (function 4)") << 1 << int(EMBXILFUN);
        QTest::newRow("read of 0 registers") << 2 << int(EMBXILVAL);
        QTest::newRow("write whose byte count does not match") << 3 << int(EMBXILVAL);
        QTest::newRow("read of 490 to 509") << 4 << int(EMBXILADD);
        QTest::newRow("read from 500") << 5 << int(EMBXILADD);
        QTest::newRow("write of 499 and 500") << 6 << int(EMBXILADD);
    }
    void refusedRequestsGetTheirException()
    {
        QFETCH(int, kind);
        QFETCH(int, error);
        ModbusTestServer test;
        Client client(test.port());
        QVERIFY2(client.get(), modbus_strerror(errno));
        // An answer that does not come is a failure here, not a wait.
        modbus_set_response_timeout(client.get(), 2, 0);
        std::vector<uint16_t> read(20, 0);
        const uint16_t values[2] = {7, 8};
        errno = 0;
        int rc = 0;
        switch (kind) {
        case 0: rc = modbus_write_register(client.get(), 0, 1); break;
        case 1: rc = modbus_read_input_registers(client.get(), 0, 1, read.data()); break;
        case 2: rc = modbus_read_registers(client.get(), 0, 0, read.data()); break;
        case 3: {
            // Unit 1, function 16, register 0, quantity 2, byte count 2, one value.
            const uint8_t request[] = {1, 16, 0, 0, 0, 2, 2, 0, 7};
            QCOMPARE(modbus_send_raw_request(client.get(), request, sizeof request), int(sizeof request) + 6);
            uint8_t reply[MODBUS_TCP_MAX_ADU_LENGTH];
            rc = modbus_receive_confirmation(client.get(), reply);
            QCOMPARE(rc, 9);
            QCOMPARE(int(reply[7]), 0x90);
            rc = -1;
            errno = MODBUS_ENOBASE + reply[8];
            break;
        }
        case 4: rc = modbus_read_registers(client.get(), 490, 20, read.data()); break;
        case 5: rc = modbus_read_registers(client.get(), 500, 1, read.data()); break;
        case 6: rc = modbus_write_registers(client.get(), 499, 2, values); break;
        }
        QCOMPARE(rc, -1);
        QCOMPARE(errno, error);
        // The connection stays in step: the next request gets its own reply.
        uint16_t one = 0xFFFF;
        QCOMPARE(modbus_read_registers(client.get(), 0, 1, &one), 1);
        QCoreApplication::processEvents();
        QCOMPARE(test.log().writes.size(), 0);
        for (int r : {0, 1, 499}) {
            quint16 value = 0xBEEF;
            QVERIFY(test.server().GetWriteRegister(r, &value));
            QCOMPARE(int(value), 0);
        }
    }

    // Another unit is another device behind a gateway: the server keeps quiet and the client times out.
    void otherUnitGetsNoReply()
    {
        ModbusTestServer test;
        Client client(test.port());
        QVERIFY2(client.get(), modbus_strerror(errno));
        modbus_set_response_timeout(client.get(), 0, 200000);
        uint16_t read = 0;
        modbus_set_slave(client.get(), 2);
        QCOMPARE(modbus_read_registers(client.get(), 0, 1, &read), -1);
        QCOMPARE(errno, ETIMEDOUT);
        modbus_set_slave(client.get(), 1);
        QCOMPARE(modbus_read_registers(client.get(), 0, 1, &read), 1);
    }
};

QTEST_GUILESS_MAIN(TestModbusInterop)
#include "tst_modbusinterop.moc"
