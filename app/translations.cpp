#include "app/translations.h"

#include "programfacts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace translations {

namespace {

bool wantsEnglish(const QStringList& languages)
{
    if (languages.isEmpty())
        return true;
    const QString first = languages.constFirst();
    return first == QLatin1String("C") || first == QLatin1String("en") || first.startsWith(QLatin1String("en-")) ||
           first.startsWith(QLatin1String("en_"));
}

} // namespace

void Load(QCoreApplication& application)
{
    const QLocale locale = QLocale::system();
    if (wantsEnglish(locale.uiLanguages()))
        return;
    // Owned by the application object, so that they live as long as it.
    auto* ours = new QTranslator(&application);
    if (!ours->load(locale, QString::fromLatin1(program_facts::kProgram), QStringLiteral("_"),
                    QStringLiteral(":/i18n"))) {
        // A language the program does not speak: all of it stays English,
        // the edit menu too.
        delete ours;
        return;
    }
    QCoreApplication::installTranslator(ours);
    auto* qt = new QTranslator(&application);
#if defined(OSTRA_QT_TRANSLATIONS_BUILT_IN)
    // Built into the program beside ours: Windows has no Qt folder of its own.
    const QString qtTranslations = QStringLiteral(":/i18n");
#else
    const QString qtTranslations = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#endif
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), qtTranslations))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
}

} // namespace translations
