// The converter window's shape: the tube with its title strip and the round bulb below it,
// as a list of rectangles in horizontal bands, and its stored byte form.
#pragma once

#include <cstdint>
#include <vector>

namespace art {

// Right and bottom are exclusive, in window pixels.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const Rect&) const = default;
};

// The bulb's ellipse: centre (100, 271), half-axes 80 and 57.
inline constexpr double kBulbCentreX = 100;
inline constexpr double kBulbCentreY = 271;
inline constexpr double kBulbRadiusX = 80;
inline constexpr double kBulbRadiusY = 57;

// Half the width of the bulb's ellipse across the middle of window row `y`; 0 off the ellipse.
double bulbHalfWidth(int y);

// The window region's rectangles in band order (by top, then by left).
std::vector<Rect> windowRegion();

// The region as stored with the window: a 32-bit byte count, then the RGNDATA block (header
// and rectangles), all little-endian.
std::vector<std::uint8_t> regionBytes(const std::vector<Rect>& rects);

// Pixel lookup for painting along the region's outline.
class RegionMask {
public:
    explicit RegionMask(const std::vector<Rect>& rects);
    bool contains(int x, int y) const;

private:
    int top_ = 0;
    std::vector<std::vector<Rect>> rows_;
};

} // namespace art
