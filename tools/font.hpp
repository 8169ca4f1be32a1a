// The lettering of the artwork: a small stroke font of our own.
//
// Glyphs are centre lines on a grid of cells, one cell being one logical pixel: caps are seven
// cells high (rows 0 to 6), lower case five (rows 2 to 6). Lines pass through the centres of
// cells, so one-cell strokes land exactly on whole pixels at 1x and on 2 x 2 blocks at 2x.
#pragma once

#include "canvas.hpp"

#include <string_view>

namespace art {

// Width in cells of `text` set with one cell between letters.
int textWidth(std::string_view text);

// The strokes of `text` with the top-left cell of its first letter at logical pixel
// (left, top); the result has a stroke width of one cell.
Strokes textStrokes(std::string_view text, int left, int top);

} // namespace art
