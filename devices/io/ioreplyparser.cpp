// Reply-frame search over the IO thread's receive buffer.
#include "devices/io/ioreplyparser.h"

#include <cstring>

int IoReplyParser::Append(const unsigned char *bytes, int count)
{
    Compact();
    const int taken = count < Capacity - fill_ ? count : Capacity - fill_;
    if (taken > 0) {
        std::memcpy(buffer_ + fill_, bytes, static_cast<size_t>(taken));
        fill_ += taken;
    }
    return taken > 0 ? taken : 0;
}

bool IoReplyParser::Next(IoReply *reply)
{
    while (fill_ - cursor_ >= IoFrame::ReplyBytes) {
        const unsigned char *frame = buffer_ + cursor_;
        if (frame[0] != IoFrame::Start) {
            ++cursor_;
            continue;
        }
        if (frame[6] != IoFrameChecksum(frame, 6) || frame[7] != IoFrame::End) {
            ++cursor_;
            continue;
        }
        reply->code = frame[1];
        std::memcpy(reply->data, frame + 2, 4);
        cursor_ += IoFrame::ReplyBytes;
        return true;
    }
    Compact();
    return false;
}

void IoReplyParser::Compact()
{
    if (cursor_ == 0)
        return;
    std::memmove(buffer_, buffer_ + cursor_, static_cast<size_t>(fill_ - cursor_));
    fill_ -= cursor_;
    cursor_ = 0;
}
