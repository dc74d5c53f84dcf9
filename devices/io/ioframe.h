// Byte frames of the serial IO board (6-byte commands out, 8-byte replies in) and their 8-bit sum.
#pragma once

#include <array>

namespace IoFrame {
constexpr unsigned char Start = 0x5F;
constexpr unsigned char End = 0xF5;
constexpr int CommandBytes = 6;
constexpr int ReplyBytes = 8;
constexpr int SetOutputs = 1;   // value: the wanted output word
constexpr int ReadInputs = 2;   // reply: inputs and the board's output echo
constexpr int Query3 = 3;       // reply: a 32-bit value the system does not use
constexpr int Query4 = 4;       // likewise
}  // namespace IoFrame

// One valid reply frame from the board.
struct IoReply
{
    int code = 0;
    unsigned char data[4] = {};
};

// The 8-bit sum of `count` bytes, wrapping modulo 256.
unsigned char IoFrameChecksum(const unsigned char *bytes, int count);

// The command frame for `command` carrying the low 16 bits of `value`.
std::array<unsigned char, IoFrame::CommandBytes> BuildIoCommandFrame(int command, int value);

// Inputs 1 to 10 of a reply to command 2, in bits 0 to 9.
int IoReplyInputWord(const IoReply &reply);

// Outputs 1 to 10 as the board holds them (reply to command 2), in bits 0 to 9.
int IoReplyOutputEcho(const IoReply &reply);
