// The iron palette, joined by straight lines between its anchor entries per colour channel.
#include "devices/cameras/fotricpalette.h"

#include <cstddef>
#include <initializer_list>
#include <utility>

namespace {
using Anchors = std::initializer_list<std::pair<int, int>>;

// Channel value of every entry, linear between the anchors (entry, value), which start at 0 and end at 255.
std::array<uint8_t, 256> Channel(Anchors anchors)
{
    std::array<uint8_t, 256> out{};
    auto a = anchors.begin();
    for (auto b = a + 1; b != anchors.end(); a = b, ++b)
        for (int i = a->first; i <= b->first; ++i)
            out[size_t(i)] = uint8_t(a->second + (b->second - a->second) * (i - a->first) / (b->first - a->first));
    return out;
}
}  // namespace

const std::array<FotricPalette::Rgb, 256> &FotricPalette::Entries()
{
    static const std::array<Rgb, 256> entries = [] {
        // Red reaches 220 at 100 and stays; green reaches 230 at 192 and stays; blue rises by one per
        // entry from 176 at 211 to 220 at 255.
        const auto r = Channel({{0, 0}, {16, 18}, {32, 74}, {64, 161}, {96, 215}, {100, 220}, {255, 220}});
        const auto g = Channel({{0, 15}, {16, 0}, {32, 0}, {64, 8}, {96, 54}, {128, 114}, {144, 145}, {160, 178},
                                {192, 230}, {255, 230}});
        const auto b = Channel({{0, 20}, {16, 102}, {32, 145}, {64, 154}, {96, 93}, {128, 22}, {144, 0}, {160, 0},
                                {192, 65}, {208, 157}, {211, 176}, {255, 220}});
        std::array<Rgb, 256> out{};
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = {r[i], g[i], b[i]};
        return out;
    }();
    return entries;
}
