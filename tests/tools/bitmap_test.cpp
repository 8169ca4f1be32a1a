// The committed pictures: valid bitmaps of the right sizes, button glyphs that keep the
// olive transparency rule, a skin painted wherever the window region shows it, and icon
// PNGs that match their bitmaps.
#include "committed_files.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <string>

namespace {

using committed::Bitmap;
using committed::Rgb8;

// Each test loads its pictures through committed::readBitmap, which reports header faults itself,
// and then compares decoded pixels exactly with colours written here. Pixel rows count from the
// top whichever way the file stores them, so the bottom-left pixel is (0, height - 1). The skin
// tests work in 200 by 350 window pixels and multiply by the scale for the @2x picture. The icon
// test decodes its PNG with readPng instead of Qt, so that palette indices and alpha can be
// checked as stored.
constexpr Rgb8 kOlive{128, 128, 0};
// The skin's ground, matched exactly: a pixel one step off this green does not count as bare.
constexpr Rgb8 kGreen{100, 255, 100};

TEST(CommittedPictures, AreBitmapsOfTheirSizes)
{
    // The @2x rows are exactly double their plain ones, as 95 by 77 and 190 by 154. The depth
    // matters beyond this table: readBitmap expects top-down rows at 32 bits and 16 palette
    // colours at 4.
    struct Expected {
        const char* name;
        int width, height, bits;
    };
    const Expected table[] = {
        {"skin.bmp", 200, 350, 32},    {"skin@2x.bmp", 400, 700, 32},  {"help.bmp", 36, 18, 4},
        {"help@2x.bmp", 72, 36, 4},    {"quit.bmp", 36, 18, 4},        {"quit@2x.bmp", 72, 36, 4},
        {"mainicon.bmp", 32, 32, 4},   {"mainicon-48.bmp", 48, 48, 4}, {"logo.bmp", 95, 77, 24},
        {"logo@2x.bmp", 190, 154, 24},
    };
    for (const Expected& e : table) {
        SCOPED_TRACE(e.name);
        const Bitmap bmp = committed::readBitmap(e.name);
        EXPECT_EQ(bmp.width, e.width);
        EXPECT_EQ(bmp.height, e.height);
        EXPECT_EQ(bmp.bits, e.bits);
    }
}

TEST(ButtonPictures, TwoFramesOnOlive)
{
    struct Expected {
        const char* name;
        // Side of one square frame in pixels; the normal and disabled frames lie side by side, so
        // the picture is twice as wide as it is high.
        int frame;
        std::vector<Rgb8> normalInk; // colours the normal frame must show
    };
    const Rgb8 cyan{0, 255, 255}, navy{0, 0, 128}, red{255, 0, 0}, maroon{128, 0, 0}, grey{128, 128, 128},
        white{255, 255, 255};
    const Expected table[] = {
        {"help.bmp", 18, {cyan, navy}},
        {"help@2x.bmp", 36, {cyan, navy}},
        {"quit.bmp", 18, {red, maroon, grey}},
        {"quit@2x.bmp", 36, {red, maroon, grey}},
    };
    for (const Expected& e : table) {
        SCOPED_TRACE(e.name);
        const Bitmap bmp = committed::readBitmap(e.name);
        // Fatal, because the loops below read up to column 2 * frame - 1 and row frame - 1. A
        // mismatch also ends the test before the remaining table rows.
        ASSERT_EQ(bmp.width, 2 * e.frame);
        ASSERT_EQ(bmp.height, e.frame);
        EXPECT_EQ(bmp.pixel(0, bmp.height - 1), kOlive) << "the bottom-left pixel names the transparent colour";

        // Gathers the distinct colours of one frame by linear search, as Rgb8 has equality but no
        // ordering. For an 18-pixel frame, frame 1 covers columns 18 to 35.
        auto coloursOf = [&](int frame) {
            std::vector<Rgb8> seen;
            for (int y = 0; y < e.frame; ++y)
                for (int x = frame * e.frame; x < (frame + 1) * e.frame; ++x)
                    if (std::find(seen.begin(), seen.end(), bmp.pixel(x, y)) == seen.end())
                        seen.push_back(bmp.pixel(x, y));
            return seen;
        };
        const std::vector<Rgb8> normal = coloursOf(0);
        // Only a lower bound: the normal frame may hold further colours, while the disabled one is
        // held to a fixed set below.
        for (const Rgb8& ink : e.normalInk)
            EXPECT_NE(std::find(normal.begin(), normal.end(), ink), normal.end())
                << "normal frame lacks " << testing::PrintToString(ink);

        const std::vector<Rgb8> disabled = coloursOf(1);
        for (const Rgb8& c : disabled)
            EXPECT_TRUE(c == white || c == grey || c == kOlive) << "disabled frame shows " << testing::PrintToString(c);
        // Without this second check a disabled frame of plain olive would pass the one above.
        for (const Rgb8& ink : {white, grey})
            EXPECT_NE(std::find(disabled.begin(), disabled.end(), ink), disabled.end())
                << "disabled frame lacks " << testing::PrintToString(ink);

        // Each sign keeps inside its own frame.
        for (int y = 0; y < e.frame; ++y)
            for (int x : {0, e.frame - 1, e.frame, 2 * e.frame - 1})
                EXPECT_EQ(bmp.pixel(x, y), kOlive) << "frame edge at " << x << ", " << y;
    }
}

TEST(SkinPicture, KeepsTheWindowColours)
{
    struct Point {
        const char* what;
        int x, y; // window pixels
        Rgb8 colour;
    };
    const Point points[] = {
        {"ground, top left", 0, 0, kGreen},
        {"ground, bottom right", 199, 349, kGreen},
        {"ground beside the tube", 30, 100, kGreen},
        {"title strip", 64, 5, {0, 0, 124}},
        {"top of the tube", 100, 23, {230, 229, 229}},
        {"top of the bulb", 100, 222, {235, 0, 0}},
        {"middle of the bulb", 100, 271, {235, 0, 0}},
    };
    for (int scale : {1, 2}) {
        const std::string name = scale == 1 ? "skin.bmp" : "skin@2x.bmp";
        SCOPED_TRACE(name);
        const Bitmap skin = committed::readBitmap(name);
        ASSERT_EQ(skin.width, 200 * scale);
        // One window pixel becomes a block of scale by scale, and the whole block must have the
        // colour. At scale 2 the point (199, 349) covers columns 398 to 399 and rows 698 to 699.
        for (const Point& p : points)
            for (int dy = 0; dy < scale; ++dy)
                for (int dx = 0; dx < scale; ++dx)
                    EXPECT_EQ(skin.pixel(p.x * scale + dx, p.y * scale + dy), p.colour) << p.what;
    }
}

TEST(SkinPicture, PaintedWhereverTheRegionShows)
{
    // If the file cannot be parsed this is an empty region, and the count below stays 0, but
    // readRegion has already failed the test.
    const region_data::Region region = committed::readRegion();
    for (int scale : {1, 2}) {
        const std::string name = scale == 1 ? "skin.bmp" : "skin@2x.bmp";
        SCOPED_TRACE(name);
        const Bitmap skin = committed::readBitmap(name);
        ASSERT_EQ(skin.width, 200 * scale);
        // Counted rather than checked pixel by pixel, so that an unpainted area gives one failure
        // with its size.
        int bare = 0;
        // Right and bottom edges are exclusive and stay so when scaled: columns 61 to 139 become
        // 122 to 279 at scale 2.
        for (const region_data::Rect& r : region.rects)
            for (int y = r.top * scale; y < r.bottom * scale; ++y)
                for (int x = r.left * scale; x < r.right * scale; ++x)
                    bare += skin.pixel(x, y) == kGreen ? 1 : 0;
        EXPECT_EQ(bare, 0) << "pixels inside the window showing the bare ground";
    }
}

// A reader for the icon PNGs: chunk CRCs, IHDR, PLTE, tRNS and a zlib stream of stored
// blocks with unfiltered rows, which is what the artwork tool writes.
struct Png {
    int width = 0;
    int height = 0;
    std::vector<Rgb8> palette;
    // 0 is transparent and 255 opaque; kept the same length as the palette.
    std::vector<int> alpha; // per palette entry
    std::vector<int> index; // rows top to bottom
};

// PNG fields and the Adler-32 are big-endian, unlike those read by committed::u16 and u32. Reading
// past the end throws from at().
std::uint32_t be32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return static_cast<std::uint32_t>(b.at(at)) << 24 | static_cast<std::uint32_t>(b.at(at + 1)) << 16 |
           static_cast<std::uint32_t>(b.at(at + 2)) << 8 | static_cast<std::uint32_t>(b.at(at + 3));
}

