#include "region.hpp"

#include "core/regiondata.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace art {

namespace {

// The whole region has this many rectangles.
constexpr int kRegionRects = 83;

// The tube with the title strip, from the row above the strip down to the bulb. Its left
// column is the picture's x 61: the tube's outer column x 60 stays outside the window.
constexpr Rect kTube{61, 2, 140, 222};

// Where the bulb meets the tube it is exactly as wide as the tube in the picture.
constexpr Rect kNeck{60, 222, 140, 223};

// The ellipse's last row is barely 21 pixels wide; it is left as three short pieces, which
// rounds off the very bottom of the bulb instead of ending it in a flat line.
constexpr std::array<Rect, 3> kBottom{{{89, 327, 103, 328}, {105, 327, 106, 328}, {110, 327, 111, 328}}};

// Between the neck and the bottom row each band is one rectangle.
constexpr int kFirstBandRow = kNeck.bottom;
constexpr int kLastBandRow = kBottom[0].top; // exclusive
constexpr int kBulbBands = kRegionRects - 1 - 1 - static_cast<int>(kBottom.size());

constexpr int kMaxBandHeight = 8;
// How far a band's edge may stray from the ellipse on any of its rows.
constexpr double kTolerance = 3;

// A fixed table indexed by a row number.
template <class T, int N>
struct RowTable {
    std::array<T, static_cast<std::size_t>(N)> values{};
    T& operator[](int i) { return values[static_cast<std::size_t>(i)]; }
    const T& operator[](int i) const { return values[static_cast<std::size_t>(i)]; }
};

// The bulb between the neck and the bottom row, as the staircase closest to the ellipse
// that has exactly kBulbBands bands.
//
// Every band is one to eight rows high. Its left and right edges are whole pixels, each at
// a half-width (dl, dr) from the centre column, within kTolerance of the ellipse on every
// row of the band and never wider than the ellipse's widest point. The outline stays
// convex: bands that lie above the centre only widen, bands below it only narrow, and two
// neighbouring bands always differ (otherwise they would be a single band). Among all such
// staircases the one with the least sum over rows of the squared distance of both edges
// from the ellipse is taken; a dynamic programme over (last row, bands so far, dl, dr) finds it.
std::vector<Rect> bulbBands()
{
    constexpr int rows = kLastBandRow - kFirstBandRow;
    constexpr int span = 2 * static_cast<int>(kTolerance) + 1; // candidate half-widths per row
    const int centre = static_cast<int>(kBulbCentreX);
    const int widest = static_cast<int>(kBulbRadiusX);

    RowTable<double, rows> w;
    RowTable<int, rows> lo;
    RowTable<int, rows> hi;
    for (int r = 0; r < rows; ++r) {
        w[r] = bulbHalfWidth(kFirstBandRow + r);
        lo[r] = std::max(0, static_cast<int>(std::ceil(w[r] - kTolerance)));
        hi[r] = std::min(widest, static_cast<int>(std::floor(w[r] + kTolerance)));
    }

    struct State {
        double cost = std::numeric_limits<double>::infinity();
        int from = -1; // start row of the band, or -1
        int fromLeft = 0;
        int fromRight = 0;
    };
    auto at = [](std::vector<State>& table, int end, int bands, int i, int j) -> State& {
        return table[((static_cast<std::size_t>(end) * (kBulbBands + 1) + static_cast<std::size_t>(bands)) * span +
                      static_cast<std::size_t>(i)) *
                         span +
                     static_cast<std::size_t>(j)];
    };
    std::vector<State> table(static_cast<std::size_t>(rows + 1) * (kBulbBands + 1) * span * span);

    const int neckHalf = centre - kNeck.left;
    for (int end = 1; end <= rows; ++end) {
        for (int start = end - 1; start >= 0 && end - start <= kMaxBandHeight; --start) {
            // Half-widths allowed on all rows of the band.
            int bandLo = 0;
            int bandHi = widest;
            for (int r = start; r < end; ++r) {
                bandLo = std::max(bandLo, lo[r]);
                bandHi = std::min(bandHi, hi[r]);
            }
            if (bandLo > bandHi)
                break; // taller bands starting further up cannot fit either
            auto edgeCost = [&](int half) {
                double c = 0;
                for (int r = start; r < end; ++r)
                    c += (half - w[r]) * (half - w[r]);
                return c;
            };
            const bool widens = (kFirstBandRow + start) + (kFirstBandRow + end) <= 2 * kBulbCentreY;
            auto follows = [&](int dl, int dr, int pl, int pr) {
                if (dl == pl && dr == pr)
                    return false;
                return widens ? dl >= pl && dr >= pr : dl <= pl && dr <= pr;
            };
            for (int dl = bandLo; dl <= bandHi; ++dl) {
                for (int dr = bandLo; dr <= bandHi; ++dr) {
                    const double cost = edgeCost(dl) + edgeCost(dr);
                    const int i = dl - lo[end - 1];
                    const int j = dr - lo[end - 1];
                    if (start == 0) {
                        if (follows(dl, dr, neckHalf, neckHalf) && cost < at(table, end, 1, i, j).cost)
                            at(table, end, 1, i, j) = {cost, 0, neckHalf, neckHalf};
                        continue;
                    }
                    // The rows above `start` hold between start / 8 and start bands.
                    const int fewest = (start + kMaxBandHeight - 1) / kMaxBandHeight + 1;
                    const int most = std::min(start + 1, kBulbBands);
                    for (int bands = fewest; bands <= most; ++bands) {
                        State& here = at(table, end, bands, i, j);
                        for (int pl = lo[start - 1]; pl <= hi[start - 1]; ++pl) {
                            for (int pr = lo[start - 1]; pr <= hi[start - 1]; ++pr) {
                                const State& before =
                                    at(table, start, bands - 1, pl - lo[start - 1], pr - lo[start - 1]);
                                if (before.from < 0 || !follows(dl, dr, pl, pr))
                                    continue;
                                if (before.cost + cost < here.cost)
                                    here = {before.cost + cost, start, pl, pr};
                            }
                        }
                    }
                }
            }
        }
    }

    int bestLeft = -1;
    int bestRight = -1;
    double best = std::numeric_limits<double>::infinity();
    for (int dl = lo[rows - 1]; dl <= hi[rows - 1]; ++dl)
        for (int dr = lo[rows - 1]; dr <= hi[rows - 1]; ++dr) {
            const State& s = at(table, rows, kBulbBands, dl - lo[rows - 1], dr - lo[rows - 1]);
            if (s.from >= 0 && s.cost < best) {
                best = s.cost;
                bestLeft = dl;
                bestRight = dr;
            }
        }
    if (bestLeft < 0)
        throw std::logic_error("the bulb cannot be cut into the required number of bands");

    std::vector<Rect> bands;
    int end = rows;
    int dl = bestLeft;
    int dr = bestRight;
    for (int count = kBulbBands; count > 0; --count) {
        const State& s = at(table, end, count, dl - lo[end - 1], dr - lo[end - 1]);
        bands.push_back({centre - dl, kFirstBandRow + s.from, centre + dr, kFirstBandRow + end});
        end = s.from;
        dl = s.fromLeft;
        dr = s.fromRight;
    }
    std::reverse(bands.begin(), bands.end());
    return bands;
}

} // namespace

