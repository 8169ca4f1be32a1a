/*
 * Checks how a numeric field's text, caret and selection change when keys are typed, text is
 * pasted or assigned, focus moves or Escape is pressed. A Rules object is built from settings and
 * separators; its editing calls take a State and return a new one, so a sequence is made by
 * feeding one result into the next call. The entry text saved on focus-in travels inside that
 * State and is what Escape brings back. Many checks are tables of States before and after, where
 * the caret counts as much as the text. A randomized run at the end checks bounds and finite
 * values.
 */
#include "tests/support/rules_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

using namespace numeric_field;
using namespace std::literals;

namespace {

// Both fields read "." as the decimal and "," as the thousands separator. They differ in the sign:
// a typed minus is dropped under the kelvin settings, while under the signed ones it puts a "-" in
// front or takes it away.
const Rules kKelvin{kKelvinSettings, kPointComma};
const Rules kCelsius{kSignedSettings, kPointComma};

} // namespace

// ---------------------------------------------------------------------------
// Reading and showing: the decimal text's, with the field's settings

TEST(FieldNumbers, ReadAndShownAsTheDecimalTextWithTheFieldsSeparatorsAndPrecision)
{
    const Separators pairs[] = {kPointComma, kCommaPoint, {u'\u066b', u'\u066c'}, {u',', u'\u202f'}};
    // Some of these are numbers under one pair only: the text with U+066B needs that character as
    // its decimal separator. No expected value is written down, because the field has to give
    // whatever decimal_text gives for the same pair.
    const std::u16string_view texts[] = {u"", u"-", u"12.", u"1,234.5", u"1.234,5", u"-173,15", u"12\u066b5", u"abc"};
    // At precision 2, -0.004 loses its sign on rounding to zero and 999.995 carries into a new
    // digit. At precision 5 neither happens, so the comparison fails if the setting does not reach
    // the formatting.
    const Extended values[] = {0, -0.004L, 2.675, 999.995, -459.67L, std::numeric_limits<Extended>::max()};
    for (const Separators& pair : pairs) {
        for (const int precision : {0, 2, 5}) {
            SCOPED_TRACE(Printable(std::u16string{pair.decimal, pair.thousands}) + " " + std::to_string(precision));
            const Rules rules({true, false, precision}, pair);
            for (const std::u16string_view text : texts) {
                SCOPED_TRACE(Printable(text));
                EXPECT_EQ(rules.parse(text), decimal_text::Parse(text, pair));
                EXPECT_EQ(rules.ReadValue(text), decimal_text::ReadValue(text, pair));
            }
            for (const Extended value : values)
                EXPECT_EQ(rules.format(value), FormatFixed(value, precision, pair.decimal));
        }
    }
}

// The precision is a public setting: any int is held within 0 to
// kMaxPrecision, and a field set beyond it shows and takes as many decimals
// as at the bound.
TEST(FieldNumbers, PrecisionBeyondItsBoundShowsAndTypesAsAtTheBound)
{
    for (const int beyond : {kMaxPrecision + 1, std::numeric_limits<int>::max()}) {
        SCOPED_TRACE(beyond);
        const Rules rules(Settings{true, false, beyond}, kPointComma);
        // The 5 uses up one of the kMaxPrecision decimals, so one zero fewer than the bound
        // follows it.
        EXPECT_EQ(rules.format(1.5), u"1.5" + std::u16string(static_cast<std::size_t>(kMaxPrecision) - 1, u'0'));
        // Typing stops where the shown decimals end.
        State full = rules.assignText({}, u"1.5");
        // assignText leaves the caret at 0, in front of the separator, where the decimal part does
        // not count as full. The caret therefore has to move to the end before the question makes
        // sense.
        full = rules.moveCaret(full, full.text.size(), false);
        EXPECT_TRUE(rules.decimalPartFull(full));
        // A digit typed at the very end of a full decimal part has nothing to overwrite, so it is
        // dropped and the whole State comes back unchanged.
        EXPECT_EQ(rules.typeCharacter(full, u'7'), full);
    }
}

// ---------------------------------------------------------------------------
// Number test, decimal part full, spacing test

