#pragma once

// The converter's arithmetic: three scales, six formulas and the limits of
// each field. No toolkit in here; the fields hand over doubles, the formulas
// compute in 80-bit extended precision and give back an extended value.

#include <limits>

namespace conversion {

// The extended value: x87 80-bit format, 64-bit mantissa, round to nearest.
using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64,
              "the formulas need long double with a 64-bit mantissa (x87 extended)");
static_assert(std::numeric_limits<Extended>::round_style == std::round_to_nearest);
static_assert(std::numeric_limits<double>::digits == 53);

enum class Scale { Kelvin, Celsius, Fahrenheit };

// The x87 unit as the formulas need it: 64-bit precision, rounding to
// nearest. Linux starts every thread so, and MinGW-w64's start-up code sets
// it before main; but Windows itself starts threads at 53 bits, and a DLL
// loaded into the process may set its own control word. The program holds
// it at start-up, and every formula asks again first (reading the control
// word costs a few cycles) and puts it back when something changed it.
void HoldExtendedPrecision();

// Each constant is the nearest extended value to the decimal written.
inline constexpr Extended KelvinCelsiusOffset = 273.15L;
inline constexpr Extended CelsiusToFahrenheitFactor = 1.8L;
// 5/9 is stored, not divided out at run time.
inline constexpr Extended FahrenheitToCelsiusFactor = 0.555555555555555555555555555555556L;
inline constexpr Extended FahrenheitOffset = 32.0L;

// Each step is rounded to extended before the next one, in the order written.
Extended KelvinToCelsius(Extended x);     // x - 273.15
Extended KelvinToFahrenheit(Extended x);  // (x - 273.15) * 1.8 + 32
Extended CelsiusToKelvin(Extended x);     // x + 273.15
Extended CelsiusToFahrenheit(Extended x); // x * 1.8 + 32
Extended FahrenheitToCelsius(Extended x); // (x - 32) * 5/9
Extended FahrenheitToKelvin(Extended x);  // (x - 32) * 5/9 + 273.15

// A field's limits: the extended value it is compared against and the double
// written back into the field when it is clamped. The lower limits are
// absolute zero on each scale; the upper limit is the number 10000 on all
// three (not the same temperature).
struct Limit {
    Extended compare;
    double written;
};

struct ScaleLimits {
    Limit lower;
    Limit upper;
};

const ScaleLimits& LimitsOf(Scale scale);

// Strict comparisons of the field's double, widened to extended: a value equal
// to a limit is inside it.
bool IsBelowLower(Scale scale, double value);
bool IsAboveUpper(Scale scale, double value);

// Rounds an extended result to the double a field is written with. A result
// beyond the double range keeps its sign at the largest finite double, so a
// field is never written an infinity; a NaN is written as 0.
double ToFieldDouble(Extended value);

} // namespace conversion
