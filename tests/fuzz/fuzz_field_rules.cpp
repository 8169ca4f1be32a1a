// A field driven by the input: a separator pair and settings, then a session
// of key presses, caret moves, pastes, focus changes and written values, with
// the field's invariants checked after every step.
//
// Input: [separators][settings][operation]...
//   separators: 'P' "." and ",", 'C' "," and ".", 'O' + index: an unusual
//               pair, 'X' + two UTF-16 units: any pair, 'R' + two texts:
//               through Separators::FromRegional; any other byte picks one
//               of these by its value.
//   settings:   'k' unsigned (the kelvin field), 'c' signed with the Excel
//               keypad setting (Celsius, Fahrenheit), otherwise bit 0 Signed,
//               bit 1 ExcelStyleDecimalSeparator; Precision is always 2.
//   operations, one byte each and what follows it:
//     0-9 . , -  type that character        K    the keypad's decimal key
//     k C        C from the keypad key      u LO HI  any UTF-16 unit
//     b  Backspace    B N  N + 1 times      d Delete      x cut
//     a  select all   h P / H P  caret to P (0xfe the end, 0xff past it;
//                                 H extends the selection)
//     p L text   paste      q L C D  paste C and a run of (L + 1) * 40 D
//                           (of L % 16 + 1 D in an input of at most
//                           fuzz::kLongInput bytes, which is all the main
//                           run makes; C left out when it is a digit, D
//                           taken as '0' + D % 10 when it is none)
//     z  paste without clipboard text       Z  paste an empty text
//     t L text   assign the text
//     w 8 bytes  write a double's bits      v I  write a special value
//     V 8 bytes N  write a hundredth or half-hundredth, nudged N ulps
//     i focus in    o focus out    e Escape    n Enter    T Tab
//   Text characters are bytes: ASCII as it is, 0x80 the decimal and 0x81 the
//   thousands separator, 0x82.. unusual characters, 0xff LO HI any unit.
//   Any other operation byte picks one of these by its value. A seed in
//   ASCII such as "Pc12.345o" types 12.345 into a Celsius field and leaves it.

#include "fuzz_support.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

using namespace numeric_field;

