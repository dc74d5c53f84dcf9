// Per-client Modbus framing: whole requests by their header, split and pipelined streams, payload bytes
// that look like requests, and headers that cannot be framed.
#include <QtTest>

#include "devices/io/mbapframer.h"

namespace {
QByteArray Bytes(const char *hex) { return QByteArray::fromHex(hex); }
// Twelve bytes: a 6-byte header part, then the 6 bytes its length field 0006 announces, from the
// unit 01 to the quantity 0002. Write below is 6 + 9 = 15 bytes in the same way.
const QByteArray Read = Bytes("000100000006010300000002");
const QByteArray Write = Bytes("00020000000901100001000102" "0005");

// Takes requests out until Next returns something other than Frame, and hands that final result to
// the caller through last. NeedMore there means the rest is an unfinished request, Broken that the
// stream cannot be framed.
QStringList Drain(MbapFramer &framer, MbapFramer::Result *last = nullptr)
{
    QStringList out;
    QByteArray request;
    MbapFramer::Result result;
    while ((result = framer.Next(&request)) == MbapFramer::Result::Frame)
        out << QString::fromLatin1(request.toHex());
    if (last)
        *last = result;
    return out;
}
}  // namespace

class TestMbapFramer : public QObject
{
    Q_OBJECT
private slots:
    void splitAnywhereIsServedWhenComplete_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("cut");
        // Starts at 1 and stops short of the full size, so both parts hold at least one byte. Cuts
        // below 6 fall before the length field is complete, and there too the framer has to ask
        // for more.
        for (int cut = 1; cut < Read.size(); ++cut)
            QTest::addRow("read cut after %d bytes", cut) << Read << cut;
        for (int cut = 1; cut < Write.size(); ++cut)
            QTest::addRow("write cut after %d bytes", cut) << Write << cut;
    }
    void splitAnywhereIsServedWhenComplete()
    {
        QFETCH(QByteArray, request);
        QFETCH(int, cut);
        MbapFramer framer;
        framer.Append(request.left(cut));
        MbapFramer::Result last;
        QCOMPARE(Drain(framer, &last), QStringList());
        QCOMPARE(last, MbapFramer::Result::NeedMore);
        framer.Append(request.mid(cut));
        QCOMPARE(Drain(framer), QStringList{QString::fromLatin1(request.toHex())});
        // Nothing may stay behind once the request is out, or the next one would start at the
        // wrong byte.
        QCOMPARE(framer.Buffered(), 0);
    }

    void byteByByte()
    {
        MbapFramer framer;
        QStringList frames;
        const QByteArray stream = Read + Write + Read;
        for (char c : stream) {
            // Draining after each byte means a request has to come out on its last byte; one that
            // came out early would be shorter than the expected hex.
            framer.Append(QByteArray(1, c));
            frames << Drain(framer);
        }
        QCOMPARE(frames, (QStringList{Read.toHex(), Write.toHex(), Read.toHex()}));
    }

    void pipelinedInOrder_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QStringList>("frames");
        QTest::addColumn<int>("left");
        QTest::newRow("read then write") << Read + Write << QStringList{Read.toHex(), Write.toHex()} << 0;
        QTest::newRow("write then read") << Write + Read << QStringList{Write.toHex(), Read.toHex()} << 0;
        // The part is 9 of the 15 bytes of Write: its header is complete and promises more, so
        // those 9 bytes stay buffered after the two reads.
        QTest::newRow("two whole and a part")
            << Read + Read + Write.left(9) << QStringList{Read.toHex(), Read.toHex()} << 9;
        // Values 06 01 03 00 00 00 02 inside a write are values, not a read request.
        const QByteArray lookalike = Bytes("0003000000" "0f" "0110000a000408" "0006010300000002");
        QTest::newRow("payload that looks like a read") << lookalike << QStringList{lookalike.toHex()} << 0;
        // The first two bytes, 06 01, could pass for a function code and a unit. Only a framer
        // that counts from the start of the header takes all 12 bytes as one request.
        const QByteArray tid = Bytes("0601" "0000" "0006" "0103" "00000001");
        QTest::newRow("transaction id holding a function code") << tid << QStringList{tid.toHex()} << 0;
    }
    void pipelinedInOrder()
    {
        QFETCH(QByteArray, stream);
        QFETCH(QStringList, frames);
        QFETCH(int, left);
        MbapFramer framer;
        framer.Append(stream);
        QCOMPARE(Drain(framer), frames);
        QCOMPARE(framer.Buffered(), left);
    }

    void headersThatCannotBeFramed_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::newRow("protocol not 0") << Bytes("000100010006010300000002");
        // The length counts the unit and everything after it, so 1 leaves no room for a function
        // code.
        QTest::newRow("length 1") << Bytes("00010000000101");
        // The two literals join before the hex is decoded, giving length 00ff. Only 7 bytes are
        // there, so the framer has to refuse on the header alone instead of waiting for the rest.
        QTest::newRow("length 255") << Bytes("000100000" "0ff01");
        QTest::newRow("after a good request") << Read + Bytes("0001ffff0006010300000002");
    }
    void headersThatCannotBeFramed()
    {
        QFETCH(QByteArray, stream);
        MbapFramer framer;
        framer.Append(stream);
        MbapFramer::Result last;
        Drain(framer, &last);
        QCOMPARE(last, MbapFramer::Result::Broken);
    }

    void largestRequestIsFramed()
    {
        // Length 00fe is 254: the unit plus the 253 bytes appended below, 260 bytes in all. One
        // more is the broken "length 255" case above. The filler is no sensible write, which shows
        // that framing goes by the length and not by the content.
        QByteArray request = Bytes("0001" "0000" "00fe" "01");
        request.append(QByteArray(253, '\x10'));
        MbapFramer framer;
        framer.Append(request);
        QCOMPARE(Drain(framer).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestMbapFramer)
#include "tst_mbapframer.moc"
