// Random sessions on the real window: keys from the whole keyboard with
// modifiers, auto-repeat, pastes of random and hostile texts, focus moves,
// mouse presses in the fields, F1 with the About box closed again at once.
// After every key release (but F1's) the two fields without the focus must
// show exactly the conversions of the focused field's value, with two
// decimals. Seeded: a failure prints its seed and the shortest event list
// found that still fails.
//
// OSTRA_RANDOM_SEED=<n> replays one seed; OSTRA_RANDOM_EVENTS sets how many
// events in all (default 100000).

#include "app/startup.h"
#include "core/temperature.h"
#include "ui/about/About.h"
#include "ui/converter/Unit2.h"
#include "tests/support/activation.h"
#include "tests/support/program_windows.h"
#include "tests/support/qt_warnings.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QMenu>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

#include <cstdint>
#include <optional>
#include <random>

namespace {

// One step of a session, kept as plain data so that a list of them can be cut and played again.
// Which members count depends on the kind, and x has a different meaning for Click and Repeat.
struct Event {
    enum Kind { Key, Repeat, Clipboard, MenuPaste, Click, Deactivate } kind = Key;
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    QString text;  // the key's text, or the clipboard's
    int x = 0;     // Click: the point's x in the field; Repeat: how many presses the held key gives
    int field = 0; // Click: the field, 0..2 (kelvin, Celsius, Fahrenheit)