TEST(NumberTest, DecidesWhatAssignmentAndPasteTake)
{
    struct Row {
        std::u16string_view text;
        Separators separators;
        bool numberLike;
    };
    // The test judges the shape of a text, not its value. A lone "-" passes here although a paste
    // refuses it later, and ",123" fails because a thousands separator stands first. The row with
    // an embedded NUL needs its sv suffix: taken as a plain pointer, the text would end at the NUL
    // and be the number-like "1".
    const Row rows[] = {
        {u"", kPointComma, false},
        {u"0", kPointComma, true},
        {u"-5", kPointComma, true},
        {u"1-2", kPointComma, true}, // integer-like, though it reads 0
        {u"-", kPointComma, true},
        {u"--5", kPointComma, false},
        {u"1.2.3", kPointComma, false},
        {u"12.345", kPointComma, true},
        {u"1,234.5", kPointComma, true},
        {u"1,234,567", kPointComma, true},
        {u",123", kPointComma, false},
        {u"1,23,456", kPointComma, true},
        {u"1,2,34", kPointComma, false},
        {u"1,2", kPointComma, true},
        {u"abc", kPointComma, false},
        {u"12 3", kPointComma, false},
        {u"1e5", kPointComma, false},
        {u"+5", kPointComma, false},
        {u"1\u00002"sv, kPointComma, false},
        {u"1.234,5", kCommaPoint, true},
        {u"1,2,3", kCommaPoint, false},
        {u".5", kCommaPoint, false}, // a thousands separator at position 1
        {u"1\u202f234,5", Separators{u',', u'\u202f'}, true},
        {u"12\u066b50", Separators{u'\u066b', u'\u066c'}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(Printable(row.text));
        EXPECT_EQ(Rules(kSignedSettings, row.separators).isNumberLike(row.text), row.numberLike);
    }
}

TEST(DecimalPartFull, NeedsTheCaretAfterTheSeparatorAndTwoDecimalsToItsRight)
{
    struct Row {
        const char16_t* text;
        std::size_t caret;
        bool full;
    };
    // Full means exactly as many decimals as the precision, with the caret behind the separator.
    // "310.15" is full for carets 4 to 6 but not for 3, which is still in front of the point;
    // "310.155" has three decimals and is not full either.
    const Row rows[] = {
        {u"310.15", 6, true},   {u"310.15", 4, true},  {u"310.15", 5, true},
        {u"310.15", 3, false},  {u"310.15", 0, false}, {u"310.1", 5, false},
        {u"310.155", 4, false}, {u"310", 3, false},    {u"", 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << Printable(row.text) << " caret " << row.caret);
        EXPECT_EQ(kCelsius.decimalPartFull(At(row.text, row.caret)), row.full);
    }
    // A copy, because kCelsius is shared and constant. With a precision of 0, "1." already has as
    // many decimals as allowed, namely none, yet its decimal part must not count as full.
    Rules noDecimals = kCelsius;
    noDecimals.settings.Precision = 0;
    EXPECT_FALSE(noDecimals.decimalPartFull(At(u"1.", 2)));
}

TEST(SpacingTest, TakesASeparatorOnlyThreeCharactersAfterTheLastThousands)
{
    struct Row {
        const char16_t* text;
        std::size_t caret;
        bool passes;
    };
    // The caret must stand four positions past the index of the last thousands separator, which
    // leaves exactly three characters between them. In "1,234,567" that separator is at index 5,
    // so caret 9 passes and caret 8 does not. A caret in front of the separator, as in the last
    // row, fails too.
    const Row rows[] = {
        {u"1,234", 5, true},  {u"1,23", 4, false},     {u"1,2345", 6, false},    {u"1,234", 0, false},
        {u"1,234", 4, false}, {u"1,234,567", 9, true}, {u"1,234,567", 8, false}, {u"1,234,5678", 10, false},
        {u"12,345", 6, true}, {u"1234,567", 1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << Printable(row.text) << " caret " << row.caret);
        EXPECT_EQ(kCelsius.spacingTestPasses(row.text, row.caret), row.passes);
    }
}

// ---------------------------------------------------------------------------
// The character filter

struct TypingCase {
    // Becomes part of the test's name through the generator that closes the table, so it must be
    // unique and made of letters and digits only.
    const char* name;
    Settings settings;
    Separators separators;
    // The whole State is compared with the one expected after the key. A dropped key must
    // therefore keep the selection as well: Ctrl+C over a selected "37" leaves both characters
    // selected.
    State before;
    // Wide enough for one whole character, so that a digit such as U+1D7D5 arrives as a single
    // value and not as two surrogate halves.
    char32_t ch;
    // True for a key of the numeric keypad. With a decimal comma, "." after "1" gives "1," from
    // the keypad under the signed settings, but "1." from the main keys or under the kelvin
    // settings.
    bool keypad;
    State after;
};

// GoogleTest finds this overload by the argument's type and prints the row's name with it. Without
// it a failing row would be shown as the raw bytes of the struct.
void PrintTo(const TypingCase& c, std::ostream* os)
{
    *os << c.name;
}

// Needs no members of its own: each table row runs as a separate test and builds its own Rules
// from the row's settings and separators.
class Typing : public ::testing::TestWithParam<TypingCase> {};

TEST_P(Typing, GivesTextCaretAndSelection)
{
    const TypingCase& c = GetParam();
    // The digit lookup has to be handed in, because the rows that type Persian, Thai or full-width
    // digits expect them to turn into ASCII digits.
    const Rules rules(c.settings, c.separators, SomeScriptsDigitValue);
    EXPECT_EQ(rules.typeCharacter(c.before, c.ch, c.keypad), c.after);
}

const Settings K = kKelvinSettings;
const Settings C = kSignedSettings;
const Separators PC = kPointComma;
const Separators CP = kCommaPoint;
// Under this pair "." is no separator at all, so a typed point is dropped and a pasted "37.5" is
// refused. The thousands separator is the narrow no-break space, which typing a plain space does
// not produce.
const Separators French{u',', u'\u202f'};

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Filter, Typing,
    ::testing::Values(
        TypingCase{"DigitReplacesTheWholeSelection", K, PC, Selected(u"310.15", 0, 6), u'5', false, At(u"5", 1)},
        TypingCase{"DigitAtTheEndOfAFullDecimalPartIsDropped", K, PC, At(u"310.15", 6), u'1', false, At(u"310.15", 6)},
        TypingCase{"DigitInAFullDecimalPartOverwrites", K, PC, At(u"310.15", 4), u'9', false, At(u"310.95", 5)},
        TypingCase{"DigitOverASelectionInTheDecimalsReplacesIt", K, PC, Selected(u"310.15", 4, 2), u'9', false, At(u"310.9", 5)},
        TypingCase{"DigitBeforeTheSeparatorIsInserted", K, PC, At(u"310.15", 2), u'9', false, At(u"3190.15", 3)},
        TypingCase{"SecondSeparatorMovesTheCaretBehindTheFirst", K, PC, At(u"310.15", 0), u'.', false, At(u"310.15", 4)},
        TypingCase{"SeparatorOverASelectionHoldingOneReplacesIt", K, PC, Selected(u"310.15", 2, 3), u'.', false, At(u"31.5", 3)},
        TypingCase{"SeparatorInAnEmptyFieldGivesZeroPoint", C, PC, At(u"", 0), u'.', false, At(u"0.", 2)},
        TypingCase{"SeparatorAfterAThousandsGroupPasses", C, PC, At(u"1,234", 5), u'.', false, At(u"1,234.", 6)},
        TypingCase{"SeparatorTooCloseToTheThousandsIsDropped", C, PC, At(u"1,23", 4), u'.', false, At(u"1,23", 4)},
        TypingCase{"ThousandsTooFarFromTheLastIsDropped", C, PC, At(u"1,2345", 6), u',', false, At(u"1,2345", 6)},
        TypingCase{"FirstThousandsGoesAnywhere", C, PC, At(u"1234", 1), u',', false, At(u"1,234", 2)},
        TypingCase{"MinusIsDroppedInTheKelvinField", K, PC, At(u"310.15", 0), u'-', false, At(u"310.15", 0)},
        TypingCase{"MinusPutsASignInFront", C, PC, At(u"37.00", 2), u'-', false, At(u"-37.00", 3)},
        TypingCase{"MinusTakesTheSignAway", C, PC, At(u"-37.00", 3), u'-', false, At(u"37.00", 2)},
        TypingCase{"MinusWithTheCaretAtTheStartStaysAtTheStart", C, PC, At(u"-5", 0), u'-', false, At(u"5", 0)},
        TypingCase{"MinusOverTheWholeSelectionReplacesIt", C, PC, Selected(u"37.00", 0, 5), u'-', false, At(u"-", 1)},
        TypingCase{"MinusTakesAwayTheMinusNotTheFirstDigit", C, PC, At(u"37.-", 4), u'-', false, At(u"37.", 3)},
        TypingCase{"LetterIsDropped", C, PC, At(u"37", 2), u'a', false, At(u"37", 2)},
        TypingCase{"SpaceIsDropped", C, PC, At(u"37", 2), u' ', false, At(u"37", 2)},
        TypingCase{"PlusIsDropped", C, PC, At(u"37", 2), u'+', false, At(u"37", 2)},
        TypingCase{"ExponentIsDropped", C, PC, At(u"37", 2), u'e', false, At(u"37", 2)},
        TypingCase{"CtrlCIsDropped", C, PC, Selected(u"37", 0, 2), char16_t{3}, false, Selected(u"37", 0, 2)},
        TypingCase{"CtrlVIsDropped", C, PC, Selected(u"37", 0, 2), char16_t{22}, false, Selected(u"37", 0, 2)},
        TypingCase{"CtrlXIsDropped", C, PC, Selected(u"37", 0, 2), char16_t{24}, false, Selected(u"37", 0, 2)},
        TypingCase{"CtrlZIsDropped", C, PC, Selected(u"37", 0, 2), char16_t{26}, false, Selected(u"37", 0, 2)},
        TypingCase{"EscapeCharacterIsDropped", C, PC, At(u"37", 2), char16_t{27}, false, At(u"37", 2)},
        TypingCase{"LineFeedIsDropped", C, PC, At(u"37", 2), char16_t{10}, false, At(u"37", 2)},
        TypingCase{"EnterIsDropped", C, PC, Selected(u"37", 0, 2), kEnter, false, Selected(u"37", 0, 2)},
        TypingCase{"TabTypesNothing", C, PC, Selected(u"37", 0, 2), kTab, false, Selected(u"37", 0, 2)},
        TypingCase{"NulIsDropped", C, PC, At(u"37", 2), char16_t{0}, false, At(u"37", 2)},
        TypingCase{"BackspaceDeletesBeforeTheCaret", C, PC, At(u"37.5", 4), kBackspace, false, At(u"37.", 3)},
        TypingCase{"BackspaceDeletesTheSelection", C, PC, Selected(u"37.5", 0, 2), kBackspace, false, At(u".5", 0)},
        TypingCase{"BackspaceAtTheStartDoesNothing", C, PC, At(u"37.5", 0), kBackspace, false, At(u"37.5", 0)},
        TypingCase{"CommaIsDroppedWithoutACommaSeparator", C, Separators{u'.', u'\''}, At(u"1", 1), u',', false, At(u"1", 1)},
        TypingCase{"PointIsDroppedWithoutAPointSeparator", C, Separators{u',', u'\u202f'}, At(u"1", 1), u'.', false, At(u"1", 1)},
        // The keypad's decimal key, "." with "," as the pair.
        TypingCase{"KeypadDecimalInKelvinPointComma", K, PC, At(u"1", 1), u'.', true, At(u"1.", 2)},
        TypingCase{"KeypadDecimalInCelsiusPointComma", C, PC, At(u"1", 1), u'.', true, At(u"1.", 2)},
        TypingCase{"MainPointInCelsiusPointComma", C, PC, At(u"1", 1), u'.', false, At(u"1.", 2)},
        // "," with "." as the pair: the keypad types "," only where the
        // setting asks for it; the kelvin field gets a thousands separator.
        TypingCase{"KeypadDecimalInKelvinCommaPoint", K, CP, At(u"1", 1), u'.', true, At(u"1.", 2)},
        TypingCase{"KeypadDecimalInCelsiusCommaPoint", C, CP, At(u"1", 1), u'.', true, At(u"1,", 2)},
        TypingCase{"KeypadDecimalInEmptyCelsiusCommaPoint", C, CP, At(u"", 0), u'.', true, At(u"0,", 2)},
        TypingCase{"MainPointInCelsiusCommaPoint", C, CP, At(u"1", 1), u'.', false, At(u"1.", 2)},
        TypingCase{"CommaInKelvinCommaPoint", K, CP, At(u"", 0), u',', false, At(u"0,", 2)},
        // A decimal separator other than "," and "." cannot be typed.
        TypingCase{"KeypadDecimalWithAnArabicSeparator", C, Separators{u'\u066b', u'\u066c'}, At(u"1", 1), u'.', true, At(u"1", 1)},
        // The digits and separators of other scripts are taken as the ASCII
        // ones, by every rule: the decimal part, the spacing test, the
        // second separator, the empty field.
        TypingCase{"ArabicIndicDigitIsItsAsciiDigit", K, PC, Selected(u"310.15", 0, 6), U'\u0665', false, At(u"5", 1)},
        TypingCase{"PersianDigitOverwritesInAFullDecimalPart", K, PC, At(u"310.15", 4), U'\u06f9', false, At(u"310.95", 5)},
        TypingCase{"PersianDigitAtTheEndOfAFullDecimalPartIsDropped", K, PC, At(u"310.15", 6), U'\u06f1', false, At(u"310.15", 6)},
        TypingCase{"DevanagariDigit", C, PC, At(u"3", 1), U'\u096d', false, At(u"37", 2)},
        TypingCase{"ThaiDigit", C, PC, At(u"3", 1), U'\u0e57', false, At(u"37", 2)},
        TypingCase{"FullWidthDigit", C, CP, At(u"3", 1), U'\uff17', false, At(u"37", 2)},
        TypingCase{"DigitBeyondTheFirst65536Characters", C, PC, At(u"3", 1), U'\U0001d7d5', false, At(u"37", 2)},
        TypingCase{"ArabicDecimalIsThePoint", C, PC, At(u"36", 2), U'\u066b', false, At(u"36.", 3)},
        TypingCase{"ArabicDecimalIsTheComma", K, CP, At(u"36", 2), U'\u066b', false, At(u"36,", 3)},
        TypingCase{"ArabicDecimalInAnEmptyField", C, PC, At(u"", 0), U'\u066b', false, At(u"0.", 2)},
        TypingCase{"SecondArabicDecimalMovesTheCaret", C, PC, At(u"310.15", 0), U'\u066b', false, At(u"310.15", 4)},
        TypingCase{"ArabicDecimalTooCloseToTheThousandsIsDropped", C, PC, At(u"1,23", 4), U'\u066b', false, At(u"1,23", 4)},
        TypingCase{"ArabicThousandsIsTheComma", C, PC, At(u"1234", 1), U'\u066c', false, At(u"1,234", 2)},
        TypingCase{"ArabicThousandsTooFarIsDropped", C, PC, At(u"1,2345", 6), U'\u066c', false, At(u"1,2345", 6)},
        TypingCase{"ArabicThousandsIsThePoint", C, CP, At(u"1234", 1), U'\u066c', false, At(u"1.234", 2)},
        // A thousands separator no key types stays untyped, in any script.
        TypingCase{"ArabicThousandsWhereTheyAreASpaceIsDropped", C, French, At(u"1234", 1), U'\u066c', false, At(u"1234", 1)},
        TypingCase{"ArabicDecimalFromTheKeypadInKelvin", K, CP, At(u"1", 1), U'\u066b', true, At(u"1,", 2)},
        // Only pasted text takes the minus sign and the spaces.
        TypingCase{"TypedMinusSignIsDropped", C, PC, At(u"37", 2), U'\u2212', false, At(u"37", 2)},
        TypingCase{"TypedSpaceIsDroppedWhereThousandsAreASpace", C, French, At(u"1", 1), U' ', false, At(u"1", 1)},
        TypingCase{"TypedNoBreakSpaceIsDropped", C, French, At(u"1", 1), U'\u00a0', false, At(u"1", 1)},
        TypingCase{"OtherCharacterBeyondTheFirst65536IsDropped", C, PC, At(u"1", 1), U'\U0001f321', false, At(u"1", 1)},
        TypingCase{"LoneSurrogateIsDropped", C, PC, At(u"1", 1), char32_t{0xd835}, false, At(u"1", 1)}),
    [](const ::testing::TestParamInfo<TypingCase>& row) { return row.param.name; });
