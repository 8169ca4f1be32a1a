/*
 * Turns text into strokes from a small built-in set of letter shapes. Each letter is drawn afresh
 * by glyph in its own coordinates; textStrokes shifts the copies along the line, and textWidth
 * adds up the same widths, so measured and drawn text agree. A character without a shape makes
 * both throw.
 */
#include "font.hpp"

#include <stdexcept>
#include <string>

namespace art {

namespace {

struct Glyph {
    int width = 0; // cells covered by ink
    Strokes strokes;
};

// Coordinates are cell centres, with (0, 0) the middle of the top-left cell. An inked letter
// reaching x = 4 therefore covers five cells, and its width must be kept in step with its strokes.
Glyph glyph(char ch)
{
    Glyph g;
    Strokes& s = g.strokes;
    switch (ch) {
    case ' ':
        g.width = 2;
        break;
    case 'O':
        g.width = 5;
        // The outline runs clockwise and ends where it began, leaving no gap at the top.
        s.moveTo({2, 0});
        s.cubicTo({3.3, 0}, {4, 0.9}, {4, 2});
        s.lineTo({4, 4});
        s.cubicTo({4, 5.1}, {3.3, 6}, {2, 6});
        s.cubicTo({0.7, 6}, {0, 5.1}, {0, 4});
        s.lineTo({0, 2});
        s.cubicTo({0, 0.9}, {0.7, 0}, {2, 0});
        break;
    case 'V':
        g.width = 5;
        s.line({{0, 0}, {0, 1.5}, {2, 6}, {4, 1.5}, {4, 0}});
        break;
    case 'a':
        g.width = 4;
        s.moveTo({0, 2});
        s.lineTo({2, 2});
        s.quadTo({3, 2}, {3, 3});
        s.lineTo({3, 6});
        s.moveTo({3, 4});
        s.lineTo({1, 4});
        s.quadTo({0, 4}, {0, 5});
        s.quadTo({0, 6}, {1, 6});
        s.lineTo({3, 6});
        break;
    case 'i':
        g.width = 1;
        // A single point draws the dot.
        s.line({{0, 0}});
        s.line({{0, 2}, {0, 6}});
        break;
    case 'k':
        g.width = 4;
        s.line({{0, 0}, {0, 6}});
        s.line({{3, 2}, {1, 4}, {3, 6}});
        s.line({{0, 4}, {1, 4}});
        break;
    case 'n':
        g.width = 4;
        s.line({{0, 2}, {0, 6}});
        s.moveTo({0, 3});
        s.quadTo({0, 2}, {1, 2});
        s.lineTo({2, 2});
        s.quadTo({3, 2}, {3, 3});
        s.lineTo({3, 6});
        break;
    case 'r':
        g.width = 3;
        s.line({{0, 2}, {0, 6}});
        s.moveTo({0, 3.5});
        s.cubicTo({0.3, 2.4}, {1, 2}, {2, 2});
        break;
    case 's':
        g.width = 4;
        s.moveTo({3, 2.4});
        s.cubicTo({2.6, 2}, {2, 2}, {1.5, 2});
        s.cubicTo({0.5, 2}, {0, 2.5}, {0, 3});
        s.cubicTo({0, 3.6}, {0.6, 4}, {1.5, 4});
        s.cubicTo({2.4, 4}, {3, 4.4}, {3, 5});
        s.cubicTo({3, 5.5}, {2.5, 6}, {1.5, 6});
        s.cubicTo({1, 6}, {0.4, 6}, {0, 5.6});
        break;
    case 't':
        g.width = 3;
        s.moveTo({1, 0.5});
        s.lineTo({1, 5});
        s.quadTo({1, 6}, {2, 6});
        s.line({{0, 2}, {2, 2}});
        break;
    default:
        throw std::invalid_argument(std::string("no glyph for '") + ch + "'");
    }
    return g;
}

} // namespace

int textWidth(std::string_view text)
{
    int width = 0;
    // Each letter brings a gap after it and the last gap is taken off: "in" is 2 + 5 - 1 = 6.
    // Empty text is handled apart, as it would give -1.
    for (char ch : text)
        width += glyph(ch).width + 1;
    return text.empty() ? 0 : width - 1;
}

Strokes textStrokes(std::string_view text, int left, int top)
{
    Strokes out(1);
    // The half cell moves the letter coordinates from cell centres to logical pixels.
    double x = left + 0.5;
    for (char ch : text) {
        const Glyph g = glyph(ch);
        out.append(g.strokes, {x, top + 0.5});
        x += g.width + 1;
    }
    return out;
}

} // namespace art
