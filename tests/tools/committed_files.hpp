// Readers for the committed artwork in resources/: the stored window region and
// uncompressed bitmaps. Written independently of the tool that produces the files.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace committed {

inline std::vector<std::uint8_t> readFile(const std::string& name)
{
    const std::string path = std::string(OVR_RESOURCES_DIR) + "/" + name;
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << "cannot open " << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::uint32_t u32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return static_cast<std::uint32_t>(b.at(at)) | static_cast<std::uint32_t>(b.at(at + 1)) << 8 |
           static_cast<std::uint32_t>(b.at(at + 2)) << 16 | static_cast<std::uint32_t>(b.at(at + 3)) << 24;
}

inline std::int32_t i32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return static_cast<std::int32_t>(u32(b, at));
}

inline std::uint16_t u16(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return static_cast<std::uint16_t>(b.at(at) | b.at(at + 1) << 8);
}

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const Rect&) const = default;
};

inline void PrintTo(const Rect& r, std::ostream* os)
{
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

struct Region {
    std::uint32_t byteCount = 0; // N, the bytes after the first four
    std::uint32_t headerSize = 0;
    std::uint32_t type = 0;
    std::uint32_t count = 0;
    std::uint32_t listSize = 0;
    Rect bounds;
    std::vector<Rect> rects;

    bool contains(int x, int y) const
    {
        for (const Rect& r : rects)
            if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
                return true;
        return false;
    }
};

inline Rect rectAt(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return {i32(b, at), i32(b, at + 4), i32(b, at + 8), i32(b, at + 12)};
}

// Reads region.bin; rectangles as far as the file holds them.
inline Region readRegion()
{
    const std::vector<std::uint8_t> b = readFile("region.bin");
    Region r;
    if (b.size() < 36) {
        ADD_FAILURE() << "region.bin is only " << b.size() << " bytes";
        return r;
    }
    r.byteCount = u32(b, 0);
    r.headerSize = u32(b, 4);
    r.type = u32(b, 8);
    r.count = u32(b, 12);
    r.listSize = u32(b, 16);
    r.bounds = rectAt(b, 20);
    for (std::size_t at = 36; at + 16 <= b.size(); at += 16)
        r.rects.push_back(rectAt(b, at));
    return r;
}

struct Rgb8 {
    int r = 0;
    int g = 0;
    int b = 0;
    bool operator==(const Rgb8&) const = default;
};

inline void PrintTo(const Rgb8& c, std::ostream* os)
{
    *os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// An uncompressed bitmap with a BITMAPINFOHEADER, as Windows and Qt read it: bottom-up
// rows of 4 or 24 bits, or top-down rows of 32-bit words (0xFFRRGGBB, the opaque byte set
// so that the words can be drawn where they lie).
struct Bitmap {
    std::vector<std::uint8_t> bytes;
    int width = 0;
    int height = 0; // rows, whichever way they run
    bool topDown = false;
    int bits = 0;
    std::vector<Rgb8> palette;

    std::size_t stride() const { return static_cast<std::size_t>((width * bits + 31) / 32 * 4); }

    std::size_t rowAt(int y) const
    {
        const std::size_t row = static_cast<std::size_t>(topDown ? y : height - 1 - y);
        return u32(bytes, 10) + row * stride();
    }

    // Palette index of pixel (x, y), y counted from the top; 4-bit pictures only.
    int index(int x, int y) const
    {
        const std::uint8_t byte = bytes.at(rowAt(y) + static_cast<std::size_t>(x / 2));
        return x % 2 == 0 ? byte >> 4 : byte & 0x0F;
    }

    Rgb8 pixel(int x, int y) const
    {
        if (bits == 4)
            return palette.at(static_cast<std::size_t>(index(x, y)));
        const std::size_t at = rowAt(y) + static_cast<std::size_t>(x) * static_cast<std::size_t>(bits / 8);
        return {bytes.at(at + 2), bytes.at(at + 1), bytes.at(at)};
    }
};

// Reads a bitmap, checking every header field a reader relies on.
inline Bitmap readBitmap(const std::string& name)
{
    Bitmap bmp;
    bmp.bytes = readFile(name);
    const std::vector<std::uint8_t>& b = bmp.bytes;
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') {
        ADD_FAILURE() << name << " is not a bitmap";
        return bmp;
    }
    bmp.width = i32(b, 18);
    bmp.bits = u16(b, 28);
    bmp.topDown = i32(b, 22) < 0;
    bmp.height = bmp.topDown ? -i32(b, 22) : i32(b, 22);
    const std::uint32_t colours = u32(b, 46);
    const std::uint32_t offset = u32(b, 10);
    EXPECT_EQ(u32(b, 2), b.size()) << name << ": file size field";
    EXPECT_EQ(u32(b, 14), 40u) << name << ": BITMAPINFOHEADER";
    EXPECT_EQ(bmp.topDown, bmp.bits == 32) << name << ": rows top-down in 32-bit pictures only";
    EXPECT_EQ(u16(b, 26), 1) << name << ": planes";
    EXPECT_EQ(u32(b, 30), 0u) << name << ": uncompressed";
    EXPECT_EQ(colours, bmp.bits == 4 ? 16u : 0u) << name << ": colours used";
    if (bmp.bits == 32) {
        // Words drawn where they lie: aligned in the file, opaque.
        EXPECT_GE(offset, 54u) << name << ": pixel data offset";
        EXPECT_EQ(offset % 16, 0u) << name << ": pixel data offset";
    } else {
        EXPECT_EQ(offset, 54 + 4 * colours) << name << ": pixel data offset";
    }
    EXPECT_EQ(u32(b, 34), bmp.stride() * static_cast<std::size_t>(bmp.height)) << name << ": image size";
    EXPECT_EQ(b.size(), offset + bmp.stride() * static_cast<std::size_t>(bmp.height)) << name << ": file length";
    if (bmp.bits == 32 && b.size() == offset + bmp.stride() * static_cast<std::size_t>(bmp.height)) {
        std::size_t translucent = 0;
        for (std::size_t at = offset + 3; at < b.size(); at += 4)
            translucent += b[at] != 0xFF ? 1u : 0u;
        EXPECT_EQ(translucent, 0u) << name << ": words whose unused byte is not 0xFF";
    }
    for (std::uint32_t i = 0; i < colours; ++i) {
        const std::size_t at = 54 + 4 * i;
        bmp.palette.push_back({b.at(at + 2), b.at(at + 1), b.at(at)});
    }
    return bmp;
}

} // namespace committed
