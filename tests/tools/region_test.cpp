// The committed window region: its stored layout, its landmarks, that it is a well-formed
// band list, that the bulb follows its ellipse and that every control lies inside.
#include "committed_files.hpp"
#include "harness_facts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace {

using region_data::Rect;
using region_data::Region;

// Every test reads the region afresh through committed::readRegion, which reports a bad file and
// hands back an empty region. Rectangles include their left and top edges and exclude right and
// bottom, so {20, 267, 180, 275} ends at column 179 and row 274. bandsOf groups them into rows of
// pieces for the shape tests, and halfWidth turns the ellipse below into the edges the bulb is
// measured against.
constexpr double kCentreX = 100;
constexpr double kCentreY = 271;
constexpr double kRadiusX = 80;
constexpr double kRadiusY = 57;
// The full ellipse would begin at row 214, but the tube covers its top; the bulb's own bands start
// here.
constexpr int kBulbTop = 222;

// Half the width of the bulb's ellipse through the middle of row y.
double halfWidth(int y)
{
    // Measured at the middle of the row. Row 222 gives d = -48.5 / 57 and a half width of about
    // 42, so the ideal edges are near 58 and 142.
    const double d = (y + 0.5 - kCentreY) / kRadiusY;
    // Rows beyond the ellipse give 0 rather than the root of a negative number.
    return d * d >= 1 ? 0 : kRadiusX * std::sqrt(1 - d * d);
}

// Rows top to bottom - 1, all covered by the same pieces.
struct Band {
    int top = 0;
    int bottom = 0;
    std::vector<Rect> rects;
};

std::vector<Band> bandsOf(const Region& region)
{
    std::vector<Band> bands;
    for (const Rect& r : region.rects) {
        // Compares with the last band only and keeps the file's order, so a misplaced rectangle
        // opens a band of its own and fails the ordering checks. The three pieces of row 327 share
        // one band.
        if (bands.empty() || bands.back().top != r.top || bands.back().bottom != r.bottom)
            bands.push_back({r.top, r.bottom, {}});
        bands.back().rects.push_back(r);
    }
    return bands;
}

TEST(WindowRegion, HeaderHoldsTheStoredFigures)
{
    // Read by the program's reader, and exactly the bytes its writer gives
    // back: a header of 32 bytes, type 1, and a count and list size that
    // agree with the rectangles, 1360 bytes after the first four.
    const Region region = committed::readRegion();
    // 1360 is the 32-byte header plus 83 rectangles of 16 bytes.
    EXPECT_EQ(committed::readFile("region.bin").size(), 4u + 1360u);
    EXPECT_EQ(region.rects.size(), 83u);
    EXPECT_EQ(region.bounds, (Rect{20, 2, 180, 328}));

    // front() below needs at least one rectangle.
    ASSERT_FALSE(region.rects.empty());
    Rect united = region.rects.front();
    for (const Rect& r : region.rects)
        united = {std::min(united.left, r.left), std::min(united.top, r.top), std::max(united.right, r.right),
                  std::max(united.bottom, r.bottom)};
    EXPECT_EQ(united, region.bounds) << "the bounding box is the rectangles' extent";
}

TEST(WindowRegion, Landmarks)
{
    const Region region = committed::readRegion();
    // Fatal, since the indices below reach 82.
    ASSERT_EQ(region.rects.size(), 83u);
    EXPECT_EQ(region.rects[0], (Rect{61, 2, 140, 222})) << "tube with title strip";
    EXPECT_EQ(region.rects[1], (Rect{60, 222, 140, 223})) << "first row of the bulb";
    EXPECT_EQ(region.rects[80], (Rect{89, 327, 103, 328}));
    EXPECT_EQ(region.rects[81], (Rect{105, 327, 106, 328}));
    EXPECT_EQ(region.rects[82], (Rect{110, 327, 111, 328}));

    // Centred on the ellipse: columns 20 to 180 around 100, rows 267 to 275 around 271.
    const Rect widest{20, 267, 180, 275};
    EXPECT_NE(std::find(region.rects.begin(), region.rects.end(), widest), region.rects.end());
    for (const Rect& r : region.rects)
        if (!(r == widest)) {
            EXPECT_LT(r.right - r.left, widest.right - widest.left) << "wider than the widest band";
        }
}

