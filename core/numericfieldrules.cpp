#include "core/numericfieldrules.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace numeric_field {

namespace {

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

// The spaces digits are grouped with: the plain one, the no-break one many
// programs write, the narrow no-break one of today's regional data, and the
// thin one of typeset text.
constexpr char16_t kGroupingSpaces[] = {u'\u0020', u'\u00a0', u'\u202f', u'\u2009'};

bool isGroupingSpace(char32_t ch)
{
    return std::find(std::begin(kGroupingSpaces), std::end(kGroupingSpaces), ch) != std::end(kGroupingSpaces);
}

} // namespace

int AsciiDigitValue(char32_t ch)
{
    return ch >= U'0' && ch <= U'9' ? static_cast<int>(ch - U'0') : -1;
}

// ---------------------------------------------------------------------------
// The characters of other scripts and of typeset text

char32_t Rules::typed(char32_t ch) const
{
    if (ch == U'\u066b')
        return separators.decimal;
    if (ch == U'\u066c')
        return separators.thousands;
    const int value = digitValue != nullptr ? digitValue(ch) : AsciiDigitValue(ch);
    if (value >= 0 && value <= 9)
        return U'0' + static_cast<char32_t>(value);
    return ch;
}

std::u16string Rules::pasted(std::u16string_view text) const
{
    const bool spaceGroups = isGroupingSpace(separators.thousands);
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        char32_t ch = unit;
        std::size_t units = 1;
        const bool pair =
            unit >= 0xd800 && unit <= 0xdbff && i + 1 < text.size() && text[i + 1] >= 0xdc00 && text[i + 1] <= 0xdfff;
        if (pair) {
            ch = 0x10000 + ((static_cast<char32_t>(unit) - 0xd800) << 10) +
                 (static_cast<char32_t>(text[i + 1]) - 0xdc00);
            units = 2;
        }
        char32_t taken = typed(ch);
        if (ch == U'\u2212')
            taken = U'-';
        else if (spaceGroups && isGroupingSpace(ch))
            taken = separators.thousands;
        if (taken != ch)
            out.push_back(static_cast<char16_t>(taken)); // an ASCII digit, "-" or a separator
        else
            out.append(text.substr(i, units));
        i += units - 1;
    }
    return out;
}

// ---------------------------------------------------------------------------
// Formatting and reading: the decimal text's, with the field's settings

std::u16string Rules::format(Extended value) const
{
    return FormatFixed(value, settings.Precision, separators.decimal);
}

std::optional<Extended> Rules::parse(std::u16string_view text) const
{
    return decimal_text::Parse(text, separators);
}

double Rules::ReadValue(std::u16string_view text) const
{
    return decimal_text::ReadValue(text, separators);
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
        if (ch != u'-' && !decimal_text::IsDigit(ch))
            integerLike = false;
        // The regional pair counts as well as "," and ".", so that every
        // number a field shows is number-like under any regional settings.
        const bool decimalChar = ch == u',' || ch == u'-' || ch == u'.' || decimal_text::IsDigit(ch) ||
                                 ch == separators.decimal || ch == separators.thousands;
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

State Rules::typeCharacter(State state, char32_t typedCharacter, bool fromKeypadDecimal) const
{
    state = normalized(std::move(state));
    const char16_t dec = separators.decimal;
    const char16_t thou = separators.thousands;

    // What the rules below take is a single unit; a character beyond them
    // that is no digit is taken by none of them.
    const char32_t mapped = typed(typedCharacter);
    if (mapped > 0xffff)
        return state;
    char16_t ch = static_cast<char16_t>(mapped);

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
    const bool allowed =
        ch == kBackspace || ch == kTab || ch == u',' || ch == u'-' || ch == u'.' || decimal_text::IsDigit(ch);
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

    if (decimal_text::IsDigit(ch) && !s.hasSelection() && decimalPartFull(s)) {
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

    const std::u16string clip = pasted(*clipboard);
    const bool hadSelection = s.hasSelection();
    const std::size_t start = hadSelection ? s.selStart : s.caret;
    std::u16string candidate;
    candidate.reserve(s.text.size() + clip.size());
    candidate.append(s.text, 0, start);
    candidate.append(clip);
    candidate.append(s.text, start + s.selLength, std::u16string::npos);

    // A candidate that looks like a number but does not read as one ("-",
    // "1-2", "37.5" where "." is no separator) is refused too: taken, it
    // would be shown as 0 and the field's value lost.
    if (isNumberLike(candidate) && parse(candidate)) {
        s = assignText(std::move(s), candidate);
        const double value = ReadValue(s);
        s = WriteValue(std::move(s), value);
    }

    // The caret follows the pasted text in either case.
    const std::size_t size = s.text.size();
    const std::size_t end = std::min(start + clip.size(), size);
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
