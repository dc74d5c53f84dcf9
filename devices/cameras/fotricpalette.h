// The thermal camera's built-in false-colour palette: a warm iron ramp of 256 entries from near
// black through blue, purple, red, orange and yellow to pale yellow.
#pragma once

#include <array>
#include <cstdint>

class FotricPalette
{
public:
    struct Rgb
    {
        uint8_t r, g, b;
    };

    static const std::array<Rgb, 256> &Entries();
};
