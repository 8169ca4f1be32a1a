#pragma once

// What the fuzz targets share: a reader that takes the input front to back
// (so that a hand-written seed reads the way it is meant), and the report of
// a broken invariant before the process aborts.

#include "core/numericfieldrules.h"
#include "tests/support/rules_test_support.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace fuzz {

// Runs of one character, thousands of them from three or four bytes, make
// an execution hundreds of times dearer than a short text does, and reach
// code of their own only past some 4,900 digits (where a number leaves the
// extended range or underflows it). So they are made only from an input
// longer than kLongInput bytes: the main run of a target gives libFuzzer
// -max_len=kLongInput and never makes one, and a run of its own with inputs
// of up to 4096 bytes, a fifth as long (at least 5 s), keeps them explored.
// run_fuzzers.sh, for make fuzz and the short runs in CTest alike, holds
// these settings, and reads kLongInput from here.
inline constexpr std::size_t kLongInput = 48;

// Takes bytes from the front; past the end every read gives zeros, so that
// a short input still runs to its end.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool empty() const { return position_ >= size_; }
    // Whether runs of one character may be made (see kLongInput).
    bool longInput() const { return size_ > kLongInput; }
    std::size_t remaining() const { return empty() ? 0 : size_ - position_; }

    std::uint8_t byte() { return empty() ? std::uint8_t{0} : data_[position_++]; }

    char16_t unit() // little-endian
    {
        const auto low = static_cast<unsigned>(byte());
        const auto high = static_cast<unsigned>(byte());
        return static_cast<char16_t>(low | high << 8);
    }

    std::uint64_t u64() // little-endian
    {
        std::uint64_t value = 0;
        for (int shift = 0; shift < 64; shift += 8)
            value |= static_cast<std::uint64_t>(byte()) << shift;
        return value;
    }

    // Copies n bytes (zeros past the end).
    void bytes(void* out, std::size_t n)
    {
        auto* to = static_cast<std::uint8_t*>(out);
        for (std::size_t i = 0; i < n; ++i)
            to[i] = byte();
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

// Any pair: the next two UTF-16 units, the decimal and the thousands
// separator.
inline numeric_field::Separators AnyPair(Reader& in)
{
    const char16_t decimal = in.unit();
    const char16_t thousands = in.unit();
    return {decimal, thousands};
}

// Texts in reports, as the unit tests print them.
using numeric_field::Printable;

// A UTF-16 unit picked by one byte: ASCII stays ASCII, 0x80 and 0x81 are the
// separators in force, 0x82.. pick from the target's own list of unusual
// characters, 0xff takes the next two bytes as the unit, anything else is
// Latin-1.
template <std::size_t N>
char16_t UnitFrom(std::uint8_t b, Reader& in, const numeric_field::Separators& pair,
                  const std::array<char16_t, N>& unusual)
{
    if (b < 0x80)
        return b;
    if (b == 0x80)
        return pair.decimal;
    if (b == 0x81)
        return pair.thousands;
    if (b - 0x82u < unusual.size())
        return unusual[b - 0x82u];
    if (b == 0xff)
        return in.unit();
    return b;
}

inline std::string Describe(const numeric_field::State& s)
{
    return "\"" + Printable(s.text) + "\" caret " + std::to_string(s.caret) + " selection " +
           std::to_string(s.selStart) + "+" + std::to_string(s.selLength) + " entry \"" + Printable(s.entryText) + "\"";
}

inline std::string Describe(const numeric_field::Separators& p)
{
    return "decimal \"" + Printable(std::u16string(1, p.decimal)) + "\" thousands \"" +
           Printable(std::u16string(1, p.thousands)) + "\"";
}

[[noreturn]] inline void Broken(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "\n*** invariant broken: %s\n    %s\n", what, detail.c_str());
    std::fflush(stderr);
    std::abort();
}

// A pair the fields can work with: two different characters, neither a digit
// nor "-". The rules take any pair, but only such a pair can give numbers
// that read back as they were written (with "." as both separators "12.50"
// reads as 1250), so the checks on shown numbers are made only for these.
inline bool Usable(const numeric_field::Separators& p)
{
    const auto bad = [](char16_t ch) { return (ch >= u'0' && ch <= u'9') || ch == u'-'; };
    return p.decimal != p.thousands && !bad(p.decimal) && !bad(p.thousands);
}

inline bool IsDigit(char16_t ch)
{
    return ch >= u'0' && ch <= u'9';
}

// "-"? digit+ (separator digit{precision})?, the separator only when
// precision > 0; with all digits zero there is no "-".
inline bool IsFixedPoint(std::u16string_view text, int precision, char16_t separator)
{
    std::size_t i = 0;
    const bool minus = !text.empty() && text[0] == u'-';
    if (minus)
        ++i;
    const std::size_t integerStart = i;
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    if (i == integerStart)
        return false;
    if (precision > 0) {
        if (i >= text.size() || text[i] != separator)
            return false;
        ++i;
        const std::size_t fractionStart = i;
        while (i < text.size() && IsDigit(text[i]))
            ++i;
        if (i - fractionStart != static_cast<std::size_t>(precision))
            return false;
    }
    if (i != text.size())
        return false;
    if (minus) {
        bool allZero = true;
        for (const char16_t ch : text)
            allZero = allZero && (!IsDigit(ch) || ch == u'0');
        if (allZero)
            return false;
    }
    return true;
}

inline bool HasInfOrNan(std::u16string_view text)
{
    return text.find(u"inf") != std::u16string_view::npos || text.find(u"nan") != std::u16string_view::npos ||
           text.find(u"INF") != std::u16string_view::npos || text.find(u"NAN") != std::u16string_view::npos;
}

} // namespace fuzz
