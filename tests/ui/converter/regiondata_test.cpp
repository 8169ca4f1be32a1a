/*
 * Checks that a region of rectangles survives being written to bytes and read back, and that the
 * reader turns down bytes that break the layout. The tests start from one 68-byte block made by
 * the writer itself: a 4-byte length of 64, a 32-byte header and two rectangles of 16 bytes. The
 * damage tests overwrite single numbers in a fresh copy or cut it short, then expect an empty
 * optional.
 */
#include "ui/converter/regiondata.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

using region_data::Rect;
using region_data::Region;

namespace {

std::vector<std::uint8_t> TwoRectangles()
{
    Region region;
    region.bounds = {0, 0, 10, 10};
    region.rects = {{0, 0, 10, 5}, {2, 5, 8, 10}};
    return region_data::Serialise(region);
}

// Writes the lowest byte first, as the block stores its numbers.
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
    // Length at 0, header size at 4, type at 8, count at 12, list size at 16, bounds from 20,
    // rectangles from 36. The second rectangle starts at 52, so 36 + 16 + 8 is its right edge. In
    // the overflow row 0x10000001 * 16 is 0x100000010, which 32 bits cut to 16, the very list size
    // written beside it.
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
        {"CountOverflowingTheListSize", [](std::vector<std::uint8_t>& b) { PutU32(b, 12, 0x10000001u); PutU32(b, 16, 16); }},
        {"ListSizeDisagrees", [](std::vector<std::uint8_t>& b) { PutU32(b, 16, 48); }},
        {"RightLeftOfLeft", [](std::vector<std::uint8_t>& b) { PutU32(b, 36 + 16 + 8, 1); }},
        {"BottomAboveTop", [](std::vector<std::uint8_t>& b) { PutU32(b, 36 + 16 + 12, 4); }},
        {"RectangleOutsideTheBounds", [](std::vector<std::uint8_t>& b) { PutU32(b, 36 + 8, 11); }},
        {"InvertedBounds", [](std::vector<std::uint8_t>& b) { PutU32(b, 28, 0xffffffffu); }},
        {"Truncated", [](std::vector<std::uint8_t>& b) { b.resize(b.size() - 1); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto bytes = TwoRectangles();
        row.spoil(bytes);
        EXPECT_FALSE(region_data::Parse(bytes).has_value());
    }
    EXPECT_FALSE(region_data::Parse({}).has_value());
}

TEST(RegionData, TrailingBytesAfterTheBlockAreNotRead)
{
    // The length still says 64: more data than it claims is accepted, less is not.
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
