// The windows are drawn in the faces the program carries, whatever fonts the
// machine has and whatever its user set: grabs of both windows, the field's
// edit menu and a tooltip made with the machine's own font set-up, without its
// Liberation files, with another face posing as Liberation Sans, and with a
// user's own fontconfig file that sets other rendering, are identical. Every
// character of every text the program shows, in every language, is in the
// carried faces.
//
// Fontconfig reads its configuration once per process, so every set-up is
// drawn by a child process: this program run again with
// CARRIED_FONTS_GRAB_INTO naming the folder for its grabs.

#include "app/fontsetup.h"
#include "app/startup.h"
#include "app/translations.h"
#include "ui/about/About.h"
#include "ui/controls/carriedfonts.h"
#include "ui/converter/Unit2.h"
#include "tests/support/program_windows.h"
#include "tests/support/qt_warnings.h"

#include "programfacts.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QLibraryInfo>
#include <QMenu>
#include <QProcess>
#include <QRawFont>
#include <QResource>
#include <QTemporaryDir>
#include <QToolTip>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

#include <fontconfig/fontconfig.h>

namespace {

constexpr char kGrabInto[] = "CARRIED_FONTS_GRAB_INTO";

QByteArray resourceBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The table that tells one face file from another: its checksum and dates.
QByteArray headTable(const QFont& font)
{
    return QRawFont::fromFont(font).fontTable("head");
}

QList<QWidget*> textControls(QWidget* window)
{
    QList<QWidget*> controls;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window)
            continue; // the About box, a child of the converter, is walked by itself
        if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w))
            controls << w;
    }
    return controls;
}

// In the child: both windows shown and grabbed; every control with text must
// be drawn with a carried face. Prints what it found; fails when a control is
// drawn with another face.
int grabWindows(const QString& folder)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    QApplication::setCursorFlashTime(0); // a caret that does not blink grabs the same every time
    // In the session's language (LANGUAGE), as the program starts.
    translations::Load(*application);
    startup::SetUpApplication(*application);
    const test_windows::ProgramWindows windows;
    // Each window grabbed while it is the active one, so that the focus
    // (and the kelvin field's selection) is the same in every run.
    Varnikform->show();
    if (!QTest::qWaitForWindowActive(Varnikform))
        return 2;
    const QPixmap converter = Varnikform->grab();

    // The kelvin field's edit menu and a tooltip: windows of their own, in
    // the application's fonts rather than the forms'.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), Varnikform->AdvEditK->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(Varnikform->AdvEditK, &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr)
        return 2;
    const QPixmap editMenu = menu->grab();
    const QFont menuFont = menu->font();
    menu->close();
    QToolTip::showText(Varnikform->mapToGlobal(QPoint(70, 80)), QStringLiteral("310.15 \u00b0K"), Varnikform);
    QWidget* tip = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        tip = w->inherits("QTipLabel") && w->isVisible() ? w : tip;
    if (tip == nullptr)
        return 2;
    const QPixmap tooltip = tip->grab();
    const QFont tipFont = tip->font();
    QToolTip::hideText();

    AboutBox->show();
    if (!QTest::qWaitForWindowActive(AboutBox))
        return 2;
    const QPixmap about = AboutBox->grab();

    const QByteArray regular = QRawFont(resourceBytes(carried_fonts::Faces().at(0)), 12).fontTable("head");
    const QByteArray bold = QRawFont(resourceBytes(carried_fonts::Faces().at(1)), 12).fontTable("head");
    int foreign = 0;
    const auto check = [&](const QString& name, const QFont& font) {
        const bool carried = headTable(font) == (font.bold() ? bold : regular);
        foreign += carried ? 0 : 1;
        printf("%s: %s, %s\n", qPrintable(name), qPrintable(QFontInfo(font).family()),
               carried ? "carried face" : "ANOTHER FACE");
    };
    for (QWidget* window : {static_cast<QWidget*>(Varnikform), static_cast<QWidget*>(AboutBox)})
        for (QWidget* control : textControls(window))
            check(control->objectName(), control->font());
    check(QStringLiteral("edit menu"), menuFont);
    check(QStringLiteral("tooltip"), tipFont);
    bool saved = true;
    for (const auto& [name, pixmap] :
         {std::pair{"converter", converter}, {"about", about}, {"edit-menu", editMenu}, {"tooltip", tooltip}})
        saved = pixmap.save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png")) && saved;
    fflush(stdout);
    return !saved ? 3 : foreign > 0 ? 1 : 0;
}

int differingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    int differ = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            differ += p[col] != q[col];
    }
    return differ;
}

// The rendering fontconfig settles on for the forms' family at 11 pixels, as
// the font database asks for it.
struct Rendering {
    int antialias = -1;
    int hintStyle = -1;
    int rgba = -1;
    int lcdFilter = -1;
};

Rendering renderingFor(FcConfig* config)
{
    Rendering r;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(carried_fonts::kFamily));
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, 11);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
        FcBool antialias = FcFalse;
        if (FcPatternGetBool(match, FC_ANTIALIAS, 0, &antialias) == FcResultMatch)
            r.antialias = antialias ? 1 : 0;
        FcPatternGetInteger(match, FC_HINT_STYLE, 0, &r.hintStyle);
        FcPatternGetInteger(match, FC_RGBA, 0, &r.rgba);
        FcPatternGetInteger(match, FC_LCD_FILTER, 0, &r.lcdFilter);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return r;
}

// A user's own fontconfig file that draws otherwise than the machine does.
struct UserFile {
    const char* name;
    const char* edits;
};

constexpr UserFile kHostileUserFiles[] = {
    {"user-without-antialiasing", "<edit name=\"antialias\" mode=\"assign\"><bool>false</bool></edit>"},
    {"user-full-hinting-rgb", "<edit name=\"hintstyle\" mode=\"assign\"><const>hintfull</const></edit>"
                              "<edit name=\"rgba\" mode=\"assign\"><const>rgb</const></edit>"
                              "<edit name=\"lcdfilter\" mode=\"assign\"><const>lcdlight</const></edit>"},
};

// Every character of `text` that is not in both carried faces.
QStringList missingCharacters(const QString& origin, const QString& text, const QRawFont& regular, const QRawFont& bold)
{
    QStringList missing;
    for (const char32_t c : text.toUcs4()) {
        if (QChar::category(c) == QChar::Other_Control)
            continue; // a line break, never drawn as a glyph
        if (!regular.supportsCharacter(c) || !bold.supportsCharacter(c))
            missing << QStringLiteral("%1: U+%2 in \"%3\"").arg(origin).arg(uint(c), 4, 16, QLatin1Char('0')).arg(text);
    }
    return missing;
}

} // namespace

class CarriedFontsTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir scratch;

    QString systemConfig() const
    {
        const QString set = qEnvironmentVariable("FONTCONFIG_FILE");
        return set.isEmpty() ? QStringLiteral("/etc/fonts/fonts.conf") : set;
    }

    // A font set-up: the machine's own, with `extra` added after it. Its
    // cache folder comes first, so that fontconfig writes the caches of
    // folders it scans afresh here and nowhere else.
    QString writeConfig(const QString& name, const QString& extra)
    {
        const QString path = scratch.filePath(name + QStringLiteral(".conf"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                                  "<fontconfig>\n  <cachedir>%1</cachedir>\n"
                                  "  <include ignore_missing=\"no\">%2</include>\n%3</fontconfig>\n")
                       .arg(scratch.filePath(QStringLiteral("cache")), systemConfig(), extra)
                       .toUtf8());
        return path;
    }

    // A user's home whose ~/.config/fontconfig/fonts.conf holds `edits` for
    // every font; gives its configuration folder (XDG_CONFIG_HOME).
    QString writeUserFile(const QString& name, const QString& edits)
    {
        const QString home = scratch.filePath(name + QStringLiteral("/.config"));
        if (!QDir().mkpath(home + QStringLiteral("/fontconfig")))
            return {};
        QFile file(home + QStringLiteral("/fontconfig/fonts.conf"));
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                                  "<fontconfig>\n  <match target=\"font\">%1</match>\n</fontconfig>\n")
                       .arg(edits)
                       .toUtf8());
        return home;
    }

    // Runs the grabbing child under `config` (none: the machine's own) and
    // the user configuration folder `userConfig` (none: an empty one) at
    // `scale`; gives the folder with its grabs, or an empty string.
    QString grab(const QString& name, const QString& config, const QString& scale,
                 const QString& userConfig = QString())
    {
        const QString folder = scratch.filePath(name + QStringLiteral("-") + scale);
        if (!QDir().mkpath(folder))
            return {};
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kGrabInto), folder);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
        if (!config.isEmpty())
            env.insert(QStringLiteral("FONTCONFIG_FILE"), config);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"),
                   userConfig.isEmpty() ? scratch.filePath(QStringLiteral("no-user-config")) : userConfig);
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {});
        if (!child.waitForFinished(60000)) {
            child.kill();
            child.waitForFinished(5000);
            qWarning("%s: the grabbing child did not finish", qPrintable(name));
            return {};
        }
        const QByteArray output = child.readAll();
        if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
            qWarning("%s at scale %s, exit code %d:\n%s", qPrintable(name), qPrintable(scale), child.exitCode(),
                     output.constData());
            return {};
        }
        return folder;
    }

    // The windows, and the field's edit menu, which some tests open.
    static void expectedWarnings()
    {
        qt_warnings::FailOnWarningsBut(
            {qt_warnings::kNoWindowMasks, qt_warnings::kNoKeyboardGrab, qt_warnings::kNoRaise});
    }

