/*
 * Turns a thermometer's measurements into a list of round-ended bars and paints them in list
 * order, later parts covering earlier ones.
 */
#include "thermometer.hpp"

namespace art {

std::vector<Part> thermometerParts(const ThermometerGeometry& g)
{
    const Pt top{g.x, g.top};
    const Pt bulb{g.x, g.bulbY};
    // Both rims come before the glass, so the tube's glass covers the bulb's rim where they join.
    std::vector<Part> parts{
        {top, bulb, g.tubeRadius + g.rim, g.rimColour},
        {bulb, bulb, g.bulbRadius + g.rim, g.rimColour},
        {top, bulb, g.tubeRadius, g.glass},
        {bulb, bulb, g.bulbRadius, g.red},
        {{g.x, g.mercuryTop}, bulb, g.mercuryRadius, g.red},
    };
    // Leaves 0.75 between the mercury and the tick's round end: for the logo, 33 + 2.5 + 0.5 +
    // 0.75 = 36.75.
    const double tickStart = g.x + g.mercuryRadius + g.tickRadius + 0.75;
    for (double y : g.ticks)
        parts.push_back({{tickStart, y}, {tickStart + g.tickLength, y}, g.tickRadius, g.tickColour});
    const double glint = g.bulbRadius * 0.4;
    parts.push_back({{g.x - glint, g.bulbY - glint}, {g.x - glint, g.bulbY - glint}, g.bulbRadius * 0.25, g.shine});
    return parts;
}

void paintParts(Canvas& c, const std::vector<Part>& parts, double opacity)
{
    for (const Part& part : parts) {
        Strokes bar(2 * part.radius);
        bar.segment(part.a, part.b);
        c.paint(bar.bounds(), bar, Solid{part.colour}, opacity);
    }
}

} // namespace art
