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
// no region. Never reads past the
// data.
std::optional<Region> Parse(std::span<const std::uint8_t> bytes);

// The bytes of a region, in the same layout.
std::vector<std::uint8_t> Serialise(const Region& region);

} // namespace region_data
