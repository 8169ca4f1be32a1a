// The converter window's skin: a thermometer standing on a flat green ground. The tube holds
// the three fields and their unit labels, the bulb the Help and Quit buttons. The bulb is
// painted along the window region itself, so its outline is exactly the window's edge.
#include "artwork.hpp"
#include "font.hpp"

#include <array>
#include <string_view>

// The drawing calls pass shapes and colours as lambdas in the middle of an
// argument list, which clang-format 14 breaks apart line by line: this file
// keeps its own layout.
// clang-format off
namespace art {

namespace {

constexpr double kWidth = 200;
constexpr double kHeight = 350;

// The tube, x 60 to 139; its title strip, rows 3 to 22; the body below down to the bulb.
constexpr double kTubeLeft = 60;
constexpr double kTubeRight = 140;
constexpr double kStripTop = 3;
constexpr double kStripBottom = 23;
constexpr double kBulbTop = 222;
constexpr double kBulbBottom = 328;

// The tube's colour runs from kTubeTop on row 23 to kThermometerRed on row 222.
constexpr double kGradientTop = 23;
constexpr double kGradientBottom = 222;

// Where the unit labels sit, so that the scale leaves them plain.
constexpr std::array<Box, 3> kLabels{{{120, 54, 140, 69}, {120, 114, 140, 129}, {120, 174, 140, 189}}};

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kLettering{240, 242, 255};
constexpr Rgb kStripEdge{168, 168, 176};
constexpr Rgb kStripLight{212, 212, 220};
constexpr Rgb kStripShade{112, 112, 124};
constexpr Rgb kStripRim{64, 64, 76};
constexpr Rgb kBulbShade{150, 0, 0};
// The outline darkens whatever lies under it by this factor.
constexpr double kRimDarkening = 0.6;

Rgb tubeBase(double y)
{
    // Pixel centres of the first and last gradient rows get the exact end colours.
    const double t = clamp01((y - (kGradientTop + 0.5)) / (kGradientBottom - kGradientTop));
    return mix(kTubeTop, kThermometerRed, t);
}

// The body of the tube: the gradient, lit like a glass rod by a soft highlight along its left
// side (which fades out where the tube joins the bulb) and shaded towards the right.
Rgb tubeColour(Pt p)
{
    Rgb c = tubeBase(p.y);
    const double dx = (p.x - 65) / 2.6;
    const double highlight = 0.5 * std::max(0.0, 1 - dx * dx) * (1 - smoothstep(180, kBulbTop, p.y));
    c = mix(c, kWhite, highlight);
    return mix(c, times(c, 0.8), smoothstep(127, kTubeRight, p.x));
}

// The bulb: flat red, shaded towards its lower and outer edge as if lit from above.
Rgb bulbColour(Pt p)
{
    const double dx = (p.x - 94) / 88;
    const double dy = (p.y - 256) / 73;
    const double r = std::sqrt(dx * dx + dy * dy);
    return mix(kThermometerRed, kBulbShade, 0.85 * smoothstep(0.72, 1.02, r));
}

void drawTube(Canvas& c)
{
    const Box body{kTubeLeft, kStripBottom, kTubeRight, kBulbTop};
    c.paint(body, [&](Pt p) { return sdBox(p, body); }, tubeColour);

    // A thin scale along the right-hand side, every 4 pixels with a longer mark every 20,
    // interrupted where the unit labels sit.
    for (int k = 0; 30 + 4 * k <= 214; ++k) {
        const double y = 30 + 4 * k;
        bool nearLabel = false;
        for (const Box& l : kLabels)
            nearLabel = nearLabel || (y >= l.top - 3 && y < l.bottom + 2);
        if (nearLabel)
            continue;
        const double length = k % 5 == 0 ? 6 : 3;
        const Box tick{kTubeRight - 2 - length, y, kTubeRight - 2, y + 1};
        c.paint(tick, [&](Pt p) { return sdBox(p, tick); }, [](Pt p) { return times(tubeColour(p), 0.55); });
    }
}

// A tiny thermometer for the title strip, its bulb's centre column at x + 0.5.
void drawStripIcon(Canvas& c, double x)
{
    const double cx = x + 0.5;
    Strokes glass(3);
    glass.line({{cx, 6.5}, {cx, 15}});
    c.paint(glass.bounds(), glass, Solid{{222, 226, 240}});
    c.paint({cx - 4, 13, cx + 4, 22}, [&](Pt p) { return sdCircle(p, {cx, 17.5}, 3.0); }, Solid{{222, 226, 240}});
    c.paint({cx - 4, 13, cx + 4, 22}, [&](Pt p) { return sdCircle(p, {cx, 17.5}, 2.0); }, Solid{kThermometerRed});
    Strokes mercury(1);
    mercury.line({{cx, 10.5}, {cx, 16}});
    c.paint(mercury.bounds(), mercury, Solid{kThermometerRed});
}

void fillBox(Canvas& c, Box b, Rgb colour)
{
    c.paint(b, [&](Pt p) { return sdBox(p, b); }, Solid{colour});
}

void drawStrip(Canvas& c)
{
    // A one-pixel grey edge round the blue, lighter above and left, darker below and right;
    // the window's outline adds a dark rim round it all.
    fillBox(c, {kTubeLeft, kStripTop - 1, kTubeRight, kStripBottom}, kStripEdge);
    fillBox(c, {62, kStripBottom - 1, 139, kStripBottom}, kStripShade);
    fillBox(c, {138, kStripTop, 139, kStripBottom}, kStripShade);
    fillBox(c, {62, kStripTop, 138, kStripTop + 1}, kStripLight);
    fillBox(c, {62, kStripTop, 63, kStripBottom - 1}, kStripLight);
    fillBox(c, {63, kStripTop + 1, 138, kStripBottom - 1}, kStripBlue);

    // The thermometer and the name, centred together on the strip.
    constexpr std::string_view name = "Ostra Varnik";
    constexpr int iconWidth = 7;
    constexpr int gap = 3;
    const int group = iconWidth + gap + textWidth(name);
    const int left = 63 + (75 - group) / 2;
    drawStripIcon(c, left + iconWidth / 2);
    const Strokes text = textStrokes(name, left + iconWidth + gap, 9);
    c.paint(text.bounds(), text, Solid{kLettering});
}

void drawBulb(Canvas& c, const RegionMask& mask)
{
    const Box area{0, kBulbTop, kWidth, kBulbBottom};
    auto inside = [&](Pt p) {
        return mask.contains(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
    };
    c.paintWhere(area, inside, bulbColour);

    // A glossy highlight on the upper left, clear of the Help button.
    const Pt centre{68, 240.5};
    const double ux = 2 / std::sqrt(5.0);
    const double uy = -1 / std::sqrt(5.0);
    auto local = [&](Pt p) {
        const double dx = p.x - centre.x;
        const double dy = p.y - centre.y;
        return Pt{dx * ux + dy * uy, -dx * uy + dy * ux};
    };
    constexpr double rx = 18;
    constexpr double ry = 6.5;
    c.paint(
        {40, 225, 96, 256}, [&](Pt p) { return sdEllipse(local(p), {0, 0}, rx, ry); },
        [&](Pt p) {
            const Pt q = local(p);
            const double r2 = (q.x * q.x) / (rx * rx) + (q.y * q.y) / (ry * ry);
            return Ink{kWhite, 0.62 * smoothstep(0, 1, 1 - r2)};
        });
}

// Darkens the pixels along the inside of the window's edge: a one-pixel outline that
// follows the region exactly, staircase and all.
void drawOutline(Canvas& c, const RegionMask& mask)
{
    const int w = c.width();
    const int h = c.height();
    const double s = c.scale();
    std::vector<bool> in(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Pt p = c.centre(x, y);
            in[static_cast<std::size_t>(y * w + x)] =
                mask.contains(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
        }
    const int reach = static_cast<int>(std::ceil(s)) + 1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!in[static_cast<std::size_t>(y * w + x)])
                continue;
            double nearest = reach + 1;
            for (int dy = -reach; dy <= reach; ++dy)
                for (int dx = -reach; dx <= reach; ++dx) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    const bool outside = nx < 0 || ny < 0 || nx >= w || ny >= h ||
                                         !in[static_cast<std::size_t>(ny * w + nx)];
                    if (outside)
                        nearest = std::min(nearest, std::sqrt(static_cast<double>(dx * dx + dy * dy)));
                }
            const double cover = clamp01(s - (nearest - 0.5) + 0.5);
            if (cover <= 0)
                continue;
            const Pt p = c.centre(x, y);
            const Rgb under = c.colourAt(x, y);
            const Rgb rim = p.y < kStripBottom ? kStripRim : times(under, kRimDarkening);
            c.blend(x, y, Ink{rim, 1}, cover);
        }
}

} // namespace

Canvas drawSkin(double scale, const std::vector<Rect>& region)
{
    Canvas c(static_cast<int>(kWidth * scale), static_cast<int>(kHeight * scale), scale);
    c.fill(kSkinBackground);
    const RegionMask mask(region);
    drawTube(c);
    drawStrip(c);
    drawBulb(c, mask);
    drawOutline(c, mask);
    return c;
}

} // namespace art
// clang-format on
