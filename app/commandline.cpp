#include "app/commandline.h"

#include "app/translations.h"

#include "programfacts.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <vector>

#if defined(Q_OS_WIN)
#if !defined(NOMINMAX)
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace command_line {

namespace {

// The options Qt 6 takes off the command line itself, in QApplication and
// its X11 platform: the ones that come with a value, then the plain
// switches. Qt 4's X11 options (-bg, -fg, -cmap, -im, -font, -sync ...) are
// no longer among them: they are refused as any unknown option is, rather
// than accepted and ignored.
// clang-format off
constexpr const char* kQtOptionsWithValue[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
    "qwindowicon", "qwindowtitle", "session", "display", "geometry", "icon", "name",
    "title", "style", "stylesheet", "qmljsdebugger", "visual",
};
constexpr const char* kQtSwitches[] = {
    "reverse", "nograb", "dograb", "widgetcount", "testability",
};
// clang-format on

#if defined(Q_OS_WIN)
// A Windows program of the graphical subsystem starts without a console: what
// it prints goes to the console it was started from, when there is one and
// the stream is not redirected to a file or a pipe.
void attachToParentConsole()
{
    // A process attaches to a console once, and any write may be the first:
    // the one flag of the process's own.
    static bool tried = false;
    if (tried)
        return;
    tried = true;
    const bool outLoose = GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) == FILE_TYPE_UNKNOWN;
    const bool errLoose = GetFileType(GetStdHandle(STD_ERROR_HANDLE)) == FILE_TYPE_UNKNOWN;
    if ((!outLoose && !errLoose) || !AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE)
        return;
    if (outLoose)
        SetStdHandle(STD_OUTPUT_HANDLE, console);
    if (errLoose)
        SetStdHandle(STD_ERROR_HANDLE, console);
}
#endif

void write(std::FILE* stream, const QString& text)
{
#if defined(Q_OS_WIN)
    attachToParentConsole();
    // A console takes the text as it is, whatever its code page.
    HANDLE handle = GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode)) {
        std::fflush(stream);
        DWORD written = 0;
        WriteConsoleW(handle, text.utf16(), static_cast<DWORD>(text.size()), &written, nullptr);
        return;
    }
#endif
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

std::optional<int> ExitStatusIfAnswered(int argc, char* argv[])
{
    if (argc <= 1)
        return std::nullopt;

    // An application object of the core only, so that nothing needs a
    // display; it is given a copy of the arguments and gone before the
    // real one is made.
    std::vector<char*> copy(argv, argv + argc);
    copy.push_back(nullptr);
    int count = argc;
    std::optional<int> status;
    {
        QCoreApplication core(count, copy.data());
        QCoreApplication::setApplicationName(QString::fromLatin1(program_facts::kProgram));
        translations::Load(core);

        QCommandLineParser parser;
        // Qt's options are words after one dash: -platform, not -p -l -a ...
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        // The manual page is named in the text itself, as the translations
        // have it.
        parser.setApplicationDescription(QCoreApplication::translate(
            "CommandLine", "Convert temperatures between kelvin, Celsius and Fahrenheit.\n\n"
                           "The options every Qt program takes, such as -platform, -display\n"
                           "and -reverse, are also accepted; see ostra-varnik(1)."));
        const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                      QCoreApplication::translate("CommandLine", "Displays this help and exits."));
        const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                         QCoreApplication::translate("CommandLine", "Displays the version and exits."));
        parser.addOption(help);
        parser.addOption(version);
        for (const char* name : kQtOptionsWithValue) {
            QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
            option.setFlags(QCommandLineOption::HiddenFromHelp);
            parser.addOption(option);
        }
        for (const char* name : kQtSwitches) {
            QCommandLineOption option(QString::fromLatin1(name));
            option.setFlags(QCommandLineOption::HiddenFromHelp);
            parser.addOption(option);
        }

        const QStringList arguments = QCoreApplication::arguments();
        const QString program = QString::fromLatin1(program_facts::kProgram);
        const QString tryHelp =
            QCoreApplication::translate("CommandLine", "Try '%1 --help' for more information.").arg(program) +
            QLatin1Char('\n');
        // A mistake is named on stderr, followed by a pointer to --help.
        QString error;
        if (!parser.parse(arguments)) {
            // An unknown option is named as it was typed, dashes and all.
            error = parser.errorText();
            if (!parser.unknownOptionNames().isEmpty()) {
                const QString name = parser.unknownOptionNames().constFirst();
                QString typed = QLatin1Char('-') + name;
                for (const QString& argument : arguments.mid(1)) {
                    const QString bare = argument.section(QLatin1Char('='), 0, 0);
                    if (bare == QLatin1Char('-') + name || bare == QLatin1String("--") + name) {
                        typed = bare;
                        break;
                    }
                }
                error = QCoreApplication::translate("CommandLine", "unknown option '%1'.").arg(typed);
            }
        } else if (parser.isSet(help)) {
            write(stdout, parser.helpText());
            status = 0;
        } else if (parser.isSet(version)) {
            write(stdout, QStringLiteral("%1 %2\n").arg(QString::fromUtf8(program_facts::kDisplayName),
                                                        QLatin1String(program_facts::kVersion)));
            status = 0;
        } else if (!parser.positionalArguments().isEmpty()) {
            error = QCoreApplication::translate("CommandLine", "unexpected argument '%1'.")
                        .arg(parser.positionalArguments().constFirst());
        }
        if (!error.isEmpty()) {
            write(stderr, QStringLiteral("%1: %2\n").arg(program, error) + tryHelp);
            status = 1;
        }
    }
    return status;
}

} // namespace command_line
