// The drivers' 3-byte to 4-byte colour conversion.
#include "devices/cameras/colourframe.h"

namespace ColourFrame {

void Reverse24To32(uint8_t dst[], const uint8_t src[], long pixels)
{
    for (long i = 0; i < pixels; ++i) {
        dst[4 * i] = src[3 * i + 2];
        dst[4 * i + 1] = src[3 * i + 1];
        dst[4 * i + 2] = src[3 * i];
        dst[4 * i + 3] = 0;
    }
}

}  // namespace ColourFrame
