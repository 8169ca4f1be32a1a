#include "core/synchronisation.h"
#include "tests/support/rules_test_support.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace numeric_field;

namespace {

// A field as the converter window has it, counting the writes it receives.
struct TestField {
    // The rules hold no text of their own: each operation takes the current state and returns the
    // next one, which has to be stored back.
    Rules rules;
    State state;
    // Counts calls, not changes, so a write that leaves the same text still adds one.
    int writes = 0;

    double ReadValue() const { return rules.ReadValue(state); }
    void WriteValue(double value)
    {
        ++writes;
        state = rules.WriteValue(state, value);
    }
};

// The traces print these as numbers: K is 0, C is 1 and F is 2.
enum class Source { K, C, F };

struct Converter {
    // Kelvin has settings of its own, while the other two share the signed ones because their
    // values go below zero. The example values go through WriteValue, so each field starts with
    // one write counted.
    explicit Converter(Separators separators = kPointComma)
        : k{Rules(kKelvinSettings, separators), {}},
          c{Rules(kSignedSettings, separators), {}},
          f{Rules(kSignedSettings, separators), {}}
    {
        // The example values, as at the first activation.
        k.WriteValue(310.15);
        c.WriteValue(37);
        f.WriteValue(98.6);
    }

    TestField& field(Source source) { return source == Source::K ? k : source == Source::C ? c : f; }

    // Stands for the key release event. The three fields are passed in the same order whichever is
    // the source, and the choice of handler alone decides which one is read.
    void keyReleased(Source source)
    {
        if (source == Source::K)
            synchronisation::FromKelvin(k, c, f);
        else if (source == Source::C)
            synchronisation::FromCelsius(k, c, f);
        else
            synchronisation::FromFahrenheit(k, c, f);
    }

    // Focus into the field, then type over its selected text, the handler
    // running at each key's release.
    void typeInto(Source source, std::u16string_view keys)
    {
        TestField& target = field(source);
        target.state = target.rules.focusIn(target.state);
        // Unfinished entries are converted too: typing -40 runs the handler on "-", "-4" and
        // "-40". A clamp can therefore strike before the last key and change the text that the
        // next key is added to.
        for (const char16_t ch : keys) {
            target.state = target.rules.typeCharacter(target.state, ch);
            keyReleased(source);
        }
    }

    // Losing the focus is what brings a typed text into its two-decimal form, so 37 becomes 37.00.
    // No handler runs here.
    void leave(Source source)
    {
        TestField& target = field(source);
        target.state = target.rules.focusOut(target.state);
    }

    TestField k, c, f;
};

} // namespace

TEST(Synchronisation, EachEntryConvertsToTheOtherTwoScales)
{
    struct Row {
        Source source;
        const char16_t* typed;
        const char16_t* kelvin;
        const char16_t* celsius;
        const char16_t* fahrenheit;
    };
    // The expected texts are those after the source field has been left, so its own column is
    // formatted as well. For 0 Fahrenheit, (0 - 32) * 5 / 9 gives -17.78 Celsius, and adding
    // 273.15 gives 255.37 kelvin.
    const Row rows[] = {
        {Source::K, u"310.15", u"310.15", u"37.00", u"98.60"},
        {Source::K, u"0", u"0.00", u"-273.15", u"-459.67"},
        {Source::K, u"273.15", u"273.15", u"0.00", u"32.00"},
        {Source::K, u"10000", u"10000.00", u"9726.85", u"17540.33"},
        {Source::C, u"37", u"310.15", u"37.00", u"98.60"},
        {Source::C, u"100", u"373.15", u"100.00", u"212.00"},
        {Source::C, u"-40", u"233.15", u"-40.00", u"-40.00"},
        {Source::C, u"-273.15", u"0.00", u"-273.15", u"-459.67"},
        {Source::C, u"10000", u"10273.15", u"10000.00", u"18032.00"},
        {Source::F, u"98.6", u"310.15", u"37.00", u"98.60"},
        {Source::F, u"0", u"255.37", u"-17.78", u"0.00"},
        {Source::F, u"-40", u"233.15", u"-40.00", u"-40.00"},
        {Source::F, u"10000", u"5810.93", u"5537.78", u"10000.00"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message()
                     << "field " << static_cast<int>(row.source) << " typed " << Printable(row.typed));
        Converter converter;
        converter.typeInto(row.source, row.typed);
        // Checked before leaving: a value within the limits must not be rewritten while the user
        // is still typing.
        EXPECT_EQ(converter.field(row.source).state.text, row.typed) << "kept as typed";
        converter.leave(row.source);
        EXPECT_EQ(Printable(converter.k.state.text), Printable(row.kelvin));
        EXPECT_EQ(Printable(converter.c.state.text), Printable(row.celsius));
        EXPECT_EQ(Printable(converter.f.state.text), Printable(row.fahrenheit));
    }
}