namespace {

constexpr int kMaxSteps = 600;
// A session ends once the text is longer than this (after the checks on
// that text and the final focus-out): libFuzzer tells apart how often an
// edge ran only up to 128 times, so every further step on such a text would
// cost hundreds of times a short one's and show it nothing new. Writing an
// infinity makes a text of some 4,900 characters from two bytes.
constexpr std::size_t kLongText = 128;

// Characters that appear in regional settings, in pasted text or on keys,
// picked by one byte (fuzz::UnitFrom): ASCII stays ASCII, 0x80 and 0x81 are
// the separators in force, 0x82.. pick from here, 0xff takes the next two
// bytes as the unit, anything else is Latin-1.
constexpr std::array<char16_t, 20> kUnusual = {
    u'\u202f', u'\u00a0', u'\u066b', u'\u066c', u'\u2019', u'\u2009', u'\u2212', u'\u0660', u'\uff10', u'\uff0e',
    u'\ufeff', u'\uffff', u'\xd800', u'\xdfff', u'\u00b7', u'\u02bc', u'\u0000', u'\u0008', u'\u000d', u'\u0009'};

char16_t UnitFrom(fuzz::Reader& in, const Separators& pair)
{
    const std::uint8_t b = in.byte();
    return fuzz::UnitFrom(b, in, pair, kUnusual);
}

std::u16string TextFrom(fuzz::Reader& in, const Separators& pair)
{
    const std::size_t length = in.byte();
    std::u16string text;
    for (std::size_t i = 0; i < length && !in.empty(); ++i)
        text.push_back(UnitFrom(in, pair));
    return text;
}

// Usual and unusual pairs, a few of which the rules cannot work with.
constexpr std::array<Separators, 12> kPairs = {{
    {u'.', u','},
    {u',', u'.'},
    {u',', u'\u202f'},
    {u',', u'\u00a0'},
    {u'\u066b', u'\u066c'},
    {u'.', u'\''},
    {u',', u' '},
    {u'.', u'\u2019'},
    {u'\u066b', u'.'},
    {u',', u','}, // the same twice
    {u'.', u'.'},
    {u'0', u'-'},
}};

Separators PairFrom(fuzz::Reader& in)
{
    std::uint8_t mode = in.byte();
    // clang-format off
    switch (mode) {
    case 'P': mode = 0; break;
    case 'C': mode = 1; break;
    case 'O': mode = 2; break;
    case 'X': mode = 3; break;
    case 'R': mode = 4; break;
    default: mode = static_cast<std::uint8_t>(mode % 5); break;
    }
    // clang-format on
    switch (mode) {
    case 0:
        return {u'.', u','};
    case 1:
        return {u',', u'.'};
    case 2:
        return kPairs[in.byte() % kPairs.size()];
    case 3:
        return fuzz::AnyPair(in);
    default:
        break;
    }

    // What the regional settings might say: usually one character, sometimes
    // none, two, a digit, "-" or a control character.
    const Separators none{u'\u0001', u'\u0002'};
    std::u16string texts[2];
    for (std::u16string& text : texts) {
        const std::size_t length = in.byte() % 3u;
        for (std::size_t i = 0; i < length; ++i)
            text.push_back(UnitFrom(in, none));
    }
    const Separators pair = Separators::FromRegional(texts[0], texts[1]);

    // Whatever the settings said, the pair is one a field can work with;
    // a usable pair is taken as it is.
    const auto usable = [](const std::u16string& t) {
        if (t.size() != 1)
            return false;
        const char16_t ch = t[0];
        const bool control = ch < 0x20 || (ch >= 0x7f && ch < 0xa0);
        const bool surrogate = ch >= 0xd800 && ch <= 0xdfff;
        return !control && !surrogate && !fuzz::IsDigit(ch) && ch != u'-';
    };
    const std::string said = "regional \"" + fuzz::Printable(texts[0]) + "\" / \"" + fuzz::Printable(texts[1]) +
                             "\" gave " + fuzz::Describe(pair);
    if (!fuzz::Usable(pair) || !usable(std::u16string(1, pair.decimal)) || !usable(std::u16string(1, pair.thousands)))
        fuzz::Broken("FromRegional gives a usable pair", said);
    // The decimal separator must be one a field's keys type.
    const bool typeable = texts[0] == u"," || texts[0] == u".";
    if (typeable && usable(texts[1]) && texts[0] != texts[1] &&
        !(pair.decimal == texts[0][0] && pair.thousands == texts[1][0]))
        fuzz::Broken("FromRegional keeps a usable pair", said);
    if (typeable && pair.decimal != texts[0][0])
        fuzz::Broken("FromRegional keeps a typeable decimal separator", said);
    if (!typeable && !(pair == Separators{u'.', u','}))
        fuzz::Broken("FromRegional falls back to \".\" and \",\"", said);
    if (typeable && (!usable(texts[1]) || texts[1] == texts[0]) &&
        pair.thousands != (pair.decimal == u',' ? u'.' : u','))
        fuzz::Broken("FromRegional takes \",\" or \".\" for an unusable thousands separator", said);
    return pair;
}

Settings SettingsFrom(fuzz::Reader& in)
{
    const std::uint8_t b = in.byte();
    if (b == 'k')
        return {false, false, 2};
    if (b == 'c')
        return {true, true, 2};
    return {(b & 1) != 0, (b & 2) != 0, 2};
}

constexpr std::array<double, 26> kSpecialValues = {
    std::numeric_limits<double>::quiet_NaN(),
    -std::numeric_limits<double>::quiet_NaN(),
    std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(),
    0.0,
    -0.0,
    std::numeric_limits<double>::max(),
    -std::numeric_limits<double>::max(),
    std::numeric_limits<double>::min(),
    -std::numeric_limits<double>::denorm_min(),
    1e300,
    -1e-300,
    0.005,
    -0.005,
    0.0049999999999999999,
    2.675,
    999.995,
    -9.995,
    -273.15,
    -459.67,
    10000.0,
    310.15,
    1e15,
    999999999999999.9,
    -0.004,
    123456789012.345,
};

double ValueFrom(fuzz::Reader& in, std::uint8_t kind)
{
    switch (kind) {
    case 'w':
        return std::bit_cast<double>(in.u64());
    case 'v':
        return kSpecialValues[in.byte() % kSpecialValues.size()];
    default: {
        // Hundredths and the halves between them, nudged by a few ulps: where
        // rounding to two decimals can go either way.
        const auto raw = static_cast<std::int64_t>(in.u64());
        const std::int64_t halves = raw % 4'000'000'000'000'000; // |v| < 1e16
        double v = static_cast<double>(halves) / 200.0;
        const int nudge = static_cast<int>(static_cast<std::int8_t>(in.byte())) % 4;
        for (int i = 0; i < std::abs(nudge); ++i)
            v = std::nextafter(v, nudge > 0 ? HUGE_VAL : -HUGE_VAL);
        return v;
    }
    }
}

std::size_t PositionFrom(fuzz::Reader& in, const State& s)
{
    const std::uint8_t b = in.byte();
    if (b == 0xff)
        return std::numeric_limits<std::size_t>::max();
    if (b == 0xfe)
        return s.text.size();
    if (b >= 0xf0)
        return s.text.size() - std::min<std::size_t>(s.text.size(), b - 0xf0u);
    return b;
}

class Session {
public:
    Session(Rules r) : rules(r), usable(fuzz::Usable(r.separators)) {}

