/*
 * Builds complete bitmap, PNG and icon files as byte vectors in memory. The 24-bit and 32-bit
 * bitmaps read the canvas directly, while the 4-bit formats take an IndexedImage, such as quantise
 * makes by matching pixels to a palette. Bitmaps and icons store numbers low byte first, but PNG
 * lengths, sizes and checksums go high byte first through put32be. The icon writer wraps finished
 * PNG files without looking inside them.
 */
#include "encode.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

namespace art {

namespace {

void put16(std::vector<std::uint8_t>& out, std::uint16_t v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void put32be(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// Bitmap rows are rounded up to whole 32-bit words. Five pixels of 24 bits are 120 bits, which
// take four words, or 16 bytes.
std::uint32_t rowBytes(int width, int bits)
{
    return static_cast<std::uint32_t>((width * bits + 31) / 32 * 4);
}

// BITMAPFILEHEADER and BITMAPINFOHEADER for an uncompressed bitmap, bottom-up
// unless `topDown`; the pixels follow the palette, or start at `pixelOffset`
// when it is given (the caller writes the gap of zeroes up to it).
std::vector<std::uint8_t> bitmapHeaders(int width, int height, int bits, std::uint32_t colours,
                                        std::int32_t pixelsPerMetre, bool topDown = false,
                                        std::uint32_t pixelOffset = 0)
{
    // The two headers take 54 bytes and each palette entry four, so 16 colours bring the total to
    // 118. The caller must append exactly that many entries, since this function only reserves
    // their place in the offset.
    const std::uint32_t headers = 14 + 40 + 4 * colours;
    const std::uint32_t offset = pixelOffset > headers ? pixelOffset : headers;
    const std::uint32_t imageSize = rowBytes(width, bits) * static_cast<std::uint32_t>(height);
    std::vector<std::uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    put32(out, offset + imageSize);
    put32(out, 0); // reserved
    put32(out, offset);
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(width));
    // A negative height is how the format marks rows stored top to bottom.
    put32(out, static_cast<std::uint32_t>(topDown ? -height : height));
    put16(out, 1); // planes
    put16(out, static_cast<std::uint16_t>(bits));
    put32(out, 0); // BI_RGB
    put32(out, imageSize);
    put32(out, static_cast<std::uint32_t>(pixelsPerMetre));
    put32(out, static_cast<std::uint32_t>(pixelsPerMetre));
    put32(out, colours);
    put32(out, 0); // all colours important
    return out;
}

// The register is inverted on entry and on exit, so an earlier result can be passed as `crc` to
// carry on over more data.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0)
{
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // The mask is all ones when the low bit is set and zero otherwise, so the polynomial is
        // applied without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void pngChunk(std::vector<std::uint8_t>& out, std::string_view type, const std::vector<std::uint8_t>& data)
{
    // The length counts the data alone, while the checksum below covers the type and the data;
    // that is why the two are joined in `body` first.
    put32be(out, static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> body(type.begin(), type.end());
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    put32be(out, crc32(body.data(), body.size()));
}

// A zlib stream of stored (uncompressed) deflate blocks: the pictures are tiny.
std::vector<std::uint8_t> zlibStored(const std::vector<std::uint8_t>& data)
{
    // These two bytes announce deflate with a 32 KB window; read as one big-endian number they
    // must divide by 31, so neither can be changed alone.
    std::vector<std::uint8_t> out{0x78, 0x01};
    std::size_t pos = 0;
    // The body runs once even for empty input, because the stream needs a block marked as last.
    do {
        // A stored block has a 16-bit length, so 70000 bytes become blocks of 65535 and 4465.
        const std::size_t len = std::min<std::size_t>(data.size() - pos, 0xFFFF);
        const bool last = pos + len == data.size();
        out.push_back(last ? 1 : 0);
        put16(out, static_cast<std::uint16_t>(len));
        // The format repeats the length with its bits inverted as a check.
        put16(out, static_cast<std::uint16_t>(~len));
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(pos),
                   data.begin() + static_cast<std::ptrdiff_t>(pos + len));
        pos += len;
    } while (pos < data.size());
    // Adler-32 over the uncompressed data. The single byte 97 makes both sums 98, so the stream
    // ends with 00 62 00 62.
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (std::uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    put32be(out, (b << 16) | a);
    return out;
}

} // namespace

// Rounds halves up and clamps before the cast, so 254.5 gives 255 and -3 gives 0 rather than
// wrapping.
std::uint8_t channel(double v)
{
    return static_cast<std::uint8_t>(std::clamp(std::floor(v + 0.5), 0.0, 255.0));
}

Rgb8 toRgb8(Rgb c)
{
    return {channel(c.r), channel(c.g), channel(c.b)};
}

// Distance is the plain sum of squared channel differences. On a tie the lower index wins, because
// only a strictly smaller distance replaces the best, so the palette order can affect the picture.
IndexedImage quantise(const Canvas& canvas, const Palette16& palette, std::uint8_t transparent)
{
    IndexedImage out{canvas.width(), canvas.height(), {}};
    out.index.reserve(static_cast<std::size_t>(out.width * out.height));
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            if (canvas.alphaAt(x, y) < 0.5) {
                out.index.push_back(transparent);
                continue;
            }
            // The colour comes back without its opacity, so a half-covered red edge is matched as
            // full red, not as a darker shade.
            const Rgb c = canvas.colourAt(x, y);
            std::uint8_t best = 0;
            double bestDistance = std::numeric_limits<double>::infinity();
            for (std::size_t i = 0; i < palette.size(); ++i) {
                if (i == transparent)
                    continue;
                const double dr = c.r - palette[i].r;
                const double dg = c.g - palette[i].g;
                const double db = c.b - palette[i].b;
                const double d = dr * dr + dg * dg + db * db;
                if (d < bestDistance) {
                    bestDistance = d;
                    best = static_cast<std::uint8_t>(i);
                }
            }
            out.index.push_back(best);
        }
    }
    return out;
}

// An inch is 0.0254 metres, so scale 1 gives 3779.53, rounded to 3780, and scale 2 gives 7559.
std::int32_t pixelsPerMetre(double scale)
{
    return static_cast<std::int32_t>(std::floor(96 * scale / 0.0254 + 0.5));
}

std::vector<std::uint8_t> bmp24(const Canvas& canvas)
{
    const int w = canvas.width();
    const int h = canvas.height();
    std::vector<std::uint8_t> out = bitmapHeaders(w, h, 24, 0, pixelsPerMetre(canvas.scale()));
    const std::uint32_t stride = rowBytes(w, 24);
    // Rows go out from the last to the first, as the positive height in the header promises.
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const Rgb8 c = toRgb8(canvas.colourAt(x, y));
            out.push_back(c.b);
            out.push_back(c.g);
            out.push_back(c.r);
        }
        // Fills the row up to the stride counted in the header: five pixels use 15 bytes and need
        // one more.
        for (std::uint32_t pad = static_cast<std::uint32_t>(w) * 3; pad < stride; ++pad)
            out.push_back(0);
    }
    return out;
}

