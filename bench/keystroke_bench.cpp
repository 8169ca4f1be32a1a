// The keystroke path, timed in the process: the rules alone (read, convert,
// format into the other two fields), a key release in the Celsius field of
// the real window with the other fields rewritten (with and without the
// paint that follows), and a megabyte pasted, in the rules and in the window.
//
// The window runs on Qt's offscreen platform: painting goes into the
// backing store in memory, and nothing is sent to a display server.

#include "core/numericfieldrules.h"
#include "core/synchronisation.h"
#include "ui/converter/Unit2.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTest>

#include <cstdint>
#include <memory>
#include <random>
#include <string>

using namespace numeric_field;

namespace {

constexpr Separators kPointComma{u'.', u','};
constexpr Settings kKelvin{false, false, 2};
constexpr Settings kSigned{true, true, 2};

struct Field {
    Rules rules;
    State state;
    double ReadValue() const { return rules.ReadValue(state); }
    void WriteValue(double value) { state = rules.WriteValue(state, value); }
};

State Shown(const Rules& rules, std::u16string_view text)
{
    return rules.assignText(State{}, text);
}

// A Celsius field holding a typed text, the other two rewritten from it.
void RulesKeyRelease(benchmark::State& bench)
{
    Field k{Rules(kKelvin, kPointComma), {}};
    Field c{Rules(kSigned, kPointComma), {}};
    Field f{Rules(kSigned, kPointComma), {}};
    const State typed[2] = {c.rules.typeCharacter(c.rules.typeCharacter(State{}, u'3'), u'7'),
                            c.rules.typeCharacter(c.rules.typeCharacter(State{}, u'-'), u'4')};
    int turn = 0;
    for (auto _ : bench) {
        c.state = typed[turn ^= 1];
        synchronisation::FromCelsius(k, c, f);
        benchmark::DoNotOptimize(k.state.text.data());
        benchmark::DoNotOptimize(f.state.text.data());
    }
}
BENCHMARK(RulesKeyRelease);

std::u16string Digits(std::size_t n)
{
    return std::u16string(n, u'7');
}

std::u16string RandomUnits(std::size_t n)
{
    std::mt19937 random(7);
    std::u16string text(n, u'\0');
    for (char16_t& ch : text)
        ch = static_cast<char16_t>(random() & 0xffff);
    return text;
}

// Pasting over the whole text, as Ctrl+A then Shift+Insert does.
void RulesPaste(benchmark::State& bench, std::u16string clipboard)
{
    const Rules rules(kSigned, kPointComma);
    const State shown = rules.selectAll(Shown(rules, u"37.00"));
    for (auto _ : bench) {
        State after = rules.paste(shown, clipboard);
        benchmark::DoNotOptimize(after.text.data());
    }
    bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations()) *
                            static_cast<std::int64_t>(clipboard.size() * sizeof(char16_t)));
}
BENCHMARK_CAPTURE(RulesPaste, digits_1MiB, Digits(1 << 20))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RulesPaste, fraction_1MiB, u"0." + Digits((1 << 20) - 2))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RulesPaste, random_units_1MiB, RandomUnits(1 << 20))->Unit(benchmark::kMillisecond);

// The real window, shown, with the focus in the Celsius field.
class Window {
public:
    Window()
    {
        form_ = std::make_unique<TVarnikform>(kPointComma);
        form_->show();
        if (!QTest::qWaitForWindowActive(form_.get()))
            std::abort();
        form_->AdvEditC->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }

    TVarnikform& form() { return *form_; }

    void send(QWidget* to, QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers = {},
              const QString& text = {})
    {
        QKeyEvent event(type, key, modifiers, text);
        QCoreApplication::sendEvent(to, &event);
    }

private:
    std::unique_ptr<TVarnikform> form_;
};

// Made at first use, destroyed before the application object.
std::unique_ptr<Window> theWindow;

Window& TheWindow()
{
    if (!theWindow)
        theWindow = std::make_unique<Window>();
    return *theWindow;
}

// One key release in the Celsius field: the field read, held within its
// limits, and kelvin and Fahrenheit rewritten. The same text each time.
void WindowKeyRelease(benchmark::State& bench, bool painted)
{
    Window& w = TheWindow();
    TAdvEdit* celsius = w.form().AdvEditC;
    for (auto _ : bench) {
        w.send(celsius, QEvent::KeyRelease, Qt::Key_7, {}, QStringLiteral("7"));
        if (painted)
            QCoreApplication::processEvents();
    }
}
BENCHMARK_CAPTURE(WindowKeyRelease, without_painting, false);
BENCHMARK_CAPTURE(WindowKeyRelease, painted, true);

// A digit typed and then erased: two presses through the rules and two
// releases, each rewriting the other fields with a new temperature.
void WindowTypeAndErase(benchmark::State& bench, bool painted)
{
    Window& w = TheWindow();
    TAdvEdit* celsius = w.form().AdvEditC;
    for (auto _ : bench) {
        w.send(celsius, QEvent::KeyPress, Qt::Key_5, {}, QStringLiteral("5"));
        w.send(celsius, QEvent::KeyRelease, Qt::Key_5, {}, QStringLiteral("5"));
        w.send(celsius, QEvent::KeyPress, Qt::Key_Backspace);
        w.send(celsius, QEvent::KeyRelease, Qt::Key_Backspace);
        if (painted)
            QCoreApplication::processEvents();
    }
    bench.SetItemsProcessed(2 * static_cast<std::int64_t>(bench.iterations()));
}
BENCHMARK_CAPTURE(WindowTypeAndErase, without_painting, false);
BENCHMARK_CAPTURE(WindowTypeAndErase, painted, true);

// Select all, Shift+Insert with a megabyte on the clipboard, the release
// that clamps and rewrites, and the paint.
void WindowPaste(benchmark::State& bench, std::u16string clipboard)
{
    Window& w = TheWindow();
    TAdvEdit* celsius = w.form().AdvEditC;
    QGuiApplication::clipboard()->setText(QString::fromStdU16String(clipboard));
    for (auto _ : bench) {
        w.send(celsius, QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
        w.send(celsius, QEvent::KeyRelease, Qt::Key_A, Qt::ControlModifier);
        w.send(celsius, QEvent::KeyPress, Qt::Key_Insert, Qt::ShiftModifier);
        w.send(celsius, QEvent::KeyRelease, Qt::Key_Insert, Qt::ShiftModifier);
        QCoreApplication::processEvents();
    }
    bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations()) *
                            static_cast<std::int64_t>(clipboard.size() * sizeof(char16_t)));
    // A run of digits is taken and clamped; random units are refused.
    const QString shown = celsius->text();
    if (shown != QStringLiteral("10000.00") && clipboard.front() == u'7')
        bench.SkipWithError(("the paste showed " + shown.left(40).toStdString()).c_str());
}
BENCHMARK_CAPTURE(WindowPaste, digits_1MiB, Digits(1 << 20))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WindowPaste, random_units_1MiB, RandomUnits(1 << 20))->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theWindow.reset();
    return 0;
}
