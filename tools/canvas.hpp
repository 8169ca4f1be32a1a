// A small software canvas for the artwork tool.
//
// Shapes are described in logical pixels (the 96-dpi layout units) by signed distance
// functions and painted at any scale, so the 1x and 2x pictures are each drawn from the
// same geometry rather than resampled. Only +, -, *, / and sqrt are used on doubles, which
// IEEE 754 rounds exactly, so the output is the same byte for byte on every build.
#pragma once

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

namespace art {

struct Rgb {
    double r = 0;
    double g = 0;
    double b = 0;
};

// A colour with an opacity, for paints whose strength varies from point to point.
struct Ink {
    Rgb colour;
    double alpha = 1;
};

struct Pt {
    double x = 0;
    double y = 0;
};

// An axis-aligned box in logical pixels: left and top inclusive, right and bottom exclusive.
struct Box {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

inline double clamp01(double v)
{
    return std::clamp(v, 0.0, 1.0);
}

inline double smoothstep(double edge0, double edge1, double x)
{
    const double t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

inline Rgb mix(Rgb a, Rgb b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

inline Rgb times(Rgb c, double f)
{
    return {c.r * f, c.g * f, c.b * f};
}

// Signed distances in logical pixels: negative inside, positive outside.
double sdBox(Pt p, Box b);
double sdRoundBox(Pt p, Box b, double radius);
double sdCircle(Pt p, Pt centre, double radius);
// A close approximation of the distance to an ellipse (first order in the implicit form).
double sdEllipse(Pt p, Pt centre, double rx, double ry);

// A set of line segments stroked with round ends: letters, ticks, curves.
class Strokes {
public:
    explicit Strokes(double width = 1) : half_(width / 2) {}

    void segment(Pt a, Pt b);
    // A polyline through the given points.
    void line(std::initializer_list<Pt> points);
    Pt moveTo(Pt p);
    Pt lineTo(Pt p);
    Pt quadTo(Pt control, Pt end);
    Pt cubicTo(Pt c1, Pt c2, Pt end);
    // An arc of the circle around `centre`, from the direction (dx0, dy0) to (dx1, dy1)
    // turning the short way; both directions need not be normalised.
    void arc(Pt centre, double radius, Pt from, Pt to);

    void append(const Strokes& other, Pt offset);
    Box bounds() const;
    double halfWidth() const { return half_; }
    void setWidth(double width) { half_ = width / 2; }
    double operator()(Pt p) const;

private:
    struct Segment {
        Pt a;
        Pt b;
    };
    std::vector<Segment> segments_;
    Pt pen_;
    double half_;
};

class Canvas {
public:
    // A transparent canvas of the given device size; `scale` device pixels per logical one.
    Canvas(int width, int height, double scale);

    int width() const { return width_; }
    int height() const { return height_; }
    double scale() const { return scale_; }

    // Fills every pixel with an opaque colour.
    void fill(Rgb colour);

    // Paints the shape `sdf` (logical distance) within `bounds` with `paint`, which gives a
    // Rgb or an Ink for each logical point. Edges are antialiased over one device pixel
    // unless `hard`, in which case a pixel is painted fully when its centre is inside.
    template <class Sdf, class Paint>
    void paint(Box bounds, const Sdf& sdf, const Paint& paint, double opacity = 1, bool hard = false)
    {
        forEachPixel(bounds, [&](int x, int y, Pt p) {
            double cover = clamp01(0.5 - sdf(p) * scale_);
            if (hard)
                cover = cover >= 0.5 ? 1 : 0;
            if (cover > 0)
                blend(x, y, inkAt(paint, p), cover * opacity);
        });
    }

    // Paints every pixel within `bounds` whose centre satisfies `inside`, without antialiasing.
    template <class Inside, class Paint>
    void paintWhere(Box bounds, const Inside& inside, const Paint& paint, double opacity = 1)
    {
        forEachPixel(bounds, [&](int x, int y, Pt p) {
            if (inside(p))
                blend(x, y, inkAt(paint, p), opacity);
        });
    }

    // Lays `ink` over one device pixel with the given coverage.
    void blend(int x, int y, Ink ink, double cover);

    // Straight (not premultiplied) colour and opacity of a device pixel.
    Rgb colourAt(int x, int y) const;
    double alphaAt(int x, int y) const { return alpha_[index(x, y)]; }
    // The logical point at the centre of a device pixel.
    Pt centre(int x, int y) const { return {(x + 0.5) / scale_, (y + 0.5) / scale_}; }

private:
    template <class Fn>
    void forEachPixel(Box b, const Fn& fn)
    {
        const int x0 = std::max(0, static_cast<int>(std::floor(b.left * scale_)));
        const int y0 = std::max(0, static_cast<int>(std::floor(b.top * scale_)));
        const int x1 = std::min(width_, static_cast<int>(std::ceil(b.right * scale_)));
        const int y1 = std::min(height_, static_cast<int>(std::ceil(b.bottom * scale_)));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                fn(x, y, centre(x, y));
    }

    template <class Paint>
    static Ink inkAt(const Paint& paint, Pt p)
    {
        if constexpr (std::is_same_v<std::invoke_result_t<Paint, Pt>, Ink>)
            return paint(p);
        else
            return Ink{paint(p), 1};
    }

    std::size_t index(int x, int y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
    }

    int width_;
    int height_;
    double scale_;
    std::vector<Rgb> premultiplied_;
    std::vector<double> alpha_;
};

// A constant paint.
struct Solid {
    Rgb colour;
    Rgb operator()(Pt) const { return colour; }
};

} // namespace art