    // Gives the line for this event in a failure report. The text is percent-encoded, so a
    // backspace shows as %08 and the report stays printable. It is also filled in last, because a
    // further arg() would take a percent code in it for a place marker.
    QString describe() const
    {
        switch (kind) {
        case Key:
            return QStringLiteral("key %1 mods %2 text %3")
                .arg(QKeySequence(key).toString())
                .arg(int(modifiers), 0, 16)
                .arg(QString::fromLatin1(text.toUtf8().toPercentEncoding()));
        case Repeat:
            return QStringLiteral("held %1 x%2").arg(QKeySequence(key).toString()).arg(x);
        case Clipboard:
            // The size is that of the whole text, but only its first 40 characters are printed,
            // since a generated text can run to 5000.
            return QStringLiteral("clipboard %1 chars: %2")
                .arg(text.size())
                .arg(QString::fromLatin1(text.left(40).toUtf8().toPercentEncoding()));
        case MenuPaste:
            return QStringLiteral("context menu paste");
        case Click:
            return QStringLiteral("click field %1 at x %2").arg(field).arg(x);
        case Deactivate:
            return QStringLiteral("switch to another window and back");
        }
        return {};
    }
};

// Keys with the text a keyboard would give them.
struct KeyChoice {
    int key;
    const char* text;
};
// The keys that edit a number or move within it, drawn most often and also used for held keys.
// Their texts are plain ASCII, which is why they can be read as Latin-1.
const KeyChoice kTyping[] = {
    {Qt::Key_0, "0"},      {Qt::Key_1, "1"},     {Qt::Key_2, "2"},     {Qt::Key_3, "3"},          {Qt::Key_4, "4"},
    {Qt::Key_5, "5"},      {Qt::Key_6, "6"},     {Qt::Key_7, "7"},     {Qt::Key_8, "8"},          {Qt::Key_9, "9"},
    {Qt::Key_Period, "."}, {Qt::Key_Comma, ","}, {Qt::Key_Minus, "-"}, {Qt::Key_Backspace, "\b"}, {Qt::Key_Delete, ""},
    {Qt::Key_Left, ""},    {Qt::Key_Right, ""},  {Qt::Key_Home, ""},   {Qt::Key_End, ""},
};
// The last text is the degree sign as two UTF-8 bytes, so this table has to be read as UTF-8; as
// Latin-1 it would come out as two characters.
const KeyChoice kOthers[] = {
    {Qt::Key_A, "a"},       {Qt::Key_E, "e"},      {Qt::Key_V, "v"},          {Qt::Key_Z, "z"},
    {Qt::Key_Space, " "},   {Qt::Key_Plus, "+"},   {Qt::Key_Tab, "\t"},       {Qt::Key_Backtab, ""},
    {Qt::Key_Return, "\r"}, {Qt::Key_Enter, "\r"}, {Qt::Key_Escape, "\x1b"},  {Qt::Key_Insert, ""},
    {Qt::Key_F1, ""},       {Qt::Key_F2, ""},      {Qt::Key_F4, ""},          {Qt::Key_F12, ""},
    {Qt::Key_Shift, ""},    {Qt::Key_Control, ""}, {Qt::Key_Alt, ""},         {Qt::Key_Up, ""},
    {Qt::Key_PageDown, ""}, {Qt::Key_Slash, "/"},  {Qt::Key_Apostrophe, "'"}, {Qt::Key_unknown, "\xc2\xb0"},
};

// Picks one of four sorts of text with equal chance: a fixed awkward one, one digit repeated, a
// short mix of number characters, or arbitrary characters. The fixed text with a null inside is
// built with an explicit length of 3, as it would otherwise end at the null.
QString randomText(std::mt19937& random)
{
    // clang-format off
    static const QString hostile[] = {
        QStringLiteral("12.345"), QStringLiteral("-5"), QStringLiteral("1,234.5"), QStringLiteral("abc"),
        QStringLiteral("1e308"), QStringLiteral("-"), QStringLiteral("."), QStringLiteral("1-2"),
        QString::fromUtf16(u"1\u00002", 3), QStringLiteral("\u202f1\u066b5"), QStringLiteral("inf"),
        QStringLiteral("nan"), QStringLiteral("-0"), QStringLiteral("0.004"), QStringLiteral("-0.005"),
        QStringLiteral("10000.001"), QStringLiteral("-459.67"), QStringLiteral("-273.15"),
    };
    // clang-format on
    switch (random() % 4) {
    case 0:
        return hostile[random() % std::size(hostile)];
    case 1:
        // The digit is drawn once and repeated 1 to 5000 times, which gives numbers far longer
        // than a field value needs.
        return QString(int(random() % 5000) + 1, QChar(char16_t(u'0' + random() % 10)));
    case 2: {
        QString digits;
        const int length = int(random() % 12) + 1;
        for (int i = 0; i < length; ++i)
            digits += QChar(u"0123456789.-,"[random() % 13]);
        return digits;
    }
    default: {
        QString bytes;
        const int length = int(random() % 20) + 1;
        // The codes run from 1 to 0xd7ff, so there is no null and no half of a surrogate pair, as
        // those begin at 0xd800.
        for (int i = 0; i < length; ++i)
            bytes += QChar(char16_t(random() % 0xd7ff + 1));
        return bytes;
    }
    }
}

Qt::KeyboardModifiers randomModifiers(std::mt19937& random)
{
    // Eleven draws in sixteen give no modifier; each of the five other choices gets one in
    // sixteen.
    const auto r = random() % 16;
    if (r < 11)
        return Qt::NoModifier;
    if (r == 11)
        return Qt::ShiftModifier;
    if (r == 12)
        return Qt::ControlModifier;
    if (r == 13)
        return Qt::AltModifier;
    if (r == 14)
        return Qt::KeypadModifier;
    return Qt::ControlModifier | Qt::ShiftModifier;
}

// All draws come from one generator in a fixed order, so within one build a seed gives the same
// list again, and a larger count only adds to its end. Adding, removing or moving a draw changes
// what every known seed replays.
std::vector<Event> randomEvents(std::uint32_t seed, int count)
{
    std::mt19937 random(seed);
    std::vector<Event> events;
    events.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        Event e;
        // The bounds are running totals out of 100: 62 typing keys, 20 other keys, 4 held keys, 5
        // clipboard changes, 2 menu pastes, 6 clicks and 1 switch of windows.
        const auto r = random() % 100;
        if (r < 62) {
            const KeyChoice& k = kTyping[random() % std::size(kTyping)];
            e.key = k.key;
            e.text = QString::fromLatin1(k.text);
            // One typing key in eight asks for modifiers, and randomModifiers still answers with
            // none 11 times in 16, so about 4 in 100 really carry one and most typing gets
            // through.
            e.modifiers = random() % 8 == 0 ? randomModifiers(random) : Qt::NoModifier;
            // A third of the periods come from the keypad, replacing whatever modifier was drawn
            // just above.
            if (e.key == Qt::Key_Period && random() % 3 == 0)
                e.modifiers = Qt::KeypadModifier;
        } else if (r < 82) {
            const KeyChoice& k = kOthers[random() % std::size(kOthers)];
            e.key = k.key;
            e.text = QString::fromUtf8(k.text);
            e.modifiers = randomModifiers(random);
            // Shift+Insert is a usual paste shortcut, so half of the Insert keys are made into it
            // and bring the clipboard's text into play.
            if (e.key == Qt::Key_Insert && random() % 2 == 0)
                e.modifiers = Qt::ShiftModifier;
            // A keyboard gives Backtab for Shift+Tab, so Shift is added to the modifiers already
            // drawn.
            if (e.key == Qt::Key_Backtab)
                e.modifiers |= Qt::ShiftModifier;
        } else if (r < 86) {
            e.kind = Event::Repeat;
            const KeyChoice& k = kTyping[random() % std::size(kTyping)];
            e.key = k.key;
            e.text = QString::fromLatin1(k.text);
            // A held key gives 2 to 7 presses.
            e.x = int(random() % 6) + 2;
        } else if (r < 91) {
            e.kind = Event::Clipboard;
            e.text = randomText(random);
        } else if (r < 93) {
            e.kind = Event::MenuPaste;
        } else if (r < 99) {
            e.kind = Event::Click;
            e.field = int(random() % 3);
            e.x = int(random() % 50);
        } else {
            e.kind = Event::Deactivate;
        }
        events.push_back(e);
    }
    return events;
}

