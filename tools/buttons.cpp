// The Help and Quit button pictures: 16 colours, two 18 x 18 frames (normal, disabled) on
// olive, which the buttons draw transparent. Signs are drawn without antialiasing, since a
// 16-colour picture has no in-between shades to offer against an unknown background.
#include "artwork.hpp"

#include <functional>

// The drawing calls pass shapes and colours as lambdas in the middle of an
// argument list, which clang-format 14 breaks apart line by line: this file
// keeps its own layout.
// clang-format off
namespace art {

const Palette16 kButtonPalette{{{0, 0, 0},
                                {128, 0, 0},
                                {0, 128, 0},
                                {128, 128, 0},
                                {0, 0, 128},
                                {128, 0, 128},
                                {0, 128, 128},
                                {192, 192, 192},
                                {128, 128, 128},
                                {255, 0, 0},
                                {0, 255, 0},
                                {255, 255, 0},
                                {0, 0, 255},
                                {255, 0, 255},
                                {0, 255, 255},
                                {255, 255, 255}}};

namespace {

constexpr double kFrame = 18;

constexpr Rgb kCyan{0, 255, 255};
constexpr Rgb kNavy{0, 0, 128};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kMaroon{128, 0, 0};
constexpr Rgb kGrey{128, 128, 128};
constexpr Rgb kWhite{255, 255, 255};

using Shape = std::function<double(Pt)>;

// Both signs are laid out on the pixel grid of the 18 x 18 frame: the question mark's strokes
// are two pixels wide along pixel edges, the cross's bars run through pixel centres at 45
// degrees, so both come out clean at 1x and at 2x.
Shape questionMark()
{
    Strokes hook(2.1);
    hook.arc({9, 6}, 3, {-1, 0}, {0, -1});
    hook.arc({9, 6}, 3, {0, -1}, {1, 0});
    hook.cubicTo({12, 8.2}, {9, 8}, {9, 10});
    hook.lineTo({9, 11});
    return [hook](Pt p) { return std::min(hook(p), sdCircle(p, {9, 14}, 1.1)); };
}

Shape cross()
{
    Strokes bars(1.7);
    bars.line({{4.5, 4.5}, {13.5, 13.5}});
    bars.line({{13.5, 4.5}, {4.5, 13.5}});
    return [bars](Pt p) { return bars(p); };
}

Shape shifted(const Shape& s, double dx, double dy)
{
    return [s, dx, dy](Pt p) { return s({p.x - dx, p.y - dy}); };
}

Shape grown(const Shape& s, double by)
{
    return [s, by](Pt p) { return s(p) - by; };
}

// The band of width `w` along the inside of the shape's edge.
Shape outline(const Shape& s, double w)
{
    return [s, w](Pt p) {
        const double d = s(p);
        return std::max(d, -d - w);
    };
}

void layer(Canvas& c, double frameLeft, const Shape& s, Rgb colour)
{
    c.paint(
        {frameLeft, 0, frameLeft + kFrame, kFrame}, [&](Pt p) { return s({p.x - frameLeft, p.y}); },
        Solid{colour}, 1, true);
}

} // namespace

IndexedImage drawButton(ButtonSign sign, double scale)
{
    Canvas c(static_cast<int>(2 * kFrame * scale), static_cast<int>(kFrame * scale), scale);
    const Shape s = sign == ButtonSign::Help ? questionMark() : cross();

    // Normal: the sign raised off the skin by its shading.
    if (sign == ButtonSign::Help) {
        layer(c, 0, shifted(s, 1, 1), kNavy);
        layer(c, 0, s, kCyan);
    } else {
        layer(c, 0, grown(shifted(s, 1, 1), 1), kGrey);
        layer(c, 0, grown(s, 1), kMaroon);
        layer(c, 0, s, kRed);
    }

    // Disabled: an etched outline one device pixel wide, white under grey.
    const double line = 1 / scale;
    const Shape etch = outline(shifted(s, 1, 1), line);
    layer(c, kFrame, [&](Pt p) { return std::max(etch(p), -s(p)); }, kWhite);
    layer(c, kFrame, outline(s, line), kGrey);

    return quantise(c, kButtonPalette, kOlive);
}

} // namespace art
// clang-format on
