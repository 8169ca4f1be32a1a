// The converter window as it is created from its stored description: place,
// shape, controls, focus order and dragging.

#include "core/regiondata.h"
#include "ui/converter/Unit2.h"
#include "tests/support/qt_warnings.h"

#include "harness_facts.h"

#include <QFile>
#include <QSignalSpy>
#include <QtTest>

#include <cstdint>
#include <memory>

// Checks one window object from construction to closing, through its public widgets rather than
// through screenshots. Each test function, and each row of a data-driven one, gets a new unshown
// form from init() and loses it in cleanup(), so no focus, position or text carries over. Tests of
// stored properties read the form as constructed, while those of focus, keys and mouse call
// showForm() first, because they need an active window. Functions ending in _data supply the rows
// that the function of the same base name fetches by column name.
class VarnikformTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TVarnikform> form;

    // Waits until the window is active, since QApplication::focusWidget() and key presses depend
    // on that. A failing QVERIFY returns from this helper only: the failure is recorded, and the
    // calling test goes on.
    void showForm()
    {
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }

private slots:
    void init()
    {
        qt_warnings::FailOnWarningsBut({qt_warnings::kNoWindowMasks});
        // The first separator is the decimal one, the second the thousands one, so the expected
        // texts in most tests read like "310.15".
        form = std::make_unique<TVarnikform>(numeric_field::Separators{u'.', u','});
    }
    // Runs after failed tests too, so a test that stops half way through a drag still leaves
    // nothing behind for the next.
    void cleanup() { form.reset(); }

    void windowIsBorderlessFixedAndAtItsPlace()
    {
        QVERIFY(form->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(form->isWindow());
        // The window's fixed size and place, stated here and nowhere else in
        // the tests: everything else reads them from what the program itself
        // gives the harness (harness_facts).
        QCOMPARE(form->size(), QSize(202, 333));
        // With minimum and maximum both equal to the size, the window cannot be resized by layout
        // or by the user.
        QCOMPARE(form->minimumSize(), QSize(202, 333));
        QCOMPARE(form->maximumSize(), QSize(202, 333));
        QCOMPARE(form->pos(), QPoint(182, 106));
        QCOMPARE(form->objectName(), QStringLiteral("Varnikform"));
        // The stored caption is kept but shown nowhere.
        QVERIFY(form->windowTitle().isEmpty());
        QCOMPARE(form->property("Caption").toString(), QStringLiteral("Varnikform"));
        // Nothing here has called show(), so this proves that constructing the form does not
        // display it.
        QVERIFY(!form->isVisible());
    }

    // Boxes are x, y, width and height relative to the form: the quit button at 126, 256 with 23 x
    // 22 covers x 126 to 148 and y 256 to 277.
    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QRect>("geometry");
        // Each control's fixed class and box, stated here and nowhere else in
        // the tests (everything else reads them from harness_facts).
        // clang-format off
        QTest::newRow("skin") << "CoolForm1" << "TCoolForm" << QRect(0, 0, 202, 333);
        QTest::newRow("kelvin unit") << "Label1" << "TLabel" << QRect(120, 54, 20, 15);
        QTest::newRow("celsius unit") << "LabelC" << "TLabel" << QRect(120, 114, 20, 15);
        QTest::newRow("fahrenheit unit") << "LabelF" << "TLabel" << QRect(120, 174, 20, 15);
        QTest::newRow("quit") << "SpeedButton1" << "TSpeedButton" << QRect(126, 256, 23, 22);
        QTest::newRow("help") << "SpeedButton2" << "TSpeedButton" << QRect(54, 256, 23, 22);
        QTest::newRow("kelvin") << "AdvEditK" << "TAdvEdit" << QRect(69, 50, 51, 21);
        QTest::newRow("celsius") << "AdvEditC" << "TAdvEdit" << QRect(69, 110, 51, 21);
        // One pixel narrower than the other two fields, 50 against 51.
        QTest::newRow("fahrenheit") << "AdvEditF" << "TAdvEdit" << QRect(69, 170, 50, 21);
        // clang-format on
    }

    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, className);
        QFETCH(QRect, geometry);
        // The search goes through all descendants, so finding the name does not yet prove a direct
        // child; the parent check below does, and it also makes the geometry relative to the form.
        auto* control = form->findChild<QWidget*>(name);
        QVERIFY(control != nullptr);
        // The meta-object gives the class actually created, so a subclass with its own Q_OBJECT
        // would fail here even though it could be used as a TLabel or TAdvEdit.
        QCOMPARE(QString::fromLatin1(control->metaObject()->className()), className);
        QCOMPARE(control->parentWidget(), form.get());
        QCOMPARE(control->geometry(), geometry);
    }

    // The order of children() is also the stacking order of sibling widgets: the skin, being
    // first, lies beneath the labels, buttons and fields. Raising or lowering a control would
    // change this list.
    void controlsAreCreatedInTheStoredOrder()
    {
        QStringList names;
        for (QObject* child : form->children()) {
            // A form may own objects that are not widgets; they are passed over so that only
            // controls are compared.
            if (child->isWidgetType())
                names << child->objectName();
        }
        QCOMPARE(names, QStringList({"CoolForm1", "Label1", "LabelC", "LabelF", "SpeedButton1", "SpeedButton2",
                                     "AdvEditK", "AdvEditC", "AdvEditF"}));
    }

    void labelsAreBoldFixedAndTransparent()
    {
        const QList<std::pair<TLabel*, QString>> labels = {{form->Label1, QStringLiteral("\u00b0K")},
                                                           {form->LabelC, QStringLiteral("\u00b0C")},
                                                           {form->LabelF, QStringLiteral("\u00b0F")}};
        for (const auto& [label, caption] : labels) {
            QCOMPARE(label->text(), caption);
            QVERIFY(label->font().bold());
            // pixelSize() is -1 for a font set in points, so this also requires the size to be
            // given in pixels.
            QCOMPARE(label->font().pixelSize(), 15);
            QCOMPARE(label->minimumSize(), QSize(20, 15));
            QCOMPARE(label->maximumSize(), QSize(20, 15));
            QVERIFY(!label->autoFillBackground());
            QCOMPARE(label->focusPolicy(), Qt::NoFocus);
        }
    }

    void buttonsAreFlatPicturesWithoutFocus()
    {
        for (TSpeedButton* button : {form->SpeedButton1, form->SpeedButton2}) {
            QVERIFY(button->autoRaise());
            QCOMPARE(button->focusPolicy(), Qt::NoFocus);
            QCOMPARE(button->iconSize(), QSize(18, 18));
            // Asks for the icon's normal state at the size the button shows, so the pixel
            // coordinates used below run from 0 to 17 both ways.
            const QImage normal = button->icon().pixmap(QSize(18, 18)).toImage();
            QVERIFY(!normal.isNull());
            // The olive key colour is see-through, the sign itself is not.
            QCOMPARE(qAlpha(normal.pixel(0, 17)), 0);
            QVERIFY(normal.hasAlphaChannel());
            // Counts fully opaque pixels among the 324 of the frame. More than 20 must remain, so
            // a picture that became wholly transparent along with its key colour fails.
            int opaque = 0;
            for (int y = 0; y < 18; ++y)
                for (int x = 0; x < 18; ++x)
                    opaque += qAlpha(normal.pixel(x, y)) == 255;
            QVERIFY(opaque > 20);
        }
    }

    void fieldsHoldTheirSettingsAndTexts()
    {
        // Kelvin is the one field that takes no sign and does not use the Excel-style decimal
        // separator; the other two have both switched on.
        QVERIFY(!form->AdvEditK->isSigned());
        QVERIFY(!form->AdvEditK->excelStyleDecimalSeparator());
        for (TAdvEdit* field : {form->AdvEditC, form->AdvEditF}) {
            QVERIFY(field->isSigned());
            QVERIFY(field->excelStyleDecimalSeparator());
        }
        for (TAdvEdit* field : {form->AdvEditK, form->AdvEditC, form->AdvEditF}) {
            QCOMPARE(field->precision(), 2);
            QVERIFY(!field->acceptDrops());
            QVERIFY(!field->testAttribute(Qt::WA_InputMethodEnabled));
        }
        // The three texts are one temperature: 37.00 + 273.15 = 310.15, and 37.00 x 1.8 + 32 =
        // 98.60.
        QCOMPARE(form->AdvEditK->text(), QStringLiteral("310.15"));
        QCOMPARE(form->AdvEditC->text(), QStringLiteral("37.00"));
        QCOMPARE(form->AdvEditF->text(), QStringLiteral("98.60"));
    }

    void storedTextsAreNumbersShownInTheRegionalFormat()
    {
        // The stored "310.15" is a number written as form files write them:
        // with "," as decimal separator and "." for thousands it shows as
        // "310,15" from the start, before the window was ever activated.
        TVarnikform commaForm(numeric_field::Separators{u',', u'.'});
        QCOMPARE(commaForm.AdvEditK->text(), QStringLiteral("310,15"));
        QCOMPARE(commaForm.AdvEditC->text(), QStringLiteral("37,00"));
        QCOMPARE(commaForm.AdvEditF->text(), QStringLiteral("98,60"));
        // The stored text keeps its point whatever the separators are; only the displayed text is
        // converted.
        QCOMPARE(commaForm.AdvEditK->initialText(), QStringLiteral("310.15"));
        // Reading gives back the same number from "310,15". Taking the point of the stored text
        // for a thousands separator would have lost the decimals.
        QCOMPARE(commaForm.AdvEditK->ReadValue(), 310.15);
        commaForm.show();
        QVERIFY(QTest::qWaitForWindowActive(&commaForm));
        // The same texts again, now after activation: showing and focusing the window must not
        // reformat them.
        QCOMPARE(commaForm.AdvEditK->text(), QStringLiteral("310,15"));
        QCOMPARE(commaForm.AdvEditC->text(), QStringLiteral("37,00"));
        QCOMPARE(commaForm.AdvEditF->text(), QStringLiteral("98,60"));
    }

    // Each string holds the decimal separator first and the thousands separator second. Every
    // character used is a single UTF-16 unit, which lets the test pick them out by index.
    void storedTextsAreAsInAFieldGivenItsSeparatorsFirst_data()
    {
        QTest::addColumn<QString>("separators");
        QTest::newRow("point, comma") << QStringLiteral(".,");
        QTest::newRow("comma, point") << QStringLiteral(",.");
        QTest::newRow("comma, narrow space") << QStringLiteral(",\u202f");
        QTest::newRow("point, apostrophe") << QStringLiteral(".\u2019");
    }

    // The window hands its fields their separators once the form has made
    // them: each field is then as one given the pair before its stored text,
    // text, caret, selection, undo and all.
    void storedTextsAreAsInAFieldGivenItsSeparatorsFirst()
    {
        QFETCH(QString, separators);
        const numeric_field::Separators pair{separators.at(0).unicode(), separators.at(1).unicode()};
        // Never shown, so caret, selection and undo state are compared as construction left them,
        // before focus can select anything.
        const TVarnikform window(pair);
        for (const TAdvEdit* field : {window.AdvEditK, window.AdvEditC, window.AdvEditF}) {
            // The reference field, new for each comparison. Its settings are copied from the
            // window's field, so a difference can come only from how the text was set; the
            // separators must go in first and the text last.
            TAdvEdit alone;
            alone.setSeparators(pair);
            alone.setSigned(field->isSigned());
            alone.setPrecision(field->precision());
            alone.setExcelStyleDecimalSeparator(field->excelStyleDecimalSeparator());
            alone.setInitialText(field->initialText());
            QCOMPARE(field->separators(), pair);
            QCOMPARE(field->text(), alone.text());
            QCOMPARE(field->cursorPosition(), alone.cursorPosition());
            QCOMPARE(field->selectedText(), alone.selectedText());
            QCOMPARE(field->entryText(), alone.entryText());
            // Compares the two fields with each other and fixes no value: undo may be available or
            // not, as long as both agree.
            QCOMPARE(field->isUndoAvailable(), alone.isUndoAvailable());
            QCOMPARE(field->isModified(), alone.isModified());
        }
    }

    void windowIsCutToTheStoredRegion()
    {
        QFile file(QStringLiteral(":/skin/region.bin"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const auto parsed = region_data::Parse(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                                         static_cast<std::size_t>(bytes.size())));
        // Must come before parsed is dereferenced, as an unreadable region yields no value.
        QVERIFY(parsed.has_value());
        // The stored rectangles lie inside the window and are not empty, so
        // each is its corners, right and bottom exclusive.
        QRegion expected;
        for (const auto& r : parsed->rects) {
            QVERIFY(r.left >= 0 && r.top >= 0 && r.right > r.left && r.bottom > r.top);
            QVERIFY(r.right <= 202 && r.bottom <= 333);
            // QRect built from two points includes both corners, hence the minus one: left 20 and
            // right 180 give columns 20 to 179, a width of 160.
            expected += QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
        }

        QCOMPARE(form->mask(), expected);
        QCOMPARE(form->CoolForm1->storedRegion(), expected);
        // The region spans x 20 to 179 and y 2 to 327, which leaves a margin on every side of the
        // 202 x 333 window.
        QCOMPARE(form->mask().boundingRect(), QRect(20, 2, 160, 326));
        for (QWidget* control : form->findChildren<QWidget*>()) {
            // QRegion::contains() with a rectangle is true as soon as the two overlap, so this
            // establishes that some part of each control is within the cut shape.
            if (control != form->CoolForm1)
                QVERIFY2(form->mask().contains(control->geometry()), qPrintable(control->objectName()));
        }
        // The first and last pixel of the window, top left and bottom right, both outside the
        // shape.
        QVERIFY(!form->mask().contains(QPoint(0, 0)));
        QVERIFY(!form->mask().contains(QPoint(201, 332)));
    }

    void startsWithTheKelvinTextSelected()
    {
        showForm();
        QCOMPARE(QApplication::focusWidget(), form->AdvEditK);
        QCOMPARE(form->AdvEditK->selectedText(), QStringLiteral("310.15"));
        QCOMPARE(form->AdvEditK->entryText(), QStringLiteral("310.15"));
    }

    // Each list names the focused field after the first, second and third key press, starting from
    // AdvEditK. Three presses go once round the fields, so the last entry shows the wrap.
    void tabOrderWrapsAndIgnoresCtrlAndAlt_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QStringList>("visited");
        QTest::newRow("tab") << Qt::Key_Tab << Qt::KeyboardModifiers()
                             << QStringList{"AdvEditC", "AdvEditF", "AdvEditK"};
        // Qt reports Shift+Tab as Key_Backtab with the shift modifier, so the row sends that and
        // not Key_Tab.
        QTest::newRow("shift+tab") << Qt::Key_Backtab << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                   << QStringList{"AdvEditF", "AdvEditC", "AdvEditK"};
        QTest::newRow("ctrl+tab") << Qt::Key_Tab << Qt::KeyboardModifiers(Qt::ControlModifier)
                                  << QStringList{"AdvEditK", "AdvEditK", "AdvEditK"};
        QTest::newRow("alt+tab") << Qt::Key_Tab << Qt::KeyboardModifiers(Qt::AltModifier)
                                 << QStringList{"AdvEditK", "AdvEditK", "AdvEditK"};
    }

    void tabOrderWrapsAndIgnoresCtrlAndAlt()
    {
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QStringList, visited);
        showForm();
        for (const QString& name : visited) {
            // The focused widget is looked up anew on each pass, so every key goes to the field
            // the previous one reached.
            QTest::keyClick(QApplication::focusWidget(), key, modifiers);
            QCOMPARE(QApplication::focusWidget()->objectName(), name);
        }
    }

    void clickingAButtonLeavesTheFocusWhereItWas()
    {
        showForm();
        // Moves away from AdvEditK, the field focused at start; otherwise a focus reset to the
        // first field would look like an unchanged one.
        form->AdvEditC->setFocus(Qt::MouseFocusReason);
        QTest::mouseClick(form->SpeedButton2, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), form->AdvEditC);
    }

    void pressOnTheSkinMovesTheWindow()
    {
        showForm();
        QSignalSpy started(form->CoolForm1, &TCoolForm::moveStarted);
        // Taken after showing, so the later comparison measures the drag alone.
        const QPoint before = form->pos();
        const QPoint onBulb = harness_facts::kOnTheBulb;
        QTest::mousePress(form->CoolForm1, Qt::LeftButton, {}, onBulb);
        QCOMPARE(started.count(), 1);
        // Offscreen there is no move from the desktop: the window follows the
        // pointer itself.
        QCOMPARE(started.at(0).at(0).toBool(), false);
        QVERIFY(form->CoolForm1->followingPointer());
        // A move as it arrives during a drag: no button changed, the left one held. Local and
        // global positions are both shifted by 30, 20, and the window must move by the same
        // amount.
        QMouseEvent move(QEvent::MouseMove, QPointF(onBulb + QPoint(30, 20)),
                         QPointF(form->mapToGlobal(onBulb) + QPoint(30, 20)), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(form->CoolForm1, &move);
        QCOMPARE(form->pos(), before + QPoint(30, 20));
        QTest::mouseRelease(form->CoolForm1, Qt::LeftButton, {}, onBulb + QPoint(30, 20));
        QVERIFY(!form->CoolForm1->followingPointer());
    }

    void pressesElsewhereMoveNothing_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("label") << "LabelC" << Qt::LeftButton;
        // The right button, because a left press and release here would be a click that closes the
        // window.
        QTest::newRow("quit button") << "SpeedButton1" << Qt::RightButton;
        QTest::newRow("help button") << "SpeedButton2" << Qt::LeftButton;
        QTest::newRow("field") << "AdvEditF" << Qt::LeftButton;
        // On the skin itself only the left button may start a move; this row and the next cover
        // the other two.
        QTest::newRow("skin, right button") << "CoolForm1" << Qt::RightButton;
        QTest::newRow("skin, middle button") << "CoolForm1" << Qt::MiddleButton;
    }

    void pressesElsewhereMoveNothing()
    {
        QFETCH(QString, target);
        QFETCH(Qt::MouseButton, button);
        showForm();
        QSignalSpy started(form->CoolForm1, &TCoolForm::moveStarted);
        auto* widget = form->findChild<QWidget*>(target);
        const QPoint place = form->pos();
        // The point is relative to the target and inside even the smallest box, the 20 x 15 label.
        // With the release that follows, left-button rows perform a whole click.
        QTest::mousePress(widget, button, {}, QPoint(5, 5));
        QTest::mouseRelease(widget, button, {}, QPoint(5, 5));
        QCOMPARE(started.count(), 0);
        QCOMPARE(form->pos(), place);
        QVERIFY(!form->CoolForm1->followingPointer());
    }

    void quitClosesTheWindow()
    {
        showForm();
        QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
        // The form is still owned by the unique_ptr and is queried after closing, so quitting must
        // hide the window without deleting the object.
        QVERIFY(!form->isVisible());
    }
};

// Creates the application object and runs the private slots. The .moc include below is needed
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(VarnikformTest)
#include "varnikform_test.moc"
