// The receive buffer of the IO thread: collects board bytes across polls and finds reply frames in them.
#pragma once

#include "devices/io/ioframe.h"

// Fixed 1024-byte buffer; nothing is allocated while polling. Bytes that do not fit are dropped,
// noise is skipped byte by byte up to the next frame start, and an incomplete frame waits for the
// rest of its bytes.
class IoReplyParser
{
public:
    static constexpr int Capacity = 1024;

    // Appends as many of `count` bytes as fit; returns how many were taken.
    int Append(const unsigned char *bytes, int count);

    // The next valid reply frame in the buffer. When none is left, the unparsed rest (fewer than 8
    // bytes) moves to the front and false is returned.
    bool Next(IoReply *reply);

    // Bytes held, parsed or not.
    int Fill() const { return fill_; }

private:
    void Compact();

    unsigned char buffer_[Capacity] = {};
    int fill_ = 0;
    int cursor_ = 0;
};
