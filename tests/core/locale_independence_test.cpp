/*
 * Runs one fixed set of formatting, reading, focus-out and paste calls twice, first under the "C"
 * locale and then under an installed locale with a decimal comma, and demands identical answers.
 * The locale is shared by the whole process, so it is set back to "C" before the results are
 * judged. Where no such locale is installed the test is skipped, not passed.
 */
#include "tests/support/rules_test_support.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

using namespace numeric_field;

namespace {

// The toolkit sets the C library's locale from the user's environment; the
// fields must read and show numbers the same under any of them.
struct Answers {
    std::vector<std::u16string> shown;
    std::vector<double> read;

    friend bool operator==(const Answers&, const Answers&) = default;
};

Answers Compute()
{
    Answers answers;
    for (const Separators& separators : {kPointComma, kCommaPoint}) {
        const Rules rules(kSignedSettings, separators);
        for (const Extended value : {37.0L, 0.125L, 2.675L, -0.005L, 1234567.891L, 1e300L, 0.005L})
            answers.shown.push_back(rules.format(value));
        for (const char16_t* text : {u"310.15", u"37,5", u"1,234.5", u"1.234,5", u"-.5", u"12,"})
            answers.read.push_back(rules.ReadValue(text));
        answers.shown.push_back(rules.focusOut(At(u"98,6", 0)).text);
        answers.shown.push_back(rules.paste(At(u"", 0), std::u16string_view(u"12.345")).text);
    }
    return answers;
}

const char* SwitchToDecimalCommaLocale()
{
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8", "ru_RU.UTF-8"}) {
        // A successful setlocale leaves that locale in force, so the caller runs under the name
        // returned. The decimal point is checked as well, since the name alone does not prove a
        // comma.
        if (std::setlocale(LC_ALL, name) != nullptr && std::localeconv()->decimal_point[0] == ',')
            return name;
    }
    return nullptr;
}

} // namespace

TEST(LocaleIndependence, AnswersStayTheSameUnderADecimalCommaLocale)
{
    std::setlocale(LC_ALL, "C");
    const Answers inC = Compute();
    ASSERT_EQ(inC.shown.front(), u"37.00");

    const char* name = SwitchToDecimalCommaLocale();
    if (name == nullptr) {
        std::setlocale(LC_ALL, "C");
        GTEST_SKIP()
            << "no locale with a decimal comma is installed (sh scripts/install-deps.sh test makes de_DE.UTF-8)";
    }
    // Shows that the C library itself now prints a comma. Without this, equal answers would say
    // nothing about independence from the locale.
    char printed[32];
    std::snprintf(printed, sizeof printed, "%.2f", 1.5);
    ASSERT_STREQ(printed, "1,50") << "the C library now uses " << name;

    const Answers inCommaLocale = Compute();
    std::setlocale(LC_ALL, "C");
    EXPECT_TRUE(inCommaLocale == inC);
    for (std::size_t i = 0; i < inC.shown.size() && i < inCommaLocale.shown.size(); ++i)
        EXPECT_EQ(Printable(inCommaLocale.shown[i]), Printable(inC.shown[i])) << "row " << i;
}