// clang-format on

TEST(Typing, KeypadDecimalInKelvinWithCommaPointReadsAsThousands)
{
    const Rules kelvin(kKelvinSettings, kCommaPoint);
    State s = At(u"", 0);
    // Only the point is sent as a keypad key. The kelvin settings do not turn it into the decimal
    // comma, so it lands as the thousands separator and is ignored when "1.5" is read.
    for (char16_t ch : {u'1', u'.', u'5'})
        s = kelvin.typeCharacter(s, ch, ch == u'.');
    EXPECT_EQ(s.text, u"1.5");
    EXPECT_EQ(kelvin.ReadValue(s), 15.0);
}

TEST(Typing, CaretKeysAndDelete)
{
    const State s = At(u"310.15", 3);
    // Delete takes the character behind the caret, here the separator itself, and the caret stays
    // where it was. At the end of the text there is nothing behind it, so the next check expects
    // no change.
    EXPECT_EQ(kKelvin.deleteForward(s), At(u"31015", 3));
    EXPECT_EQ(kKelvin.deleteForward(At(u"31", 2)), At(u"31", 2));
    // With a selection, Delete removes just that: the three characters "10." go, and the caret
    // ends where the selection began.
    EXPECT_EQ(kKelvin.deleteForward(Selected(u"310.15", 1, 3)), At(u"315", 1));
    EXPECT_EQ(kKelvin.cutSelection(Selected(u"310.15", 0, 4)), At(u"15", 0));
    // A target past the end is held at the text's length, here 6, so callers may pass a position
    // that is too large.
    EXPECT_EQ(kKelvin.moveCaret(s, 99, false), At(u"310.15", 6));
    EXPECT_EQ(kKelvin.moveCaret(s, 5, true), Selected(u"310.15", 3, 2));
    // Extending to the left from caret 3 selects positions 1 to 3 and leaves the caret at the left
    // end. The caret is checked on its own because start and length would look the same for a
    // selection made from left to right.
    State backwards = kKelvin.moveCaret(s, 1, true);
    EXPECT_EQ(backwards.selStart, 1u);
    EXPECT_EQ(backwards.selLength, 2u);
    EXPECT_EQ(backwards.caret, 1u);
    // The end that was fixed at 3 is remembered. Moving the caret from 1 to 6 therefore turns the
    // selection over to 3 to 6; taking the current start as the fixed end would wrongly give 1 to
    // 6.
    EXPECT_EQ(kKelvin.moveCaret(backwards, 6, true), Selected(u"310.15", 3, 3));
    EXPECT_EQ(kKelvin.selectAll(s), Selected(u"310.15", 0, 6));
}

