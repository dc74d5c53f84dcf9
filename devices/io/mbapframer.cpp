// MBAP-header framing of one client's byte stream.
#include "devices/io/mbapframer.h"

void MbapFramer::Append(const QByteArray &bytes)
{
    if (cursor_ > 0) {
        buffer_.remove(0, cursor_);
        cursor_ = 0;
    }
    buffer_.append(bytes);
}

MbapFramer::Result MbapFramer::Next(QByteArray *request)
{
    if (Buffered() < HeaderBytes)
        return Result::NeedMore;
    const auto *header = reinterpret_cast<const unsigned char *>(buffer_.constData()) + cursor_;
    const int protocol = (header[2] << 8) | header[3];
    const int length = (header[4] << 8) | header[5];
    if (protocol != 0 || length < MinLength || length > MaxLength)
        return Result::Broken;
    const int total = HeaderBytes - 1 + length;
    if (Buffered() < total)
        return Result::NeedMore;
    *request = buffer_.mid(cursor_, total);
    cursor_ += total;
    if (cursor_ == buffer_.size()) {
        buffer_.clear();
        cursor_ = 0;
    }
    return Result::Frame;
}
