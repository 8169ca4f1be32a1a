#include "core/numericfieldrules.h"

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

namespace numeric_field {

namespace {

bool isDigit(char16_t ch)
{
    return ch >= u'0' && ch <= u'9';
}

// The extended value nearest to a plain decimal number ("-"? digits, then
// "." and digits or not). With glibc the C++ library reads it exactly; the
// MinGW-w64 build of the same library reads a long double as a double and
// widens it, losing its last eleven bits, so on Windows the C library's
// strtold reads it, exact too, given the decimal point of the C locale in
// force. Either way a result beyond the range, or below the normal range,
// is out of range.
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

// Caret and selection inside the text, the caret at one end of a selection.
State normalized(State s)
{
    const std::size_t size = s.text.size();
    s.caret = std::min(s.caret, size);
    s.selStart = std::min(s.selStart, size);
    s.selLength = std::min(s.selLength, size - s.selStart);
    if (s.selLength == 0)
        s.selStart = s.caret;
    else if (s.caret != s.selStart && s.caret != s.selStart + s.selLength)
        s.caret = s.selStart + s.selLength;
    return s;
}

// Takes the state by reference, so that the caret may be worked out from it
// in the same call.
State withCaret(State&& state, std::size_t caret)
{
    State s = std::move(state);
    s.caret = std::min(caret, s.text.size());
    s.selStart = s.caret;
    s.selLength = 0;
    return s;
}

// Typing or Backspace as a plain edit box does it: the character replaces the
// selection or goes in at the caret.
State plainTyping(State s, char16_t ch)
{
    if (ch == kBackspace) {
        if (s.hasSelection()) {
            s.text.erase(s.selStart, s.selLength);
            return withCaret(std::move(s), s.selStart);
        }
        if (s.caret == 0)
            return s;
        s.text.erase(s.caret - 1, 1);
        return withCaret(std::move(s), s.caret - 1);
    }
    const std::size_t at = s.hasSelection() ? s.selStart : s.caret;
    if (s.hasSelection())
        s.text.erase(s.selStart, s.selLength);
    s.text.insert(at, 1, ch);
    return withCaret(std::move(s), at + 1);
}

std::optional<char16_t> usableSeparator(std::u16string_view text)
{
    if (text.size() != 1)
        return std::nullopt;
    const char16_t ch = text.front();
    const bool control = ch < 0x20 || (ch >= 0x7f && ch < 0xa0);
    const bool surrogate = ch >= 0xd800 && ch <= 0xdfff;
    if (control || surrogate || isDigit(ch) || ch == u'-')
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

std::u16string Rules::format(Extended value) const
{
    return FormatFixed(value, settings.Precision, separators.decimal);
}

// ---------------------------------------------------------------------------
// Reading

std::optional<Extended> Rules::parse(std::u16string_view text) const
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
        } else if (isDigit(ch)) {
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
    const std::errc ec = readExtended(number, value);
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

double Rules::ReadValue(std::u16string_view text) const
{
    if (text.empty())
        return 0.0;
    const auto value = parse(text);
    if (!value)
        return 0.0;
    return conversion::ToFieldDouble(*value);
}

// ---------------------------------------------------------------------------
// The tests

bool Rules::isNumberLike(std::u16string_view text) const
{
    if (text.empty())
        return false;
    std::size_t signs = 0;
    std::size_t decimals = 0;
    bool integerLike = true;
    bool decimalLike = true;
    std::size_t lastThousands = 0; // position counted from 1; 0: none yet
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i];
        const std::size_t position = i + 1;
        if (ch == u'-')
            ++signs;
        if (ch == separators.decimal)
            ++decimals;
        if (ch != u'-' && !isDigit(ch))
            integerLike = false;
        // The regional pair counts as well as "," and ".", so that every
        // number a field shows is number-like under any regional settings.
        const bool decimalChar = ch == u',' || ch == u'-' || ch == u'.' || isDigit(ch) || ch == separators.decimal ||
                                 ch == separators.thousands;
        if (!decimalChar)
            decimalLike = false;
        if (ch == separators.thousands) {
            if (position == 1 || (lastThousands != 0 && position < lastThousands + 3))
                decimalLike = false;
            lastThousands = position;
        }
    }
    return signs <= 1 && decimals <= 1 && (integerLike || decimalLike);
}

bool Rules::decimalPartFull(const State& state) const
{
    if (settings.Precision <= 0)
        return false;
    const std::size_t separator = state.text.find(separators.decimal);
    if (separator == std::u16string::npos)
        return false;
    const std::size_t precision = static_cast<std::size_t>(std::min(settings.Precision, kMaxPrecision));
    const std::size_t afterSeparator = state.text.size() - separator - 1;
    const std::size_t caret = std::min(state.caret, state.text.size());
    return afterSeparator >= precision && caret >= separator + 1 && state.text.size() - caret <= precision;
}

bool Rules::spacingTestPasses(std::u16string_view text, std::size_t caret) const
{
    // Walks the thousands separators left to right, each position counted
    // within what is left of the text after the previous one.
    long c = static_cast<long>(caret);
    long smallest = -1;
    std::size_t offset = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != separators.thousands)
            continue;
        const long t = static_cast<long>(i - offset) + 1;
        const long distance = std::labs(t - c);
        if (distance < 3)
            return false;
        if (smallest < 0 || distance < smallest)
            smallest = distance;
        if (t < c)
            c -= t;
        offset = i + 1;
    }
    return smallest <= 3;
}

