#include "app/startup.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QOpenGLContext>
#include <QtGlobal>

#include <cstring>
#include <vector>

namespace startup {

namespace {

#if !defined(Q_OS_WIN)

// The variables set for the platform's start, each one the program's
// environment did not have. Global because qAddPreRoutine's callback
// (platformStarted) is a plain function, with no object to hold them.
std::vector<const char*> setForStart;

void setForPlatformStart(const char* name, const char* value)
{
    if (qEnvironmentVariableIsSet(name))
        return; // the user's own choice
    qputenv(name, value);
    setForStart.push_back(name);
}

// Whether Qt may start its Wayland platform: the user named it, or, with no
// platform named, the session names a compositor (Qt tries Wayland first
// then). A wrong guess only costs the input context plugin's load.
bool mayStartWayland(int argc, char* argv[])
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (argv[i] && (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0))
            return argv[i + 1] && std::strstr(argv[i + 1], "wayland") != nullptr;
    }
    const QByteArray named = qgetenv("QT_QPA_PLATFORM");
    if (!named.isEmpty())
        return named.contains("wayland");
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_SOCKET") ||
           qgetenv("XDG_SESSION_TYPE") == "wayland";
}

// Global because QLoggingCategory::installFilter takes a plain function,
// which must reach the filter it replaced.
QLoggingCategory::CategoryFilter previousFilter = nullptr;

// Qt's Wayland client says twice that it found no buffer integration of the
// name it was given: that is the point of giving it, and nothing to tell the
// user.
void quietBufferIntegration(QLoggingCategory* category)
{
    if (previousFilter)
        previousFilter(category);
    if (std::strcmp(category->categoryName(), "qt.qpa.wayland") == 0)
        category->setEnabled(QtWarningMsg, false);
}

// Whether the platform as started draws no title bars. Global because it is
// found in qAddPreRoutine's callback (platformStarted), a plain function.
bool undecorated = false;

// Called by the application object's constructor once the platform is up,
// before anything else can start a program.
void platformStarted()
{
    undecorated = TitleBarsMissing(QGuiApplication::platformName(), qgetenv("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION"),
                                   qgetenv("QT_WAYLAND_DISABLE_WINDOWDECORATION"));
    if (setForStart.empty())
        return;
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        // Qt's Wayland client chooses its buffer integration the first time
        // it is asked about OpenGL: ask now, while the variable holds.
        previousFilter = QLoggingCategory::installFilter(quietBufferIntegration);
        QOpenGLContext::supportsThreadedOpenGL();
        QLoggingCategory::installFilter(previousFilter);
        previousFilter = nullptr;
    }
    for (const char* name : setForStart)
        qunsetenv(name);
    setForStart.clear();
}

#endif

} // namespace

void PreparePlatform([[maybe_unused]] int argc, [[maybe_unused]] char* argv[])
{
#if !defined(Q_OS_WIN)
    // On Wayland the windows go to the compositor as shared memory, as on
    // X11; without this Qt's Wayland client would set up EGL with Mesa's
    // driver (and LLVM for llvmpipe) for windows that never use it. A
    // session that forces OpenGL on widgets (QT_WIDGETS_RHI) keeps it.
    if (qEnvironmentVariableIntValue("QT_WIDGETS_RHI") == 0)
        setForPlatformStart("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION", "none");
    // The fields take no input methods, and nothing else in the windows
    // takes text: on X11 the compose input context would be loaded for
    // nothing. (Qt's Wayland client would load it in place of its own
    // text-input context, so there this is left to Qt.)
    if (!mayStartWayland(argc, argv))
        setForPlatformStart("QT_IM_MODULE", "none");
    qAddPreRoutine(platformStarted);
#endif
}

bool TitleBarsMissing(const QString& platform, const QByteArray& bufferIntegration,
                      const QByteArray& decorationsDisabled)
{
    // Qt's Wayland client draws title bars only with a buffer integration,
    // and GNOME's compositor draws none for its clients; title bars turned
    // off are the user's choice.
    return platform.startsWith(QLatin1String("wayland")) && bufferIntegration == "none" &&
           decorationsDisabled.toInt() == 0;
}

bool TitleBarsMissing()
{
#if !defined(Q_OS_WIN)
    return undecorated;
#else
    return false;
#endif
}

} // namespace startup
