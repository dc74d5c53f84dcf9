// IO-board frame building and the fields of its replies.
#include "devices/io/ioframe.h"

unsigned char IoFrameChecksum(const unsigned char *bytes, int count)
{
    unsigned int sum = 0;
    for (int i = 0; i < count; ++i)
        sum += bytes[i];
    return static_cast<unsigned char>(sum & 0xFF);
}

std::array<unsigned char, IoFrame::CommandBytes> BuildIoCommandFrame(int command, int value)
{
    std::array<unsigned char, IoFrame::CommandBytes> frame{};
    frame[0] = IoFrame::Start;
    frame[1] = static_cast<unsigned char>(command);
    frame[2] = static_cast<unsigned char>(value & 0xFF);
    frame[3] = static_cast<unsigned char>((value >> 8) & 0xFF);
    frame[4] = IoFrameChecksum(frame.data(), 4);
    frame[5] = IoFrame::End;
    return frame;
}

int IoReplyInputWord(const IoReply &reply)
{
    return reply.data[0] | ((reply.data[1] & 0x03) << 8);
}

int IoReplyOutputEcho(const IoReply &reply)
{
    return reply.data[2] | ((reply.data[3] & 0x03) << 8);
}
