#include "core/temperature.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace conversion;

namespace {

struct FormulaRow {
    double input;
    Extended expected[6];
};

#include "formula_table.inc"

// The 80 value bits of an extended number (the rest of its storage is padding).
bool sameBits(Extended a, Extended b)
{
    return std::memcmp(&a, &b, 10) == 0;
}

using Formula = Extended (*)(Extended);
constexpr Formula kFormulas[6] = {KelvinToCelsius,     KelvinToFahrenheit,  CelsiusToKelvin,
                                  CelsiusToFahrenheit, FahrenheitToCelsius, FahrenheitToKelvin};
constexpr const char* kFormulaNames[6] = {"KelvinToCelsius",     "KelvinToFahrenheit",  "CelsiusToKelvin",
                                          "CelsiusToFahrenheit", "FahrenheitToCelsius", "FahrenheitToKelvin"};

} // namespace

TEST(Constants, AreTheNearestExtendedValues)
{
    EXPECT_TRUE(sameBits(KelvinCelsiusOffset, kExpectedOffset));
    EXPECT_TRUE(sameBits(CelsiusToFahrenheitFactor, kExpectedFactor));
    EXPECT_TRUE(sameBits(FahrenheitToCelsiusFactor, kExpectedFiveNinths));
    EXPECT_EQ(FahrenheitOffset, 32.0L);
}

TEST(FloatingPointUnit, RunsAtExtendedPrecisionRoundingToNearest)
{
    unsigned short control = 0;
    asm volatile("fnstcw %0" : "=m"(control));
    EXPECT_EQ((control >> 8) & 3, 3) << "precision control must be 64-bit";
    EXPECT_EQ((control >> 10) & 3, 0) << "rounding must be to nearest";
}

// Something else in the process (a DLL, on Windows) set the x87 unit to
// double precision, or to another rounding: the formulas put it back before
// they compute. -184.225 degrees Celsius is -299.605 degrees Fahrenheit,
// and only the extended evaluation gives the double that shows as -299.61.
TEST(FloatingPointUnit, FormulasHoldExtendedPrecisionWhateverElseSetIt)
{
    unsigned short saved = 0;
    asm volatile("fnstcw %0" : "=m"(saved));
    const Extended extended = CelsiusToFahrenheit(-184.225);
    // precision (bits 8-9) and rounding (bits 10-11) set elsewhere
    const unsigned short others[] = {0x0200, 0x0000, 0x0700, 0x0b00, 0x0f00};
    for (const unsigned short other : others) {
        SCOPED_TRACE(::testing::Message() << "control word set to 0x" << std::hex << ((saved & ~0x0f00) | other));
        const unsigned short changed = static_cast<unsigned short>((saved & ~0x0f00) | other);
        asm volatile("fldcw %0" : : "m"(changed));
        const Extended got = CelsiusToFahrenheit(-184.225);
        unsigned short after = 0;
        asm volatile("fnstcw %0" : "=m"(after));
        asm volatile("fldcw %0" : : "m"(saved));
        EXPECT_TRUE(sameBits(got, extended)) << std::hexfloat << "got " << got << ", want " << extended;
        EXPECT_EQ(after & 0x0f00, 0x0300);
    }
    // What 53 bits would have given instead: another double, shown as -299.60.
    const unsigned short doublePrecision = static_cast<unsigned short>((saved & ~0x0f00) | 0x0200);
    asm volatile("fldcw %0" : : "m"(doublePrecision));
    volatile double input = -184.225;
    volatile Extended scaled = static_cast<Extended>(input) * CelsiusToFahrenheitFactor;
    volatile Extended sum = scaled + FahrenheitOffset;
    const double rounded = ToFieldDouble(sum);
    asm volatile("fldcw %0" : : "m"(saved));
    EXPECT_NE(rounded, ToFieldDouble(extended));
    EXPECT_EQ(saved & 0x0f00, 0x0300);
}