TEST(WindowRegion, IsAWellFormedBandList)
{
    const Region region = committed::readRegion();
    const std::vector<Band> bands = bandsOf(region);
    ASSERT_FALSE(bands.empty());
    for (std::size_t i = 0; i < bands.size(); ++i) {
        const Band& band = bands[i];
        SCOPED_TRACE("band from row " + std::to_string(band.top));
        EXPECT_LT(band.top, band.bottom);
        for (std::size_t k = 0; k < band.rects.size(); ++k) {
            EXPECT_LT(band.rects[k].left, band.rects[k].right);
            if (k > 0) {
                // Equal edges would mean touching pieces, which belong in one rectangle.
                EXPECT_GT(band.rects[k].left, band.rects[k - 1].right) << "pieces sorted by left, not touching";
            }
        }
        if (i == 0)
            continue;
        const Band& above = bands[i - 1];
        EXPECT_GE(band.top, above.bottom) << "bands sorted by top, not overlapping";
        if (band.top == above.bottom) {
            // Comparing the counts first keeps the index k valid in both bands; the loop stops at
            // the first difference.
            bool same = band.rects.size() == above.rects.size();
            for (std::size_t k = 0; same && k < band.rects.size(); ++k)
                same = band.rects[k].left == above.rects[k].left && band.rects[k].right == above.rects[k].right;
            EXPECT_FALSE(same) << "touching bands with the same pieces would be one band";
        }
    }
}

TEST(WindowRegion, BulbFollowsItsEllipse)
{
    const Region region = committed::readRegion();
    const std::vector<Band> bands = bandsOf(region);
    int bulbBands = 0;
    // The row where the next band must start; after the loop, the row just below the bulb.
    int row = kBulbTop;
    for (const Band& band : bands) {
        if (band.top < kBulbTop)
            continue;
        ++bulbBands;
        SCOPED_TRACE("band from row " + std::to_string(band.top));
        EXPECT_EQ(band.top, row) << "the bulb has no gaps between its rows";
        row = band.bottom;
        EXPECT_GE(band.bottom - band.top, 1);
        EXPECT_LE(band.bottom - band.top, 8);
        // Only the outer edges are compared with the ellipse. In row 327 they are 89 and 111,
        // whatever gaps lie between the pieces.
        const int left = band.rects.front().left;
        const int right = band.rects.back().right;
        for (int y = band.top; y < band.bottom; ++y) {
            const double w = halfWidth(y);
            // Three pixels of play: row 222 starts at column 60 where the ellipse gives about 58.
            EXPECT_LE(std::fabs(left - (kCentreX - w)), 3.0) << "left edge on row " << y;
            EXPECT_LE(std::fabs(right - (kCentreX + w)), 3.0) << "right edge on row " << y;
        }
    }
    EXPECT_EQ(row, 328) << "the bulb reaches down to row 327";
    // The 83 rectangles less the tube and the two extra pieces of row 327.
    EXPECT_EQ(bulbBands, 80);
}

TEST(WindowRegion, HoldsEveryControl)
{
    // The converter's controls as the program makes them (the skin, which is
    // the whole window, left out).
    std::vector<harness_facts::Control> controls;
    for (const harness_facts::Control& c : harness_facts::kConverterControls)
        if (std::string_view(c.name) != "CoolForm1")
            controls.push_back(c);
    // At least the fields, their unit labels and the two buttons.
    for (const char* name :
         {"AdvEditK", "AdvEditC", "AdvEditF", "Label1", "LabelC", "LabelF", "SpeedButton1", "SpeedButton2"})
        EXPECT_TRUE(std::any_of(controls.begin(), controls.end(), [name](const harness_facts::Control& c) {
            return std::string_view(c.name) == name;
        })) << name;
    const Region region = committed::readRegion();
    for (const harness_facts::Control& c : controls) {
        SCOPED_TRACE(c.name);
        int outside = 0;
        // The control's bottom and right are taken as its last pixels, inclusive, unlike the
        // region's edges.
        for (int y = c.box.top(); y <= c.box.bottom(); ++y)
            for (int x = c.box.left(); x <= c.box.right(); ++x)
                outside += committed::contains(region, x, y) ? 0 : 1;
        EXPECT_EQ(outside, 0) << "pixels of the control outside the window";
    }
}

} // namespace
