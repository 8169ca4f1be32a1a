// Every locale Qt knows, as a session's regional settings: the separators
// the program takes from it are ones a field's keys type (the decimal
// separator) and the carried faces draw (both), and a number typed with them
// into the Celsius field converts as anywhere else.

#include "app/fontsetup.h"
#include "ui/controls/carriedfonts.h"
#include "ui/converter/Unit2.h"
#include "tests/support/qt_warnings.h"

#include <QRawFont>
#include <QResource>
#include <QtTest>

#include <memory>

namespace {

// uncompressedData() gives the plain file bytes whether or not the resource is stored compressed,
// and QRawFont can read only a plain font file.
QByteArray resourceBytes(const QString& path)
{
    const QResource resource(path);
    return resource.uncompressedData();
}

} // namespace

class EveryLocaleTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { carried_fonts::Register(); }
    void init() { qt_warnings::FailOnWarningsBut({qt_warnings::kNoWindowMasks}); }

    void separatorsCanBeTypedAndDrawn_data()
    {
        QTest::addColumn<QLocale>("locale");
        // A locale's name() holds language and territory but no script, so the script code is
        // added to keep apart rows that differ only in it.
        for (const QLocale& locale :
             QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory))
            QTest::newRow(qPrintable(locale.name() + QLatin1Char(' ') + QLocale::scriptToCode(locale.script())))
                << locale;
    }

    void separatorsCanBeTypedAndDrawn()
    {
        QFETCH(QLocale, locale);
        const numeric_field::Separators separators = TAdvEdit::separatorsFor(locale);
        const QChar dec(separators.decimal);
        const QChar thou(separators.thousands);
        QVERIFY2(
            dec == QLatin1Char('.') || dec == QLatin1Char(','),
            qPrintable(QStringLiteral("decimal separator U+%1").arg(uint{dec.unicode()}, 4, 16, QLatin1Char('0'))));
        QVERIFY(thou != dec);
        // QRawFont does no font fallback, so each carried face has to hold both characters itself;
        // a glyph found in some other font does not count.
        for (const QString& face : carried_fonts::Faces()) {
            const QRawFont font(resourceBytes(face), 12);
            QVERIFY(font.isValid());
            for (const QChar c : {dec, thou})
                QVERIFY2(
                    font.supportsCharacter(c),
                    qPrintable(face + QStringLiteral(" lacks U+%1").arg(uint{c.unicode()}, 4, 16, QLatin1Char('0'))));
        }

        // The form takes the row's separators through its constructor, so the application's
        // default locale need not be changed from row to row.
        const auto form = std::make_unique<TVarnikform>(separators);
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        // These keys go to the window, not to a field, so the window must be active first; one Tab
        // from the initial focus then has to land on the Celsius field.
        QTest::keyClick(form->windowHandle(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form->AdvEditC);
        const Qt::Key separatorKey = dec == QLatin1Char(',') ? Qt::Key_Comma : Qt::Key_Period;
        QTest::keyClick(form->windowHandle(), Qt::Key_1, Qt::NoModifier);
        QTest::keyClick(form->windowHandle(), separatorKey, Qt::NoModifier);
        QTest::keyClick(form->windowHandle(), Qt::Key_5, Qt::NoModifier);
        QCOMPARE(form->AdvEditC->text(), QStringLiteral("1") + dec + QStringLiteral("5"));
        // 1.5 C is 1.5 + 273.15 = 274.65 K and 1.5 * 1.8 + 32 = 34.7 F. The typed field stays as
        // typed, while the converted ones are filled up to two decimals. All stay below 1000, so
        // no thousands separator is needed.
        QCOMPARE(form->AdvEditK->text(), QStringLiteral("274") + dec + QStringLiteral("65"));
        QCOMPARE(form->AdvEditF->text(), QStringLiteral("34") + dec + QStringLiteral("70"));
    }
};

QTEST_MAIN(EveryLocaleTest)
#include "every_locale_test.moc"
