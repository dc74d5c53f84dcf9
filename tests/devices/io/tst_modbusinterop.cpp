// The Modbus server with a real Modbus client (libmodbus) on loopback: reads, writes with their
// notification, and requests the server does not serve, which the client sees as time-outs.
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

    void unservedRequestsGetNoReply_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("read from 500") << 0;
        QTest::newRow("read for unit 2") << 1;
        QTest::newRow("single-register write (function 6)") << 2;
    }
    void unservedRequestsGetNoReply()
    {
        QFETCH(int, kind);
        ModbusTestServer test;
        Client client(test.port());
        QVERIFY2(client.get(), modbus_strerror(errno));
        modbus_set_response_timeout(client.get(), 0, 200000);
        uint16_t read = 0;
        int rc = 0;
        if (kind == 0) {
            rc = modbus_read_registers(client.get(), 500, 1, &read);
        } else if (kind == 1) {
            modbus_set_slave(client.get(), 2);
            rc = modbus_read_registers(client.get(), 0, 1, &read);
            modbus_set_slave(client.get(), 1);
        } else {
            rc = modbus_write_register(client.get(), 0, 1);
        }
        QCOMPARE(rc, -1);
        QCOMPARE(errno, ETIMEDOUT);
        QCOMPARE(modbus_read_registers(client.get(), 0, 1, &read), 1);
        QCoreApplication::processEvents();
        QCOMPARE(test.log().writes.size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestModbusInterop)
#include "tst_modbusinterop.moc"
