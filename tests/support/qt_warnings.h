#pragma once

// Every widget test fails on any Qt warning: a renamed slot in a form's
// connections, a missing resource or an unknown property only warns when
// the form is built. A test class calls FailOnWarningsBut() at the start of
// initTestCase() and init() (Qt forgets the patterns after each test
// function), naming the warnings it legitimately causes; each such warning
// is defined here once, with its reason.

#include <QRegularExpression>
#include <QStringList>
#include <QtTest>

#include <initializer_list>

namespace qt_warnings {

struct Expected {
    const char* message; // the whole warning, as Qt words it
};

// The offscreen platform cuts no window to a shape; the tests compare the
// widget's mask() instead.
inline constexpr Expected kNoWindowMasks{"This plugin does not support setting window masks"};
// A context menu grabs the keyboard and raises itself as it opens; the
// offscreen platform has neither, and the tests hand the menu its keys.
inline constexpr Expected kNoKeyboardGrab{"This plugin does not support grabbing the keyboard"};
inline constexpr Expected kNoRaise{"This plugin does not support raise()"};

// Any warning but the expected ones fails the test function that runs next.
inline void FailOnWarningsBut(std::initializer_list<Expected> expected)
{
    QStringList allowed;
    for (const Expected& e : expected)
        allowed << QRegularExpression::escape(QString::fromUtf8(e.message));
    const QString pattern =
        allowed.isEmpty() ? QStringLiteral("^") : QStringLiteral("^(?!(?:%1)$)").arg(allowed.join(QLatin1Char('|')));
    QTest::failOnWarning(QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption));
}

} // namespace qt_warnings
