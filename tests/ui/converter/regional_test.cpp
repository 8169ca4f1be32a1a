// The separators come from the user's regional settings (LC_ALL, LC_NUMERIC,
// LANG); each run of this test sets them and says what it expects in
// EXPECTED_SEPARATORS: the decimal separator, then the thousands separator.

#include "app/startup.h"
#include "ui/about/About.h"
#include "ui/converter/Unit2.h"
#include "tests/support/program_windows.h"
#include "tests/support/qt_warnings.h"

#include <QtTest>

class RegionalTest : public QObject {
    Q_OBJECT

private slots:
    void init() { qt_warnings::FailOnWarningsBut({qt_warnings::kNoWindowMasks}); }

    void storedValuesShowInTheRegionalFormatBeforeAnyActivation()
    {
        // A desktop may never activate the new window (focus-stealing
        // prevention, no window manager): the fields must read right from
        // the first paint on, without the first activation's rewrite.
        const QString dec = qEnvironmentVariable("EXPECTED_SEPARATORS").left(1);
        QCOMPARE(dec.size(), 1);
        auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
        startup::SetUpApplication(*application);
        const test_windows::ProgramWindows windows;
        const QStringList expected = {"310" + dec + "15", "37" + dec + "00", "98" + dec + "60"};
        const QList<TAdvEdit*> fields = {Varnikform->AdvEditK, Varnikform->AdvEditC, Varnikform->AdvEditF};
        const QList<double> values = {310.15, 37.0, 98.6};
        const QImage firstPaint = Varnikform->grab().toImage();
        QVERIFY(!firstPaint.isNull());
        QVERIFY(!Varnikform->isActiveWindow());
        for (int i = 0; i < fields.size(); ++i) {
            QCOMPARE(fields[i]->text(), expected[i]);
            QCOMPARE(fields[i]->ReadValue(), values[i]);
        }
        // What the first paint showed is what the fields say.
        auto* plain = new TAdvEdit(Varnikform);
        plain->setSeparators(fields[0]->separators());
        plain->setFont(fields[0]->font());
        plain->setGeometry(fields[0]->geometry());
        plain->setText(expected[0]);
        plain->setCursorPosition(0);
        fields[0]->hide();
        QCOMPARE(Varnikform->grab().toImage(), firstPaint);
    }

    void separatorsFollowTheRegionalSettings()
    {
        const QString expected = qEnvironmentVariable("EXPECTED_SEPARATORS");
        QCOMPARE(expected.size(), 2);
        auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
        startup::SetUpApplication(*application);
        const numeric_field::Separators separators = TAdvEdit::regionalSeparators();
        QCOMPARE(QChar(separators.decimal), expected.at(0));
        QCOMPARE(QChar(separators.thousands), expected.at(1));

        const test_windows::ProgramWindows windows;
        for (const TAdvEdit* field : {Varnikform->AdvEditK, Varnikform->AdvEditC, Varnikform->AdvEditF})
            QCOMPARE(field->separators(), separators);
        Varnikform->show();
        QVERIFY(QTest::qWaitForWindowActive(Varnikform));
        const QString dec = expected.left(1);
        QCOMPARE(Varnikform->AdvEditK->text(), "310" + dec + "15");
        // The keypad's decimal key types the regional separator in Celsius.
        QTest::keyClick(Varnikform->windowHandle(), Qt::Key_Tab);
        QTest::keyClick(Varnikform->windowHandle(), Qt::Key_1);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Period, Qt::KeypadModifier, QStringLiteral("."));
        QApplication::sendEvent(Varnikform->AdvEditC, &press);
        QTest::keyClick(Varnikform->windowHandle(), Qt::Key_5);
        QCOMPARE(Varnikform->AdvEditC->text(), "1" + dec + "5");
        QCOMPARE(Varnikform->AdvEditK->text(), "274" + dec + "65");
    }

    void aChangeOfTheRegionalSettingsReachesEveryField()
    {
        // A window made with the other pair gets the regional one when the
        // settings change; the texts stay as they are until the next key.
        const numeric_field::Separators regional = TAdvEdit::regionalSeparators();
        const numeric_field::Separators other{regional.thousands, regional.decimal};
        TVarnikform form(other);
        const QList<TAdvEdit*> fields = {form.AdvEditK, form.AdvEditC, form.AdvEditF};
        const QString before = fields[0]->text();
        for (const TAdvEdit* field : fields)
            QCOMPARE(field->separators(), other);
        QEvent change(QEvent::LocaleChange);
        QApplication::sendEvent(&form, &change);
        for (const TAdvEdit* field : fields)
            QCOMPARE(field->separators(), regional);
        QCOMPARE(fields[0]->text(), before);
        fields[0]->WriteValue(1.5);
        QCOMPARE(fields[0]->text(), QStringLiteral("1") + QChar(regional.decimal) + QStringLiteral("50"));
    }
};

QTEST_MAIN(RegionalTest)
#include "regional_test.moc"