// ---------------------------------------------------------------------------
// Typing

State Rules::typeCharacter(State state, char16_t ch, bool fromKeypadDecimal) const
{
    state = normalized(std::move(state));
    const char16_t dec = separators.decimal;
    const char16_t thou = separators.thousands;

    if (ch == kEnter)
        return state; // Enter moves the focus at the key press instead
    if (settings.ExcelStyleDecimalSeparator && ch == u'.' && fromKeypadDecimal)
        ch = dec;
    if (!settings.Signed && ch == u'-')
        return state;
    if (ch == u',' && dec != u',' && thou != u',')
        return state;
    if (ch == u'.' && dec != u'.' && thou != u'.')
        return state;
    const bool allowed = ch == kBackspace || ch == kTab || ch == u',' || ch == u'-' || ch == u'.' || isDigit(ch);
    if (!allowed)
        return state;
    return filtered(std::move(state), ch);
}

State Rules::filtered(State s, char16_t ch) const
{
    const char16_t dec = separators.decimal;
    const char16_t thou = separators.thousands;

    // A single-line edit box takes no tab character.
    if (ch == kTab)
        return s;

    if (ch == dec) {
        const std::size_t existing = s.text.find(dec);
        const bool selectionHoldsOne =
            s.hasSelection() &&
            std::u16string_view(s.text).substr(s.selStart, s.selLength).find(dec) != std::u16string_view::npos;
        if (existing != std::u16string::npos && !selectionHoldsOne)
            return withCaret(std::move(s), existing + 1);
    }

    if ((ch == dec || ch == thou) && s.text.find(thou) != std::u16string::npos) {
        const std::size_t before = s.hasSelection() ? s.selStart : s.caret;
        if (!spacingTestPasses(s.text, before))
            return s;
    }

    if (isDigit(ch) && !s.hasSelection() && decimalPartFull(s)) {
        if (s.caret == s.text.size())
            return s;
        s.text[s.caret] = ch; // overwrite the digit to the right
        return withCaret(std::move(s), s.caret + 1);
    }

    if (ch == dec && s.text.empty()) {
        s.text = std::u16string{u'0', dec};
        return withCaret(std::move(s), 2);
    }

    if (ch == u'-' && !s.hasSelection()) {
        // Toggles the sign: the "-" goes, or one is put in front.
        const std::size_t minus = s.text.find(u'-');
        if (minus != std::u16string::npos) {
            s.text.erase(minus, 1);
            return withCaret(std::move(s), s.caret > minus ? s.caret - 1 : s.caret);
        }
        s.text.insert(s.text.begin(), u'-');
        return withCaret(std::move(s), s.caret + 1);
    }

    return plainTyping(std::move(s), ch);
}

