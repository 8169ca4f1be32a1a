// A thermometer built from round-ended bars and discs, shared by the program icon (bitmap
// and SVG) and the logo.
#pragma once

#include "canvas.hpp"

#include <vector>

namespace art {

// A bar with round ends from a to b (a disc when a == b), `radius` thick on each side.
struct Part {
    Pt a;
    Pt b;
    double radius = 0;
    Rgb colour;
};

struct ThermometerGeometry {
    double x = 0;     // centre line
    double top = 0;   // centre of the tube's rounded top
    double bulbY = 0; // centre of the bulb
    double tubeRadius = 0;
    double bulbRadius = 0;
    double rim = 0; // width of the outline round glass and bulb
    double mercuryTop = 0;
    double mercuryRadius = 0;
    std::vector<double> ticks; // heights of scale marks on the glass
    double tickLength = 0;
    double tickRadius = 0;
    Rgb rimColour;
    Rgb glass;
    Rgb red;
    Rgb tickColour;
    Rgb shine;
};

// The parts from back to front.
std::vector<Part> thermometerParts(const ThermometerGeometry& g);

// Paints parts onto a canvas at its own scale.
void paintParts(Canvas& c, const std::vector<Part>& parts, double opacity = 1);

} // namespace art
