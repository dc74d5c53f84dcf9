// The colour frame format every visible-light driver stores: the library's 3-byte pixel written in
// reverse order followed by a 0 byte (R, G, B becomes B, G, R, 0). Kept here so the drivers below the
// vision layer share one conversion.
#pragma once

#include <cstdint>

namespace ColourFrame {

// Writes `pixels` 4-byte pixels into dst from the 3-byte pixels of src.
void Reverse24To32(uint8_t dst[], const uint8_t src[], long pixels);

}  // namespace ColourFrame
