#pragma once

// The behaviour of a numeric field, with no toolkit: which characters it
// takes, and what typing, deleting, paste, text assignment, Escape and focus
// changes do to its text, caret and selection. Every operation takes the
// field's state and gives back the new one; the widget only mirrors it. How
// a text reads as a number and how a number is shown is the decimal text's
// (core/decimaltext.h), with the field's separators and precision.
//
// Texts are UTF-16, so positions are the same as in the widget's text.

#include "core/decimaltext.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace numeric_field {

using conversion::Extended;

// The separators, the precision's bound and the formatting are the decimal
// text's; they are named here too, so that a field's users need only this
// header.
using decimal_text::FormatFixed;
using decimal_text::kMaxPrecision;
using decimal_text::Separators;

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

// The value of a character as a decimal digit of any script, 0 to 9, or -1
// for any other character. Which characters are digits is the Unicode
// character database's, which the toolkit carries and the rules do not: the
// widget hands its own in. Without one a field knows the ASCII digits alone.
using DigitValue = int (*)(char32_t ch);
int AsciiDigitValue(char32_t ch);

inline constexpr char16_t kBackspace = 8;
inline constexpr char16_t kTab = 9;
inline constexpr char16_t kEnter = 13;

class Rules {
public:
    Rules() = default;
    Rules(Settings fieldSettings, Separators fieldSeparators, DigitValue digits = AsciiDigitValue)
        : settings(fieldSettings),
          separators(fieldSeparators),
          digitValue(digits)
    {
    }

    Settings settings;
    Separators separators;
    DigitValue digitValue = AsciiDigitValue;

    // A typed character, after the platform turned the key into it (a whole
    // code point: a digit beyond the first 65536 characters is one character
    // too). It is first taken as typed() gives it, so every rule below sees
    // the ASCII digit or the separator the user meant.
    // fromKeypadDecimal: the character came from the numeric keypad's decimal key.
    State typeCharacter(State state, char32_t ch, bool fromKeypadDecimal = false) const;

    // A character typed or pasted as the field takes it: a decimal digit of
    // any script as the ASCII digit of its value, the Arabic decimal
    // separator (U+066B) as the field's decimal separator, the Arabic
    // thousands separator (U+066C) as its thousands separator. Any other
    // character stays as it is.
    char32_t typed(char32_t ch) const;
    // A pasted text as the field takes it: every character as typed() gives
    // it, U+2212 MINUS SIGN as "-", and, where the thousands separator is a
    // space, each of the spaces digits are grouped with (U+0020, U+00A0,
    // U+202F, U+2009) as that separator. A character that is not a digit
    // stays as it is, whole or a lone half of a surrogate pair.
    std::u16string pasted(std::u16string_view text) const;

    // Keys that produce no character and are left to the edit box.
    State deleteForward(State state) const; // Delete
    State cutSelection(State state) const;  // Shift+Delete (the widget copies first)
    State moveCaret(State state, std::size_t position, bool extendSelection) const;
    State selectAll(State state) const;

    // A paste: Shift+Insert, the context menu's Paste, or the middle button's
    // paste of the primary selection. The clipboard's text is taken as
    // pasted() gives it. The text with it in place of the selection (or at
    // the caret) is taken only when it is number-like and reads as a number
    // ("-" or "1-2" do not: a paste never turns a value into 0), and is then
    // shown as its value with Precision decimals; either way the caret
    // follows the pasted text, which is selected when it replaced a
    // selection. Nothing to paste (or an empty text) leaves the field as it is.
    State paste(State state, std::optional<std::u16string_view> clipboard) const;

    // The text set as a whole: normalised to a number with Precision decimals.
    State assignText(State state, std::u16string_view text) const;

    // A text from a form's stored description. Form files write numbers with
    // "." as decimal separator (and "," for thousands) whatever the regional
    // settings, so the text is read that way and goes through text assignment
    // as that number in the regional format.
    State assignStoredText(State state, std::u16string_view stored) const;

    // The field's value: decimal_text::ReadValue with the field's separators.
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

    // Reading without the final rounding to double: decimal_text::Parse with
    // the field's separators.
    std::optional<Extended> parse(std::u16string_view text) const;

    // FormatFixed with Precision decimals and the field's decimal separator.
    std::u16string format(Extended value) const;

private:
    State filtered(State state, char16_t ch) const;
};

} // namespace numeric_field