double bulbHalfWidth(int y)
{
    const double d = (y + 0.5 - kBulbCentreY) / kBulbRadiusY;
    return d * d >= 1 ? 0 : kBulbRadiusX * std::sqrt(1 - d * d);
}

std::vector<Rect> windowRegion()
{
    std::vector<Rect> rects{kTube, kNeck};
    const std::vector<Rect> bulb = bulbBands();
    rects.insert(rects.end(), bulb.begin(), bulb.end());
    rects.insert(rects.end(), kBottom.begin(), kBottom.end());
    return rects;
}

std::vector<std::uint8_t> regionBytes(const std::vector<Rect>& rects)
{
    // The same byte layout the window reads back.
    region_data::Region region;
    region.bounds = {rects.front().left, rects.front().top, rects.front().right, rects.front().bottom};
    for (const Rect& r : rects) {
        region.bounds.left = std::min(region.bounds.left, r.left);
        region.bounds.top = std::min(region.bounds.top, r.top);
        region.bounds.right = std::max(region.bounds.right, r.right);
        region.bounds.bottom = std::max(region.bounds.bottom, r.bottom);
        region.rects.push_back({r.left, r.top, r.right, r.bottom});
    }
    return region_data::Serialise(region);
}

RegionMask::RegionMask(const std::vector<Rect>& rects)
{
    int top = std::numeric_limits<int>::max();
    int bottom = std::numeric_limits<int>::min();
    for (const Rect& r : rects) {
        top = std::min(top, r.top);
        bottom = std::max(bottom, r.bottom);
    }
    top_ = top;
    rows_.resize(static_cast<std::size_t>(bottom - top));
    for (const Rect& r : rects)
        for (int y = r.top; y < r.bottom; ++y)
            rows_[static_cast<std::size_t>(y - top_)].push_back(r);
}

bool RegionMask::contains(int x, int y) const
{
    if (y < top_ || y - top_ >= static_cast<int>(rows_.size()))
        return false;
    for (const Rect& r : rows_[static_cast<std::size_t>(y - top_)])
        if (x >= r.left && x < r.right)
            return true;
    return false;
}

} // namespace art
