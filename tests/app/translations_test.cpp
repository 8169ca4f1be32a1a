// The program speaks the session's language (LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG) where it has a translation, English otherwise, and
// keeps numbers in the regional format of their own settings. Each run sets
// the session and says what it expects: EXPECTED_TRANSLATED (1 or 0) and
// EXPECTED_DECIMAL (the decimal separator of the fields).

#include "app/startup.h"
#include "app/translations.h"
#include "ui/about/About.h"
#include "ui/converter/Unit2.h"
#include "tests/support/program_windows.h"
#include "tests/support/qt_warnings.h"

#include "harness_facts.h"
#include "programfacts.h"

#include <QTranslator>
#include <QtTest>

class TranslationsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { qt_warnings::FailOnWarningsBut({}); }

    void theSessionsLanguageAndNumbers()
    {
        const bool expectTranslated = qEnvironmentVariable("EXPECTED_TRANSLATED") == QLatin1String("1");
        const QString decimal = qEnvironmentVariable("EXPECTED_DECIMAL");
        QCOMPARE(decimal.size(), 1);

        auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
        translations::Load(*application);
        // An English, C or untranslated session carries no translator at all.
        const QList<QTranslator*> loaded = application->findChildren<QTranslator*>();
        QCOMPARE(!loaded.isEmpty(), expectTranslated);

        startup::SetUpApplication(*application);
        const test_windows::ProgramWindows windows;
        // The About box's caption as the program makes it untranslated.
        const QString englishTitle = QString::fromUtf16(harness_facts::kAboutCaption);
        QCOMPARE(AboutBox->windowTitle() != englishTitle, expectTranslated);
        QCOMPARE(Varnikform->AdvEditC->accessibleName() != QLatin1String("Degrees Celsius"), expectTranslated);
        // Names and symbols stay as they are in every language: the product
        // name is the program's display name, in the caption too.
        const QString displayName = QString::fromUtf8(program_facts::kDisplayName);
        QCOMPARE(AboutBox->ProductNameLabel->text(), displayName);
        QCOMPARE(Varnikform->LabelC->text(), QStringLiteral("°C"));
        QVERIFY(AboutBox->windowTitle().endsWith(displayName));
        if (expectTranslated) {
            // What Qt draws itself speaks the language too: the edit menu.
            QVERIFY(QCoreApplication::translate("QLineEdit", "Select All") != QLatin1String("Select All"));
        }
        // Numbers follow their own setting, whatever the language.
        QCOMPARE(Varnikform->AdvEditK->text(), "310" + decimal + "15");
    }
};

QTEST_MAIN(TranslationsTest)
#include "translations_test.moc"
