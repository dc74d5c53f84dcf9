// The Modbus writer list: addresses, subnets, IPv4 peers seen through IPv6 sockets, and entries that
// do not parse (which must never open the list to everyone).
#include <QtTest>

#include "devices/io/peerallowlist.h"

// Runs each row of a table through the list's whole path: the entries go to PeerAllowList::Parse,
// the peer string becomes a QHostAddress, and the answer of Allows is compared with the expected
// one. Rows share no state, since each run parses a list of its own. The rows come in pairs that
// differ in one detail, so a failing row points at the rule that moved.
class TestPeerAllowList : public QObject
{
    Q_OBJECT
private slots:
    void allows_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("peer");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("empty list: everyone") << QStringList() << "127.1.2.3" << true;
        QTest::newRow("blank entry: everyone") << QStringList{" "} << "127.1.2.3" << true;
        QTest::newRow("listed address") << QStringList{"127.1.2.3"} << "127.1.2.3" << true;
        QTest::newRow("other address") << QStringList{"127.1.2.3"} << "127.1.2.4" << false;
        QTest::newRow("subnet") << QStringList{"127.168.5.0/24"} << "127.168.5.77" << true;
        QTest::newRow("outside the subnet") << QStringList{"127.168.5.0/24"} << "127.168.6.1" << false;
        QTest::newRow("IPv4 peer on an IPv6 socket") << QStringList{"127.0.0.1"} << "::ffff:127.0.0.1" << true;
        QTest::newRow("mapped subnet entry") << QStringList{"::ffff:127.0.0.0/104"} << "127.20.30.40" << true;
        QTest::newRow("IPv6 address") << QStringList{"::1"} << "::1" << true;
        QTest::newRow("commas in one quoted entry")
            << QStringList{"127.0.0.1, 127.0.0.2,127.0.0.3"} << "127.0.0.3" << true;
        QTest::newRow("a blank is no separator") << QStringList{"127.0.0.1", " 127.0.0.2 127.0.0.3"} << "127.0.0.3"
                                                 << false;
        // Two empty entries are what a lone comma splits into; unlike the single blank entry
        // above, they must not count as an empty list.
        QTest::newRow("only separators admit nobody") << QStringList{"", ""} << "127.1.2.3" << false;
        QTest::newRow("blanks and separators admit nobody") << QStringList{" ", " ", ""} << "127.1.2.3" << false;
        QTest::newRow("quoted separator admits nobody") << QStringList{","} << "127.1.2.3" << false;
        QTest::newRow("list split by the settings file") << QStringList{"127.0.0.1", "127.0.0.2"} << "127.0.0.2" << true;
        QTest::newRow("mistyped entry admits nobody") << QStringList{"127.0.0.300"} << "127.0.0.1" << false;
        QTest::newRow("mistyped entry next to a good one") << QStringList{"bogus", "127.0.0.1"} << "127.0.0.1" << true;
    }
    void allows()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, peer);
        QFETCH(bool, allowed);
        // Silenced around Parse alone, as several rows hold entries that do not parse.
        QLoggingCategory::setFilterRules(QStringLiteral("default.warning=false"));
        const PeerAllowList list = PeerAllowList::Parse(entries);
        QLoggingCategory::setFilterRules(QString());
        QCOMPARE(list.Allows(QHostAddress(peer)), allowed);
    }
};

QTEST_GUILESS_MAIN(TestPeerAllowList)
#include "tst_peerallowlist.moc"