    void Run(fuzz::Reader& in)
    {
        for (int step = 0; step < kMaxSteps && !in.empty() && s.text.size() <= kLongText; ++step)
            Step(in);
        // Every session ends by leaving the field.
        Said("focusOut");
        Apply(rules.focusOut(s));
        CheckShown("focusOut");
    }

private:
    const Rules rules;
    const bool usable;
    State s;
    // The last operation, for the report; its description is built only
    // when a check fails, not at every step.
    struct Operation {
        const char* name = "";
        enum class Argument { None, Character, Keypad, Text, Clip, Position, Extend, Value } argument{};
        char16_t ch = 0;
        std::size_t position = 0;
        double value = 0;
        std::u16string text; // assigned in place, so that its buffer is reused

        std::string Describe() const
        {
            const std::string shown = fuzz::Printable(text, argument == Argument::Clip ? 40 : 80);
            switch (argument) {
            case Argument::None:
                return name;
            case Argument::Character:
            case Argument::Keypad:
                return std::string(name) + "(" + fuzz::Printable(std::u16string(1, ch)) +
                       (argument == Argument::Keypad ? ", keypad)" : ")");
            case Argument::Text:
            case Argument::Clip:
                return std::string(name) + "(\"" + shown + "\")";
            case Argument::Position:
            case Argument::Extend:
                return std::string(name) + "(" + std::to_string(position) +
                       (argument == Argument::Extend ? ", extend)" : ")");
            case Argument::Value: {
                char out[64];
                std::snprintf(out, sizeof out, "%s(%.17g)", name, value);
                return out;
            }
            }
            return name;
        }
    } last;

    Operation& Said(const char* name, Operation::Argument argument = Operation::Argument::None)
    {
        last.name = name;
        last.argument = argument;
        return last;
    }
    std::optional<std::u16string> checkedText;
    bool textIsAssigned = false; // the checked text is what assigning it gives

    void Fail(const char* what, const std::string& detail = {})
    {
        fuzz::Broken(what, "after " + last.Describe() + " with " + fuzz::Describe(rules.separators) +
                               (rules.settings.Signed ? ", signed" : ", unsigned") +
                               (rules.settings.ExcelStyleDecimalSeparator ? ", Excel keypad" : "") + ": " +
                               fuzz::Describe(s) + (detail.empty() ? "" : " — " + detail));
    }

    void Apply(State next)
    {
        s = std::move(next);
        CheckAlways();
    }

