/*
 * Converts a region, a bounding rectangle and a list of rectangles, between a length-prefixed byte
 * block and memory, and turns its rectangles into boxes of position and size. Parse checks the
 * lengths before it reads what they cover and gives no value at the first mismatch, so a caller
 * never sees half a region. Serialise writes the same layout field by field, so the two must
 * change together. Boxes works on the region in memory alone.
 */
#include "core/regiondata.h"

#include <algorithm>
#include <cstdint>

namespace region_data {

namespace {

constexpr std::uint32_t kHeaderSize = 32;
constexpr std::uint32_t kRectangles = 1;
constexpr std::size_t kRectSize = 16;

// Least significant byte first, whatever the machine's own order: 20 00 00 00 reads as 32. There
// is no bounds check, so the caller must have made sure of four bytes at offset.
std::uint32_t readU32(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    return static_cast<std::uint32_t>(bytes[offset]) | static_cast<std::uint32_t>(bytes[offset + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[offset + 2]) << 16 | static_cast<std::uint32_t>(bytes[offset + 3]) << 24;
}

Rect readRect(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    const auto i32 = [&](std::size_t at) { return static_cast<std::int32_t>(readU32(bytes, at)); };
    return Rect{i32(offset), i32(offset + 4), i32(offset + 8), i32(offset + 12)};
}

void writeU32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void writeRect(std::vector<std::uint8_t>& out, const Rect& r)
{
    for (const std::int32_t v : {r.left, r.top, r.right, r.bottom})
        writeU32(out, static_cast<std::uint32_t>(v));
}

// Equal edges pass, so an empty rectangle is well formed; Boxes drops it later.
bool wellFormed(const Rect& r)
{
    return r.right >= r.left && r.bottom >= r.top;
}

bool inside(const Rect& r, const Rect& bounds)
{
    return r.left >= bounds.left && r.top >= bounds.top && r.right <= bounds.right && r.bottom <= bounds.bottom;
}

} // namespace

std::optional<Region> Parse(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < 4)
        return std::nullopt;
    const std::uint32_t n = readU32(bytes, 0);
    // The block must hold a whole header, which makes the fixed reads below stay in range. Bytes
    // after the block are ignored.
    if (n == 0 || n > bytes.size() - 4 || n < kHeaderSize)
        return std::nullopt;
    const auto block = bytes.subspan(4, n);

    const std::uint32_t headerSize = readU32(block, 0);
    const std::uint32_t type = readU32(block, 4);
    const std::uint32_t count = readU32(block, 8);
    const std::uint32_t listSize = readU32(block, 12);
    if (headerSize != kHeaderSize || type != kRectangles)
        return std::nullopt;
    // Bounding count by division first keeps the product below from overflowing and limits what
    // reserve may ask for.
    if (count > (block.size() - kHeaderSize) / kRectSize)
        return std::nullopt;
    // The sizes must agree exactly: two rectangles need a listSize of 32 and an n of 64.
    if (listSize != count * kRectSize || n != kHeaderSize + listSize)
        return std::nullopt;

    Region region;
    region.bounds = readRect(block, 16);
    if (!wellFormed(region.bounds))
        return std::nullopt;
    region.rects.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Rect r = readRect(block, kHeaderSize + i * kRectSize);
        if (!wellFormed(r) || !inside(r, region.bounds))
            return std::nullopt;
        region.rects.push_back(r);
    }
    return region;
}

// Nothing is checked here: Parse takes the result back only if the rectangles are well formed and
// within the bounds.
std::vector<std::uint8_t> Serialise(const Region& region)
{
    const auto count = static_cast<std::uint32_t>(region.rects.size());
    std::vector<std::uint8_t> out;
    out.reserve(4 + kHeaderSize + count * kRectSize);
    writeU32(out, kHeaderSize + count * static_cast<std::uint32_t>(kRectSize));
    writeU32(out, kHeaderSize);
    writeU32(out, kRectangles);
    writeU32(out, count);
    writeU32(out, count * static_cast<std::uint32_t>(kRectSize));
    writeRect(out, region.bounds);
    for (const Rect& r : region.rects)
        writeRect(out, r);
    return out;
}

std::vector<Box> Boxes(const Region& region)
{
    std::vector<Box> boxes;
    boxes.reserve(region.rects.size());
    // Cut in 64 bits, where no difference of two 32-bit edges overflows.
    const auto cut = [](std::int32_t edge) { return std::clamp<std::int64_t>(edge, -kReach, kReach); };
    for (const Rect& r : region.rects) {
        const std::int64_t left = cut(r.left), top = cut(r.top);
        const std::int64_t right = cut(r.right), bottom = cut(r.bottom);
        // Tested after the cut, so a rectangle wholly beyond the reach, both edges cut to the same
        // value, goes as an empty one does. The result can therefore be shorter than rects.
        if (right <= left || bottom <= top)
            continue;
        boxes.push_back(Box{static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
                            static_cast<std::int32_t>(right - left), static_cast<std::int32_t>(bottom - top)});
    }
    return boxes;
}

} // namespace region_data