// ---------------------------------------------------------------------------
// Text assignment and WriteValue

// A text set as a whole, or one from a form's stored description, is shown
// as a number with two decimals in the regional format. Form files write "."
// as decimal separator (and "," for thousands) whatever the regional
// settings; what the field then shows is the regional text of that number.
TEST(TextAssignment, ShowsTheNumberWithTwoDecimalsInTheRegionalFormat)
{
    const Separators german{u',', u'.'};
    const Separators french{u',', u'\u202f'};
    const Separators swiss{u'.', u'\u2019'};
    const Separators arabic{u'\u066b', u'\u066c'};
    enum Assigned { Text, Stored };
    struct Row {
        Assigned how;
        const char16_t* text;
        Separators separators;
        const char16_t* shown;
    };
    // How the text is read decides the value. With a decimal comma, "98.60" assigned as text is
    // 9860, because its point groups thousands, while the same text from a stored description is
    // 98.6. An empty text stays empty, but one that cannot be read as a number becomes zero.
    const Row rows[] = {
        {Text, u"", kPointComma, u""},
        {Text, u"310.15", kPointComma, u"310.15"},
        {Text, u"37", kPointComma, u"37.00"},
        {Text, u"12.345", kPointComma, u"12.35"},
        {Text, u"abc", kPointComma, u"0.00"},
        {Text, u"1-2", kPointComma, u"0.00"},
        {Text, u"-", kPointComma, u"0.00"},
        {Text, u"1,234", kPointComma, u"1234.00"},
        {Text, u"-0.004", kPointComma, u"0.00"},
        {Text, u"1.234,5", kCommaPoint, u"1234,50"},
        {Text, u"98.60", kCommaPoint, u"9860,00"},
        {Text, u"12\u066b5", arabic, u"12\u066b50"},
        {Stored, u"310.15", kPointComma, u"310.15"},
        {Stored, u"310.15", german, u"310,15"},
        {Stored, u"37.00", german, u"37,00"},
        {Stored, u"98.60", french, u"98,60"},
        {Stored, u"98.60", swiss, u"98.60"},
        {Stored, u"-459.67", arabic, u"-459\u066b67"},
        {Stored, u"12.345", german, u"12,35"},
        {Stored, u"1,234.5", german, u"1234,50"}, // "," is the thousands separator of a stored text
        {Stored, u"37", german, u"37,00"},
        {Stored, u"", german, u""},
        {Stored, u"abc", german, u"0,00"},
        {Stored, u"1.2.3", german, u"0,00"}, // two decimal separators: no number
    };
    for (const Row& row : rows) {
        SCOPED_TRACE((row.how == Stored ? "stored " : "text ") + Printable(row.text) + " with " +
                     Printable(std::u16string(1, row.separators.decimal)));
        const Rules rules(kSignedSettings, row.separators);
        // The field starts as "x" with the caret at 1, which differs from every expected text.
        // Each assignment is therefore a real change and has to bring the caret to 0; an unchanged
        // text would keep its caret.
        const State s =
            row.how == Stored ? rules.assignStoredText(At(u"x", 1), row.text) : rules.assignText(At(u"x", 1), row.text);
        EXPECT_EQ(Printable(s.text), Printable(row.shown));
        EXPECT_EQ(s.caret, 0u);
        EXPECT_FALSE(s.hasSelection());
        // The shown text is now in the regional format, so it goes back in through assignText even
        // for the stored rows. Read as a stored text, "310,15" would have its comma taken for a
        // thousands separator.
        EXPECT_EQ(rules.assignText(s, s.text), s) << "assignment is idempotent";
    }
    // In the C locale's separators a stored text is assigned as any text is.
    for (const char16_t* stored : {u"310.15", u"37.00", u"98.60", u"1,234.5", u"abc", u""})
        EXPECT_EQ(kCelsius.assignStoredText(At(u"x", 1), stored), kCelsius.assignText(At(u"x", 1), stored));
}