    void Type(char16_t ch, bool keypad)
    {
        const State before = s;
        Said("typeCharacter", keypad ? Operation::Argument::Keypad : Operation::Argument::Character).ch = ch;
        Apply(rules.typeCharacter(s, ch, keypad));
        // Only digits, the two ASCII separators, "-" and Backspace are taken,
        // as the field takes the character (a digit of another script, the
        // Arabic separators).
        const char32_t as = rules.typed(ch);
        const bool taken = (as < 0x80 && fuzz::IsDigit(static_cast<char16_t>(as))) || as == u'.' || as == u',' ||
                           as == u'-' || as == kBackspace;
        if (!taken && !(s == before))
            Fail("a character the field does not take left it unchanged");
        if (ch == u'-' && !rules.settings.Signed && !(s == before))
            Fail("\"-\" does nothing in an unsigned field");
        // A digit typed into a full decimal part replaces one: typing does
        // not take the decimals past Precision. The decimal part is counted
        // in characters, so a thousands separator or a "-" typed among the
        // decimals takes a place that a digit may then have; such texts are
        // left out here.
        const auto precision = static_cast<std::size_t>(rules.settings.Precision);
        if (fuzz::IsDigit(ch) && usable && !OtherThanDigitsAmongDecimals(before) && Decimals(before) <= precision &&
            Decimals(s) > precision)
            Fail("typing a digit does not take the decimals past Precision", "was " + fuzz::Describe(before));
        // Backspace and the sign toggle work to the left of the caret: what
        // stands to its right stays (but for the sign itself). A pair that
        // makes the Backspace character a separator (no regional setting can
        // give one) types that separator instead.
        const bool backspaceIsSeparator =
            rules.separators.decimal == kBackspace || rules.separators.thousands == kBackspace;
        if (((ch == kBackspace && !backspaceIsSeparator) || (ch == u'-' && usable)) && !before.hasSelection() &&
            Right(s, ch == u'-') != Right(before, ch == u'-'))
            Fail(ch == kBackspace ? "Backspace keeps the text right of the caret"
                                  : "the sign toggle keeps the text right of the caret",
                 "was " + fuzz::Describe(before));
    }

    // Digits after the decimal separator.
    std::size_t Decimals(const State& state) const
    {
        const std::size_t separator = state.text.find(rules.separators.decimal);
        if (separator == std::u16string::npos)
            return 0;
        return static_cast<std::size_t>(std::count_if(state.text.begin() + static_cast<std::ptrdiff_t>(separator),
                                                      state.text.end(), fuzz::IsDigit));
    }

    bool OtherThanDigitsAmongDecimals(const State& state) const
    {
        const std::size_t separator = state.text.find(rules.separators.decimal);
        return separator != std::u16string::npos &&
               !std::all_of(state.text.begin() + static_cast<std::ptrdiff_t>(separator) + 1, state.text.end(),
                            fuzz::IsDigit);
    }

    static std::u16string Right(const State& state, bool withoutSign)
    {
        std::u16string right = state.text.substr(std::min(state.caret, state.text.size()));
        if (withoutSign)
            std::erase(right, u'-');
        return right;
    }

