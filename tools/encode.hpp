// File formats written by the artwork tool: uncompressed Windows bitmaps with a
// BITMAPINFOHEADER (bottom-up rows padded to four bytes, or top-down 32-bit words) and
// indexed PNG with transparency.
#pragma once

#include "canvas.hpp"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace art {

struct Rgb8 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    bool operator==(const Rgb8&) const = default;
};

using Palette16 = std::array<Rgb8, 16>;

// A picture of palette indices, rows top to bottom.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> index;
    std::uint8_t at(int x, int y) const { return index[static_cast<std::size_t>(y * width + x)]; }
};

std::uint8_t channel(double v);
Rgb8 toRgb8(Rgb c);

// Maps every pixel to the nearest palette colour; pixels less than half opaque take
// `transparent`, which is never chosen for a visible pixel.
IndexedImage quantise(const Canvas& canvas, const Palette16& palette, std::uint8_t transparent);

// The resolution field of a bitmap drawn at `scale` times 96 dots per inch.
std::int32_t pixelsPerMetre(double scale);

std::vector<std::uint8_t> bmp24(const Canvas& canvas);
// Where the pixels of a 32-bit bitmap start: a multiple of 16, after a gap.
inline constexpr std::uint32_t kBmp32PixelOffset = 64;
// A 32-bit bitmap with its rows top to bottom, each pixel the little-endian
// word 0xFFRRGGBB: the pixels can be drawn where they lie, with no decoding.
std::vector<std::uint8_t> bmp32(const Canvas& canvas);
std::vector<std::uint8_t> bmp4(const IndexedImage& image, const Palette16& palette, std::int32_t pixelsPerMetre);
// A 4-bit indexed PNG in which the palette entry `transparent` is fully transparent.
std::vector<std::uint8_t> png4(const IndexedImage& image, const Palette16& palette, std::uint8_t transparent);
// A Windows icon file holding the given square PNG pictures, one entry each (width, bytes).
std::vector<std::uint8_t> ico(const std::vector<std::pair<int, std::vector<std::uint8_t>>>& pngs);

} // namespace art
