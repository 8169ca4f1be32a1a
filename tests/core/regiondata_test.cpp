/*
 * Checks that a serialised region parses back to the same rectangles, that damage to its bytes
 * makes Parse return no value, and that Boxes cuts rectangles to a limited range. The byte tests
 * start from one shared two-rectangle block and alter a copy of it, so their offsets depend on its
 * layout. The box test builds its Region directly and does not go through the byte form.
 */
#include "core/regiondata.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

using region_data::Rect;
using region_data::Region;

namespace {

// Gives 68 bytes: the length N = 64 at offset 0, then header size at 4, type at 8, count at 12,
// list size at 16, bounds at 20 and the rectangles at 36 and 52. The offsets and sizes in the
// tests below hold for exactly two rectangles.
std::vector<std::uint8_t> TwoRectangles()
{
    Region region;
    region.bounds = {0, 0, 10, 10};
    region.rects = {{0, 0, 10, 5}, {2, 5, 8, 10}};
    return region_data::Serialise(region);
}

// Stores the value lowest byte first. Four bytes must already exist from offset on, since the
// vector is neither grown nor checked.
void PutU32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

} // namespace

TEST(RegionData, ReadsWhatItWrites)
{
    const auto bytes = TwoRectangles();
    ASSERT_EQ(bytes.size(), 4u + 32u + 32u);
    const auto region = region_data::Parse(bytes);
    ASSERT_TRUE(region.has_value());
    EXPECT_EQ(region->bounds, (Rect{0, 0, 10, 10}));
    ASSERT_EQ(region->rects.size(), 2u);
    EXPECT_EQ(region->rects[1], (Rect{2, 5, 8, 10}));
}

TEST(RegionData, AnythingOffTheLayoutIsNoRegion)
{
    struct Row {
        const char* name;
        void (*spoil)(std::vector<std::uint8_t>&);
    };
    // Each row breaks one rule of the layout. With 64 bytes after the length field, N = 65 claims
    // one too many, while N = 48 leaves room for the header and one rectangle although two are
    // counted.
    const Row rows[] = {
        {"NothingFollows", [](std::vector<std::uint8_t>& b) { PutU32(b, 0, 0); }},
        {"FewerThanFourBytes", [](std::vector<std::uint8_t>& b) { b.resize(3); }},
        {"NBeyondTheData", [](std::vector<std::uint8_t>& b) { PutU32(b, 0, 65); }},
        {"NHuge", [](std::vector<std::uint8_t>& b) { PutU32(b, 0, 0xffffffffu); }},
        {"NShorterThanTheHeader", [](std::vector<std::uint8_t>& b) { PutU32(b, 0, 16); }},
        {"NDisagreesWithTheList", [](std::vector<std::uint8_t>& b) { PutU32(b, 0, 48); }},
        {"HeaderSizeNot32", [](std::vector<std::uint8_t>& b) { PutU32(b, 4, 28); }},
        {"TypeNot1", [](std::vector<std::uint8_t>& b) { PutU32(b, 8, 2); }},
        {"CountTooLargeForTheData", [](std::vector<std::uint8_t>& b) { PutU32(b, 12, 3); }},
        {"CountOverflowingTheListSize",
         [](std::vector<std::uint8_t>& b) {
             // 0x10000001 * 16 is 0x100000010, which wraps to 16 in 32 bits. The list size is set
             // to that same 16, so a product taken in 32 bits would seem to agree.
             PutU32(b, 12, 0x10000001u);
             PutU32(b, 16, 16);
         }},
        {"ListSizeDisagrees", [](std::vector<std::uint8_t>& b) { PutU32(b, 16, 48); }},
        {"RightLeftOfLeft", [](std::vector<std::uint8_t>& b) { PutU32(b, 36 + 16 + 8, 1); }},
        {"BottomAboveTop", [](std::vector<std::uint8_t>& b) { PutU32(b, 36 + 16 + 12, 4); }},
        {"RectangleOutsideTheBounds", [](std::vector<std::uint8_t>& b) { PutU32(b, 36 + 8, 11); }},
        {"InvertedBounds", [](std::vector<std::uint8_t>& b) { PutU32(b, 28, 0xffffffffu); }},
        {"Truncated", [](std::vector<std::uint8_t>& b) { b.resize(b.size() - 1); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh block for each row keeps one row's damage out of the next.
        auto bytes = TwoRectangles();
        row.spoil(bytes);
        EXPECT_FALSE(region_data::Parse(bytes).has_value());
    }
    EXPECT_FALSE(region_data::Parse({}).has_value());
}

TEST(RegionData, TrailingBytesAfterTheBlockAreNotRead)
{
    // N still says 64, so the block ends at byte 68 and the 69th lies outside it.
    auto bytes = TwoRectangles();
    bytes.push_back(0xff);
    EXPECT_TRUE(region_data::Parse(bytes).has_value());
}

TEST(RegionData, NoPrefixOfTheBlockReadsPastItsEnd)
{
    // Every shorter copy lives in a buffer of its own size, so that a read
    // past the data would be caught by the address sanitizer build.
    const auto bytes = TwoRectangles();
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        std::vector<std::uint8_t> prefix(bytes.begin(), bytes.begin() + static_cast<long>(size));
        EXPECT_FALSE(region_data::Parse(prefix).has_value()) << size;
    }
}

// A block may hold any 32-bit edges; what a window can show of them is cut
// to the reach of any window, without a width that overflows on the way.
TEST(RegionData, BoxesAreTheRectanglesCutToWhatAWindowCanShow)
{
    using region_data::Box;
    using region_data::kReach;
    constexpr std::int32_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t hi = std::numeric_limits<std::int32_t>::max();
    struct Case {
        const char* name;
        std::vector<Rect> rects;
        std::vector<Box> boxes;
    };
    // The range shown is half open, from -kReach up to but not including kReach: a left edge at
    // kReach - 1 leaves a box one wide, and one at kReach leaves none. Rectangles with nothing
    // left are dropped, not returned as empty boxes.
    const Case cases[] = {
        {"the stored kind, taken as it is, in order",
         {{20, 2, 180, 3}, {0, 3, 10, 9}},
         {{20, 2, 160, 1}, {0, 3, 10, 6}}},
        {"the whole 32-bit plane", {{lo, lo, hi, hi}}, {{-kReach, -kReach, 2 * kReach, 2 * kReach}}},
        {"from far left into the window", {{lo, 0, 5, 1}}, {{-kReach, 0, kReach + 5, 1}}},
        {"the last pixel inside the reach", {{kReach - 1, 0, hi, 1}}, {{kReach - 1, 0, 1, 1}}},
        {"wholly beyond the reach", {{kReach, 0, hi, 1}, {lo, lo, -kReach, hi}}, {}},
        {"empty, at the lowest edge", {{lo, 0, lo, 5}, {3, lo, 9, lo}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Region region;
        region.bounds = {lo, lo, hi, hi};
        region.rects = c.rects;
        const std::vector<Box> boxes = region_data::Boxes(region);
        ASSERT_EQ(boxes.size(), c.boxes.size());
        for (std::size_t i = 0; i < boxes.size(); ++i)
            EXPECT_EQ(boxes[i], c.boxes[i]) << "box " << i << ": " << boxes[i].x << ", " << boxes[i].y << ", "
                                            << boxes[i].width << " x " << boxes[i].height;
    }
}
