#pragma once

// Decimal numbers as a field writes them, with no toolkit: the regional
// separators, reading a text as a number and writing a number as
// fixed-point text. Nothing here knows of a caret or of editing; the
// numeric field's rules (core/numericfieldrules.h) are built on it.
//
// Texts are UTF-16, as the widgets' texts are.

#include "core/temperature.h"

#include <optional>
#include <string>
#include <string_view>

namespace decimal_text {

using conversion::Extended;

// The digits a number is written with: ASCII 0 to 9, whatever the locale.
inline constexpr bool IsDigit(char16_t ch)
{
    return ch >= u'0' && ch <= u'9';
}

// The regional decimal and thousands separators, one character each.
struct Separators {
    char16_t decimal = u'.';
    char16_t thousands = u',';

    // The pair to use from what the regional settings give. The decimal
    // separator must be one a field can take from the keyboard, "," or ".";
    // any other (U+066B, the Arabic decimal separator, say, or an unusable
    // text) gives "." and ",", as settings that cannot be read do. A
    // thousands separator that is not exactly one usable character (empty,
    // longer, a digit, "-", a control character, or the decimal separator
    // again) gives the one of "," and "." that differs from the decimal
    // separator.
    static Separators FromRegional(std::u16string_view decimal, std::u16string_view thousands);

    friend bool operator==(const Separators&, const Separators&) = default;
};

// The most decimals a field shows. A number is cut to 18 significant digits
// before it is shown, and the smallest double, 4.94e-324, has its 18th at
// the 341st decimal: further decimals of a double are always zeros.
inline constexpr int kMaxPrecision = 341;

// A text read as a number, without the final rounding to double. Thousands
// separators are passed over wherever they stand; what is left must be an
// optional "-", then digits, the decimal separator once at most, and more
// digits, with at least one digit or the separator (".", "12." and ".5" are
// numbers, "-" and "" are not). Any other character: no value. The nearest
// extended value to the decimal number; one beyond the extended range reads
// as the largest extended value with its sign, one too small for it as zero
// with its sign.
std::optional<Extended> Parse(std::u16string_view text, Separators separators);

// A field's value: the text read as a number and rounded to a double. An
// empty text, or one that does not parse, reads as 0; a magnitude beyond
// the double range reads as the largest double with its sign.
double ReadValue(std::u16string_view text, Separators separators);

// Fixed-point text with precision decimals (held within 0 to kMaxPrecision)
// and the decimal separator, no thousands separators, and no sign when every
// digit shown is zero. The number is first cut to 18 significant digits,
// rounded to nearest; the cut to the decimals shown then rounds half away
// from zero. A NaN is shown as 0, an infinity as the largest extended value
// with its sign.
std::u16string FormatFixed(Extended value, int precision, char16_t decimalSeparator);

} // namespace decimal_text