// The CRC-32 that PNG uses, low bit first, with the register inverted before and after.
std::uint32_t crc32(const std::uint8_t* p, std::size_t n)
{
    // Built once, on the first call. Entry 128 shows the steps: seven shifts bring the bit down to
    // 1, and the eighth leaves 0xEDB88320.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i)
        c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Failures are reported here, and the early returns give back what was read so far. The caller
// must therefore check the size and the index count before using the pixels.
Png readPng(const std::string& name)
{
    const std::vector<std::uint8_t> b = committed::readFile(name);
    Png png;
    const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (b.size() < 8 || !std::equal(std::begin(signature), std::end(signature), b.begin())) {
        ADD_FAILURE() << name << " is not a PNG";
        return png;
    }
    std::vector<std::uint8_t> zlib;
    bool ended = false;
    // 12 bytes are the smallest chunk: length, type and CRC with no data. A file that runs out
    // before IEND leaves the loop with ended still false.
    for (std::size_t at = 8; at + 12 <= b.size() && !ended;) {
        const std::uint32_t length = be32(b, at);
        const std::string type(b.begin() + static_cast<std::ptrdiff_t>(at + 4),
                               b.begin() + static_cast<std::ptrdiff_t>(at + 8));
        const std::size_t data = at + 8;
        // The CRC covers the type and the data but not the length field, hence length + 4 bytes
        // starting at the type.
        EXPECT_EQ(crc32(&b.at(at + 4), length + 4), be32(b, data + length)) << name << ": CRC of " << type;
        if (type == "IHDR") {
            png.width = static_cast<int>(be32(b, data));
            png.height = static_cast<int>(be32(b, data + 4));
            // The unpacking at the end relies on these three: two pixels to a byte, values that
            // are palette indices, and rows stored in one pass.
            EXPECT_EQ(b.at(data + 8), 4) << "bit depth";
            EXPECT_EQ(b.at(data + 9), 3) << "indexed colour";
            EXPECT_EQ(b.at(data + 12), 0) << "not interlaced";
        } else if (type == "PLTE") {
            for (std::size_t i = 0; i + 3 <= length; i += 3)
                png.palette.push_back({b.at(data + i), b.at(data + i + 1), b.at(data + i + 2)});
            // Must come before tRNS is read, which may list fewer entries than the palette; the
            // rest stay opaque.
            png.alpha.assign(png.palette.size(), 255);
        } else if (type == "tRNS") {
            for (std::size_t i = 0; i < length; ++i)
                png.alpha.at(i) = b.at(data + i);
        } else if (type == "IDAT") {
            // All IDAT chunks together form one zlib stream, so nothing can be decoded until they
            // are joined.
            zlib.insert(zlib.end(), b.begin() + static_cast<std::ptrdiff_t>(data),
                        b.begin() + static_cast<std::ptrdiff_t>(data + length));
        } else if (type == "IEND") {
            ended = true;
        }
        at = data + length + 4;
    }
    EXPECT_TRUE(ended) << name << ": IEND";

    // zlib header, stored deflate blocks, Adler-32.
    std::vector<std::uint8_t> raw;
    // The two header bytes, read as one big-endian number, must divide by 31, and the low four
    // bits of the first name deflate. For example 0x7801 is 30721, or 31 * 991.
    if (zlib.size() < 2 || (zlib[0] * 256 + zlib[1]) % 31 != 0 || (zlib[0] & 0x0F) != 8) {
        ADD_FAILURE() << name << ": bad zlib header";
        return png;
    }
    std::size_t at = 2;
    for (bool last = false; !last;) {
        last = zlib.at(at) & 1;
        // Bits 1 and 2 give the block type, 0 for stored. Stored blocks end on a byte boundary, so
        // each header starts at bit 0 of its own byte and the length follows in the next one.
        if ((zlib.at(at) >> 1 & 3) != 0) {
            ADD_FAILURE() << name << ": this reader takes stored deflate blocks only";
            return png;
        }
        const std::size_t len = committed::u16(zlib, at + 1);
        // The length is followed by its complement: 0x0010 is paired with 0xFFEF.
        EXPECT_EQ(len ^ 0xFFFFu, committed::u16(zlib, at + 3));
        raw.insert(raw.end(), zlib.begin() + static_cast<std::ptrdiff_t>(at + 5),
                   zlib.begin() + static_cast<std::ptrdiff_t>(at + 5 + len));
        at += 5 + len;
    }
    // Adler-32 runs over the unpacked bytes, with s1 starting at 1. Reducing at each step keeps
    // both sums below 65521, so they fit the two halves of the word.
    std::uint32_t s1 = 1, s2 = 0;
    for (std::uint8_t v : raw) {
        s1 = (s1 + v) % 65521;
        s2 = (s2 + s1) % 65521;
    }
    EXPECT_EQ(be32(zlib, at), s2 << 16 | s1) << name << ": Adler-32";

    // Bytes per row, rounded up for an odd width: 16 for 32 pixels. With the filter byte a row
    // takes 17, so the 32-pixel icon unpacks to 544 bytes.
    const std::size_t stride = static_cast<std::size_t>(png.width + 1) / 2;
    EXPECT_EQ(raw.size(), (stride + 1) * static_cast<std::size_t>(png.height));
    for (int y = 0; y < png.height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * (stride + 1);
        // Filter 0 leaves the bytes as they are; any other would have to be undone before the
        // indices could be read.
        EXPECT_EQ(raw.at(row), 0) << "row filter";
        for (int x = 0; x < png.width; ++x) {
            const std::uint8_t byte = raw.at(row + 1 + static_cast<std::size_t>(x / 2));
            // The left pixel of a pair is in the high four bits: 0x3A gives 3, then 10.
            png.index.push_back(x % 2 == 0 ? byte >> 4 : byte & 0x0F);
        }
    }
    return png;
}

TEST(IconPictures, PngMatchesBitmapWithOliveTransparent)
{
    for (const std::string base : {"mainicon", "mainicon-48"}) {
        SCOPED_TRACE(base);
        const Bitmap bmp = committed::readBitmap(base + ".bmp");
        const Png png = readPng(base + ".png");
        ASSERT_EQ(png.width, bmp.width);
        ASSERT_EQ(png.height, bmp.height);
        // Catches a readPng that stopped after IHDR, with the size known but no pixels.
        ASSERT_EQ(png.index.size(), static_cast<std::size_t>(png.width * png.height));
        EXPECT_EQ(bmp.pixel(0, bmp.height - 1), kOlive) << "bottom-left pixel names the transparent colour";

        int transparent = 0;
        int red = 0;
        for (int y = 0; y < png.height; ++y)
            for (int x = 0; x < png.width; ++x) {
                const int i = png.index[static_cast<std::size_t>(y * png.width + x)];
                const Rgb8 b = bmp.pixel(x, y);
                // The palette colour behind a transparent entry is not compared; only the bitmap
                // must show olive there.
                if (png.alpha.at(static_cast<std::size_t>(i)) == 0) {
                    ++transparent;
                    EXPECT_EQ(b, kOlive) << "transparent in the PNG at " << x << ", " << y;
                } else {
                    // No partial alpha: an entry is either fully transparent or fully opaque.
                    EXPECT_EQ(png.alpha.at(static_cast<std::size_t>(i)), 255);
                    EXPECT_EQ(png.palette.at(static_cast<std::size_t>(i)), b) << "at " << x << ", " << y;
                    EXPECT_NE(b, kOlive) << "olive shown opaque at " << x << ", " << y;
                    red += b == Rgb8{235, 0, 0} ? 1 : 0;
                }
            }
        const int corners[][2] = {{0, 0}, {png.width - 1, 0}, {0, png.height - 1}, {png.width - 1, png.height - 1}};
        for (const auto& c : corners)
            EXPECT_EQ(
                png.alpha.at(static_cast<std::size_t>(png.index[static_cast<std::size_t>(c[1] * png.width + c[0])])),
                0);
        // Integer division sets the limits: of 1024 pixels in the small icon at least 342 must be
        // transparent and 52 red.
        EXPECT_GT(transparent, png.width * png.height / 3) << "most of the square is background";
        EXPECT_GT(red, png.width * png.height / 20) << "a red thermometer";
    }
}

} // namespace
