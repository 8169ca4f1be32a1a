// Reading and formatting on their own: a text through parse, ReadValue and
// isNumberLike, then extended values (any 80-bit pattern) through FormatFixed.
//
// Input: [separators][text ... 0x00][value record]...
//   separators: 'P' "." and ",", 'C' "," and ".", 'X' + two UTF-16 units,
//               any other byte picks a pair from a list by its value.
//   text:       ASCII bytes stand for themselves; 0x80 is the decimal and
//               0x81 the thousands separator, 0x82.. unusual characters,
//               0xfd N B a run of (N + 1) * 64 of the character B, "9" for
//               B 0 (in an input of more than fuzz::kLongInput bytes, which
//               only the run with long inputs makes; in a shorter one 0xfd
//               stands for itself), 0xff the next two bytes as one unit;
//               0x00 ends the text.
//   value record: a mode byte (kind = byte % 6, precision = byte / 6 % 5)
//               and ten bytes for the value, see ValueFrom().

#include "fuzz_support.h"

#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>

using namespace numeric_field;
using conversion::Extended;

namespace {

constexpr std::array<char16_t, 16> kUnusual = {u'\u202f', u'\u00a0', u'\u066b', u'\u066c', u'\u2019', u'\u2212',
                                               u'\u0660', u'\uff10', u'\ufeff', u'\uffff', u'\xd800', u'\xdfff',
                                               u' ',      u'e',      u'+',      u'\u0000'};

constexpr std::array<Separators, 10> kPairs = {{
    {u'.', u','},
    {u',', u'.'},
    {u',', u'\u202f'},
    {u'\u066b', u'\u066c'},
    {u'.', u'\''},
    {u',', u' '},
    {u'.', u'\u00a0'},
    {u'.', u'.'}, // unusable: the same twice
    {u',', u'-'}, // unusable: "-" as thousands
    {u'5', u','}, // unusable: a digit as decimal
}};

Separators PairFrom(fuzz::Reader& in)
{
    const std::uint8_t b = in.byte();
    if (b == 'P')
        return kPairs[0];
    if (b == 'C')
        return kPairs[1];
    if (b == 'X')
        return fuzz::AnyPair(in);
    return kPairs[b % kPairs.size()];
}

char16_t UnitFrom(std::uint8_t b, fuzz::Reader& in, const Separators& pair)
{
    return fuzz::UnitFrom(b, in, pair, kUnusual);
}

std::u16string TextFrom(fuzz::Reader& in, const Separators& pair)
{
    std::u16string text;
    while (!in.empty()) {
        const std::uint8_t b = in.byte();
        if (b == 0)
            break;
        if (b == 0xfd && in.longInput()) {
            const std::size_t count = (static_cast<std::size_t>(in.byte()) + 1) * 64;
            const std::uint8_t what = in.byte();
            text.append(count, UnitFrom(what == 0 ? std::uint8_t{'9'} : what, in, pair));
            continue;
        }
        text.push_back(UnitFrom(b, in, pair));
    }
    return text;
}

// ---------------------------------------------------------------------------
// Reading

// The grammar parse promises, written out on its own: thousands separators
// removed, then "-"? digit* (decimal digit*)? with at least one digit or the
// decimal separator. Gives the text in C-locale spelling for strtold, or none.
std::optional<std::string> Spelled(std::u16string_view text, const Separators& pair)
{
    std::string out;
    bool sign = false, decimal = false, something = false;
    for (const char16_t ch : text) {
        if (ch == pair.thousands)
            continue;
        if (ch == u'-' && !sign && !something) {
            sign = true;
            out.push_back('-');
        } else if (ch == pair.decimal && !decimal) {
            decimal = something = true;
            out.push_back('.');
        } else if (fuzz::IsDigit(ch)) {
            something = true;
            out.push_back(static_cast<char>(ch));
        } else {
            return std::nullopt;
        }
    }
    if (!something)
        return std::nullopt;
    // strtold wants a digit on each side of a lone point.
    const std::size_t point = out.find('.');
    if (point != std::string::npos) {
        if (point + 1 == out.size())
            out.push_back('0');
        if (point == 0 || out[point - 1] == '-')
            out.insert(point, 1, '0');
    }
    return out;
}

void CheckReading(const Separators& pair, const Settings& settings, std::u16string_view text)
{
    const Rules rules(settings, pair);
    const std::string shown = "\"" + fuzz::Printable(text) + "\" with " + fuzz::Describe(pair);

    const double read = rules.ReadValue(text);
    if (!std::isfinite(read))
        fuzz::Broken("ReadValue is finite", shown);
    const std::optional<Extended> parsed = rules.parse(text);
    if (parsed && std::isnan(*parsed))
        fuzz::Broken("parse gives no NaN", shown);
    (void)rules.isNumberLike(text);
    if (!fuzz::Usable(pair))
        return;

    // The same text read by the C library.
    const std::optional<std::string> spelled = Spelled(text, pair);
    if (spelled.has_value() != parsed.has_value())
        fuzz::Broken(parsed ? "parse takes only its grammar" : "parse takes all of its grammar", shown);
    if (!parsed)
        return;
    errno = 0;
    Extended expected = std::strtold(spelled->c_str(), nullptr);
    const bool underflow = errno == ERANGE && std::fabs(expected) < std::numeric_limits<Extended>::min();
    if (std::isinf(expected))
        expected = std::copysign(std::numeric_limits<Extended>::max(), expected);
    // Too small for the extended range reads as zero.
    const bool asZero = underflow && *parsed == 0 && std::signbit(*parsed) == std::signbit(expected);
    if (!(*parsed == expected && std::signbit(*parsed) == std::signbit(expected)) && !asZero) {
        char detail[160];
        std::snprintf(detail, sizeof detail, ": parse %.21Lg, strtold %.21Lg", *parsed, expected);
        fuzz::Broken("parse reads what strtold reads", shown + detail);
    }
}

// ---------------------------------------------------------------------------
// Formatting

struct Value {
    Extended value;
    bool canonical; // an encoding the FPU takes as an operand
    const char* kind;
};

constexpr std::array<Extended, 28> kSpecialValues = {
    std::numeric_limits<Extended>::quiet_NaN(),
    -std::numeric_limits<Extended>::quiet_NaN(),
    std::numeric_limits<Extended>::infinity(),
    -std::numeric_limits<Extended>::infinity(),
    0.0L,
    -0.0L,
    std::numeric_limits<Extended>::max(),
    -std::numeric_limits<Extended>::max(),
    std::numeric_limits<Extended>::min(),
    -std::numeric_limits<Extended>::denorm_min(),
    static_cast<Extended>(std::numeric_limits<double>::max()),
    0.005L,
    0.5L,
    1.5L,
    2.5L,
    -0.5L,
    2.675,
    999.995,
    -9.995,
    0.99995L,
    0.999995L,
    999999999999999999.5L,
    9.5e17L,
    1e19L,
    123456789012345678.9L,
    -273.15L,
    -459.67L,
    1e-4950L,
};

Value ValueFrom(std::uint8_t kind, int precision, fuzz::Reader& in)
{
    std::uint8_t raw[10];
    in.bytes(raw, sizeof raw);
    std::uint64_t mantissa = 0;
    for (int i = 7; i >= 0; --i)
        mantissa = mantissa << 8 | raw[i];
    const unsigned exponent = (raw[8] | static_cast<unsigned>(raw[9]) << 8) & 0x7fffu;

    const auto fromBits = [](std::uint64_t m, unsigned signAndExponent) {
        unsigned char bytes[sizeof(Extended)] = {};
        for (int i = 0; i < 8; ++i)
            bytes[i] = static_cast<unsigned char>(m >> (8 * i));
        bytes[8] = static_cast<unsigned char>(signAndExponent);
        bytes[9] = static_cast<unsigned char>(signAndExponent >> 8);
        Extended v;
        std::memcpy(&v, bytes, sizeof v);
        return v;
    };
    const unsigned signAndExponent = raw[8] | static_cast<unsigned>(raw[9]) << 8;
    const bool integerBit = (mantissa >> 63) != 0;

    switch (kind) {
    case 0: {
        // Any pattern: unnormals, pseudo-infinities and pseudo-NaNs included.
        const bool canonical = exponent == 0 || integerBit;
        return {fromBits(mantissa, signAndExponent), canonical && exponent != 0x7fff, "bits"};
    }
    case 1: {
        // A normal number between 2^-64 and 2^64, where the decimals shown
        // and the eighteen digits kept meet.
        const unsigned biased = 0x3fffu + static_cast<unsigned>(static_cast<std::int8_t>(raw[8]) / 2);
        const std::uint64_t m = mantissa | std::uint64_t{1} << 63;
        return {fromBits(m, (raw[9] & 0x80u) << 8 | biased), true, "normal bits"};
    }
    case 2: {
        const double d = std::bit_cast<double>(mantissa);
        return {static_cast<Extended>(d), std::isfinite(d), "double"};
    }
    case 3: {
        // A decimal: an integer over a power of ten.
        Extended v = static_cast<Extended>(static_cast<std::int64_t>(mantissa));
        for (int i = 0; i < raw[8] % 28; ++i)
            v /= 10;
        return {v, true, "decimal"};
    }
    case 4: {
        // Halfway between two numbers shown, nudged by a few units in the
        // last place.
        Extended v = static_cast<Extended>(static_cast<std::int64_t>(mantissa) >> 2) * 2 + 1;
        v /= 2;
        for (int i = 0; i < precision; ++i)
            v /= 10;
        const int nudge = static_cast<std::int8_t>(raw[8]) % 8;
        for (int i = 0; i < std::abs(nudge); ++i)
            v = std::nextafter(v, nudge > 0 ? HUGE_VALL : -HUGE_VALL);
        return {v, true, "halfway"};
    }
    default: {
        const Extended v = kSpecialValues[raw[0] % kSpecialValues.size()];
        return {v, std::isfinite(v), "special"};
    }
    }
}

std::string Describe(const Value& v, int precision)
{
    unsigned char bytes[sizeof(Extended)];
    std::memcpy(bytes, &v.value, sizeof bytes);
    char out[128];
    std::snprintf(out, sizeof out, "%s %04x:%02x%02x%02x%02x%02x%02x%02x%02x (%.21Lg), precision %d", v.kind,
                  bytes[9] << 8 | bytes[8], bytes[7], bytes[6], bytes[5], bytes[4], bytes[3], bytes[2], bytes[1],
                  bytes[0], v.value, precision);
    return out;
}

struct Formatted {
    Extended read; // what the text reads as
    bool valid;
};

Formatted CheckFormatting(const Value& v, int precision, char16_t decimal)
{
    const std::u16string text = numeric_field::FormatFixed(v.value, precision, decimal);
    const auto fail = [&](const char* what) {
        fuzz::Broken(what, Describe(v, precision) + " shown as \"" + fuzz::Printable(text) + "\"");
    };
    if (!fuzz::IsFixedPoint(text, precision, decimal) || fuzz::HasInfOrNan(text))
        fail("FormatFixed gives \"-\"? digits and, with decimals, the separator and that many digits");
    if (!v.canonical) {
        if (std::isnan(v.value) && text != numeric_field::FormatFixed(0, precision, decimal))
            fail("NaN is shown as zero");
        if (std::isinf(v.value) &&
            text != numeric_field::FormatFixed(std::copysign(std::numeric_limits<Extended>::max(), v.value), precision,
                                               decimal))
            fail("an infinity is shown as the largest value with its sign");
        return {0, false};
    }

    bool allZero = true;
    for (const char16_t ch : text)
        allZero = allZero && (!fuzz::IsDigit(ch) || ch == u'0');
    if ((text.front() == u'-') != (std::signbit(v.value) && !allZero))
        fail("a number shown keeps its sign unless every digit is zero");

    // Read back and shown again, it is the same text, and not far from the value.
    const Separators pair{decimal, decimal == u',' ? u'.' : u','};
    const Rules rules(Settings{true, false, precision}, pair);
    const std::optional<Extended> read = rules.parse(text);
    if (!read)
        fail("a number shown parses");
    const std::u16string again = numeric_field::FormatFixed(*read, precision, decimal);
    if (again != text)
        fuzz::Broken("a number shown, read back and shown again, is the same text",
                     Describe(v, precision) + " shown as \"" + fuzz::Printable(text) + "\", then \"" +
                         fuzz::Printable(again) + "\"");

    // Cut to eighteen significant digits, then to the decimals shown.
    Extended half = 0.5L;
    for (int i = 0; i < precision; ++i)
        half /= 10;
    const Extended off = std::fabs(*read - v.value);
    if (!(off <= half * (1 + 0x1p-60L) + std::fabs(v.value) * 1e-17L))
        fail("a number shown is within half a unit of its last decimal of the value");

    // Whatever the regional pair, what a field shows is number-like.
    if (!rules.isNumberLike(text))
        fail("a number shown is number-like");
    return {*read, true};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Reader in(data, size);
    const Separators pair = PairFrom(in);
    const std::u16string text = TextFrom(in, pair);
    CheckReading(pair, Settings{true, true, 2}, text);

    const char16_t decimal = fuzz::Usable(pair) ? pair.decimal : u'.';
    // The last value shown at each precision, for the order of two values.
    std::optional<std::pair<Value, Extended>> previous[5];
    for (int records = 0; records < 64 && !in.empty(); ++records) {
        const std::uint8_t mode = in.byte();
        const int precision = mode / 6 % 5;
        const Value v = ValueFrom(static_cast<std::uint8_t>(mode % 6), precision, in);
        const Formatted shown = CheckFormatting(v, precision, decimal);
        if (!shown.valid)
            continue;
        // Rounding keeps the order: a larger value is never shown smaller.
        auto& before = previous[precision];
        if (before) {
            const auto& [value, read] = *before;
            if ((value.value < v.value && read > shown.read) || (value.value > v.value && read < shown.read))
                fuzz::Broken("rounding keeps the order of two values",
                             Describe(value, precision) + " and " + Describe(v, precision));
        }
        before = std::pair{v, shown.read};
    }
    return 0;
}
