#include "core/temperature.h"

#include <cmath>

namespace conversion {

void HoldExtendedPrecision()
{
#if defined(__x86_64__) || defined(__i386__)
    // Bits 8-9: precision (3: 64-bit mantissa); bits 10-11: rounding (0: to
    // nearest). The exception masks and the rest stay as they are.
    constexpr unsigned short kPrecisionAndRounding = 0x0f00;
    constexpr unsigned short kExtendedToNearest = 0x0300;
    unsigned short control = 0;
    asm volatile("fnstcw %0" : "=m"(control));
    if ((control & kPrecisionAndRounding) != kExtendedToNearest) {
        control = static_cast<unsigned short>((control & ~kPrecisionAndRounding) | kExtendedToNearest);
        asm volatile("fldcw %0" : : "m"(control));
    }
#endif
}

Extended KelvinToCelsius(Extended x)
{
    HoldExtendedPrecision();
    return x - KelvinCelsiusOffset;
}

Extended KelvinToFahrenheit(Extended x)
{
    HoldExtendedPrecision();
    // The subtraction of KelvinToCelsius is repeated here on purpose.
    const Extended celsius = x - KelvinCelsiusOffset;
    const Extended scaled = celsius * CelsiusToFahrenheitFactor;
    return scaled + FahrenheitOffset;
}

Extended CelsiusToKelvin(Extended x)
{
    HoldExtendedPrecision();
    return x + KelvinCelsiusOffset;
}

Extended CelsiusToFahrenheit(Extended x)
{
    HoldExtendedPrecision();
    const Extended scaled = x * CelsiusToFahrenheitFactor;
    return scaled + FahrenheitOffset;
}

Extended FahrenheitToCelsius(Extended x)
{
    HoldExtendedPrecision();
    const Extended shifted = x - FahrenheitOffset;
    return shifted * FahrenheitToCelsiusFactor;
}

Extended FahrenheitToKelvin(Extended x)
{
    HoldExtendedPrecision();
    // The product of FahrenheitToCelsius is repeated here on purpose.
    const Extended shifted = x - FahrenheitOffset;
    const Extended celsius = shifted * FahrenheitToCelsiusFactor;
    return celsius + KelvinCelsiusOffset;
}

namespace {

// Lower limits compare against the nearest extended value and are written
// back as the nearest double: -273.15 as a double lies just above the
// extended limit, -459.67 as a double just below it.
constexpr ScaleLimits kKelvin{{0.0L, 0.0}, {10000.0L, 10000.0}};
constexpr ScaleLimits kCelsius{{-273.15L, -273.15}, {10000.0L, 10000.0}};
constexpr ScaleLimits kFahrenheit{{-459.67L, -459.67}, {10000.0L, 10000.0}};

} // namespace

const ScaleLimits& LimitsOf(Scale scale)
{
    switch (scale) {
    case Scale::Kelvin:
        return kKelvin;
    case Scale::Celsius:
        return kCelsius;
    case Scale::Fahrenheit:
        break;
    }
    return kFahrenheit;
}

bool IsBelowLower(Scale scale, double value)
{
    return static_cast<Extended>(value) < LimitsOf(scale).lower.compare;
}

bool IsAboveUpper(Scale scale, double value)
{
    return static_cast<Extended>(value) > LimitsOf(scale).upper.compare;
}

double ToFieldDouble(Extended value)
{
    if (std::isnan(value))
        return 0.0;
    const double rounded = static_cast<double>(value);
    if (std::isinf(rounded))
        return std::copysign(std::numeric_limits<double>::max(), rounded);
    return rounded;
}

} // namespace conversion
