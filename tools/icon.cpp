// The program icon: a small red thermometer on a transparent background, in 16 colours.
#include "artwork.hpp"
#include "thermometer.hpp"

#include <charconv>
#include <cstdio>
#include <string_view>

namespace art {

// Pictures store positions in this table, so reordering it changes what existing indices mean.
// quantise skips the entry numbered kIconTransparent, so its colour never stands for a visible
// pixel.
const Palette16 kIconPalette{{{128, 128, 0}, // transparent
                              {40, 24, 28},
                              {96, 80, 84},
                              {160, 152, 156},
                              {208, 204, 208},
                              {236, 236, 240},
                              {255, 255, 255},
                              {96, 0, 0},
                              {150, 0, 0},
                              {196, 0, 0},
                              {235, 0, 0},
                              {255, 72, 72},
                              {255, 150, 150},
                              {255, 214, 214},
                              {128, 40, 40},
                              {200, 120, 120}}};

namespace {

// Laid out on a 32 x 32 grid.
constexpr double kGrid = 32;

// Both drawIcon and iconSvg start from these measurements, so a change here reaches the bitmap and
// the vector picture alike. The five colours also appear in kIconPalette, so a pixel holding one
// of them unmixed maps to it exactly.
ThermometerGeometry iconGeometry()
{
    ThermometerGeometry g;
    g.x = 16;
    g.top = 5.5;
    g.bulbY = 24;
    g.tubeRadius = 3.5;
    g.bulbRadius = 5.5;
    g.rim = 1.25;
    g.mercuryTop = 11;
    g.mercuryRadius = 1.6;
    g.ticks = {7.5, 10.5, 13.5, 16.5};
    g.tickLength = 0.6;
    g.tickRadius = 0.5;
    g.rimColour = {40, 24, 28};
    g.glass = {236, 236, 240};
    g.red = {235, 0, 0};
    g.tickColour = {96, 80, 84};
    g.shine = {255, 214, 214};
    return g;
}

void number(std::string& out, double v)
{
    // Three decimals at most, without trailing zeros.
    char buf[32];
    // to_chars ignores the locale, so the decimal mark is a point as SVG requires. It writes no
    // terminating zero, hence the length taken from result.ptr.
    const auto result = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 3);
    std::string_view text(buf, static_cast<std::size_t>(result.ptr - buf));
    // The fixed three decimals guarantee a point that stops this loop: 10.000 shrinks to "10." and
    // then "10", never to "1", and 5.500 becomes "5.5".
    while (text.back() == '0')
        text.remove_suffix(1);
    if (text.back() == '.')
        text.remove_suffix(1);
    out += text;
}

void colour(std::string& out, Rgb c)
{
    const Rgb8 v = toRgb8(c);
    // Room for the hash sign, six digits and the terminating zero.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", v.r, v.g, v.b);
    out += buf;
}

} // namespace

IndexedImage drawIcon(int size)
{
    // The scale fits the grid to the requested size: 16 pixels give 0.5 and 48 give 1.5.
    Canvas c(size, size, size / kGrid);
    paintParts(c, thermometerParts(iconGeometry()));
    return quantise(c, kIconPalette, kIconTransparent);
}

std::string iconSvg()
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" viewBox=\"0 0 32 32\">\n"
                      "  <title>Ostra Varnik</title>\n";
    // SVG paints elements in document order, so later parts cover earlier ones and the order of
    // the list matters.
    for (const Part& p : thermometerParts(iconGeometry())) {
        // A part whose ends coincide is written as a circle; the others become lines with round
        // caps.
        if (p.a.x == p.b.x && p.a.y == p.b.y) {
            out += "  <circle cx=\"";
            number(out, p.a.x);
            out += "\" cy=\"";
            number(out, p.a.y);
            out += "\" r=\"";
            number(out, p.radius);
            out += "\" fill=\"";
            colour(out, p.colour);
            out += "\"/>\n";
        } else {
            out += "  <line x1=\"";
            number(out, p.a.x);
            out += "\" y1=\"";
            number(out, p.a.y);
            out += "\" x2=\"";
            number(out, p.b.x);
            out += "\" y2=\"";
            number(out, p.b.y);
            out += "\" stroke=\"";
            colour(out, p.colour);
            out += "\" stroke-width=\"";
            // SVG wants the full width of the line, so a radius of 3.5 is written as 7.
            number(out, 2 * p.radius);
            out += "\" stroke-linecap=\"round\"/>\n";
        }
    }
    out += "</svg>\n";
    return out;
}

} // namespace art