State Rules::deleteForward(State s) const
{
    s = normalized(std::move(s));
    if (s.hasSelection())
        return cutSelection(std::move(s));
    if (s.caret < s.text.size())
        s.text.erase(s.caret, 1);
    return s;
}

State Rules::cutSelection(State s) const
{
    s = normalized(std::move(s));
    if (!s.hasSelection())
        return s;
    s.text.erase(s.selStart, s.selLength);
    return withCaret(std::move(s), s.selStart);
}

State Rules::moveCaret(State s, std::size_t position, bool extendSelection) const
{
    s = normalized(std::move(s));
    position = std::min(position, s.text.size());
    if (!extendSelection)
        return withCaret(std::move(s), position);
    std::size_t anchor = s.caret;
    if (s.hasSelection())
        anchor = s.caret == s.selStart ? s.selStart + s.selLength : s.selStart;
    s.caret = position;
    s.selStart = std::min(anchor, position);
    s.selLength = std::max(anchor, position) - s.selStart;
    return s;
}

State Rules::selectAll(State s) const
{
    s = normalized(std::move(s));
    s.selStart = 0;
    s.selLength = s.text.size();
    s.caret = s.text.size();
    return s;
}

// ---------------------------------------------------------------------------
// Paste, assignment, focus and Escape

State Rules::paste(State s, std::optional<std::u16string_view> clipboard) const
{
    s = normalized(std::move(s));
    if (!clipboard || clipboard->empty())
        return s;

    const bool hadSelection = s.hasSelection();
    const std::size_t start = hadSelection ? s.selStart : s.caret;
    std::u16string candidate;
    candidate.reserve(s.text.size() + clipboard->size());
    candidate.append(s.text, 0, start);
    candidate.append(*clipboard);
    candidate.append(s.text, start + s.selLength, std::u16string::npos);

    if (isNumberLike(candidate)) {
        s = assignText(std::move(s), candidate);
        const double value = ReadValue(s);
        s = WriteValue(std::move(s), value);
    }

    // The caret follows the pasted text in either case.
    const std::size_t size = s.text.size();
    const std::size_t end = std::min(start + clipboard->size(), size);
    if (!hadSelection)
        return withCaret(std::move(s), end);
    s.selStart = std::min(start, size);
    s.selLength = end - s.selStart;
    s.caret = end;
    return s;
}

State Rules::assignText(State s, std::u16string_view text) const
{
    s = normalized(std::move(s));
    std::u16string result;
    if (!text.empty()) {
        if (!isNumberLike(text))
            text = u"0";
        result = format(parse(text).value_or(0.0L));
    }
    if (result == s.text)
        return s;
    s.text = std::move(result);
    return withCaret(std::move(s), 0);
}

State Rules::assignStoredText(State s, std::u16string_view stored) const
{
    if (stored.empty())
        return assignText(std::move(s), stored);
    // Not a number as stored: "0", as text assignment makes of it.
    const Rules asStored(settings, Separators{u'.', u','});
    const Extended value = asStored.isNumberLike(stored) ? asStored.parse(stored).value_or(0.0L) : 0.0L;
    return assignText(std::move(s), format(value));
}

State Rules::WriteValue(State state, double value) const
{
    return assignText(std::move(state), format(static_cast<Extended>(value)));
}

State Rules::focusIn(State s) const
{
    s.entryText = s.text;
    return selectAll(std::move(s));
}

State Rules::focusOut(State s) const
{
    if (s.text.empty())
        s = WriteValue(std::move(s), 0.0);
    const double value = ReadValue(s);
    return WriteValue(std::move(s), value);
}

State Rules::escape(State s) const
{
    const std::u16string entry = s.entryText;
    s = assignText(std::move(s), entry);
    return selectAll(std::move(s));
}

} // namespace numeric_field
