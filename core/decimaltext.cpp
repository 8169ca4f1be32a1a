#include "core/decimaltext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

#if defined(_WIN32)
#include <cerrno>
#include <clocale>
#include <cstdlib>
#endif

namespace decimal_text {

namespace {

// The extended value nearest to a plain decimal number ("-"? digits, then
// "." and digits or not). With glibc the C++ library reads it exactly; the
// MinGW-w64 build of the same library reads a long double as a double and
// widens it, losing its last eleven bits, so on Windows the C library's
// strtold reads it, exact too, given the decimal point of the C locale in
// force. Either way a result beyond the range, or below the normal range,
// is out of range: the program's own rule, the same with every library
// (libstdc++ 12 says so for a value below the normal range; 14 and later
// read the nearest subnormal instead, which is taken as out of range here).
std::errc readExtended(const std::string& number, Extended& value)
{
#if defined(_WIN32)
    std::string local;
    local.reserve(number.size() + 4);
    for (const char ch : number) {
        if (ch == '.')
            local += std::localeconv()->decimal_point;
        else
            local.push_back(ch);
    }
    char* end = nullptr;
    errno = 0;
    const Extended read = std::strtold(local.c_str(), &end);
    if (end != local.c_str() + local.size())
        return std::errc::invalid_argument;
    if (errno == ERANGE)
        return std::errc::result_out_of_range;
    value = read;
    return std::errc{};
#else
    const auto [ptr, ec] =
        std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::fixed);
    if (ec == std::errc{} && ptr != number.data() + number.size())
        return std::errc::invalid_argument;
    return ec;
#endif
}

std::optional<char16_t> usableSeparator(std::u16string_view text)
{
    if (text.size() != 1)
        return std::nullopt;
    const char16_t ch = text.front();
    const bool control = ch < 0x20 || (ch >= 0x7f && ch < 0xa0);
    const bool surrogate = ch >= 0xd800 && ch <= 0xdfff;
    if (control || surrogate || IsDigit(ch) || ch == u'-')
        return std::nullopt;
    return ch;
}

// More integer digits than this cannot be held in the extended range.
constexpr std::size_t kMaxExtendedIntegerDigits = std::numeric_limits<Extended>::max_exponent10 + 1;

} // namespace

Separators Separators::FromRegional(std::u16string_view decimal, std::u16string_view thousands)
{
    const auto dec = usableSeparator(decimal);
    if (!dec || (*dec != u',' && *dec != u'.'))
        return Separators{};
    auto thou = usableSeparator(thousands);
    if (!thou || *thou == *dec)
        thou = *dec == u',' ? u'.' : u',';
    return Separators{*dec, *thou};
}

// ---------------------------------------------------------------------------
// Formatting