TEST(TextAssignment, LeavesAFieldThatWouldNotChangeUntouched)
{
    const State selected = Selected(u"37.00", 1, 2);
    // The comparison is made on the formatted text, not on the input: "37", 37.0 and 37.001 all
    // come out as the "37.00" already shown, so caret and selection must survive.
    EXPECT_EQ(kCelsius.assignText(selected, u"37"), selected);
    EXPECT_EQ(kCelsius.WriteValue(selected, 37.0), selected);
    EXPECT_EQ(kCelsius.WriteValue(selected, 37.001), selected);

    const State changed = kCelsius.WriteValue(selected, 38.0);
    // Once the shown text does change, the old selection has no meaning, so it is cleared and the
    // caret goes to the start.
    EXPECT_EQ(changed, At(u"38.00", 0));

    State withEntry = At(u"37.5", 4);
    // A value written while the field is being edited must not replace the entry text, or Escape
    // would bring back the written value instead of the one from before editing.
    withEntry.entryText = u"37.00";
    EXPECT_EQ(kCelsius.WriteValue(withEntry, 12).entryText, u"37.00");
}

TEST(WriteValue, ReadingWhatWasWrittenGivesTheRoundedValue)
{
    // The fixed seed gives the same sequence of generated numbers on each run, so a failing value
    // can be met again.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> values(-20000.0, 20000.0);
    for (int i = 0; i < 2000; ++i) {
        const double v = values(random);
        const State s = kCelsius.WriteValue(State{}, v);
        SCOPED_TRACE(::testing::Message() << v << " shown as " << Printable(s.text));
        // Rounding to two decimals moves a value by at most half a hundredth. The extra 1e-9
        // allows for the shown decimal not being exactly representable as a double.
        EXPECT_LE(std::fabs(kCelsius.ReadValue(s) - v), 0.005 + 1e-9);
        // Writing back the value just read must change nothing. If rounding drifted by a digit
        // here, a field would alter its own number merely by being read and written again.
        EXPECT_EQ(kCelsius.WriteValue(s, kCelsius.ReadValue(s)), s);
    }
}

