// The converter at work: key sequences, pastes and focus changes on the real
// window, against the three fields' texts.

#include "ui/converter/Unit2.h"
#include "tests/support/activation.h"
#include "tests/support/qt_warnings.h"

#include <QAccessible>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// One step of a session: a key (pressed and released through the window,
// so that the release reaches whichever field has the focus then), a text
// typed key by key, a paste key (Shift+Insert, Ctrl+V) with the clipboard
// holding `text`, or Paste from the focused field's context menu.
struct Step {
    // Key and Paste use key and modifiers; Text and ContextPaste read only text. The order of the
    // members matters, since steps are built with plain brace lists such as {Step::Paste,
    // Qt::Key_V, Qt::ControlModifier, "12.345"}.
    enum Kind { Key, Text, Paste, ContextPaste } kind = Key;
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers;
    // For a Key step this is the text the event carries, and empty means that QTest picks it from
    // the key; for Text the characters to type; for both pastes what goes on the clipboard first.
    QString text;
};

Step key(Qt::Key k, Qt::KeyboardModifiers m = {})
{
    return {Step::Key, k, m, {}};
}
Step type(const QString& text)
{
    return {Step::Text, Qt::Key_unknown, {}, text};
}
Step keypadDecimal()
{
    // The text makes run() send the events itself instead of through the window. The key says "."
    // whatever the separators are; which one it enters is the field's decision.
    return {Step::Key, Qt::Key_Period, Qt::KeypadModifier, QStringLiteral(".")};
}
// Shift+Insert with this clipboard text.
Step shiftInsert(const QString& clipboard)
{
    return {Step::Paste, Qt::Key_Insert, Qt::ShiftModifier, clipboard};
}
// The focused field's context menu, Paste, with this clipboard text.
Step contextPaste(const QString& clipboard)
{
    return {Step::ContextPaste, Qt::Key_unknown, {}, clipboard};
}

using Steps = QList<Step>;

} // namespace

// Lets QTest carry a list of steps in a data table: addColumn<Steps>() and QFETCH need the type
// known to QMetaType, and the macro has to stand outside the namespace.
Q_DECLARE_METATYPE(Steps)

class TypingTest : public QObject {
    Q_OBJECT

private:
    // The window of the current test, made by start() and destroyed in cleanup(). The helpers
    // below dereference it unchecked, so start() comes first in each test.
    std::unique_ptr<TVarnikform> form;

    // Keys sent here go to the widget that has the focus at that moment, so a release can land in
    // another field than its press. The handle exists once the window has been shown.
    QWindow* window() const { return form->windowHandle(); }
    QWidget* focused() const { return QApplication::focusWidget(); }

    // The default pair, "." for decimals and "," for thousands, keeps the expected texts the same
    // whatever the regional settings of the machine.
    void start(numeric_field::Separators separators = {u'.', u','})
    {
        form = std::make_unique<TVarnikform>(separators);
        form->show();
        // Without activation no field has the focus, and keys sent to the window have no field to
        // go to. The tests build on the state reached here: the focus in kelvin and its whole text
        // selected, so that the first digit typed replaces 310.15.
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QCOMPARE(focused(), form->AdvEditK);
    }

    void run(const Step& step)
    {
        switch (step.kind) {
        case Step::Key: {
            const QString text = step.text;
            if (text.isEmpty()) {
                QTest::keyClick(window(), step.key, step.modifiers);
            } else {
                QKeyEvent press(QEvent::KeyPress, step.key, step.modifiers, text);
                QApplication::sendEvent(focused(), &press);
                // The focus is asked for again before the release: if the press moved it, the
                // release belongs to the new field, as with a real keyboard.
                QKeyEvent release(QEvent::KeyRelease, step.key, step.modifiers, text);
                QApplication::sendEvent(focused(), &release);
            }
            break;
        }
        case Step::Text:
            // Each character is a full press and release, so the fields synchronise after every
            // one: "-300" passes through "-", "-3" and "-30" before the last release clamps it.
            // toLatin1() gives 0 outside Latin-1, which limits Text steps to that range.
            for (const QChar ch : step.text)
                QTest::keyClick(window(), ch.toLatin1());
            break;
        case Step::Paste:
            QGuiApplication::clipboard()->setText(step.text);
            QTest::keyClick(window(), step.key, step.modifiers);
            break;
        case Step::ContextPaste:
            QGuiApplication::clipboard()->setText(step.text);
            triggerMenuAction(QStringLiteral("edit-paste"));
            break;
        }
    }

