// The stored window region, read from whatever bytes come in. A block that
// is taken must describe a sane region and must be exactly what Serialise
// writes for it; nothing may be read past the end of the data. Its
// rectangles then become the boxes the window is cut to, as the skin makes
// them, and no edge, width or height may overflow on the way. Its inputs are
// the blocks themselves: run_fuzzers.sh gives it one run, with inputs of up
// to 4096 bytes (room for some 250 rectangles), and none with short ones.

#include "core/regiondata.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

[[noreturn]] void Broken(const char* what, const std::string& detail = {})
{
    std::fprintf(stderr, "\n*** invariant broken: %s\n    %s\n", what, detail.c_str());
    std::fflush(stderr);
    std::abort();
}

std::string Describe(const region_data::Rect& r)
{
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

std::uint32_t U32At(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void CheckRegion(const region_data::Region& region)
{
    const region_data::Rect& b = region.bounds;
    if (b.right < b.left || b.bottom < b.top)
        Broken("the bounding box has right >= left and bottom >= top", Describe(b));
    for (const region_data::Rect& r : region.rects) {
        if (r.right < r.left || r.bottom < r.top)
            Broken("every rectangle has right >= left and bottom >= top", Describe(r));
        if (r.left < b.left || r.top < b.top || r.right > b.right || r.bottom > b.bottom)
            Broken("every rectangle lies inside the bounding box", Describe(r) + " in " + Describe(b));
    }
}

// The boxes are the rectangles cut to -kReach..kReach (worked out here in
// 64 bits), in order, the empty ones left out; each one fits a toolkit's
// rectangle, whose right edge is x + width - 1.
void CheckBoxes(const region_data::Region& region)
{
    using region_data::kReach;
    const std::vector<region_data::Box> boxes = region_data::Boxes(region);
    std::size_t next = 0;
    for (const region_data::Rect& r : region.rects) {
        const auto cut = [](std::int64_t edge) { return std::clamp<std::int64_t>(edge, -kReach, kReach); };
        const std::int64_t left = cut(r.left), top = cut(r.top), right = cut(r.right), bottom = cut(r.bottom);
        if (right <= left || bottom <= top)
            continue;
        if (next == boxes.size())
            Broken("every rectangle with something inside the reach gives a box", Describe(r));
        const region_data::Box& b = boxes[next++];
        if (b.x != left || b.y != top || b.width != right - left || b.height != bottom - top)
            Broken("a box is its rectangle cut to the reach", Describe(r) + " gave " + std::to_string(b.x) + ", " +
                                                                  std::to_string(b.y) + ", " + std::to_string(b.width) +
                                                                  " x " + std::to_string(b.height));
        if (std::int64_t{b.x} + b.width > kReach || std::int64_t{b.y} + b.height > kReach)
            Broken("a box ends within the reach", Describe(r));
    }
    if (next != boxes.size())
        Broken("a box comes only from a rectangle", std::to_string(boxes.size() - next) + " more");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An exactly-sized copy of its own, so that the address sanitizer catches
    // a read of even one byte past the data.
    const std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[size]);
    if (size > 0)
        std::memcpy(copy.get(), data, size);
    const std::span<const std::uint8_t> bytes(copy.get(), size);

    const auto region = region_data::Parse(bytes);
    if (!region)
        return 0;
    CheckRegion(*region);
    CheckBoxes(*region);

    // The layout leaves no byte free: what was taken is the block as
    // Serialise writes it, and nothing beyond N is part of it.
    const std::vector<std::uint8_t> written = region_data::Serialise(*region);
    const std::uint32_t n = U32At(copy.get());
    if (written.size() != std::size_t{4} + n)
        Broken("a region taken from N + 4 bytes is written back as N + 4 bytes",
               "N " + std::to_string(n) + ", written " + std::to_string(written.size()));
    if (std::memcmp(written.data(), copy.get(), written.size()) != 0)
        Broken("a region is written back byte for byte as it was read");
    if (region->rects.size() != (n - 32) / 16)
        Broken("the region has as many rectangles as the block lists");

    const auto again = region_data::Parse(written);
    if (!again)
        Broken("what Serialise writes parses");
    if (!(again->bounds == region->bounds) || again->rects != region->rects)
        Broken("what Serialise writes parses back to the same region");
    return 0;
}