TEST(Synchronisation, ClampsTheSourceFieldAtItsLimits)
{
    struct Row {
        Source source;
        const char16_t* typed;
        const char16_t* kelvin;
        const char16_t* celsius;
        const char16_t* fahrenheit;
        int sourceWrites; // clamps written into the source field
        std::size_t sourceCaret;
    };
    // A clamp that changes the text puts the caret at 0, otherwise it stays behind the last typed
    // character. For -300, "-3" and "-30" are still above -273.15, so just the last key causes a
    // write. The source is not left here, which is why an unclamped 10000 keeps its short form.
    const Row rows[] = {
        {Source::C, u"-300", u"0.00", u"-273.15", u"-459.67", 1, 0},
        // Equal to the limit is inside it: never written.
        {Source::C, u"-273.15", u"0.00", u"-273.15", u"-459.67", 0, 7},
        // The double nearest -459.67 lies below the limit: written with the
        // same text, which leaves the field untouched.
        {Source::F, u"-459.67", u"0.00", u"-273.15", u"-459.67", 1, 7},
        {Source::K, u"20000", u"10000.00", u"9726.85", u"17540.33", 1, 0},
        {Source::F, u"10000.5", u"5810.93", u"5537.78", u"10000.00", 1, 0},
        {Source::K, u"10000", u"10000", u"9726.85", u"17540.33", 0, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message()
                     << "field " << static_cast<int>(row.source) << " typed " << Printable(row.typed));
        Converter converter;
        TestField& source = converter.field(row.source);
        // The constructor has already written once into the field, so the difference is what
        // counts.
        const int writesBefore = source.writes;
        converter.typeInto(row.source, row.typed);
        EXPECT_EQ(source.writes - writesBefore, row.sourceWrites);
        EXPECT_EQ(source.state.caret, row.sourceCaret);
        EXPECT_EQ(Printable(converter.k.state.text), Printable(row.kelvin));
        EXPECT_EQ(Printable(converter.c.state.text), Printable(row.celsius));
        EXPECT_EQ(Printable(converter.f.state.text), Printable(row.fahrenheit));
    }
}

TEST(Synchronisation, UnreadableOrEmptyCelsiusReadsZero)
{
    // The backspace deletes the text selected on focus and leaves the field empty, while a lone
    // minus is no number yet. Both read as 0, which is within the limits, so the text stays until
    // the field is left.
    for (const char16_t* typed : {u"\b", u"-"}) {
        SCOPED_TRACE(Printable(typed));
        Converter converter;
        converter.typeInto(Source::C, typed);
        EXPECT_EQ(converter.c.state.text, typed[0] == u'-' ? u"-" : u"");
        EXPECT_EQ(converter.k.state.text, u"273.15");
        EXPECT_EQ(converter.f.state.text, u"32.00");
        converter.leave(Source::C);
        EXPECT_EQ(converter.c.state.text, u"0.00");
    }
}

TEST(Synchronisation, AReleaseWithNothingTypedChangesNothing)
{
    Converter converter;
    converter.c.state = converter.c.rules.focusIn(converter.c.state);
    const State k = converter.k.state;
    const State c = converter.c.state;
    const State f = converter.f.state;
    converter.keyReleased(Source::C); // Shift alone
    EXPECT_EQ(converter.k.state, k);
    EXPECT_EQ(converter.c.state, c);
    EXPECT_EQ(converter.f.state, f);
    // One write comes from the constructor and one from the handler, which writes without
    // comparing first.
    EXPECT_EQ(converter.k.writes, 2); // written, but with the same texts
}

TEST(Synchronisation, UsesTheSeparatorsInForce)
{
    // With a decimal comma, both the reading of typed text and the writing of results must follow
    // the same separators.
    Converter converter(kCommaPoint);
    EXPECT_EQ(converter.k.state.text, u"310,15");
    converter.typeInto(Source::F, u"98,6");
    EXPECT_EQ(converter.c.state.text, u"37,00");
    EXPECT_EQ(converter.k.state.text, u"310,15");
}