private slots:
    void init() { expectedWarnings(); }

    void initTestCase()
    {
        expectedWarnings();
        QVERIFY(scratch.isValid());
    }

    void carriedFacesRegisterUnderTheFamilyTheFormsAskFor()
    {
        QCOMPARE(carried_fonts::Register(), 2);
        for (const QString& face : carried_fonts::Faces()) {
            const QResource resource(face);
            QVERIFY2(resource.isValid(), qPrintable(face));
            // Read where it lies: stored without compression.
            QCOMPARE(resource.compressionAlgorithm(), QResource::NoCompression);
        }
        const QString asked = QStringLiteral("%1 [%2]").arg(QString::fromLatin1(carried_fonts::kFamily),
                                                            QString::fromLatin1(carried_fonts::kFoundry));
        for (const bool bold : {false, true}) {
            QFont font(asked);
            font.setBold(bold);
            font.setPixelSize(11);
            QCOMPARE(QFontInfo(font).family(), QString::fromLatin1(carried_fonts::kFamily));
            QCOMPARE(QFontInfo(font).bold(), bold);
        }
    }

    // The faces are modified versions of faces under the SIL Open Font
    // License, whose reserved name they must not carry: renamed, with the
    // original copyright and licence notices kept in their name tables.
    void carriedFacesAreRenamedAndKeepTheirNotices()
    {
        for (const QString& face : carried_fonts::Faces()) {
            const QByteArray bytes = resourceBytes(face);
            const QRawFont font(bytes, 12);
            QVERIFY2(font.isValid(), qPrintable(face));
            QCOMPARE(font.familyName(), QString::fromLatin1(carried_fonts::kFamily));
            QVERIFY2(!face.contains(QStringLiteral("Liberation")), qPrintable(face));
            const QByteArray names = font.fontTable("name");
            for (const char* notice :
                 {"Copyright (c) 2012 Red Hat, Inc.", "SIL Open Font License", "A subset of Liberation Sans"}) {
                // Windows names are UTF-16, big-endian.
                const QString text = QString::fromLatin1(notice);
                QByteArray utf16;
                for (const QChar c : text)
                    utf16.append('\0').append(c.toLatin1());
                QVERIFY2(names.contains(utf16), qPrintable(face + QStringLiteral(": ") + text));
            }
        }
    }

    void looksTheSameWhateverFontsTheMachineHas_data()
    {
        QTest::addColumn<QString>("scale");
        QTest::newRow("scale 1") << QStringLiteral("1");
        QTest::newRow("scale 1.5") << QStringLiteral("1.5");
        QTest::newRow("scale 2") << QStringLiteral("2");
    }

    void looksTheSameWhateverFontsTheMachineHas()
    {
        QFETCH(QString, scale);
        const QString reject = QStringLiteral(
            "  <selectfont><rejectfont><glob>/usr/share/fonts/truetype/liberation*/*</glob></rejectfont></selectfont>\n");
        struct SetUp {
            QString name;
            QString config;
            QString userConfig;
        };
        QList<SetUp> setUps = {
            {QStringLiteral("without-liberation"), writeConfig(QStringLiteral("without-liberation"), reject), {}},
        };
        // The machine's own set-up, with a user who draws otherwise.
        for (const UserFile& user : kHostileUserFiles) {
            const QString home = writeUserFile(QString::fromLatin1(user.name), QString::fromLatin1(user.edits));
            QVERIFY(!home.isEmpty());
            setUps.append({QString::fromLatin1(user.name), systemConfig(), home});
        }
        // Another face posing as the carried one, with the same family,
        // foundry and style names, or from another foundry: DejaVu Sans,
        // renamed as it is scanned from a folder of this test's own.
        const QString dejavu = QStringLiteral("/usr/share/fonts/truetype/dejavu");
        const QStringList impostorFiles = {QStringLiteral("DejaVuSans.ttf"), QStringLiteral("DejaVuSans-Bold.ttf")};
        bool haveImpostors = true;
        for (const QString& file : impostorFiles)
            haveImpostors = haveImpostors && QFile::exists(dejavu + QLatin1Char('/') + file);
        for (const QString& foundry : {QStringLiteral("1ASC"), QStringLiteral("PfEd")}) {
            if (!haveImpostors)
                break;
            const QString name = QStringLiteral("impostor-") + foundry;
            const QString folder = scratch.filePath(name);
            QVERIFY(QDir().mkpath(folder));
            for (const QString& file : impostorFiles) {
                const QString copy = folder + QLatin1Char('/') + file;
                QVERIFY(QFile::exists(copy) || QFile::copy(dejavu + QLatin1Char('/') + file, copy));
            }
            // clang-format off
            setUps.append({name, writeConfig(name, reject + QStringLiteral(
                "  <dir>%1</dir>\n"
                "  <match target=\"scan\">\n"
                "    <test name=\"file\" compare=\"contains\"><string>%1/</string></test>\n"
                "    <edit name=\"family\" mode=\"assign_replace\"><string>%3</string></edit>\n"
                "    <edit name=\"foundry\" mode=\"assign_replace\"><string>%2</string></edit>\n"
                "  </match>\n"
                "  <match target=\"scan\">\n"
                "    <test name=\"file\" compare=\"contains\"><string>%1/</string></test>\n"
                "    <test name=\"weight\" compare=\"less\"><const>bold</const></test>\n"
                "    <edit name=\"style\" mode=\"assign_replace\"><string>Regular</string></edit>\n"
                "  </match>\n").arg(folder, foundry, QString::fromLatin1(carried_fonts::kFamily))), {}});
            // clang-format on
        }
        if (!haveImpostors)
            qWarning("no DejaVu Sans on this machine: the impostor set-ups are left out");

        const QString reference = grab(QStringLiteral("machine"), QString(), scale);
        QVERIFY(!reference.isEmpty());
        for (const SetUp& setUp : setUps) {
            QVERIFY(!setUp.config.isEmpty());
            const QString folder = grab(setUp.name, setUp.config, scale, setUp.userConfig);
            QVERIFY2(!folder.isEmpty(), qPrintable(setUp.name));
            for (const QString& window : {QStringLiteral("converter.png"), QStringLiteral("about.png"),
                                          QStringLiteral("edit-menu.png"), QStringLiteral("tooltip.png")}) {
                const QImage wanted(reference + QLatin1Char('/') + window);
                const QImage shown(folder + QLatin1Char('/') + window);
                QVERIFY(!wanted.isNull() && !shown.isNull());
                const int differ = differingPixels(wanted, shown);
                QVERIFY2(differ == 0,
                         qPrintable(QStringLiteral("%1, %2: %3 pixels differ").arg(setUp.name, window).arg(differ)));
            }
        }
    }

    // The user files of the grabs above do change the rendering a program
    // that follows the machine's set-up gets, so that identical grabs mean
    // they were not followed; the program's own settings are a default
    // Debian 12 machine's.
    void drawsWithItsOwnRenderingSettings()
    {
        QCOMPARE(carried_fonts::Register(), 2);
        const Rendering own = renderingFor(nullptr); // the current configuration: the program's
        QCOMPARE(own.antialias, 1);
        QCOMPARE(own.hintStyle, FC_HINT_SLIGHT);
        QCOMPARE(own.rgba, FC_RGBA_NONE);
        QCOMPARE(own.lcdFilter, FC_LCD_DEFAULT);

        const QByteArray savedHome = qgetenv("XDG_CONFIG_HOME");
        for (const UserFile& user : kHostileUserFiles) {
            const QString home = writeUserFile(QString::fromLatin1(user.name), QString::fromLatin1(user.edits));
            QVERIFY(!home.isEmpty());
            // The machine's configuration as fontconfig loads it for this user.
            qputenv("XDG_CONFIG_HOME", home.toLocal8Bit());
            FcConfig* machine = FcConfigCreate();
            QVERIFY(FcConfigParseAndLoad(
                machine, reinterpret_cast<const FcChar8*>(systemConfig().toLocal8Bit().constData()), FcTrue));
            const Rendering followed = renderingFor(machine);
            FcConfigDestroy(machine);
            QVERIFY2(followed.antialias != own.antialias || followed.hintStyle != own.hintStyle ||
                         followed.rgba != own.rgba || followed.lcdFilter != own.lcdFilter,
                     user.name);
        }
        qputenv("XDG_CONFIG_HOME", savedHome);
        // Still the program's: its configuration was never replaced.
        const Rendering after = renderingFor(nullptr);
        QCOMPARE(after.antialias, own.antialias);
        QCOMPARE(after.hintStyle, own.hintStyle);
    }

    // Every text the program shows, in every language: its own (every source
    // and translation in translations/), Qt's in the edit menu, and what a
    // field can hold, with the separators the program takes from every
    // region Qt knows. The
    // faces hold only the characters the program shows, so a new text with
    // a character they lack is named here.
    void everyTranslatedCharacterIsInTheCarriedFaces()
    {
        const QRawFont regular(resourceBytes(carried_fonts::Faces().at(0)), 12);
        const QRawFont bold(resourceBytes(carried_fonts::Faces().at(1)), 12);
        QVERIFY(regular.isValid() && bold.isValid());
        QStringList missing;

        QString field = QStringLiteral("0123456789+-");
        for (const QLocale& locale :
             QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
            const numeric_field::Separators separators = TAdvEdit::separatorsFor(locale);
            for (const QChar separator : {QChar(separators.decimal), QChar(separators.thousands)}) {
                if (!field.contains(separator))
                    field += separator;
            }
        }
        missing << missingCharacters(QStringLiteral("a field"), field, regular, bold);

        const QDir folder(QStringLiteral(OSTRA_TRANSLATIONS_DIR));
        // The translations, one file a language: COMMAND_<language>.ts.
        const QString prefix = QString::fromLatin1(program_facts::kProgram) + QLatin1Char('_');
        const QStringList files = folder.entryList({prefix + QStringLiteral("*.ts")}, QDir::Files);
        QVERIFY2(!files.isEmpty(), OSTRA_TRANSLATIONS_DIR);
        QStringList languages;
        for (const QString& name : files) {
            QFile file(folder.filePath(name));
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
            languages << name.mid(prefix.size(), name.size() - prefix.size() - 3);
            QXmlStreamReader xml(&file);
            while (!xml.atEnd()) {
                if (xml.readNext() == QXmlStreamReader::StartElement &&
                    (xml.name() == QLatin1String("source") || xml.name() == QLatin1String("translation") ||
                     xml.name() == QLatin1String("numerusform")))
                    missing << missingCharacters(name, xml.readElementText(QXmlStreamReader::IncludeChildElements),
                                                 regular, bold);
            }
            QVERIFY2(!xml.hasError(), qPrintable(name + QStringLiteral(": ") + xml.errorString()));
        }

        // The edit menu, in each language as the program loads it.
        const test_windows::ProgramWindows windows;
        for (const QString& language : languages) {
            QTranslator ours;
            QTranslator qt;
            const QLocale locale(language);
            QVERIFY(ours.load(locale, QString::fromLatin1(program_facts::kProgram), QStringLiteral("_"),
                              QStringLiteral(":/i18n")));
            const bool haveQt = qt.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                                        QLibraryInfo::path(QLibraryInfo::TranslationsPath));
            QCoreApplication::installTranslator(&ours);
            if (haveQt)
                QCoreApplication::installTranslator(&qt);
            QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                    Varnikform->AdvEditK->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(Varnikform->AdvEditK, &event);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu != nullptr);
            for (const QAction* action : menu->actions())
                missing << missingCharacters(language + QStringLiteral(" edit menu"), action->text(), regular, bold);
            menu->close();
            QCoreApplication::removeTranslator(&qt);
            QCoreApplication::removeTranslator(&ours);
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
    }
};

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (qEnvironmentVariableIsSet(kGrabInto))
        return grabWindows(qEnvironmentVariable(kGrabInto));
    CarriedFontsTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "carried_fonts_test.moc"