// Every formula against the exact result of its steps, each rounded to the
// 64-bit mantissa in the order written; dividing by 1.8 instead of
// multiplying by 5/9, or skipping a rounding, changes some of these bits.
TEST(Formulas, AgreeBitForBitWithTheirStepByStepEvaluation)
{
    for (const FormulaRow& row : kFormulaRows) {
        for (int f = 0; f < 6; ++f) {
            SCOPED_TRACE(::testing::Message() << kFormulaNames[f] << "(" << row.input << ")");
            const Extended got = kFormulas[f](static_cast<Extended>(row.input));
            EXPECT_TRUE(sameBits(got, row.expected[f]))
                << std::hexfloat << "got " << got << ", want " << row.expected[f];
        }
    }
}

TEST(Formulas, TinyResultsAtAbsoluteZero)
{
    const Extended fromCelsius = CelsiusToKelvin(-273.15);
    EXPECT_GT(fromCelsius, 2.2e-14L);
    EXPECT_LT(fromCelsius, 2.3e-14L);

    const Extended fromFahrenheit = FahrenheitToKelvin(-459.67);
    EXPECT_LT(fromFahrenheit, -8.8e-15L);
    EXPECT_GT(fromFahrenheit, -8.9e-15L);

    const Extended bodyTemperature = FahrenheitToCelsius(98.6);
    EXPECT_NE(bodyTemperature, 37.0L);
    // Within a unit in the last place of 37 as a double.
    EXPECT_LT(std::fabs(bodyTemperature - 37.0L), std::numeric_limits<double>::epsilon() * 32);
}

TEST(Limits, ComparisonsAreStrictAndInExtendedPrecision)
{
    struct Row {
        Scale scale;
        double value;
        bool below;
        bool above;
    };
    const double justAboveTop = std::nextafter(10000.0, 20000.0);
    const Row rows[] = {
        {Scale::Kelvin, 0.0, false, false},
        {Scale::Kelvin, -0.0, false, false},
        {Scale::Kelvin, -std::numeric_limits<double>::denorm_min(), true, false},
        {Scale::Kelvin, 10000.0, false, false},
        {Scale::Kelvin, justAboveTop, false, true},
        // The double nearest -273.15 lies above the extended limit.
        {Scale::Celsius, -273.15, false, false},
        {Scale::Celsius, std::nextafter(-273.15, -300.0), true, false},
        {Scale::Celsius, 10000.0, false, false},
        {Scale::Celsius, justAboveTop, false, true},
        // The double nearest -459.67 lies below the extended limit.
        {Scale::Fahrenheit, -459.67, true, false},
        {Scale::Fahrenheit, std::nextafter(-459.67, 0.0), false, false},
        {Scale::Fahrenheit, 10000.0, false, false},
        {Scale::Fahrenheit, justAboveTop, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message()
                     << "scale " << static_cast<int>(row.scale) << " value " << std::hexfloat << row.value);
        EXPECT_EQ(IsBelowLower(row.scale, row.value), row.below);
        EXPECT_EQ(IsAboveUpper(row.scale, row.value), row.above);
    }
}

TEST(Limits, WrittenValuesAreTheNearestDoubles)
{
    EXPECT_EQ(LimitsOf(Scale::Kelvin).lower.written, 0.0);
    EXPECT_EQ(LimitsOf(Scale::Celsius).lower.written, -273.15);
    EXPECT_EQ(LimitsOf(Scale::Fahrenheit).lower.written, -459.67);
    for (Scale scale : {Scale::Kelvin, Scale::Celsius, Scale::Fahrenheit}) {
        EXPECT_EQ(LimitsOf(scale).upper.written, 10000.0);
        EXPECT_EQ(LimitsOf(scale).upper.compare, 10000.0L);
    }
    EXPECT_TRUE(sameBits(LimitsOf(Scale::Celsius).lower.compare, -kExpectedOffset));
}

TEST(ToFieldDouble, RoundsToNearestAndNeverGivesInfinityOrNan)
{
    constexpr double largest = std::numeric_limits<double>::max();
    EXPECT_EQ(ToFieldDouble(0.1L), 0.1);
    EXPECT_EQ(ToFieldDouble(static_cast<Extended>(largest) * 2), largest);
    EXPECT_EQ(ToFieldDouble(-std::numeric_limits<Extended>::infinity()), -largest);
    EXPECT_EQ(ToFieldDouble(std::numeric_limits<Extended>::quiet_NaN()), 0.0);
}