std::vector<std::uint8_t> bmp32(const Canvas& canvas)
{
    const int w = canvas.width();
    const int h = canvas.height();
    std::vector<std::uint8_t> out = bitmapHeaders(w, h, 32, 0, pixelsPerMetre(canvas.scale()), true, kBmp32PixelOffset);
    // The headers end at byte 54, so this adds ten zeroes and the first pixel falls on the offset
    // written in the header.
    out.resize(kBmp32PixelOffset, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Rgb8 c = toRgb8(canvas.colourAt(x, y));
            out.push_back(c.b);
            out.push_back(c.g);
            out.push_back(c.r);
            out.push_back(0xFF); // unused by the format; opaque for a reader that maps the words
        }
    }
    return out;
}

std::vector<std::uint8_t> bmp4(const IndexedImage& image, const Palette16& palette, std::int32_t ppm)
{
    std::vector<std::uint8_t> out = bitmapHeaders(image.width, image.height, 4, 16, ppm);
    // Bitmap palette entries are blue, green, red and a zero byte, whereas PLTE in png4 wants red
    // first.
    for (const Rgb8& c : palette) {
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }
    const std::uint32_t stride = rowBytes(image.width, 4);
    for (int y = image.height - 1; y >= 0; --y) {
        // The row starts as zeroes because pixels are merged in with OR, two to a byte with the
        // left one in the high half: indices 3 and 10 make 0x3A. An index must be below 16, or it
        // spills into its neighbour.
        std::vector<std::uint8_t> row(stride, 0);
        for (int x = 0; x < image.width; ++x)
            row[static_cast<std::size_t>(x / 2)] |=
                static_cast<std::uint8_t>(x % 2 == 0 ? image.at(x, y) << 4 : image.at(x, y));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

std::vector<std::uint8_t> png4(const IndexedImage& image, const Palette16& palette, std::uint8_t transparent)
{
    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

    std::vector<std::uint8_t> header;
    put32be(header, static_cast<std::uint32_t>(image.width));
    put32be(header, static_cast<std::uint32_t>(image.height));
    header.insert(header.end(), {4, 3, 0, 0, 0}); // 4-bit, indexed, deflate, adaptive filters, no interlace
    pngChunk(out, "IHDR", header);

    std::vector<std::uint8_t> plte;
    for (const Rgb8& c : palette)
        plte.insert(plte.end(), {c.r, c.g, c.b});
    pngChunk(out, "PLTE", plte);

    // Opacities are listed from entry 0 up to the transparent one, and a PNG reader takes the
    // entries after the list as opaque.
    std::vector<std::uint8_t> trns(static_cast<std::size_t>(transparent) + 1, 255);
    trns.back() = 0;
    pngChunk(out, "tRNS", trns);

    std::vector<std::uint8_t> raw;
    // PNG rows end on a whole byte, not on four: five pixels take three bytes here but four in
    // bmp4.
    const std::size_t stride = static_cast<std::size_t>(image.width + 1) / 2;
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0); // filter: none
        std::vector<std::uint8_t> row(stride, 0);
        for (int x = 0; x < image.width; ++x)
            row[static_cast<std::size_t>(x / 2)] |=
                static_cast<std::uint8_t>(x % 2 == 0 ? image.at(x, y) << 4 : image.at(x, y));
        raw.insert(raw.end(), row.begin(), row.end());
    }
    // All rows, each with its filter byte, go into one zlib stream in a single chunk.
    pngChunk(out, "IDAT", zlibStored(raw));
    pngChunk(out, "IEND", {});
    return out;
}