// ---------------------------------------------------------------------------
// Paste

TEST(Paste, TakesOnlyTextThatReadsAsANumberAndPlacesTheCaret)
{
    const Separators swiss{u'.', u'\u2019'};
    struct Row {
        const char* name;
        Settings settings;
        Separators separators;
        State before;
        // No value means that the clipboard holds no text. Like an empty text, this leaves the
        // field and its caret alone, whereas a refused text still moves the caret.
        std::optional<std::u16string> clipboard;
        State after;
    };
    // The insertion is tried on the whole field: ".5" behind "37.00" is refused because the result
    // would have two decimal separators. The caret then lands at the insertion point plus the
    // pasted length, held at the end of the text. "abc" at caret 2 gives 5, and "12.345" in an
    // empty field gives 5, since "12.35" has only five characters. Where text was selected, a
    // selection of that length remains from its old start.
    const Row rows[] = {
        {"NoText", C, PC, At(u"37.00", 2), std::nullopt, At(u"37.00", 2)},
        {"EmptyText", C, PC, At(u"37.00", 2), u"", At(u"37.00", 2)},
        {"LettersAreRefusedButTheCaretMoves", C, PC, At(u"37.00", 2), u"abc", At(u"37.00", 5)},
        {"IntoAnEmptyField", C, PC, At(u"", 0), u"12.345", At(u"12.35", 5)},
        {"NegativeIntoKelvin", K, PC, At(u"", 0), u"-5", At(u"-5.00", 2)},
        {"AtTheCaret", C, PC, At(u"37.00", 2), u"5", At(u"375.00", 3)},
        {"OverASelection", C, PC, Selected(u"310.15", 0, 3), u"42", Selected(u"42.15", 0, 2)},
        {"RefusedOverASelection", C, PC, Selected(u"310.15", 0, 3), u"x", Selected(u"310.15", 0, 1)},
        {"SecondSeparatorIsRefused", C, PC, At(u"37.00", 5), u".5", At(u"37.00", 5)},
        {"ThousandsAreReadAway", C, PC, At(u"", 0), u"1,234", At(u"1234.00", 5)},
        {"PastTheEndIsTheEnd", C, PC, Selected(u"1", 0, 1), u"0000000007", Selected(u"7.00", 0, 4)},
        // clang-format off
        {"NulIsRefused", C, PC, At(u"1", 1), std::u16string(u"2\0" u"3", 3), At(u"1", 1)},
        // clang-format on
        {"NonAsciiIsRefused", C, PC, At(u"1", 1), u"\u00b0\U0001F321", At(u"1", 1)},
        // Number-like, but no number: refused, the value kept.
        {"MinusAloneIsRefused", C, PC, Selected(u"37.00", 0, 5), u"-", Selected(u"37.00", 0, 1)},
        {"OneMinusTwoIsRefused", C, PC, Selected(u"37.00", 0, 5), u"1-2", Selected(u"37.00", 0, 3)},
        {"PointWhereItIsNoSeparatorIsRefused", C, French, Selected(u"37,00", 0, 5), u"37.5", Selected(u"37,00", 0, 4)},
        {"CommaWhereItIsNoSeparatorIsRefused", C, swiss, Selected(u"37.00", 0, 5), u"9,5", Selected(u"37.00", 0, 3)},
        {"APointAloneIsZero", C, PC, At(u"", 0), u".", At(u"0.00", 1)},
        // Digits and separators of other scripts, spaces and the minus sign.
        {"ArabicDigitsAndDecimal", C, PC, At(u"", 0), u"\u0661\u0662\u066b\u0665", At(u"12.50", 4)},
        {"PersianDigitsAndDecimalWithAComma", C, CP, At(u"", 0), u"\u06f1\u06f2\u066b\u06f5", At(u"12,50", 4)},
        {"ArabicThousands", C, PC, At(u"", 0), u"\u0661\u066c\u0662\u0663\u0664", At(u"1234.00", 5)},
        {"DigitsBeyondTheFirst65536Characters", C, PC, At(u"", 0), u"\U0001d7cf\U0001d7d0", At(u"12.00", 2)},
        {"PlainSpaceWhereThousandsAreASpace", C, French, At(u"", 0), u"1 234,5", At(u"1234,50", 7)},
        {"NoBreakSpaceWhereThousandsAreASpace", C, French, At(u"", 0), u"1\u00a0234,5", At(u"1234,50", 7)},
        {"NarrowNoBreakSpaceWhereThousandsAreASpace", C, French, At(u"", 0), u"1\u202f234,5", At(u"1234,50", 7)},
        {"ThinSpaceWhereThousandsAreASpace", C, French, At(u"", 0), u"1\u2009234,5", At(u"1234,50", 7)},
        {"SpaceWhereThousandsAreNoSpaceIsRefused", C, CP, At(u"", 0), u"1 234,5", At(u"", 0)},
        {"MinusSign", C, PC, At(u"", 0), u"\u221240", At(u"-40.00", 3)},
        {"MinusSignIntoKelvin", K, PC, At(u"", 0), u"\u22125", At(u"-5.00", 2)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Rules rules(row.settings, row.separators, SomeScriptsDigitValue);
        std::optional<std::u16string_view> clip;
        // The view points into the row's own string, which outlives the call. Left unset, it
        // stands for a clipboard without text.
        if (row.clipboard)
            clip = *row.clipboard;
        EXPECT_EQ(rules.paste(row.before, clip), row.after);
    }
}

// What a paste takes from the clipboard, character by character.
TEST(Paste, TakesTheCharactersOfOtherScriptsAndOfTypesetText)
{
    const Separators french{u',', u'\u202f'};
    const Separators plainSpace{u',', u' '};
    struct Row {
        Separators separators;
        std::u16string_view clipboard;
        std::u16string_view taken;
    };
    // The length can change: a digit beyond the first 65536 characters takes two units in the
    // clipboard and one afterwards, and the "x" behind such a digit shows that exactly two were
    // consumed. Spaces turn into the thousands separator only where that is itself a space;
    // otherwise they stay and are refused later. In the last row 0xd835 and 0xdfce would form a
    // digit if they were adjacent, but with "x" between them they must stay as they are.
    const Row rows[] = {
        {PC, u"\u0660\u0669\u06f0\u06f9\u0966\u096f\u0e50\u0e59\uff10\uff19", u"0909090909"},
        {PC, u"\U0001d7ce\U0001d7d7x", u"09x"},
        {PC, u"\u066b\u066c", u".,"},
        {CP, u"\u066b\u066c", u",."},
        {PC, u"\u2212", u"-"},
        {PC, u"1 2\u00a03\u202f4\u20095", u"1 2\u00a03\u202f4\u20095"},
        {french, u"1 2\u00a03\u202f4\u20095\u3000", u"1\u202f2\u202f3\u202f4\u202f5\u3000"},
        {plainSpace, u"1\u00a02\u202f3\u20094", u"1 2 3 4"},
        // Neither digits nor anything the field takes, whole or in halves.
        {PC, u"\u00b2\u2460\U0001f321\xd835x\xdfce", u"\u00b2\u2460\U0001f321\xd835x\xdfce"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(Printable(row.clipboard));
        EXPECT_EQ(Printable(Rules(kSignedSettings, row.separators, SomeScriptsDigitValue).pasted(row.clipboard)),
                  Printable(row.taken));
    }
    // Without the toolkit's tables the field knows the ASCII digits alone.
    EXPECT_EQ(Printable(kCelsius.pasted(u"\u0661\u066b5")), Printable(u"\u0661.5"));
}

TEST(Paste, AMegabyteOfDigitsEndsAsTheLargestDouble)
{
    const std::u16string digits(1 << 20, u'7');
    const State s = kCelsius.paste(At(u"", 0), digits);
    // The number of 1048576 digits lies far beyond the double range, so it is held at the largest
    // double and shown with that number's digits. The caret, which would fall behind all the
    // pasted digits, is held at the end of this much shorter text.
    EXPECT_EQ(s.text, kCelsius.format(std::numeric_limits<double>::max()));
    EXPECT_EQ(s.caret, s.text.size());
}

// ---------------------------------------------------------------------------
// Focus and Escape

TEST(Focus, EnteringCopiesTheEntryTextAndSelectsAll)
{
    const State s = kCelsius.focusIn(At(u"37.00", 2));
    EXPECT_EQ(s.entryText, u"37.00");
    EXPECT_EQ(s, [] {
        // The expected State needs its entry text set by hand. Comparing whole States shows that
        // text, caret, selection and entry text are all right after the same call.
        State want = Selected(u"37.00", 0, 5);
        want.entryText = u"37.00";
        return want;
    }());
}

TEST(Focus, LeavingAlwaysShowsTwoDecimals)
{
    struct Row {
        const char16_t* text;
        Separators separators;
        const char16_t* shown;
    };
    // Leaving differs from assigning in one case: an empty field becomes "0.00" here, while
    // assigning an empty text leaves the field empty. Under the decimal comma, "1.5" becomes
    // "15,00", because its point is read as a thousands separator.
    const Row rows[] = {
        {u"37.5", kPointComma, u"37.50"},    {u"", kPointComma, u"0.00"},        {u"-", kPointComma, u"0.00"},
        {u"1,234", kPointComma, u"1234.00"}, {u"12.", kPointComma, u"12.00"},    {u"-0", kPointComma, u"0.00"},
        {u"-0.004", kPointComma, u"0.00"},   {u"1,2,3", kPointComma, u"123.00"}, {u"310.15", kPointComma, u"310.15"},
        {u"37,5", kCommaPoint, u"37,50"},    {u"1.5", kCommaPoint, u"15,00"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(Printable(row.text));
        const Rules rules(kSignedSettings, row.separators);
        EXPECT_EQ(Printable(rules.focusOut(At(row.text, 0)).text), Printable(row.shown));
    }
    // A field already showing its value keeps caret and selection.
    const State shown = Selected(u"37.00", 1, 1);
    EXPECT_EQ(kCelsius.focusOut(shown), shown);
}

TEST(Escape, BringsBackTheEntryTextSelected)
{
    State s = kCelsius.focusIn(At(u"37.00", 0));
    // Entering selected all the text, so the first typed digit replaces "37.00" instead of being
    // inserted into it.
    s = kCelsius.typeCharacter(s, u'5');
    ASSERT_EQ(s.text, u"5");
    s = kCelsius.escape(s);
    State want = Selected(u"37.00", 0, 5);
    want.entryText = u"37.00";
    EXPECT_EQ(s, want);
    // The entry text is kept after it has been restored, so a second Escape gives the same State
    // rather than an empty field.
    EXPECT_EQ(kCelsius.escape(s), want) << "again at the release";

    State typed = At(u"12", 2);
    typed.entryText = u"37.5"; // as it was when the focus came in
    // The entry text goes through the same formatting as an assigned one: "37.5" comes back as
    // "37.50", and an empty entry text comes back empty, not as "0.00".
    EXPECT_EQ(kCelsius.escape(typed).text, u"37.50");
    typed.entryText = u"";
    EXPECT_EQ(kCelsius.escape(typed).text, u"");
}

// ---------------------------------------------------------------------------
// Whatever comes in

TEST(BadInput, NoOperationBreaksOnHostileTextOrSeparators)
{
    std::mt19937 random(20261216);
    const std::u16string alphabet = u"0123456789-.,\u202f\u00a0 e+\u0000\u066b\xd800\xdfff\uffff";
    // The last two pairs use one character for both roles, and a digit with the minus sign.
    // Separators::FromRegional does not let such pairs through, but Rules accepts separators
    // directly and has to cope with them.
    const Separators pairs[] = {kPointComma,       kCommaPoint,  {u'\u066b', u'\u066c'},
                                {u',', u'\u202f'}, {u'.', u'.'}, {u'0', u'-'}};
    for (int round = 0; round < 3000; ++round) {
        const Rules rules({round % 2 == 0, round % 3 == 0, 2},
                          pairs[static_cast<std::size_t>(round) % std::size(pairs)]);
        std::u16string text;
        const std::size_t length = random() % 24;
        for (std::size_t i = 0; i < length; ++i)
            text.push_back(random() % 4 == 0 ? static_cast<char16_t>(random()) : alphabet[random() % alphabet.size()]);
        // The caret can be one past the end of the text, and the selection length is chosen
        // without regard to what is left. The calls that follow must bring both back within the
        // text.
        State s = At(text, random() % (length + 2));
        s.selLength = static_cast<std::size_t>(random() % 5);
        s = rules.typeCharacter(s, static_cast<char16_t>(random() % 128), random() % 2 == 0);
        s = rules.paste(s, std::u16string_view(text).substr(0, random() % (length + 1)));
        EXPECT_LE(s.caret, s.text.size());
        EXPECT_LE(s.selStart + s.selLength, s.text.size());
        // After leaving, the text must be a formatted number whatever was in the field before, so
        // the checks below can look for "inf", "nan" and a negative zero.
        s = rules.focusOut(s);
        const std::u16string shown = s.text;
        ASSERT_TRUE(shown.find(u"inf") == std::u16string::npos && shown.find(u"nan") == std::u16string::npos)
            << Printable(shown);
        EXPECT_NE(shown, u"-0" + std::u16string(1, rules.separators.decimal) + u"00");
        EXPECT_TRUE(std::isfinite(rules.ReadValue(s)));
    }
}
