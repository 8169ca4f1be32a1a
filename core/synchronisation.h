#pragma once

// The steps that bring the other two fields in line with the one a key was
// released in. They keep nothing between calls: every value is read from a
// field at the moment it is needed, so after a clamp the conversions use the
// value the clamped text reads back as.
//
// Field is anything with double ReadValue() and void WriteValue(double); the
// converter window passes its three numeric fields.

#include "core/temperature.h"

namespace synchronisation {

using conversion::Scale;

template <class Field>
void FromKelvin(Field& kelvin, Field& celsius, Field& fahrenheit)
{
    using namespace conversion;
    const ScaleLimits& limits = LimitsOf(Scale::Kelvin);
    if (IsBelowLower(Scale::Kelvin, kelvin.ReadValue()))
        kelvin.WriteValue(limits.lower.written);
    if (IsAboveUpper(Scale::Kelvin, kelvin.ReadValue()))
        kelvin.WriteValue(limits.upper.written);
    celsius.WriteValue(ToFieldDouble(KelvinToCelsius(kelvin.ReadValue())));
    fahrenheit.WriteValue(ToFieldDouble(KelvinToFahrenheit(kelvin.ReadValue())));
}

namespace detail {

// Each clamp runs under its own guard; a failure in either skips the update
// of the other two fields and is not reported.
template <class Field>
bool clampGuarded(Scale scale, Field& source)
{
    using namespace conversion;
    const ScaleLimits& limits = LimitsOf(scale);
    bool success = true;
    try {
        if (IsBelowLower(scale, source.ReadValue()))
            source.WriteValue(limits.lower.written);
    } catch (...) {
        success = false;
    }
    try {
        if (IsAboveUpper(scale, source.ReadValue()))
            source.WriteValue(limits.upper.written);
    } catch (...) {
        success = false;
    }
    return success;
}

} // namespace detail

template <class Field>
void FromCelsius(Field& kelvin, Field& celsius, Field& fahrenheit)
{
    using namespace conversion;
    const bool success = detail::clampGuarded(Scale::Celsius, celsius);
    if (!success)
        return;
    kelvin.WriteValue(ToFieldDouble(CelsiusToKelvin(celsius.ReadValue())));
    fahrenheit.WriteValue(ToFieldDouble(CelsiusToFahrenheit(celsius.ReadValue())));
}

template <class Field>
void FromFahrenheit(Field& kelvin, Field& celsius, Field& fahrenheit)
{
    using namespace conversion;
    const bool success = detail::clampGuarded(Scale::Fahrenheit, fahrenheit);
    if (!success)
        return;
    kelvin.WriteValue(ToFieldDouble(FahrenheitToKelvin(fahrenheit.ReadValue())));
    celsius.WriteValue(ToFieldDouble(FahrenheitToCelsius(fahrenheit.ReadValue())));
}

} // namespace synchronisation
