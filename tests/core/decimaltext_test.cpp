// The decimal text: numbers read from a field's text and shown in it, with
// any separators and precision.

#include "core/decimaltext.h"

#include "tests/support/rules_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace decimal_text;
using namespace std::literals;
using numeric_field::kCommaPoint;
using numeric_field::kPointComma;
using numeric_field::Printable;

// ---------------------------------------------------------------------------
// Formatting

TEST(Formatting, FixedPointWithTwoDecimalsRoundedFromEighteenDigits)
{
    struct Row {
        Extended value;
        Separators separators;
        const char16_t* expected;
    };
    const Row rows[] = {
        {37, kPointComma, u"37.00"},
        {0.125, kPointComma, u"0.13"},
        {2.675, kPointComma, u"2.67"}, // the double lies just below 2.675
        {-0.005, kPointComma, u"-0.01"},
        {-0.004, kPointComma, u"0.00"}, // never "-0.00"
        {-0.0L, kPointComma, u"0.00"},
        {0, kPointComma, u"0.00"},
        {999.995, kPointComma, u"1000.00"}, // the carry makes a new digit
        {-9.995, kPointComma, u"-9.99"},
        // 0.005 in extended lies just below 0.005, but its first 18
        // significant digits round up to 5: shown as 0.01.
        {0.005L, kPointComma, u"0.01"},
        {2.273e-14L, kPointComma, u"0.00"},
        {-8.85e-15L, kPointComma, u"0.00"},
        {1e20, kPointComma, u"100000000000000000000.00"},
        // Only 18 significant digits are kept; the rest are zeros.
        {1.2345678901234569e23, kPointComma, u"123456789012345686000000.00"},
        {310.15, kPointComma, u"310.15"},
        {-459.67, kPointComma, u"-459.67"},
        {37.5, kCommaPoint, u"37,50"},
        {-1234.5, kCommaPoint, u"-1234,50"},
        {12.5, Separators{u'\u066b', u'\u066c'}, u"12\u066b50"},
        {std::numeric_limits<Extended>::quiet_NaN(), kPointComma, u"0.00"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << std::hexfloat << row.value);
        EXPECT_EQ(Printable(FormatFixed(row.value, 2, row.separators.decimal)), Printable(row.expected));
    }
}

TEST(Formatting, HugeMagnitudesShowAllTheirDigitsAndNeverInfinity)
{
    const auto shown = [](Extended value) { return FormatFixed(value, 2, u'.'); };
    const std::u16string largest = shown(std::numeric_limits<Extended>::max());
    EXPECT_EQ(largest.size(), 4933u + 3u);
    EXPECT_EQ(Printable(largest.substr(0, 18)), "118973149535723177");
    EXPECT_EQ(largest.find_first_not_of(u'0', 18), largest.size() - 3);
    EXPECT_EQ(shown(std::numeric_limits<Extended>::infinity()), largest);
    EXPECT_EQ(shown(-std::numeric_limits<Extended>::infinity()), u"-" + largest);
    const std::u16string largestDouble = shown(std::numeric_limits<double>::max());
    EXPECT_EQ(largestDouble.size(), 309u + 3u);
    EXPECT_EQ(Printable(largestDouble.substr(0, 18)), "179769313486231571");
}

// The precision is a public setting: any int is held within 0 to
// kMaxPrecision, where the smallest double shows its last kept digit.
TEST(Formatting, PrecisionIsHeldAtItsBounds)
{
    const double smallest = std::numeric_limits<double>::denorm_min();
    const std::u16string atBound = FormatFixed(smallest, kMaxPrecision, u'.');
    ASSERT_EQ(atBound.size(), 2u + static_cast<std::size_t>(kMaxPrecision));
    EXPECT_EQ(Printable(atBound.substr(0, 2)), "0.");
    EXPECT_EQ(atBound.find_first_not_of(u'0', 2), 2u + 323u);
    EXPECT_EQ(Printable(atBound.substr(2 + 323)), "494065645841246544");
    for (const int beyond : {kMaxPrecision + 1, std::numeric_limits<int>::max()}) {
        SCOPED_TRACE(beyond);
        EXPECT_EQ(FormatFixed(smallest, beyond, u'.'), atBound);
        EXPECT_EQ(FormatFixed(1.5, beyond, u'.'),
                  u"1.5" + std::u16string(static_cast<std::size_t>(kMaxPrecision) - 1, u'0'));
    }
    for (const int below : {-1, std::numeric_limits<int>::min()}) {
        SCOPED_TRACE(below);
        EXPECT_EQ(FormatFixed(2.5, below, u'.'), u"3");
    }
}

// ---------------------------------------------------------------------------
// Reading

