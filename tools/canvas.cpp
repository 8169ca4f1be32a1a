/*
 * Geometry and pixel storage for the drawing code. The distance functions say how far a point lies
 * from an outline, and Strokes is one too: it gathers segments, then answers for a point when
 * called. Curves and arcs are cut into segments as they are added, so measuring deals only with
 * straight pieces. The templates in the header turn distances into coverage and pass it to blend,
 * which updates colour and opacity in two arrays sharing one index. Colours stay multiplied by
 * opacity until colourAt divides it out.
 */
#include "canvas.hpp"

#include <limits>

namespace art {

// dx and dy are the distances past the nearer vertical and horizontal edges, negative within them.
// For a box from 0 to 10, the point (13, 14) gives 3 and 4, so 5; the point (2, 5) gives -2 and
// -5, and the larger, -2, is the nearest edge.
double sdBox(Pt p, Box b)
{
    const double dx = std::max(b.left - p.x, p.x - b.right);
    const double dy = std::max(b.top - p.y, p.y - b.bottom);
    const double ox = std::max(dx, 0.0);
    const double oy = std::max(dy, 0.0);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(dx, dy), 0.0);
}

// Shrinking the box first keeps its straight edges in place when the radius is taken off again, so
// only the corners change. The radius must not exceed half the shorter side, or the inner box
// turns inside out.
double sdRoundBox(Pt p, Box b, double radius)
{
    return sdBox(p, {b.left + radius, b.top + radius, b.right - radius, b.bottom - radius}) - radius;
}

double sdCircle(Pt p, Pt centre, double radius)
{
    const double dx = p.x - centre.x;
    const double dy = p.y - centre.y;
    return std::sqrt(dx * dx + dy * dy) - radius;
}

double sdEllipse(Pt p, Pt centre, double rx, double ry)
{
    const double dx = p.x - centre.x;
    const double dy = p.y - centre.y;
    // k is 1 on the outline, and (k - 1) divided by the length of its gradient estimates the
    // distance. With both radii 5 and a point 10 away, k is 2, grad is 0.4 and the result is 5.
    const double k = std::sqrt((dx * dx) / (rx * rx) + (dy * dy) / (ry * ry));
    const double gx = dx / (rx * rx);
    const double gy = dy / (ry * ry);
    const double grad = std::sqrt(gx * gx + gy * gy);
    // The gradient vanishes at the centre, where the nearest outline point is one shorter radius
    // away.
    if (grad == 0)
        return -std::min(rx, ry);
    return k * (k - 1) / grad;
}

void Strokes::segment(Pt a, Pt b)
{
    segments_.push_back({a, b});
}

void Strokes::line(std::initializer_list<Pt> points)
{
    const Pt* prev = nullptr;
    for (const Pt& p : points) {
        // A lone point becomes a segment of no length, which the round ends turn into a dot. The
        // pen does not move here, unlike in lineTo.
        if (prev)
            segment(*prev, p);
        else if (points.size() == 1)
            segment(p, p);
        prev = &p;
    }
}

Pt Strokes::moveTo(Pt p)
{
    pen_ = p;
    return p;
}

Pt Strokes::lineTo(Pt p)
{
    segment(pen_, p);
    pen_ = p;
    return p;
}

Pt Strokes::quadTo(Pt c, Pt e)
{
    // The start is copied because each lineTo below moves the pen.
    const Pt s = pen_;
    constexpr int steps = 8;
    for (int i = 1; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const double u = 1 - t;
        lineTo({u * u * s.x + 2 * u * t * c.x + t * t * e.x, u * u * s.y + 2 * u * t * c.y + t * t * e.y});
    }
    return e;
}

Pt Strokes::cubicTo(Pt c1, Pt c2, Pt e)
{
    const Pt s = pen_;
    constexpr int steps = 12;
    for (int i = 1; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const double u = 1 - t;
        const double a = u * u * u;
        const double b = 3 * u * u * t;
        const double c = 3 * u * t * t;
        const double d = t * t * t;
        lineTo({a * s.x + b * c1.x + c * c2.x + d * e.x, a * s.y + b * c1.y + c * c2.y + d * e.y});
    }
    return e;
}

