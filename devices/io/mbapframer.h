// The receive buffer of one Modbus TCP client: cuts the byte stream into whole requests by their MBAP
// header, so split and pipelined requests are served as sent and no payload byte is read as a header.
#pragma once

#include <QByteArray>

class MbapFramer
{
public:
    static constexpr int HeaderBytes = 7;      // transaction, protocol, length, unit
    static constexpr int MinLength = 2;        // unit and function code
    static constexpr int MaxLength = 254;      // largest Modbus PDU plus the unit byte

    enum class Result {
        NeedMore,  // no whole request buffered yet
        Frame,     // one request taken out
        Broken     // the header is not Modbus TCP (protocol not 0, length out of range): the stream
                   // cannot be framed any more
    };

    void Append(const QByteArray &bytes);

    // Takes the next whole request (header included) into `request`.
    Result Next(QByteArray *request);

    int Buffered() const { return buffer_.size() - cursor_; }

private:
    QByteArray buffer_;
    int cursor_ = 0;
};
