#include "app/display.h"

#include "app/translations.h"

#include "programfacts.h"

#include <QCoreApplication>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#if !defined(Q_OS_WIN)
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace display {

namespace {

enum class Answer { Yes, No, Unknown };

#if !defined(Q_OS_WIN)

std::string variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// Connecting is all it takes to tell a listening server from none: a
// compositor or an X server that is there accepts at once.
bool connects(int family, const sockaddr* address, socklen_t size)
{
    const int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool connected = ::connect(fd, address, size) == 0;
    ::close(fd);
    return connected;
}

bool connectsLocally(const std::string& path, bool abstract)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;
    if (path.empty() || path.size() + offset >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    const auto size =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));
    return connects(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), size);
}

// The compositor's socket: WAYLAND_DISPLAY as a path, or a name in the
// runtime folder ("wayland-0" when the session is Wayland's and names none).
Answer waylandAnswers(const std::string& name)
{
    if (!variable("WAYLAND_SOCKET").empty())
        return Answer::Unknown; // a connection handed over by the compositor
    if (!name.empty() && name.front() == '/')
        return connectsLocally(name, false) ? Answer::Yes : Answer::No;
    const std::string runtime = variable("XDG_RUNTIME_DIR");
    if (runtime.empty())
        return Answer::No;
    return connectsLocally(runtime + '/' + name, false) ? Answer::Yes : Answer::No;
}

// An X server on this machine ([unix]:N[.S]) listens on its abstract socket,
// its socket file, or both; over TCP (localhost:N, as ssh's forwarding
// gives, or an address) on port 6000 + N. Any other form is left to Qt.
Answer x11Answers(const std::string& name)
{
    const std::size_t colon = name.rfind(':');
    if (colon == std::string::npos)
        return Answer::Unknown;
    const std::string host = name.substr(0, colon);
    const std::string rest = name.substr(colon + 1);
    const std::string number = rest.substr(0, rest.find('.'));
    if (number.empty() || number.size() > 5 || number.find_first_not_of("0123456789") != std::string::npos)
        return Answer::Unknown;
    if (host.empty() || host == "unix") {
        const std::string socket = "/tmp/.X11-unix/X" + number;
        return connectsLocally(socket, true) || connectsLocally(socket, false) ? Answer::Yes : Answer::No;
    }
    const int port = 6000 + std::stoi(number);
    if (port > 65535)
        return Answer::No;
    sockaddr_in v4{};
    v4.sin_family = AF_INET;
    v4.sin_port = htons(static_cast<uint16_t>(port));
    sockaddr_in6 v6{};
    v6.sin6_family = AF_INET6;
    v6.sin6_port = htons(static_cast<uint16_t>(port));
    if (host == "localhost") {
        inet_pton(AF_INET, "127.0.0.1", &v4.sin_addr);
        inet_pton(AF_INET6, "::1", &v6.sin6_addr);
        return connects(AF_INET, reinterpret_cast<const sockaddr*>(&v4), sizeof v4) ||
                       connects(AF_INET6, reinterpret_cast<const sockaddr*>(&v6), sizeof v6)
                   ? Answer::Yes
                   : Answer::No;
    }
    if (inet_pton(AF_INET, host.c_str(), &v4.sin_addr) == 1)
        return connects(AF_INET, reinterpret_cast<const sockaddr*>(&v4), sizeof v4) ? Answer::Yes : Answer::No;
    const std::string bracketless =
        host.size() > 2 && host.front() == '[' && host.back() == ']' ? host.substr(1, host.size() - 2) : host;
    if (inet_pton(AF_INET6, bracketless.c_str(), &v6.sin6_addr) == 1)
        return connects(AF_INET6, reinterpret_cast<const sockaddr*>(&v6), sizeof v6) ? Answer::Yes : Answer::No;
    return Answer::Unknown; // a host name: Qt looks it up
}

bool platformChosen(int argc, char* argv[])
{
    if (!variable("QT_QPA_PLATFORM").empty())
        return true;
    for (int i = 1; i < argc; ++i) {
        if (argv[i] && (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0))
            return true;
    }
    return false;
}

// One line, in the session's language: what was looked for, and why it
// would not do.
int noDisplay(int argc, char* argv[], const std::string& x11, bool x11Set, const std::string& wayland, bool waylandSet)
{
    int count = argc;
    QCoreApplication core(count, argv);
    translations::Load(core);
    const auto part = [](const char* variableName, const std::string& value, bool set) {
        if (!set)
            return QCoreApplication::translate("Display", "%1 is not set").arg(QLatin1String(variableName));
        return QCoreApplication::translate("Display", "nothing answers at %1")
            .arg(QLatin1String(variableName) + QLatin1Char('=') + QString::fromLocal8Bit(value.c_str()));
    };
    const QString line = QLatin1String(program_facts::kProgram) + QStringLiteral(": ") +
                         QCoreApplication::translate("Display", "no display to show the window on (%1, %2).")
                             .arg(part("DISPLAY", x11, x11Set), part("WAYLAND_DISPLAY", wayland, waylandSet)) +
                         QLatin1Char('\n');
    const QByteArray bytes = line.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
    std::fflush(stderr);
    return 1;
}

// The arguments added for the application object: QApplication takes them
// as char* (not const) and keeps them for the whole run.
char platformOption[] = "-platform";
char platformXcb[] = "xcb";

#endif

// Global because qInstallMessageHandler takes a plain function, which must
// reach the handler it replaced.
QtMessageHandler previousHandler = nullptr;

void endOnFatal(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (previousHandler)
        previousHandler(type == QtFatalMsg ? QtCriticalMsg : type, context, message);
    if (type == QtFatalMsg) {
        std::fflush(stderr);
        std::_Exit(1);
    }
}

} // namespace

Choice Choose(int argc, char* argv[])
{
    Choice choice;
    choice.arguments.assign(argv, argv + argc);
#if !defined(Q_OS_WIN)
    if (!platformChosen(argc, argv)) {
        const char* x11Value = std::getenv("DISPLAY");
        const char* waylandValue = std::getenv("WAYLAND_DISPLAY");
        const bool x11Set = x11Value && *x11Value;
        const bool waylandSet = waylandValue && *waylandValue;
        const std::string x11 = x11Set ? x11Value : "";
        // Qt tries Wayland where the session is Wayland's, even with no name.
        const bool waylandTried = waylandSet || variable("XDG_SESSION_TYPE") == "wayland";
        const std::string wayland = waylandSet ? waylandValue : "wayland-0";
        const Answer x11Answer = x11Set ? x11Answers(x11) : Answer::No;
        const Answer waylandAnswer = waylandTried ? waylandAnswers(wayland) : Answer::No;
        if (x11Answer == Answer::No && waylandAnswer == Answer::No) {
            choice.status = noDisplay(argc, argv, x11, x11Set, wayland, waylandSet);
        } else if (waylandTried && waylandAnswer == Answer::No) {
            // Straight to X11, without Qt's complaint about the compositor.
            choice.arguments.push_back(platformOption);
            choice.arguments.push_back(platformXcb);
        }
    }
#endif
    choice.arguments.push_back(nullptr);
    return choice;
}

FatalMessageExits::FatalMessageExits()
{
    previousHandler = qInstallMessageHandler(endOnFatal);
}

FatalMessageExits::~FatalMessageExits()
{
    qInstallMessageHandler(previousHandler);
}

} // namespace display
