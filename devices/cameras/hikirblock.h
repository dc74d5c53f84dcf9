// Little-endian reads and writes at a byte offset of the network device library's configuration blocks,
// shared by the network thermal camera's files.
#pragma once

#include <cstring>

namespace HikIRBlock {

template <typename T>
void Put(void *block, int offset, T value)
{
    std::memcpy(static_cast<unsigned char *>(block) + offset, &value, sizeof value);
}

template <typename T>
T Get(const void *block, int offset)
{
    T value;
    std::memcpy(&value, static_cast<const unsigned char *>(block) + offset, sizeof value);
    return value;
}

}  // namespace HikIRBlock
