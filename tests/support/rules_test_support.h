#pragma once

#include "core/numericfieldrules.h"

#include <ostream>
#include <string>

namespace numeric_field {

// Readable texts in failure messages: ASCII as it is, anything else as \uXXXX.
inline std::string Printable(std::u16string_view text, std::size_t limit = 80)
{
    std::string out;
    for (std::size_t i = 0; i < text.size() && i < limit; ++i) {
        const char16_t ch = text[i];
        if (ch >= 0x20 && ch < 0x7f) {
            out.push_back(static_cast<char>(ch));
        } else {
            static const char* hex = "0123456789abcdef";
            out += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4)
                out.push_back(hex[(ch >> shift) & 0xf]);
        }
    }
    if (text.size() > limit)
        out += "... (" + std::to_string(text.size()) + " characters)";
    return out;
}

inline void PrintTo(const State& s, std::ostream* os)
{
    *os << "\"" << Printable(s.text) << "\" caret " << s.caret << " selection " << s.selStart << "+" << s.selLength
        << " entry \"" << Printable(s.entryText) << "\"";
}

// A field showing text with the caret at a position and nothing selected.
inline State At(std::u16string text, std::size_t caret)
{
    State s;
    s.text = std::move(text);
    s.caret = s.selStart = caret;
    return s;
}

// A field with part of its text selected, the caret at the selection's end.
inline State Selected(std::u16string text, std::size_t start, std::size_t length)
{
    State s;
    s.text = std::move(text);
    s.selStart = start;
    s.selLength = length;
    s.caret = start + length;
    return s;
}

// A stand-in for the toolkit's Unicode tables, which the widget hands the
// rules: the digits of a few scripts (Arabic-Indic, Extended Arabic-Indic,
// Devanagari, Thai, full-width), one of them beyond the first 65536
// characters (mathematical bold).
inline int SomeScriptsDigitValue(char32_t ch)
{
    for (const char32_t zero : {U'0', U'\u0660', U'\u06f0', U'\u0966', U'\u0e50', U'\uff10', U'\U0001d7ce'}) {
        if (ch >= zero && ch <= zero + 9)
            return static_cast<int>(ch - zero);
    }
    return -1;
}

inline const Settings kKelvinSettings{false, false, 2};
inline const Settings kSignedSettings{true, true, 2}; // Celsius and Fahrenheit
inline const Separators kPointComma{u'.', u','};
inline const Separators kCommaPoint{u',', u'.'};

} // namespace numeric_field
