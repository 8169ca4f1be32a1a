#pragma once

// The behaviour of a numeric field, with no toolkit: which characters it
// takes, how its text reads as a number, how numbers are shown, and what
// happens on paste, Escape and focus changes. Every operation takes the
// field's state and gives back the new one; the widget only mirrors it.
//
// Texts are UTF-16, so positions are the same as in the widget's text.

#include "core/temperature.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace numeric_field {

using conversion::Extended;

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

// The settings a field is created with.
struct Settings {
    bool Signed = false;                     // "-" may be typed
    bool ExcelStyleDecimalSeparator = false; // the keypad's decimal key types the decimal separator
    int Precision = 2;                       // decimals shown, 0 to kMaxPrecision (held there)
};

// What a field holds: its text, the caret, the selection (start and length)
// and the entry text (the text it had when it last received the focus).
// With a selection the caret sits at one of its ends.
struct State {
    std::u16string text;
    std::size_t caret = 0;
    std::size_t selStart = 0;
    std::size_t selLength = 0;
    std::u16string entryText;

    bool hasSelection() const { return selLength > 0; }
    friend bool operator==(const State&, const State&) = default;
};

inline constexpr char16_t kBackspace = 8;
inline constexpr char16_t kTab = 9;
inline constexpr char16_t kEnter = 13;

class Rules {
public:
    Rules() = default;
    Rules(Settings fieldSettings, Separators fieldSeparators) : settings(fieldSettings), separators(fieldSeparators) {}

    Settings settings;
    Separators separators;

    // A typed character, after the platform turned the key into it.
    // fromKeypadDecimal: the character came from the numeric keypad's decimal key.
    State typeCharacter(State state, char16_t ch, bool fromKeypadDecimal = false) const;

    // Keys that produce no character and are left to the edit box.
    State deleteForward(State state) const; // Delete
    State cutSelection(State state) const;  // Shift+Delete (the widget copies first)
    State moveCaret(State state, std::size_t position, bool extendSelection) const;
    State selectAll(State state) const;

    // Shift+Insert or the context menu's Paste. No clipboard text (or an empty
    // one) does nothing.
    State paste(State state, std::optional<std::u16string_view> clipboard) const;

    // The text set as a whole: normalised to a number with Precision decimals.
    State assignText(State state, std::u16string_view text) const;

    // A text from a form's stored description. Form files write numbers with
    // "." as decimal separator (and "," for thousands) whatever the regional
    // settings, so the text is read that way and goes through text assignment
    // as that number in the regional format.
    State assignStoredText(State state, std::u16string_view stored) const;

    // The field's value: its text read as a number and rounded to a double.
    // An empty text, or one that does not parse, reads as 0; a magnitude
    // beyond the double range reads as the largest double with its sign.
    double ReadValue(std::u16string_view text) const;
    double ReadValue(const State& state) const { return ReadValue(state.text); }
    // A value written into the field: assigned as its text, so shown with
    // Precision decimals.
    State WriteValue(State state, double value) const;

    State focusIn(State state) const;
    State focusOut(State state) const;
    State escape(State state) const;

    // The tests the filter and assignment are made of.
    bool isNumberLike(std::u16string_view text) const;
    bool decimalPartFull(const State& state) const;
    bool spacingTestPasses(std::u16string_view text, std::size_t caret) const;

    // Reading without the final rounding to double: thousands separators
    // removed, then "-"? digits (decimal separator digits)?. No value when the
    // text does not parse. A magnitude beyond the extended range reads as the
    // largest extended value with its sign.
    std::optional<Extended> parse(std::u16string_view text) const;

    // Fixed-point text with Precision decimals, the decimal separator, no
    // thousands separators and no sign when every digit shown is zero.
    std::u16string format(Extended value) const;

private:
    State filtered(State state, char16_t ch) const;
};

// Formatting on its own, for any precision (held within 0 to
// kMaxPrecision) and separator.
std::u16string FormatFixed(Extended value, int precision, char16_t decimalSeparator);

} // namespace numeric_field
