#pragma once

// The window region as the form stores it: a little-endian block of
//   N (bytes that follow; 0: no region), header size (32), type (1),
//   rectangle count C, list size (16 * C), bounding box, C rectangles,
// every rectangle as left, top, right, bottom (right and bottom exclusive).
// No toolkit in here, so that it can be tested and fuzzed on its own.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace region_data {

struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    friend bool operator==(const Rect&, const Rect&) = default;
};

struct Region {
    Rect bounds;
    std::vector<Rect> rects;
};

// The region the bytes describe, or none: N = 0, and any block that does not
// follow the layout (sizes that disagree, a header size other than 32, a type
// other than 1, a count that does not fit, N beyond the data, a rectangle
// with right < left or bottom < top, or one outside the bounding box) give
// no region. Never reads past the data.
std::optional<Region> Parse(std::span<const std::uint8_t> bytes);

// The bytes of a region, in the same layout.
std::vector<std::uint8_t> Serialise(const Region& region);

// A rectangle as a corner and a size, the way a toolkit builds one.
struct Box {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    friend bool operator==(const Box&, const Box&) = default;
};

// No window is wider or taller than this (2^24 pixels, the toolkit's own
// limit on a widget's size), so nothing outside -kReach..kReach of a
// window's own coordinates can ever show.
inline constexpr std::int32_t kReach = 1 << 24;

// The rectangles of a region as boxes, in order, each cut to -kReach..kReach
// each way; a rectangle with nothing inside that range gives no box. The
// edges may lie anywhere in 32 bits (left -2^31 and right 2^31 - 1 is a
// rectangle a block may hold), and a width worked out as right - left would
// not fit; after the cut every box is at least 1 and at most 2 * kReach
// wide and high, and x + width and y + height stay within kReach.
std::vector<Box> Boxes(const Region& region);

} // namespace region_data