    void Step(fuzz::Reader& in)
    {
        std::uint8_t op = in.byte();
        // Bytes that are no operation of their own pick one by their value.
        // Keys that type are the most frequent.
        static constexpr char kOps[] = "0123456789.,-0123456789.,-KkubbdxahHhHppqtwvVVioeenTBzZ";
        if (std::string_view("0123456789.,-KkubdxahHpqzZtwvViTneoB").find(static_cast<char>(op)) ==
            std::string_view::npos)
            op = static_cast<std::uint8_t>(kOps[op % (sizeof kOps - 1)]);

        switch (op) {
        case 'K': // the keypad's decimal key
            Type(u'.', true);
            return;
        case 'k': // any character, said to come from the keypad's decimal key
            Type(UnitFrom(in, rules.separators), true);
            return;
        case 'u': // any UTF-16 unit
            Type(in.unit(), false);
            return;
        case 'b':
            Type(kBackspace, false);
            return;
        case 'B': { // Backspace held down
            const int count = in.byte() % 16 + 1;
            for (int i = 0; i < count; ++i)
                Type(kBackspace, false);
            return;
        }
        case 'n':
            Type(kEnter, false);
            return;
        case 'T':
            Type(kTab, false);
            return;
        case 'd':
            Said("deleteForward");
            Apply(rules.deleteForward(s));
            return;
        case 'x':
            Said("cutSelection");
            Apply(rules.cutSelection(s));
            return;
        case 'a':
            Said("selectAll");
            Apply(rules.selectAll(s));
            if (!(s.selStart == 0 && s.selLength == s.text.size() && s.caret == s.text.size()))
                Fail("select all selects the whole text");
            return;
        case 'h':
        case 'H': {
            const bool extend = op == 'H';
            const std::size_t position = PositionFrom(in, s);
            // Extending keeps the selection's other end where it was: the
            // caret, when there was no selection.
            const std::size_t anchor = !s.hasSelection()       ? s.caret
                                       : s.caret == s.selStart ? s.selStart + s.selLength
                                                               : s.selStart;
            Said("moveCaret", extend ? Operation::Argument::Extend : Operation::Argument::Position).position = position;
            Apply(rules.moveCaret(s, position, extend));
            if (s.caret != std::min(position, s.text.size()))
                Fail("the caret goes where it is moved, within the text");
            if (!extend && s.hasSelection())
                Fail("a plain caret move leaves no selection");
            if (extend && s.caret != anchor &&
                !(s.hasSelection() && (s.caret == s.selStart ? s.selStart + s.selLength : s.selStart) == anchor))
                Fail("extending the selection keeps its other end", "anchor " + std::to_string(anchor));
            if (extend && s.caret == anchor && s.hasSelection())
                Fail("extending the selection back to its other end leaves none");
            return;
        }
        case 'p':
        case 'q':
        case 'z':
        case 'Z':
            Paste(in, op);
            return;
        case 't': {
            const std::u16string text = TextFrom(in, rules.separators);
            Said("assignText", Operation::Argument::Text).text = text;
            Apply(rules.assignText(s, text));
            if (text.empty() != s.text.empty())
                Fail("assigning text leaves the field empty exactly when the text is");
            CheckAssigned();
            return;
        }
        case 'w':
        case 'v':
        case 'V':
            Write(ValueFrom(in, op));
            return;
        case 'i':
            Said("focusIn");
            Apply(rules.focusIn(s));
            if (s.entryText != s.text)
                Fail("focusIn keeps the text as the entry text");
            if (!(s.selStart == 0 && s.selLength == s.text.size() && s.caret == s.text.size()))
                Fail("focusIn selects the whole text");
            return;
        case 'o':
            Said("focusOut");
            Apply(rules.focusOut(s));
            CheckShown("focusOut");
            return;
        case 'e': {
            const State before = s;
            Said("escape");
            Apply(rules.escape(s));
            if (s.entryText != before.entryText)
                Fail("Escape keeps the entry text");
            if (s.text != rules.assignText(before, before.entryText).text)
                Fail("Escape brings back the entry text, assigned");
            if (!(s.selStart == 0 && s.selLength == s.text.size() && s.caret == s.text.size()))
                Fail("Escape selects the whole text");
            return;
        }
        default: // a digit, ".", "," or "-"
            Type(op, false);
            return;
        }
    }

    void Paste(fuzz::Reader& in, std::uint8_t kind)
    {
        std::optional<std::u16string> clipboard;
        if (kind == 'p') {
            clipboard = TextFrom(in, rules.separators);
        } else if (kind == 'q') {
            // A long run of one digit, perhaps behind a sign or a separator.
            const std::size_t l = in.byte();
            const std::size_t length = in.longInput() ? (l + 1) * 40 : l % 16 + 1;
            const char16_t lead = UnitFrom(in, rules.separators);
            const std::uint8_t d = in.byte();
            const char16_t digit = static_cast<char16_t>(d >= '0' && d <= '9' ? d : '0' + d % 10);
            clipboard = std::u16string(length, digit);
            if (!fuzz::IsDigit(lead))
                clipboard->insert(clipboard->begin(), lead);
        } else if (kind == 'Z') {
            clipboard = std::u16string();
        }
        const State before = s;
        std::optional<std::u16string_view> view;
        if (clipboard)
            view = *clipboard;
        if (clipboard)
            Said("paste", Operation::Argument::Clip).text = *clipboard;
        else
            Said("paste(nothing)");
        Apply(rules.paste(s, view));
        if ((!clipboard || clipboard->empty()) && !(s == before))
            Fail("pasting no text changes nothing");
        if (s.text != before.text && usable && !fuzz::IsFixedPoint(s.text, 2, rules.separators.decimal))
            Fail("an accepted paste shows a number with two decimals");
    }

