// IO-board frames: checksum, command frames on the wire, reply fields, and the receive-buffer parser.
#include <QtTest>
#include <cstring>

#include "devices/io/ioframe.h"
#include "devices/io/ioreplyparser.h"

namespace {
// Literals split in two, as in "5f0205000000" "66f5", are joined by the compiler; the split only
// sets the sum and end byte apart.
QByteArray Bytes(const char *hex) { return QByteArray::fromHex(hex); }

// code:d0d1d2d3 per reply, space separated, e.g. "02:05000000".
QString Describe(IoReplyParser &parser)
{
    // Takes replies until Next finds no further whole frame, so it empties the parser of them. A
    // Fill() read afterwards tells what is still waiting.
    QStringList out;
    IoReply reply;
    while (parser.Next(&reply))
        out << QStringLiteral("%1:%2").arg(reply.code, 2, 16, QLatin1Char('0'))
                   .arg(QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(reply.data), 4).toHex()));
    return out.join(QLatin1Char(' '));
}

// Ignores how many bytes Append took, so it suits only input that fits the buffer.
void Feed(IoReplyParser &parser, const QByteArray &bytes)
{
    parser.Append(reinterpret_cast<const unsigned char *>(bytes.constData()), bytes.size());
}
}  // namespace

// The rows spell out the wire format. A command is 5f, code, two value bytes, sum, f5; a reply has
// four data bytes in the same place, eight bytes in all. The sum covers everything before it.
class TestIoFrame : public QObject
{
    Q_OBJECT
private slots:
    void checksumWrapsModulo256_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("sum");
        QTest::newRow("empty") << QByteArray() << 0;
        QTest::newRow("poll header") << Bytes("5f020000") << 0x61;
        // ff + ff + 02 = 0x200, of which only the low byte 00 is kept.
        QTest::newRow("wraps past 255") << Bytes("ffff02") << 0x00;
        QTest::newRow("reply with inputs 1 and 3") << Bytes("5f0205000000") << 0x66;
    }
    void checksumWrapsModulo256()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, sum);
        QCOMPARE(int(IoFrameChecksum(reinterpret_cast<const unsigned char *>(bytes.constData()), bytes.size())), sum);
    }

    void commandFrames_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("value");
        QTest::addColumn<QByteArray>("frame");
        QTest::newRow("poll inputs") << 2 << 0 << Bytes("5f02000061f5");
        QTest::newRow("query 3 on pass 200") << 3 << 0 << Bytes("5f03000062f5");
        QTest::newRow("query 4 on pass 210") << 4 << 0 << Bytes("5f04000063f5");
        // The value goes low byte first: 00, then fc. The sum 5f + 01 + 00 + fc = 0x15c is cut to
        // 5c.
        QTest::newRow("idle outputs keep bits 10 to 15 set") << 1 << int(0xFFFFFC00) << Bytes("5f0100fc5cf5");
        QTest::newRow("outputs 1 and 10 on, high bits set") << 1 << int(0xFFFFFE01) << Bytes("5f0101fe5ff5");
        // 0x12345 loses its leading 1 and goes out as 45 23, with the sum 5f + 01 + 45 + 23 = c8.
        QTest::newRow("only the low 16 bits are sent") << 1 << 0x12345 << Bytes("5f014523c8f5");
    }
    void commandFrames()
    {
        QFETCH(int, command);
        QFETCH(int, value);
        QFETCH(QByteArray, frame);
        const auto built = BuildIoCommandFrame(command, value);
        // Compared as hex text so that a failure prints readable bytes.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(built.data()), int(built.size())).toHex(), frame.toHex());
    }

    void replyFields_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("inputs");
        QTest::addColumn<int>("echo");
        QTest::newRow("inputs 1 and 3") << Bytes("05000000") << 5 << 0;
        // The second byte gives only its two low bits, as bits 8 and 9: ff & 3 = 3, hence 0x300.
        QTest::newRow("inputs 9 and 10, high bits ignored") << Bytes("00ff0000") << 0x300 << 0;
        // The echo is read from the last two data bytes in the same way: 01 | (fe & 3) << 8 =
        // 0x201.
        QTest::newRow("echo of outputs 1 and 10, high bits ignored") << Bytes("000001fe") << 0 << 0x201;
    }
    void replyFields()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, inputs);
        QFETCH(int, echo);
        IoReply reply;
        reply.code = 2;
        // Copies four bytes whatever the row holds, so each data row must supply at least four.
        std::memcpy(reply.data, data.constData(), 4);
        QCOMPARE(IoReplyInputWord(reply), inputs);
        QCOMPARE(IoReplyOutputEcho(reply), echo);
    }

    void parserOverByteStrings_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("replies");
        QTest::addColumn<int>("left");
        QTest::newRow("one reply") << Bytes("5f0205000000" "66f5") << "02:05000000" << 0;
        // The noise ends in 5f, a false start right before the real one. The parser must give up
        // that byte alone, not the eight bytes after it.
        QTest::newRow("noise before a reply") << Bytes("00f5115f" "5f0205000000" "66f5") << "02:05000000" << 0;
        // The first eight bytes start with 5f but end in 00, not f5. Dropping one byte at a time
        // reaches the inner 5f, whose sum 5f + 02 + 06 = 67 fits.
        QTest::newRow("bad sum skipped, frame inside it found")
            << Bytes("5f02" "5f0206000000" "67f5") << "02:06000000" << 0;
        // One byte of the rejected eight is dropped. The other seven are too few to judge and
        // stay, since more bytes may follow.
        QTest::newRow("bad sum alone") << Bytes("5f0205000000" "67f5") << "" << 7;
        QTest::newRow("bad end byte") << Bytes("5f0205000000" "66f4") << "" << 7;
        QTest::newRow("two replies in order")
            << Bytes("5f0205000000" "66f5" "5f0206000000" "67f5") << "02:05000000 02:06000000" << 0;
        QTest::newRow("other codes are frames too")
            << Bytes("5f0301020304" "6cf5") << "03:01020304" << 0;
        QTest::newRow("seven bytes wait for the eighth") << Bytes("5f0205000000" "66") << "" << 7;
        QTest::newRow("short tail after a reply kept")
            << Bytes("5f0205000000" "66f5" "5f02") << "02:05000000" << 2;
    }
    void parserOverByteStrings()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, replies);
        QFETCH(int, left);
        IoReplyParser parser;
        Feed(parser, bytes);
        QCOMPARE(Describe(parser), replies);
        QCOMPARE(parser.Fill(), left);
    }

    void partialFrameCompletesWithNextRead_data()
    {
        QTest::addColumn<int>("cut");
        // Cuts 1 to 7 cover each way to split the eight-byte frame into two non-empty parts.
        for (int cut = 1; cut < 8; ++cut)
            QTest::addRow("cut after %d bytes", cut) << cut;
    }
    void partialFrameCompletesWithNextRead()
    {
        QFETCH(int, cut);
        const QByteArray frame = Bytes("5f0205000000" "66f5");
        IoReplyParser parser;
        Feed(parser, frame.left(cut));
        // Runs the parser on the partial frame between the two reads, which must neither yield a
        // reply nor discard a byte.
        QCOMPARE(Describe(parser), QString());
        QCOMPARE(parser.Fill(), cut);
        Feed(parser, frame.mid(cut));
        QCOMPARE(Describe(parser), QStringLiteral("02:05000000"));
        QCOMPARE(parser.Fill(), 0);
    }

    void fullBufferDropsNewBytesAndDrains()
    {
        IoReplyParser parser;
        const QByteArray noise(1100, '\x00');
        // Append returns the number of bytes it took. The noise must be at least Capacity long, or
        // the buffer would not be full for the next step.
        QCOMPARE(parser.Append(reinterpret_cast<const unsigned char *>(noise.constData()), noise.size()),
                 IoReplyParser::Capacity);
        const QByteArray frame = Bytes("5f0205000000" "66f5");
        // A full buffer refuses new bytes rather than overwriting old ones, so this frame is lost.
        QCOMPARE(parser.Append(reinterpret_cast<const unsigned char *>(frame.constData()), frame.size()), 0);
        // The noise is consumed down to a tail shorter than a frame, which makes room again.
        QCOMPARE(Describe(parser), QString());
        QCOMPARE(parser.Fill(), 7);
        // The frame lands behind seven leftover zero bytes, which the parser must skip to find it.
        Feed(parser, frame);
        QCOMPARE(Describe(parser), QStringLiteral("02:05000000"));
    }
};

QTEST_GUILESS_MAIN(TestIoFrame)
#include "tst_ioframe.moc"