std::vector<std::uint8_t> ico(const std::vector<std::pair<int, std::vector<std::uint8_t>>>& pngs)
{
    // These local helpers hide the functions of the same names above; this put16 takes a 32-bit
    // value and keeps its low half.
    auto put16 = [](std::vector<std::uint8_t>& out, std::uint32_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto put32 = [&](std::vector<std::uint8_t>& out, std::uint32_t v) {
        put16(out, v & 0xFFFFu);
        put16(out, v >> 16);
    };
    std::vector<std::uint8_t> out;
    put16(out, 0); // reserved
    put16(out, 1); // an icon, not a cursor
    put16(out, static_cast<std::uint32_t>(pngs.size()));
    // The pictures start after a 6-byte header and 16 bytes per entry, so with two pictures the
    // first lies at byte 38.
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(pngs.size());
    for (const auto& [size, bytes] : pngs) {
        out.push_back(static_cast<std::uint8_t>(size >= 256 ? 0 : size)); // width (0 is 256)
        out.push_back(static_cast<std::uint8_t>(size >= 256 ? 0 : size)); // height
        out.push_back(0);                                                 // colours: not a palette entry count
        out.push_back(0);                                                 // reserved
        put16(out, 1);                                                    // planes
        put16(out, 32);                                                   // bits a pixel, once decoded
        put32(out, static_cast<std::uint32_t>(bytes.size()));
        put32(out, offset);
        offset += static_cast<std::uint32_t>(bytes.size());
    }
    // The pictures must follow in the order of the entries, since the offsets were summed that
    // way.
    for (const auto& entry : pngs)
        out.insert(out.end(), entry.second.begin(), entry.second.end());
    return out;
}

} // namespace art