    void Write(double v)
    {
        Said("WriteValue", Operation::Argument::Value).value = v;
        Apply(rules.WriteValue(s, v));
        CheckAssigned();
        if (!usable)
            return;
        if (!fuzz::IsFixedPoint(s.text, 2, rules.separators.decimal) || fuzz::HasInfOrNan(s.text))
            Fail("a written value shows as a number with two decimals");
        if (!std::isfinite(v))
            return;
        const double back = rules.ReadValue(s);
        // Rounded to two decimals: off by half a hundredth at most, give or
        // take two units in the last place of the double read back.
        if (std::fabs(v) < 1e15 && !(std::fabs(back - v) <= 0.005 + std::fabs(v) * 0x1p-51)) {
            char detail[96];
            std::snprintf(detail, sizeof detail, "read back as %.17g", back);
            Fail("reading a written value gives it rounded to two decimals", detail);
        }
        // Writing what a field reads leaves it as it is.
        if (!(rules.WriteValue(s, back) == s))
            Fail("writing the value a field reads leaves it unchanged",
                 "rewritten as " + fuzz::Describe(rules.WriteValue(s, back)));
    }

    // After every operation.
    void CheckAlways()
    {
        const std::size_t size = s.text.size();
        if (s.caret > size)
            Fail("the caret lies within the text");
        if (s.selStart > size || s.selLength > size - s.selStart)
            Fail("the selection lies within the text");
        if (s.hasSelection() && s.caret != s.selStart && s.caret != s.selStart + s.selLength)
            Fail("with a selection the caret is at one of its ends");

        const char16_t decimal = rules.separators.decimal;
        const char16_t thousands = rules.separators.thousands;
        for (const char16_t ch : s.text) {
            if (!fuzz::IsDigit(ch) && ch != u'-' && ch != decimal && ch != thousands)
                Fail("the text holds only digits, \"-\" and the separators");
        }
        // A field already showing a number as assignment writes it keeps its
        // caret and selection when that text is assigned again.
        if (usable && textIsAssigned && s.text == checkedText && !(rules.assignText(s, s.text) == s))
            Fail("assigning the text a field shows changes nothing",
                 "gave " + fuzz::Describe(rules.assignText(s, s.text)));

        // The rest depends on the text alone: a caret move or a character
        // the field drops need not be checked again.
        if (s.text == checkedText)
            return;
        checkedText = s.text;
        textIsAssigned = false;
        if (!std::isfinite(rules.ReadValue(s)))
            Fail("ReadValue is finite");
        if (!usable)
            return;
        if (std::count(s.text.begin(), s.text.end(), decimal) > 1)
            Fail("the text holds at most one decimal separator");
        // Whatever the text, assigning it gives a normalised number, and
        // assigning that again changes nothing.
        const State assigned = rules.assignText(s, s.text);
        textIsAssigned = assigned.text == s.text;
        if (textIsAssigned && !(assigned == s))
            Fail("assigning the text a field shows changes nothing", "gave " + fuzz::Describe(assigned));
        if (!assigned.text.empty() && !fuzz::IsFixedPoint(assigned.text, 2, decimal))
            Fail("assignment gives a number with two decimals", "assigned " + fuzz::Describe(assigned));
        if (!(rules.assignText(assigned, assigned.text) == assigned))
            Fail("assignment is idempotent", "assigned " + fuzz::Describe(assigned) + ", again " +
                                                 fuzz::Describe(rules.assignText(assigned, assigned.text)));
    }

    // After the text was set as a whole.
    void CheckAssigned()
    {
        if (usable && !(rules.assignText(s, s.text) == s))
            Fail("assigning a field's own text again changes nothing",
                 "gave " + fuzz::Describe(rules.assignText(s, s.text)));
    }

    // After the field lost the focus.
    void CheckShown(const char* what)
    {
        if (fuzz::HasInfOrNan(s.text))
            Fail("a field that lost the focus never shows inf or nan");
        if (!usable)
            return;
        const char16_t decimal = rules.separators.decimal;
        if (!fuzz::IsFixedPoint(s.text, 2, decimal))
            Fail("a field that lost the focus shows \"-\"? digits, the separator and two digits");
        if (s.text == std::u16string(u"-0") + decimal + u"00")
            Fail("a field never shows minus zero");
        const State again = rules.focusOut(s);
        if (!(again == s))
            Fail((std::string(what) + " twice changes nothing the second time").c_str(),
                 "then " + fuzz::Describe(again));
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Reader in(data, size);
    const Separators pair = PairFrom(in);
    const Settings settings = SettingsFrom(in);
    // The digits of a few scripts besides ASCII, as the widget's Unicode
    // tables would give them.
    Session session(Rules(settings, pair, SomeScriptsDigitValue));
    session.Run(in);
    return 0;
}