TEST(ReadValue, ParsesWhatAFieldCanHoldAndGivesZeroOtherwise)
{
    struct Row {
        std::u16string_view text;
        Separators separators;
        double expected;
    };
    const Row rows[] = {
        {u"", kPointComma, 0},
        {u"12.", kPointComma, 12},
        {u".5", kPointComma, 0.5},
        {u".", kPointComma, 0},
        {u"-", kPointComma, 0},
        {u"1-2", kPointComma, 0},
        {u"1,2,3", kPointComma, 123},
        {u"-12.5", kPointComma, -12.5},
        {u"-.5", kPointComma, -0.5},
        {u"0.1", kPointComma, 0.1},
        {u"310.15", kPointComma, 310.15},
        {u"007", kPointComma, 7},
        {u"1.2.3", kPointComma, 0},
        {u"--1", kPointComma, 0},
        {u"12.5-", kPointComma, 0},
        {u"abc", kPointComma, 0},
        {u" 12", kPointComma, 0},
        {u"+12", kPointComma, 0},
        {u"1e5", kPointComma, 0},
        {u"1,234.5", kPointComma, 1234.5},
        {u"1.234,5", kCommaPoint, 1234.5},
        {u"1.5", kCommaPoint, 15}, // "." is the thousands separator here
        {u"12,5", kCommaPoint, 12.5},
        {u"1\u202f234,5", Separators{u',', u'\u202f'}, 1234.5},
        {u"1\u0000"sv, kPointComma, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(Printable(row.text));
        EXPECT_EQ(ReadValue(row.text, row.separators), row.expected);
    }
    EXPECT_TRUE(std::signbit(ReadValue(u"-0", kPointComma)));
}

TEST(ReadValue, MagnitudesBeyondTheDoubleRangeStayFiniteWithTheirSign)
{
    constexpr double largest = std::numeric_limits<double>::max();
    const std::u16string megabyte(1 << 20, u'9');
    EXPECT_EQ(ReadValue(megabyte, kPointComma), largest);
    EXPECT_EQ(ReadValue(u"-" + megabyte, kPointComma), -largest);
    EXPECT_EQ(ReadValue(u"1" + std::u16string(400, u'0'), kPointComma), largest); // fits extended
    // Too small for either range reads as zero.
    EXPECT_EQ(ReadValue(u"0." + std::u16string(6000, u'0') + u"1", kPointComma), 0.0);
    // Many decimals are read in full.
    EXPECT_EQ(ReadValue(u"0." + std::u16string(1 << 20, u'3'), kPointComma), 1.0 / 3.0);
    EXPECT_EQ(ReadValue(std::u16string(1 << 20, u'0') + u"42", kPointComma), 42.0);
}

TEST(Parse, ReadsTheNearestExtendedValueToTheLastBit)
{
    // Each of these lies between two doubles: read as a double and widened,
    // its last bits would differ from the extended literal's.
    struct Row {
        std::u16string_view text;
        Extended expected;
    };
    const Row rows[] = {
        {u"-173.15", -173.15L},        {u"0.1", 0.1L},
        {u"310.15", 310.15L},          {u"98.6", 98.6L},
        {u"-459.67", -459.67L},        {u"9726.85", 9726.85L},
        {u"1,234.56789", 1234.56789L}, {u"0.000000000000000000001", 1e-21L},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(Printable(row.text));
        EXPECT_EQ(Parse(row.text, kPointComma), std::optional<Extended>(row.expected));
    }
    // A megabyte of decimals, and the same in a comma-decimal region.
    EXPECT_EQ(Parse(u"0." + std::u16string(1 << 20, u'3'), kPointComma), std::optional<Extended>(1.0L / 3.0L));
    EXPECT_EQ(Parse(u"-173,15", kCommaPoint), std::optional<Extended>(-173.15L));
    // Below the normal extended range is zero (with every C++ library: newer
    // ones would give the nearest subnormal), the smallest normal value is
    // itself, beyond the range is the largest value.
    EXPECT_EQ(Parse(u"0." + std::u16string(4940, u'0') + u"1", kPointComma), std::optional<Extended>(0.0L));
    EXPECT_EQ(Parse(u"-0." + std::u16string(4931, u'0') + u"3362", kPointComma), std::optional<Extended>(-0.0L));
    const auto smallest = Parse(u"0." + std::u16string(4931, u'0') + u"336210314311209350626", kPointComma);
    ASSERT_TRUE(smallest.has_value());
    EXPECT_EQ(*smallest, std::numeric_limits<Extended>::min());
    EXPECT_EQ(Parse(u"1" + std::u16string(5000, u'0'), kPointComma),
              std::optional<Extended>(std::numeric_limits<Extended>::max()));
}

// ---------------------------------------------------------------------------
// Separators

TEST(Separators, FromTheRegionalSettingsOrPointAndComma)
{
    struct Row {
        const char16_t* decimal;
        const char16_t* thousands;
        Separators expected;
    };
    const Row rows[] = {
        {u".", u",", {u'.', u','}},
        {u",", u".", {u',', u'.'}},
        {u",", u"\u202f", {u',', u'\u202f'}},
        {u",", u"\u00a0", {u',', u'\u00a0'}},
        // A decimal separator no key of a field types: the fallback pair.
        {u"\u066b", u"\u066c", {u'.', u','}},
        {u"\u066b", u".", {u'.', u','}},
        {u"/", u",", {u'.', u','}},
        {u".", u"\u066c", {u'.', u'\u066c'}},
        {u"", u"", {u'.', u','}},
        {u"..", u",", {u'.', u','}},
        {u"5", u",", {u'.', u','}},
        {u"-", u",", {u'.', u','}},
        {u"\n", u",", {u'.', u','}},
        {u",", u"", {u',', u'.'}},
        {u".", u"", {u'.', u','}},
        {u".", u".", {u'.', u','}},
        {u",", u",", {u',', u'.'}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(Printable(row.decimal) + " / " + Printable(row.thousands));
        EXPECT_EQ(Separators::FromRegional(row.decimal, row.thousands), row.expected);
    }
}