TEST(Synchronisation, HugeEntriesAreClampedLikeAnyOther)
{
    Converter converter;
    converter.c.state = converter.c.rules.focusIn(converter.c.state);
    // Over a million nines replace the text selected by focusIn. The handler then runs once, as
    // after a single key.
    converter.c.state = converter.c.rules.paste(converter.c.state, std::u16string(1 << 20, u'9'));
    converter.keyReleased(Source::C);
    EXPECT_EQ(converter.c.state.text, u"10000.00");
    EXPECT_EQ(converter.k.state.text, u"10273.15");
    EXPECT_EQ(converter.f.state.text, u"18032.00");

    // The field now holds the clamped text, so it has to be selected again for the paste to
    // replace it. 5000 digits are far beyond the range of a double, and the lower limit must still
    // apply.
    converter.c.state =
        converter.c.rules.paste(converter.c.rules.selectAll(converter.c.state), u"-" + std::u16string(5000, u'9'));
    converter.keyReleased(Source::C);
    EXPECT_EQ(converter.c.state.text, u"-273.15");
    EXPECT_EQ(converter.k.state.text, u"0.00");
}

namespace {

// A field that fails on a chosen call, with what it was asked for.
struct FailingField {
    double value = 0;
    int failingRead = 0; // the n-th ReadValue throws; 0: none does
    bool writesFail = false;
    int reads = 0;
    std::vector<double> written;

    double ReadValue()
    {
        // The count goes up before the comparison, so the failing read is itself counted and a
        // failingRead of 0 never matches.
        if (++reads == failingRead)
            throw std::runtime_error("the field could not be read");
        return value;
    }
    void WriteValue(double v)
    {
        // Throwing first leaves both value and written as they were, so written lists successful
        // writes alone.
        if (writesFail)
            throw std::runtime_error("the field could not be written");
        written.push_back(v);
        value = v;
    }
};

} // namespace

// The Celsius and Fahrenheit handlers guard each clamp of their own field:
// a failure there skips the update of the two others, goes on with the
// second clamp all the same, and reaches no caller. The kelvin handler has
// no guard, and nothing guards the writes into the two other fields.
TEST(Synchronisation, AFailureInTheClampsSkipsTheUpdateOnlyForCelsiusAndFahrenheit)
{
    enum class Failing { Read1, Read2, Write, OtherWrite, None };
    struct Row {
        const char* name;
        Source source;
        double value;
        Failing failing;
        bool escapes;
        bool othersWritten;
        int sourceReads; // -1: not checked
    };
    // Each clamp reads the field once, and the update of the two others accounts for the other two
    // of the four reads. With -300 and a failing write, the lower clamp reads and throws, the
    // value stays -300, and the upper clamp reads it again: two reads.
    const Row rows[] = {
        {"Celsius, nothing fails", Source::C, 20, Failing::None, false, true, 4},
        {"Celsius, the lower clamp's read: the upper clamp still reads", Source::C, 20, Failing::Read1, false, false,
         2},
        {"Celsius, the upper clamp's read", Source::C, 20, Failing::Read2, false, false, 2},
        {"Celsius, writing the lower limit", Source::C, -300, Failing::Write, false, false, 2},
        {"Fahrenheit, the lower clamp's read", Source::F, 20, Failing::Read1, false, false, 2},
        {"Fahrenheit, writing the upper limit", Source::F, 20000, Failing::Write, false, false, 2},
        {"Celsius, writing the kelvin field", Source::C, 20, Failing::OtherWrite, true, false, -1},
        {"kelvin, reading it", Source::K, 20, Failing::Read1, true, false, 1},
        {"kelvin, writing the upper limit", Source::K, 20000, Failing::Write, true, false, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FailingField k, c, f;
        FailingField& source = row.source == Source::K ? k : row.source == Source::C ? c : f;
        source.value = row.value;
        if (row.failing == Failing::Read1 || row.failing == Failing::Read2)
            source.failingRead = row.failing == Failing::Read1 ? 1 : 2;
        source.writesFail = row.failing == Failing::Write;
        // One failing target is enough. When writing kelvin throws, Fahrenheit must stay unwritten
        // too, which holds because kelvin is written first.
        FailingField& other = row.source == Source::K ? c : k;
        other.writesFail = row.failing == Failing::OtherWrite;

        bool escaped = false;
        try {
            if (row.source == Source::K)
                synchronisation::FromKelvin(k, c, f);
            else if (row.source == Source::C)
                synchronisation::FromCelsius(k, c, f);
            else
                synchronisation::FromFahrenheit(k, c, f);
        } catch (const std::runtime_error&) {
            escaped = true;
        }
        EXPECT_EQ(escaped, row.escapes);
        // The source is left out because its own clamps may write into it.
        for (FailingField* field : {&k, &c, &f}) {
            if (field != &source) {
                EXPECT_EQ(!field->written.empty(), row.othersWritten);
            }
        }
        if (row.sourceReads >= 0) {
            EXPECT_EQ(source.reads, row.sourceReads);
        }
    }
}