    // Opens the menu with a keyboard context menu event, finds the action by its object name,
    // which does not depend on the label, and triggers it from code. No key or mouse event reaches
    // the field, so no key is released in it afterwards; the sessions with a menu paste depend on
    // that.
    void triggerMenuAction(const QString& name)
    {
        QWidget* field = focused();
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), field->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(field, &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu != nullptr);
        QAction* action = menu->findChild<QAction*>(name);
        QVERIFY(action != nullptr);
        QVERIFY(action->isEnabled());
        // Closing comes first, so the action works on the field with the menu gone. No event loop
        // may run between the two calls: a menu that deletes itself on closing does so through
        // deleteLater(), and would take the action with it.
        menu->close();
        action->trigger();
    }

    QStringList texts() const { return {form->AdvEditK->text(), form->AdvEditC->text(), form->AdvEditF->text()}; }

private slots:
    void init()
    {
        qt_warnings::FailOnWarningsBut(
            {qt_warnings::kNoWindowMasks, qt_warnings::kNoKeyboardGrab, qt_warnings::kNoRaise});
    }

    void cleanup()
    {
        // Runs after a failed test too. The emptied clipboard matters to
        // contextMenuIsTheEditMenuWithoutUndo(), which expects no Paste among the enabled actions
        // because there is nothing to paste.
        form.reset();
        QGuiApplication::clipboard()->clear();
    }

    // Each row starts from 310.15, 37.00 and 98.60. A key release makes the focused field's value
    // the source for the other two, while its own typed text stays until the value is clamped, the
    // field is left or Escape restores it. So "37.5" in Celsius gives 37.5 + 273.15 = 310.65 and
    // 37.5 * 1.8 + 32 = 99.50.
    void sessions_data()
    {
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<QStringList>("expected"); // kelvin, Celsius, Fahrenheit

        // One Tab from kelvin goes to Celsius, two to Fahrenheit, and the text is selected on
        // arrival; what a row types next therefore replaces 37.00 or 98.60 instead of adding to
        // it.
        const Steps toCelsius{key(Qt::Key_Tab)};
        const Steps toFahrenheit{key(Qt::Key_Tab), key(Qt::Key_Tab)};
        QTest::newRow("Shift alone rewrites with the same texts")
            << (toCelsius + Steps{key(Qt::Key_Shift)}) << QStringList{"310.15", "37.00", "98.60"};
        QTest::newRow("emptying Celsius reads 0")
            << (toCelsius + Steps{key(Qt::Key_Backspace)}) << QStringList{"273.15", "", "32.00"};
        QTest::newRow("minus alone in Celsius reads 0")
            << (toCelsius + Steps{type("-")}) << QStringList{"273.15", "-", "32.00"};
        QTest::newRow("-300 C clamps to absolute zero")
            << (toCelsius + Steps{type("-300")}) << QStringList{"0.00", "-273.15", "-459.67"};
        QTest::newRow("-459.67 F is left as typed")
            << (toFahrenheit + Steps{type("-459.67")}) << QStringList{"0.00", "-273.15", "-459.67"};
        // The upper limit is the same number, 10000, in each field's own unit and not one
        // temperature: 10000 K shows as 17540.33 F, while 10000.5 typed in Fahrenheit is cut to
        // 10000.00.
        QTest::newRow("20000 K clamps to 10000")
            << Steps{type("20000")} << QStringList{"10000.00", "9726.85", "17540.33"};
        QTest::newRow("10000.5 F clamps to 10000")
            << (toFahrenheit + Steps{type("10000.5")}) << QStringList{"5810.93", "5537.78", "10000.00"};
        QTest::newRow("37.5 C stays as typed while focused")
            << (toCelsius + Steps{type("37.5")}) << QStringList{"310.65", "37.5", "99.50"};
        QTest::newRow("leaving a field reformats it")
            << (toCelsius + Steps{type("37.5"), key(Qt::Key_Tab)}) << QStringList{"310.65", "37.50", "99.50"};
        QTest::newRow("F1 changes no value")
            << (toCelsius + Steps{type("37.5"), key(Qt::Key_F1)}) << QStringList{"310.65", "37.5", "99.50"};
        // The Tab reformats kelvin to 5.00 as it leaves, and its release then synchronises from
        // Celsius: -268.15 + 273.15 gives 5.00 again, so the round trip changes nothing.
        QTest::newRow("Tab delivers its release to the next field")
            << Steps{type("5"), key(Qt::Key_Left), key(Qt::Key_Tab)} << QStringList{"5.00", "-268.15", "-450.67"};
        QTest::newRow("Escape brings back the entry text, then synchronises")
            << (toCelsius + Steps{type("5"), key(Qt::Key_Escape)}) << QStringList{"310.15", "37.00", "98.60"};
        QTest::newRow("negative paste into kelvin by Shift+Insert is clamped")
            << Steps{shiftInsert("-5")} << QStringList{"0.00", "-273.15", "-459.67"};
        // Without a key release nothing clamps or synchronises: the menu's paste only formats "-5"
        // to "-5.00", and the other fields keep their old values until the Shift of the next row
        // is released.
        QTest::newRow("negative paste into kelvin by the menu stays")
            << Steps{contextPaste("-5")} << QStringList{"-5.00", "37.00", "98.60"};
        QTest::newRow("the menu's paste waits for the next key release")
            << Steps{contextPaste("-5"), key(Qt::Key_Shift)} << QStringList{"0.00", "-273.15", "-459.67"};
        // End and two Lefts put the caret at 4, right after the point of 310.15. With both
        // decimals filled, 9 replaces the 1 there instead of pushing it on: 310.95 K, so 37.80 C
        // and 37.8 * 1.8 + 32 = 100.04 F.
        QTest::newRow("overwrite in a full decimal part")
            << Steps{key(Qt::Key_End), key(Qt::Key_Left), key(Qt::Key_Left), type("9")}
            << QStringList{"310.95", "37.80", "100.04"};
        QTest::newRow("a digit at the end of a full decimal part is dropped")
            << Steps{key(Qt::Key_End), type("1")} << QStringList{"310.15", "37.00", "98.60"};
        QTest::newRow("keypad decimal in Celsius")
            << (toCelsius + Steps{type("1"), keypadDecimal(), type("5")}) << QStringList{"274.65", "1.5", "34.70"};
        QTest::newRow("Ctrl+V does nothing")
            << (toCelsius + Steps{shiftInsert("x"), {Step::Paste, Qt::Key_V, Qt::ControlModifier, "12.345"}})
            << QStringList{"310.15", "37.00", "98.60"};
        // The other fields are worked out from the rounded text and not from what was on the
        // clipboard: 12.35 * 1.8 + 32 = 54.23, where 12.345 would give 54.221 and show as 54.22.
        QTest::newRow("Shift+Insert pastes")
            << (toCelsius + Steps{shiftInsert("12.345")}) << QStringList{"285.50", "12.35", "54.23"};
        QTest::newRow("pasting abc changes nothing")
            << (toCelsius + Steps{shiftInsert("abc")}) << QStringList{"310.15", "37.00", "98.60"};
        QTest::newRow("pasting into an emptied field")
            << (toCelsius + Steps{key(Qt::Key_Delete), shiftInsert("12.345")})
            << QStringList{"285.50", "12.35", "54.23"};
        QTest::newRow("Enter in Fahrenheit wraps to kelvin")
            << (toFahrenheit + Steps{type("32"), key(Qt::Key_Return)}) << QStringList{"273.15", "0.00", "32.00"};
        QTest::newRow("Ctrl+Enter does not move")
            << (toCelsius + Steps{type("1"), key(Qt::Key_Return, Qt::ControlModifier)})
            << QStringList{"274.15", "1", "33.80"};
        QTest::newRow("letters, spaces, plus and e are dropped")
            << (toCelsius + Steps{type("1a +e2")}) << QStringList{"285.15", "12", "53.60"};
    }

    void sessions()
    {
        QFETCH(Steps, steps);
        QFETCH(QStringList, expected);
        start();
        for (const Step& step : steps)
            run(step);
        QCOMPARE(texts(), expected);
    }

    void keypadDecimalWithCommaAsDecimalSeparator_data()
    {
        QTest::addColumn<int>("tabs");
        QTest::addColumn<QStringList>("expected");
        // In the kelvin field the keypad types ".", a thousands separator
        // here, so "1.5" reads 15.
        QTest::newRow("kelvin") << 0 << QStringList{"1.5", "-258,15", "-432,67"};
        // Celsius and Fahrenheit take the keypad key as the decimal comma, so the same three keys
        // read 1.5 there: 1.5 + 273.15 = 274.65 from Celsius, and (1.5 - 32) / 1.8 = -16.94 from
        // Fahrenheit.
        QTest::newRow("Celsius") << 1 << QStringList{"274,65", "1,5", "34,70"};
        QTest::newRow("Fahrenheit") << 2 << QStringList{"256,21", "-16,94", "1,5"};
    }

    void keypadDecimalWithCommaAsDecimalSeparator()
    {
        QFETCH(int, tabs);
        QFETCH(QStringList, expected);
        start({u',', u'.'});
        QCOMPARE(texts(), (QStringList{"310,15", "37,00", "98,60"}));
        for (int i = 0; i < tabs; ++i)
            run(key(Qt::Key_Tab));
        run(type("1"));
        run(keypadDecimal());
        run(type("5"));
        QCOMPARE(texts(), expected);
    }

    void f3EndsTheProgramFromAnyField_data()
    {
        QTest::addColumn<int>("tabs");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("kelvin") << 0 << Qt::KeyboardModifiers();
        QTest::newRow("Celsius, Shift held") << 1 << Qt::KeyboardModifiers(Qt::ShiftModifier);
        QTest::newRow("Fahrenheit, Ctrl held") << 2 << Qt::KeyboardModifiers(Qt::ControlModifier);
    }

    void f3EndsTheProgramFromAnyField()
    {
        QFETCH(int, tabs);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        start();
        for (int i = 0; i < tabs; ++i)
            run(key(Qt::Key_Tab));
        run(type("12"));
        QTest::keyClick(window(), Qt::Key_F3, modifiers);
        // Closing only hides the window: form still owns it, which is what makes this question
        // possible, and cleanup() destroys it.
        QVERIFY(!form->isVisible());
    }

    void caretAndSelectionAfterTyping()
    {
        start();
        // At start-up typing replaces the selected text.
        run(type("5"));
        QCOMPARE(form->AdvEditK->text(), QStringLiteral("5"));
        // A clamp rewrites the focused field and puts its caret at the start.
        run(key(Qt::Key_Tab));
        // The Tab made -268.15 (5 - 273.15) the entry text of Celsius; Escape gets it back at the
        // end in spite of the clamp and the sign change in between.
        run(type("-300"));
        QCOMPARE(form->AdvEditC->text(), QStringLiteral("-273.15"));
        QCOMPARE(form->AdvEditC->cursorPosition(), 0);
        // The second "-" takes the sign away again.
        run(key(Qt::Key_End));
        run(type("-"));
        QCOMPARE(form->AdvEditC->text(), QStringLiteral("273.15"));
        QCOMPARE(form->AdvEditC->cursorPosition(), 6);
        // Escape selects the restored entry text.
        run(key(Qt::Key_Escape));
        QCOMPARE(form->AdvEditC->selectedText(), QStringLiteral("-268.15"));
    }

    void theReleaseOfAFocusKeyReachesTheNextField_data()
    {
        QTest::addColumn<Qt::Key>("focusKey");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("receiver");
        QTest::newRow("Tab") << Qt::Key_Tab << Qt::KeyboardModifiers() << "AdvEditC";
        QTest::newRow("Enter") << Qt::Key_Return << Qt::KeyboardModifiers() << "AdvEditC";
        QTest::newRow("Shift+Enter") << Qt::Key_Return << Qt::KeyboardModifiers(Qt::ShiftModifier) << "AdvEditF";
        QTest::newRow("Shift+Tab") << Qt::Key_Backtab << Qt::KeyboardModifiers(Qt::ShiftModifier) << "AdvEditF";
    }

    void theReleaseOfAFocusKeyReachesTheNextField()
    {
        QFETCH(Qt::Key, focusKey);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, receiver);
        start();
        auto* next = form->findChild<TAdvEdit*>(receiver);
        QSignalSpy kelvinUps(form->AdvEditK, &TAdvEdit::keyUp);
        QSignalSpy nextUps(next, &TAdvEdit::keyUp);
        QTest::keyClick(window(), focusKey, modifiers);
        QCOMPARE(focused(), next);
        QCOMPARE(next->selectedText(), next->text());
        QCOMPARE(kelvinUps.count(), 0);
        // The Shift held with the key is released there too.
        QCOMPARE(nextUps.count(), modifiers ? 2 : 1);
        // QTest releases the key before its modifier, so the first release counted is the focus
        // key's and Shift's comes second.
        QCOMPARE(nextUps.at(0).at(0).toInt(), int(focusKey));
    }

    void autoRepeatReleasesAreNotReleases()
    {
        start();
        QSignalSpy ups(form->AdvEditK, &TAdvEdit::keyUp);
        // A held key: presses two and three are marked as auto-repeat, and so are the two releases
        // between them. The first 4 replaces the selected 310.15 and the others add to it, with no
        // keyUp yet.
        for (int i = 0; i < 3; ++i) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_4, {}, QStringLiteral("4"), i > 0);
            QApplication::sendEvent(form->AdvEditK, &press);
            if (i < 2) {
                QKeyEvent repeatRelease(QEvent::KeyRelease, Qt::Key_4, {}, QStringLiteral("4"), true);
                QApplication::sendEvent(form->AdvEditK, &repeatRelease);
            }
        }
        QCOMPARE(ups.count(), 0);
        QCOMPARE(form->AdvEditK->text(), QStringLiteral("444"));
        // The one release that is no repeat emits keyUp and synchronises: 444 - 273.15 = 170.85.
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_4, {}, QStringLiteral("4"));
        QApplication::sendEvent(form->AdvEditK, &release);
        QCOMPARE(ups.count(), 1);
        QCOMPARE(form->AdvEditC->text(), QStringLiteral("170.85"));
    }

    void editingShortcutsDoNothing_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        const auto ctrl = Qt::KeyboardModifiers(Qt::ControlModifier);
        const auto alt = Qt::KeyboardModifiers(Qt::AltModifier);
        for (Qt::Key k : {Qt::Key_C, Qt::Key_V, Qt::Key_X, Qt::Key_Z, Qt::Key_Y, Qt::Key_K, Qt::Key_U, Qt::Key_W,
                          Qt::Key_D, Qt::Key_E, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_5})
            QTest::addRow("Ctrl+%s", qPrintable(QKeySequence(k).toString())) << k << ctrl;
        QTest::newRow("Ctrl+Shift+Z") << Qt::Key_Z << (ctrl | Qt::ShiftModifier);
        QTest::newRow("Alt+5") << Qt::Key_5 << alt;
        QTest::newRow("Alt+Backspace") << Qt::Key_Backspace << alt;
    }

    void editingShortcutsDoNothing()
    {
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        start();
        QGuiApplication::clipboard()->setText(QStringLiteral("42"));
        run(::key(Qt::Key_Tab));
        run(::key(Qt::Key_End));
        run(type("1")); // "37.001" is not possible: the decimals are full
        // One step left of the end puts the caret at 4, between the two decimals, with characters
        // on both sides for an unwanted deletion to take; 42 on the clipboard would show a paste.
        run(::key(Qt::Key_Left));
        QCOMPARE(form->AdvEditC->text(), QStringLiteral("37.00"));
        QTest::keyClick(window(), key, modifiers);
        QCOMPARE(form->AdvEditC->text(), QStringLiteral("37.00"));
        QCOMPARE(form->AdvEditC->cursorPosition(), 4);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("42"));
    }

    void copyAndCutKeys()
    {
        start();
        QGuiApplication::clipboard()->setText(QStringLiteral("none"));
        QTest::keyClick(window(), Qt::Key_Insert, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("310.15"));
        QCOMPARE(form->AdvEditK->text(), QStringLiteral("310.15"));
        run(key(Qt::Key_Home));
        // Shift+Right selects just the 3. Cutting it leaves 10.15, and the release synchronises at
        // once: 10.15 - 273.15 = -263.00.
        run(key(Qt::Key_Right, Qt::ShiftModifier));
        QTest::keyClick(window(), Qt::Key_Delete, Qt::ShiftModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("3"));
        QCOMPARE(form->AdvEditK->text(), QStringLiteral("10.15"));
        QCOMPARE(form->AdvEditC->text(), QStringLiteral("-263.00"));
    }

    void contextMenuIsTheEditMenuWithoutUndo()
    {
        start();
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), form->AdvEditK->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(form->AdvEditK, &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu != nullptr);
        QStringList enabled;
        // The names are gathered in menu order, and the comparison depends on it. Select All is
        // enabled though the whole text is selected already.
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator() && action->isEnabled())
                enabled << action->objectName();
        }
        // Nothing on the clipboard: no Paste either.
        QCOMPARE(enabled, (QStringList{"edit-cut", "edit-copy", "edit-delete", "select-all"}));
        // The menu taking the focus is no loss of focus: nothing reformatted.
        menu->close();
        QCOMPARE(focused(), form->AdvEditK);
    }

    void menuCutAndDeleteGoThroughTheRules()
    {
        start();
        run(key(Qt::Key_Tab));
        run(type("1.5"));
        run(key(Qt::Key_Home, Qt::ShiftModifier));
        triggerMenuAction(QStringLiteral("edit-cut"));
        QCOMPARE(form->AdvEditC->text(), QString());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("1.5"));
        triggerMenuAction(QStringLiteral("edit-paste"));
        // Typed, 1.5 stayed as it was; a paste is formatted to two decimals, so the same text
        // comes back as 1.50.
        QCOMPARE(form->AdvEditC->text(), QStringLiteral("1.50"));
    }

    void openingTheContextMenuDoesNotReformat()
    {
        start();
        run(key(Qt::Key_Tab));
        run(type("37.5"));
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), form->AdvEditC->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(form->AdvEditC, &event);
        QVERIFY(QApplication::activePopupWidget() != nullptr);
        // The focus goes to the popup here. If that counted as leaving the field, the text would
        // now be 37.50.
        QCOMPARE(form->AdvEditC->text(), QStringLiteral("37.5"));
        QApplication::activePopupWidget()->close();
        QCOMPARE(form->AdvEditC->text(), QStringLiteral("37.5"));
        QVERIFY(!form->AdvEditC->hasSelectedText());
    }

    void losingActivationReformats()
    {
        start();
        run(key(Qt::Key_Tab));
        run(type("37.5"));
        // A plain second window takes the activation away. Unlike the context menu, this is a real
        // loss of focus, so Celsius is reformatted.
        QWidget other;
        other.show();
        test_windows::ActivateOnQtSide(&other);
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QCOMPARE(form->AdvEditC->text(), QStringLiteral("37.50"));
        // Coming back is not the first activation: the values stay.
        test_windows::ActivateOnQtSide(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QCOMPARE(focused(), form->AdvEditC);
        QCOMPARE(texts(), (QStringList{"310.65", "37.50", "99.50"}));
        QCOMPARE(form->AdvEditC->selectedText(), QStringLiteral("37.50"));
    }

    void otherRoadsIntoTheTextAreClosed()
    {
        start();
        // Input methods.
        QInputMethodEvent compose;
        compose.setCommitString(QStringLiteral("9x"));
        QApplication::sendEvent(form->AdvEditK, &compose);
        QCOMPARE(form->AdvEditK->text(), QStringLiteral("310.15"));
        // Drops.
        QMimeData data;
        data.setText(QStringLiteral("12"));
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(form->AdvEditK, &enter);
        QVERIFY(!enter.isAccepted());
        // The drop is sent although the drag was refused, to show that the field turns it down on
        // its own as well.
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(form->AdvEditK, &drop);
        QCOMPARE(form->AdvEditK->text(), QStringLiteral("310.15"));
        // The line edit's own setter and an assistive technology's editing
        // calls end in text assignment like any text set whole.
        static_cast<QLineEdit*>(form->AdvEditC)->setText(QStringLiteral("12.5"));
        // QLineEdit::setText() is not virtual, so the call through the base class goes past any
        // setter of TAdvEdit; the field still has to format the result.
        QCOMPARE(form->AdvEditC->text(), QStringLiteral("12.50"));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(form->AdvEditF);
        QVERIFY(accessible != nullptr && accessible->editableTextInterface() != nullptr);
        // An x in front of the number makes a text that is no number. Set whole, such a text reads
        // 0 and shows as 0.00, where a refused paste would have left the old text.
        accessible->editableTextInterface()->insertText(0, QStringLiteral("x"));
        QCOMPARE(form->AdvEditF->text(), QStringLiteral("0.00"));
    }

    // The middle button pastes the primary selection, through the paste
    // rule, on a platform that has one (the X11 session checks that road
    // with a refused and a taken paste). On one that has none, such as this
    // test's, a middle click changes nothing: the field keeps its text,
    // caret and selection, and the clipboard is not pasted in its place.
    void middleClickPastesOnlyThePrimarySelection()
    {
        start();
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->setText(QStringLiteral("5"));
        const bool primary = clipboard->supportsSelection();
        if (primary)
            clipboard->setText(QStringLiteral("abc"), QClipboard::Selection);
        TAdvEdit* field = form->AdvEditK;
        const auto seen = [field] {
            return QStringList{field->text(), QString::number(field->cursorPosition()),
                               QString::number(field->selectionStart()), field->selectedText()};
        };
        const QStringList before = seen();
        QCOMPARE(before, (QStringList{"310.15", "6", "0", "310.15"}));
        QTest::mouseClick(field, Qt::MiddleButton, {}, QPoint(3, 10));
        if (primary)
            QCOMPARE(field->text(), QStringLiteral("310.15")); // "abc" is refused
        else
            QCOMPARE(seen(), before);
        QCOMPARE(form->AdvEditC->text(), QStringLiteral("37.00"));
        QCOMPARE(form->AdvEditF->text(), QStringLiteral("98.60"));
    }

    void pressOnTheSelectionPlacesTheCaretAtRelease()
    {
        start();
        QVERIFY(form->AdvEditK->hasSelectedText());
        const QPoint inside(14, 10); // over the second or third digit
        QTest::mousePress(form->AdvEditK, Qt::LeftButton, {}, inside);
        QCOMPARE(form->AdvEditK->selectedText(), QStringLiteral("310.15"));
        QTest::mouseRelease(form->AdvEditK, Qt::LeftButton, {}, inside);
        QVERIFY(!form->AdvEditK->hasSelectedText());
        QCOMPARE(form->AdvEditK->cursorPosition(), form->AdvEditK->cursorPositionAt(inside));
    }

    void bigAndHostilePastesStayNumbers_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("celsius");
        QTest::newRow("a megabyte of digits") << QString(1 << 20, QLatin1Char('9')) << "10000.00";
        // The length of 3 is given because a NUL would otherwise end the string. The digits beside
        // it are not picked out: the paste is refused whole and 37.00 stays.
        QTest::newRow("NUL") << QString::fromUtf16(u"1\u00002", 3) << "37.00";
        QTest::newRow("non-ASCII") << QStringLiteral("\u00b0\u00b2") << "37.00";
        QTest::newRow("random bytes") << QString::fromLatin1(QByteArray("\x01\xff\x7f-\x80", 5)) << "37.00";
    }

    // Every decimal digit Qt's Unicode tables know, typed (as a key's text)
    // or pasted, is the ASCII digit of its value; numbers of other kinds
    // (superscripts, circled, Roman, fractions) are no digits.
    void everyDecimalDigitIsTheAsciiDigitOfItsValue()
    {
        start();
        TAdvEdit* field = form->AdvEditK;
        int digits = 0;
        QStringList wrong;
        // Goes through every code point up to the end of Unicode. Those above 0xffff become two
        // UTF-16 units in the text, so typing and pasting have to handle pairs too.
        for (char32_t ch = 0; ch <= 0x10ffff; ++ch) {
            if (QChar::category(ch) != QChar::Number_DecimalDigit)
                continue;
            ++digits;
            const QString text = QString::fromUcs4(&ch, 1);
            const QString ascii = QString::number(QChar::digitValue(ch));
            field->setState(numeric_field::State{});
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, {}, text);
            QApplication::sendEvent(field, &press);
            const QString typed = field->text();
            field->setState(numeric_field::State{});
            QGuiApplication::clipboard()->setText(text);
            field->pasteFromClipboard();
            // Typed text stays bare while a paste is formatted: a digit of value 5 must give "5"
            // and then "5.00". Failures are gathered, to name up to ten at once instead of
            // stopping at the first.
            if (typed != ascii || field->text() != ascii + QStringLiteral(".00"))
                wrong << QStringLiteral("U+%1 typed \"%2\", pasted \"%3\"")
                             .arg(uint(ch), 4, 16, QLatin1Char('0'))
                             .arg(typed, field->text());
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.mid(0, 10).join(QStringLiteral("; "))));
        // The ASCII ten, and those of several dozen scripts.
        QVERIFY2(digits > 500, qPrintable(QString::number(digits)));
        // These have numeric values but are not in the decimal digit category, so the press must
        // leave the emptied field empty.
        for (const char32_t other : {U'\u00b2', U'\u2460', U'\u2167', U'\u00bd', U'\u0f2a'}) {
            field->setState(numeric_field::State{});
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, {}, QString::fromUcs4(&other, 1));
            QApplication::sendEvent(field, &press);
            QCOMPARE(field->text(), QString());
        }
    }

    // The Escape that closes the field's context menu (its press closes it,
    // its release reaches the field) is no undo; the next one is. (Here the
    // keys go to the field itself: the offscreen platform gives no window
    // the activation back when a popup closes; the X11 session presses them
    // on a real keyboard.)
    void escapeThatClosesTheContextMenuIsNoUndo()
    {
        start();
        run(key(Qt::Key_Tab));
        run(type("12"));
        TAdvEdit* field = form->AdvEditC;
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), field->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(field, &event);
        QWidget* menu = QApplication::activePopupWidget();
        QVERIFY(menu != nullptr);
        QTest::keyPress(menu, Qt::Key_Escape);
        QVERIFY(!menu->isVisible());
        QTest::keyRelease(field, Qt::Key_Escape);
        // The release synchronised from the typed 12 and left it alone. The next Escape is pressed
        // in the field itself and brings back 37.00, the text on entry.
        QCOMPARE(texts(), (QStringList{"285.15", "12", "53.60"}));
        QTest::keyClick(field, Qt::Key_Escape);
        QCOMPARE(texts(), (QStringList{"310.15", "37.00", "98.60"}));
        QCOMPARE(field->selectedText(), QStringLiteral("37.00"));
    }

    void bigAndHostilePastesStayNumbers()
    {
        QFETCH(QString, clipboard);
        QFETCH(QString, celsius);
        start();
        run(key(Qt::Key_Tab));
        // By key and not through the menu: clamping waits for a key release, and the row of nines
        // needs it to come down to 10000.00.
        run(shiftInsert(clipboard));
        QCOMPARE(form->AdvEditC->text(), celsius);
    }
};

QTEST_MAIN(TypingTest)
#include "typing_test.moc"
