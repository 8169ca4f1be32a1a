// The About box's logo: a thermometer and a degree ring on a blue plate with a grey edge,
// in the colours of the window's title strip.
#include "artwork.hpp"
#include "thermometer.hpp"

// The drawing calls pass shapes and colours as lambdas in the middle of an
// argument list, which clang-format 14 breaks apart line by line: this file
// keeps its own layout.
// clang-format off
namespace art {

namespace {

constexpr double kWidth = 95;
constexpr double kHeight = 77;

constexpr Rgb kPlateTop{0, 0, 124};
constexpr Rgb kPlateBottom{24, 72, 184};
constexpr Rgb kEdgeLight{212, 212, 220};
constexpr Rgb kEdgeShade{112, 112, 124};

ThermometerGeometry logoThermometer()
{
    ThermometerGeometry g;
    g.x = 33;
    g.top = 13;
    g.bulbY = 55;
    g.tubeRadius = 5.5;
    g.bulbRadius = 10;
    g.rim = 2;
    g.mercuryTop = 27;
    g.mercuryRadius = 2.5;
    for (double y = 16; y <= 40; y += 4)
        g.ticks.push_back(y);
    g.tickLength = 1.5;
    g.tickRadius = 0.5;
    g.rimColour = {232, 236, 248};
    g.glass = {250, 250, 255};
    g.red = kThermometerRed;
    g.tickColour = {110, 110, 140};
    g.shine = {255, 170, 170};
    return g;
}

} // namespace

Canvas drawLogo(double scale)
{
    Canvas c(static_cast<int>(kWidth * scale), static_cast<int>(kHeight * scale), scale);
    const Box plate{0, 0, kWidth, kHeight};
    c.paint(plate, [&](Pt p) { return sdBox(p, plate); },
            [](Pt p) { return mix(kPlateTop, kPlateBottom, clamp01(p.y / kHeight)); });
    // Bevelled edge: light along the top and left, shade along the bottom and right.
    for (auto [box, colour] : {std::pair{Box{0, 0, kWidth, 1}, kEdgeLight}, {Box{0, 0, 1, kHeight}, kEdgeLight},
                               {Box{1, kHeight - 1, kWidth, kHeight}, kEdgeShade},
                               {Box{kWidth - 1, 1, kWidth, kHeight}, kEdgeShade}}) {
        const Box b = box;
        c.paint(b, [&](Pt p) { return sdBox(p, b); }, Solid{colour});
    }

    // Rings of warmth spreading from the bulb, cooling and fading as they go.
    const Pt bulb{33, 55};
    const double radii[] = {19, 28, 37};
    const Rgb warmth[] = {{255, 214, 0}, {255, 150, 30}, {255, 96, 60}};
    const double strength[] = {1, 0.8, 0.6};
    for (int i = 0; i < 3; ++i) {
        Strokes ring(2.5);
        ring.arc(bulb, radii[i], {1, -0.1}, {0.3, -1});
        c.paint(ring.bounds(), ring, Solid{warmth[i]}, strength[i]);
    }

    // The degree sign.
    Strokes degree(3);
    degree.arc({72, 19}, 7, {1, 0}, {-1, 0.0001});
    degree.arc({72, 19}, 7, {-1, 0}, {1, -0.0001});
    c.paint(degree.bounds(), degree, Solid{{255, 255, 255}});

    paintParts(c, thermometerParts(logoThermometer()));
    return c;
}

} // namespace art
// clang-format on