// A check on the shape alone: a point as the decimal separator, two decimals and no thousands
// separator. 1234.50 matches, 1,234.50 does not.
const QRegularExpression kTwoDecimals(QStringLiteral("^-?[0-9]+\\.[0-9][0-9]$"));

// The texts the two other fields must show, from the focused field's value.
QString expectedFailure(TAdvEdit* focused)
{
    using namespace conversion;
    // Kelvin, Celsius, Fahrenheit is the order of every three-element array here, and source
    // indexes them all; they must be reordered together.
    TAdvEdit* fields[3] = {Varnikform->AdvEditK, Varnikform->AdvEditC, Varnikform->AdvEditF};
    int source = -1;
    for (int i = 0; i < 3; ++i)
        if (fields[i] == focused)
            source = i;
    if (source < 0)
        return {};
    const Extended v = focused->ReadValue();
    // The source's own slot keeps v and is skipped in the comparison. The others are computed in
    // Extended and narrowed only by ToFieldDouble when they are formatted; 1.5 in the Celsius
    // field gives 274.65 and 34.70.
    Extended converted[3] = {v, v, v};
    if (source == 0) {
        converted[1] = KelvinToCelsius(v);
        converted[2] = KelvinToFahrenheit(v);
    } else if (source == 1) {
        converted[0] = CelsiusToKelvin(v);
        converted[2] = CelsiusToFahrenheit(v);
    } else {
        converted[0] = FahrenheitToKelvin(v);
        converted[1] = FahrenheitToCelsius(v);
    }
    const Scale scales[3] = {Scale::Kelvin, Scale::Celsius, Scale::Fahrenheit};
    // Held within its limits; -459.67 F reads just below its own limit and
    // stays as it is written back.
    const double read = focused->ReadValue();
    // Only a value exactly equal to the written lower limit is excused; anything else below the
    // limit is a failure, and the upper limit has no such exception.
    const bool below = IsBelowLower(scales[source], read) && read != LimitsOf(scales[source]).lower.written;
    if (below || IsAboveUpper(scales[source], read))
        return QStringLiteral("the focused field %1 reads %2, outside its limits")
            .arg(focused->objectName(), focused->text());
    const numeric_field::Rules rules({true, true, 2}, Varnikform->AdvEditK->separators());
    for (int i = 0; i < 3; ++i) {
        if (i == source)
            continue;
        const QString wanted = QString::fromStdU16String(rules.format(ToFieldDouble(converted[i])));
        // The pattern is tested as well as the wanted text because that text comes from
        // rules.format: a wrong shape shared by the formatter and the field would pass the first
        // comparison.
        if (fields[i]->text() != wanted || !kTwoDecimals.match(fields[i]->text()).hasMatch())
            return QStringLiteral("%1 shows \"%2\", wanted \"%3\" from %4 \"%5\"")
                .arg(fields[i]->objectName(), fields[i]->text(), wanted, focused->objectName(), focused->text());
    }
    return {};
}

} // namespace

