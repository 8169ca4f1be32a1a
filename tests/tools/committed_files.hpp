// The committed artwork in resources/, the stored window region and the
// uncompressed bitmaps, read as the program reads them (its region reader,
// its picture decoders), with the header fields the artwork tool must
// write checked on the way.
#pragma once

#include "core/regiondata.h"
#include "ui/controls/pictures.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace region_data {

inline void PrintTo(const Rect& r, std::ostream* os)
{
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

} // namespace region_data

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

// The stored window region, read by the program's own reader. The file
// must be exactly the bytes that reader's writer gives for what it read:
// every header field (the byte count, header size, type, count and list
// size) is then the one the layout asks for.
inline region_data::Region readRegion()
{
    const std::vector<std::uint8_t> bytes = readFile("region.bin");
    const std::optional<region_data::Region> region = region_data::Parse(bytes);
    if (!region) {
        ADD_FAILURE() << "region.bin is no region the program reads";
        return {};
    }
    EXPECT_EQ(region_data::Serialise(*region), bytes) << "region.bin is not in the stored layout";
    return *region;
}

inline bool contains(const region_data::Region& region, int x, int y)
{
    for (const region_data::Rect& r : region.rects)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return true;
    return false;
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
// so that the words can be drawn where they lie). Its pixels are what the program's own
// picture reader makes of it (ReadPicture's decoders, Qt's reader for the 24-bit logo).
struct Bitmap {
    std::vector<std::uint8_t> bytes;
    int width = 0;
    int height = 0; // rows, whichever way they run
    bool topDown = false;
    int bits = 0;
    QImage image;

    std::size_t stride() const { return static_cast<std::size_t>((width * bits + 31) / 32 * 4); }

    Rgb8 pixel(int x, int y) const
    {
        const QRgb c = image.pixel(x, y);
        return {qRed(c), qGreen(c), qBlue(c)};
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
    const auto* data = reinterpret_cast<const uchar*>(b.data());
    const auto size = static_cast<qint64>(b.size());
    bmp.image = ImageOfWordBitmap(data, size);
    if (bmp.image.isNull())
        bmp.image = ImageOfPaletteBitmap(data, size);
    if (bmp.image.isNull())
        bmp.image = QImage::fromData(QByteArray(reinterpret_cast<const char*>(data), size), "BMP");
    EXPECT_FALSE(bmp.image.isNull()) << name << ": the program does not read it";
    EXPECT_EQ(bmp.image.size(), QSize(bmp.width, bmp.height)) << name << ": the size the program reads";
    return bmp;
}

} // namespace committed