namespace {

Pt unit(Pt v)
{
    const double len = std::sqrt(v.x * v.x + v.y * v.y);
    return {v.x / len, v.y / len};
}

// Directions between `a` and `b` (unit vectors less than half a turn apart), by halving.
void arcDirections(Pt a, Pt b, int depth, std::vector<Pt>& out)
{
    // Only the end direction is stored, so neighbouring halves do not repeat the one they share.
    if (depth == 0) {
        out.push_back(b);
        return;
    }
    // The sum of two unit vectors points midway between them; opposite ones would sum to zero and
    // leave unit dividing by zero.
    const Pt m = unit({a.x + b.x, a.y + b.y});
    arcDirections(a, m, depth - 1, out);
    arcDirections(m, b, depth - 1, out);
}

} // namespace

void Strokes::arc(Pt centre, double radius, Pt from, Pt to)
{
    std::vector<Pt> dirs{unit(from)};
    // Depth 4 adds 16 directions to the first, giving 16 chords.
    arcDirections(dirs.front(), unit(to), 4, dirs);
    moveTo({centre.x + radius * dirs.front().x, centre.y + radius * dirs.front().y});
    for (std::size_t i = 1; i < dirs.size(); ++i)
        lineTo({centre.x + radius * dirs[i].x, centre.y + radius * dirs[i].y});
}

// Only the segments are taken over: the width and pen of this object stay as they are.
void Strokes::append(const Strokes& other, Pt offset)
{
    for (const Segment& s : other.segments_)
        segment({s.a.x + offset.x, s.a.y + offset.y}, {s.b.x + offset.x, s.b.y + offset.y});
}

Box Strokes::bounds() const
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    Box b{inf, inf, -inf, -inf};
    for (const Segment& s : segments_) {
        b.left = std::min({b.left, s.a.x, s.b.x});
        b.top = std::min({b.top, s.a.y, s.b.y});
        b.right = std::max({b.right, s.a.x, s.b.x});
        b.bottom = std::max({b.bottom, s.a.y, s.b.y});
    }
    // Room for the stroke and for the one device pixel of antialiasing.
    const double pad = half_ + 1;
    return {b.left - pad, b.top - pad, b.right + pad, b.bottom + pad};
}

double Strokes::operator()(Pt p) const
{
    double best = std::numeric_limits<double>::infinity();
    for (const Segment& s : segments_) {
        const double vx = s.b.x - s.a.x;
        const double vy = s.b.y - s.a.y;
        const double wx = p.x - s.a.x;
        const double wy = p.y - s.a.y;
        const double vv = vx * vx + vy * vy;
        // The projection is clamped to the segment, which makes the ends round. A dot has no
        // direction, so t stays 0 and the distance is to the point itself.
        const double t = vv > 0 ? clamp01((wx * vx + wy * vy) / vv) : 0;
        const double dx = wx - t * vx;
        const double dy = wy - t * vy;
        best = std::min(best, dx * dx + dy * dy);
    }
    // Squares are compared in the loop so that one root is enough. Without segments the result is
    // infinite, which paints nothing.
    return std::sqrt(best) - half_;
}

// alpha_ takes its size from premultiplied_, so that member must stay declared first.
Canvas::Canvas(int width, int height, double scale)
    : width_(width),
      height_(height),
      scale_(scale),
      premultiplied_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)),
      alpha_(premultiplied_.size(), 0.0)
{
}

void Canvas::fill(Rgb colour)
{
    std::fill(premultiplied_.begin(), premultiplied_.end(), colour);
    std::fill(alpha_.begin(), alpha_.end(), 1.0);
}

// Lays the new colour over the old. Half cover of an opaque ink on an empty pixel gives opacity
// 0.5, and a second pass gives 0.75. The position is not checked here, so it must lie on the
// canvas.
void Canvas::blend(int x, int y, Ink ink, double cover)
{
    const double a = clamp01(ink.alpha * cover);
    const std::size_t i = index(x, y);
    Rgb& c = premultiplied_[i];
    c = {ink.colour.r * a + c.r * (1 - a), ink.colour.g * a + c.g * (1 - a), ink.colour.b * a + c.b * (1 - a)};
    alpha_[i] = a + alpha_[i] * (1 - a);
}

Rgb Canvas::colourAt(int x, int y) const
{
    const std::size_t i = index(x, y);
    const double a = alpha_[i];
    // An empty pixel has no colour to recover; returning black avoids dividing zero by zero.
    if (a <= 0)
        return {};
    const Rgb& c = premultiplied_[i];
    return {c.r / a, c.g / a, c.b / a};
}

} // namespace art