// Stands in for the desktop's URL opener.
class UrlCatcher : public QObject {
    Q_OBJECT

public slots:
    // The URL handler is called by its slot name with the address as its one argument, so this
    // must remain a slot taking a QUrl. Its empty body swallows the address.
    void open(const QUrl&) {}
};

class RandomSessionTest : public QObject {
    Q_OBJECT

private:
    std::optional<test_windows::ProgramWindows> windows;
    QWidget other;
    UrlCatcher urls;

    void freshWindows()
    {
        // emplace() destroys the previous windows before it builds new ones, so no field contents
        // pass from one play to the next. Varnikform is used only after that.
        windows.emplace();
        Varnikform->show();
        test_windows::ActivateOnQtSide(Varnikform);
    }

    // Plays the events on fresh windows; the first failure found, or nothing.
    QString play(const std::vector<Event>& events, std::size_t* failedAt = nullptr)
    {
        freshWindows();
        for (std::size_t i = 0; i < events.size(); ++i) {
            const Event& e = events[i];
            bool checkAfter = false;
            switch (e.kind) {
            case Event::Key:
            case Event::Repeat: {
                QWidget* target = QApplication::focusWidget();
                // Without a focused widget the key has nowhere to go; the break leaves the switch
                // with checkAfter still false.
                if (target == nullptr)
                    break;
                const int repeats = e.kind == Event::Repeat ? e.x : 1;
                // Queued before the press, because a dialog running its own event loop would hold
                // sendEvent until it is closed, and only a timer already waiting can close it. If
                // F1 opened nothing, the visibility test makes this do nothing.
                if (e.key == Qt::Key_F1)
                    QTimer::singleShot(0, [] {
                        if (AboutBox->isVisible())
                            AboutBox->done(0);
                    });
                for (int n = 0; n < repeats; ++n) {
                    // A held key is sent as a desktop does it: the first press is plain, the later
                    // presses and the releases between them are marked auto-repeat, and the last
                    // release is plain. With 3 repeats that makes three presses and three
                    // releases.
                    QKeyEvent press(QEvent::KeyPress, e.key, e.modifiers, e.text, n > 0);
                    QApplication::sendEvent(QApplication::focusWidget(), &press);
                    if (n + 1 < repeats) {
                        QKeyEvent release(QEvent::KeyRelease, e.key, e.modifiers, e.text, true);
                        QApplication::sendEvent(QApplication::focusWidget(), &release);
                    }
                }
                // The press may have moved the focus, as Tab does, so the release goes to the
                // widget that has it now.
                QWidget* now = QApplication::focusWidget();
                if (now == nullptr)
                    break;
                QKeyEvent release(QEvent::KeyRelease, e.key, e.modifiers, e.text, false);
                QApplication::sendEvent(now, &release);
                // Only the final release of a key other than F1 asks for the comparison. Clipboard
                // changes, menu pastes, clicks and window switches are not compared themselves;
                // the next key release covers their effect.
                checkAfter = e.key != Qt::Key_F1;
                break;
            }
            case Event::Clipboard:
                QGuiApplication::clipboard()->setText(e.text);
                break;
            case Event::MenuPaste:
                // Calls the field's paste directly, without opening a menu, and does nothing when
                // the focus is not in a number field.
                if (auto* field = qobject_cast<TAdvEdit*>(QApplication::focusWidget()))
                    field->pasteFromClipboard();
                break;
            case Event::Click: {
                TAdvEdit* fields[3] = {Varnikform->AdvEditK, Varnikform->AdvEditC, Varnikform->AdvEditF};
                QTest::mouseClick(fields[e.field], Qt::LeftButton, {}, QPoint(e.x, 10));
                break;
            }
            case Event::Deactivate:
                test_windows::ActivateOnQtSide(&other);
                test_windows::ActivateOnQtSide(Varnikform);
                break;
            }
            // Checked after every event, not only keys, and before the fields are read.
            if (!Varnikform->isVisible())
                return QStringLiteral("the window closed");
            if (checkAfter) {
                // The focus can be on something other than a number field, for instance after Tab;
                // there is then no source value to compare with, and that counts as no failure.
                auto* focused = qobject_cast<TAdvEdit*>(QApplication::focusWidget());
                const QString failure = focused ? expectedFailure(focused) : QString();
                if (!failure.isEmpty()) {
                    if (failedAt)
                        *failedAt = i;
                    return failure;
                }
            }
        }
        return {};
    }