std::u16string FormatFixed(Extended value, int precision, char16_t decimalSeparator)
{
    precision = std::clamp(precision, 0, kMaxPrecision);
    if (std::isnan(value))
        value = 0;
    if (std::isinf(value))
        value = std::copysign(std::numeric_limits<Extended>::max(), value);
    const bool negative = std::signbit(value);

    // First the number is reduced to 18 significant digits, rounded to nearest.
    char buffer[64];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 17);
    std::string significant;
    long exponent = 0;
    if (ec == std::errc{}) {
        const char* p = buffer;
        // The digits stand before the exponent; whatever stands between the
        // first and the second digit is not looked at.
        for (; p != end && *p != 'e'; ++p) {
            if (*p >= '0' && *p <= '9')
                significant.push_back(*p);
        }
        if (p != end)
            ++p;
        bool negativeExponent = false;
        if (p != end && (*p == '-' || *p == '+'))
            negativeExponent = *p++ == '-';
        for (; p != end && *p >= '0' && *p <= '9'; ++p)
            exponent = exponent * 10 + (*p - '0');
        if (negativeExponent)
            exponent = -exponent;
    }
    if (significant.empty())
        significant.push_back('0');

    // The digit of the fixed-point expansion at a position counted from the
    // first significant digit; past the 18 digits everything is zero.
    const long integerDigits = exponent + 1;
    const auto digitAt = [&](long index) -> char {
        if (index < 0 || index >= static_cast<long>(significant.size()))
            return '0';
        return significant[static_cast<std::size_t>(index)];
    };

    // Then the expansion is cut after the last decimal; a first cut-off digit
    // of 5 or more rounds the kept digits up in magnitude.
    std::string kept;
    const long shownInteger = std::max(integerDigits, 1L);
    kept.reserve(static_cast<std::size_t>(shownInteger + precision) + 1);
    for (long i = 0; i < shownInteger; ++i)
        kept.push_back(digitAt(integerDigits - shownInteger + i));
    for (long j = 0; j < precision; ++j)
        kept.push_back(digitAt(integerDigits + j));
    std::size_t integerLength = static_cast<std::size_t>(shownInteger);
    if (digitAt(integerDigits + precision) >= '5') {
        std::size_t i = kept.size();
        for (; i > 0; --i) {
            if (kept[i - 1] == '9') {
                kept[i - 1] = '0';
            } else {
                ++kept[i - 1];
                break;
            }
        }
        if (i == 0) {
            kept.insert(kept.begin(), '1');
            ++integerLength;
        }
    }
    // A leading zero is kept only where it is the whole integer part.
    std::size_t leading = 0;
    while (leading + 1 < integerLength && kept[leading] == '0')
        ++leading;

    const bool allZero = kept.find_first_not_of('0') == std::string::npos;
    std::u16string out;
    out.reserve(kept.size() + 3);
    if (negative && !allZero)
        out.push_back(u'-');
    for (std::size_t i = leading; i < integerLength; ++i)
        out.push_back(static_cast<char16_t>(kept[i]));
    if (precision > 0) {
        out.push_back(decimalSeparator);
        for (std::size_t i = integerLength; i < kept.size(); ++i)
            out.push_back(static_cast<char16_t>(kept[i]));
    }
    return out;
}

// ---------------------------------------------------------------------------
// Reading

std::optional<Extended> Parse(std::u16string_view text, Separators separators)
{
    bool negative = false;
    bool seenSign = false;
    bool seenDecimal = false;
    bool seenOther = false; // a digit or the decimal separator
    std::string integerDigits;
    std::string fractionDigits;
    for (const char16_t ch : text) {
        if (ch == separators.thousands)
            continue;
        if (ch == u'-' && !seenSign && !seenOther) {
            negative = true;
            seenSign = true;
        } else if (ch == separators.decimal && !seenDecimal) {
            seenDecimal = true;
            seenOther = true;
        } else if (IsDigit(ch)) {
            // Leading zeros of the integer part carry nothing.
            if (!seenDecimal && !(integerDigits.empty() && ch == u'0'))
                integerDigits.push_back(static_cast<char>(ch));
            else if (seenDecimal)
                fractionDigits.push_back(static_cast<char>(ch));
            seenOther = true;
        } else {
            return std::nullopt;
        }
    }
    if (!seenOther)
        return std::nullopt;

    const Extended largest = std::numeric_limits<Extended>::max();
    if (integerDigits.size() > kMaxExtendedIntegerDigits)
        return negative ? -largest : largest;

    while (!fractionDigits.empty() && fractionDigits.back() == '0')
        fractionDigits.pop_back();
    std::string number;
    number.reserve(integerDigits.size() + fractionDigits.size() + 4);
    if (negative)
        number.push_back('-');
    number += integerDigits.empty() ? std::string("0") : integerDigits;
    if (!fractionDigits.empty()) {
        number.push_back('.');
        number += fractionDigits;
    }

    Extended value = 0;
    std::errc ec = readExtended(number, value);
    if (ec == std::errc{} && value != 0 && std::fabs(value) < std::numeric_limits<Extended>::min())
        ec = std::errc::result_out_of_range;
    if (ec == std::errc::result_out_of_range) {
        // Too large keeps its sign at the largest extended value; too small
        // is zero.
        if (!integerDigits.empty())
            return negative ? -largest : largest;
        return negative ? -0.0L : 0.0L;
    }
    if (ec != std::errc{})
        return std::nullopt;
    return value;
}

double ReadValue(std::u16string_view text, Separators separators)
{
    if (text.empty())
        return 0.0;
    const auto value = Parse(text, separators);
    if (!value)
        return 0.0;
    return conversion::ToFieldDouble(*value);
}

} // namespace decimal_text