    // The shortest list found that still fails: drop chunks, then single events.
    std::vector<Event> shrink(std::vector<Event> events)
    {
        // Chunks start at half the list and halve down to 1; a list of 8 tries 4, 2, then 1. A
        // list of one event gives a chunk of 0 and is returned as it is. Events left over at the
        // end, such as the fifth of 5 with chunks of 2, get their turn at a smaller size.
        for (std::size_t chunk = events.size() / 2; chunk >= 1; chunk /= 2) {
            for (std::size_t start = 0; start + chunk <= events.size();) {
                std::vector<Event> shorter(events.begin(), events.begin() + long(start));
                shorter.insert(shorter.end(), events.begin() + long(start + chunk), events.end());
                // Any failure counts, even one other than the first. When the cut list still
                // fails, start stays put because the following events have moved into that place;
                // otherwise the chunk is needed and is stepped over. Every try plays the whole
                // list on fresh windows.
                if (!play(shorter).isEmpty())
                    events = std::move(shorter);
                else
                    start += chunk;
            }
        }
        return events;
    }

private slots:
    void init() { qt_warnings::FailOnWarningsBut({qt_warnings::kNoWindowMasks}); }

    void initTestCase()
    {
        // Qt Test runs init() before each test function but not before this one, so the rule is
        // set here too.
        qt_warnings::FailOnWarningsBut({qt_warnings::kNoWindowMasks});
        // The About box's address button opens nothing from a test: the
        // addresses land here instead of in the desktop's browser.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &urls, "open");
        auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
        startup::SetUpApplication(*application);
        // Shown once and kept for all plays, so that a window switch has another window to go to.
        other.show();
    }

    void cleanupTestCase() { windows.reset(); }

    void fieldsAgreeAfterEveryKeyRelease()
    {
        // The variable reads as 0 when it is unset or not a number, so those cases and negative
        // numbers fall back to the default.
        const int total = qEnvironmentVariableIntValue("OSTRA_RANDOM_EVENTS") > 0
                              ? qEnvironmentVariableIntValue("OSTRA_RANDOM_EVENTS")
                              : 100000;
        QList<std::uint32_t> seeds;
        // Tested for being set rather than for its value, so that seed 0 can be asked for.
        if (qEnvironmentVariableIsSet("OSTRA_RANDOM_SEED"))
            seeds << std::uint32_t(qEnvironmentVariableIntValue("OSTRA_RANDOM_SEED"));
        else
            for (std::uint32_t s = 1; s <= 20; ++s)
                seeds << s;
        // By default 100000 events over 20 seeds make 5000 each. A single seed gets them all, and
        // its list begins with the same 5000 events.
        const int perSeed = total / int(seeds.size());
        for (const std::uint32_t seed : seeds) {
            const std::vector<Event> events = randomEvents(seed, perSeed);
            std::size_t failedAt = 0;
            const QString failure = play(events, &failedAt);
            if (failure.isEmpty())
                continue;
            // failedAt is an index, so the 1 added keeps that event itself in the list; what
            // follows it is left out before shrinking.
            const std::vector<Event> prefix(events.begin(), events.begin() + long(failedAt) + 1);
            const std::vector<Event> shortest = shrink(prefix);
            QString report = QStringLiteral("seed %1 fails after %2 events: %3\nshortest failing list (%4 events):")
                                 .arg(seed)
                                 .arg(failedAt + 1)
                                 .arg(failure)
                                 .arg(shortest.size());
            for (const Event& e : shortest)
                report += QStringLiteral("\n  ") + e.describe();
            // Played once more because the shortened list may fail in another way than the first
            // message says. QFAIL then leaves the function, so later seeds are not run.
            report += QStringLiteral("\n  -> ") + play(shortest);
            QFAIL(qPrintable(report));
        }
    }
};

QTEST_MAIN(RandomSessionTest)
#include "random_session_test.moc"
