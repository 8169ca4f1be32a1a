// Times programs' start-up from outside: from the moment a program is
// started to its first window on the screen, then its peak resident memory
// once it has been left to settle and is terminated.
//
//   startup-watch RUNS WARMUP SETTLE_MS -- NAME [--wayland=SOCKET] COMMAND... [-- NAME ...]
//
// Over X11 (the server DISPLAY names): to the map of the program's first
// top-level window, and to the first drawing into that window (seen through
// the DAMAGE extension). The watcher stays connected to the X server from
// the first run to the last.
//
// With --wayland=SOCKET, on that compositor (its socket in XDG_RUNTIME_DIR, or
// its whole path): the program runs with WAYLAND_DISPLAY=SOCKET,
// QT_QPA_PLATFORM=wayland and no DISPLAY,
// and tells what it sends the compositor (WAYLAND_DEBUG=client, read from
// its stderr as it comes); its first frame is its first commit of a window
// surface (one given a shell role) that has a buffer attached. A Wayland
// surface shows from that commit on: it counts as the map too.
//
// The programs take turns, run by run, so that a slow spell of the machine
// falls on each of them alike, whatever display each runs on. One line per
// run goes to standard output:
//
//   run NAME INDEX MAP_MS FRAME_MS PEAK_RSS_KIB
//
// and, after the last, one summary line per program:
//
//   summary NAME map median MIN MAX frame median MIN MAX rss median MIN MAX

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int kTimeoutMs = 60'000; // under valgrind a start takes seconds

double Now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Program {
    std::string name;
    std::string wayland; // the compositor's socket; empty: X11
    std::vector<std::string> command;
    std::vector<double> map, frame, rss;
};

struct Result {
    double map = -1;
    double frame = -1;
    long rssKib = -1;
};

[[noreturn]] void Die(const char* what)
{
    std::fprintf(stderr, "startup-watch: %s\n", what);
    std::exit(1);
}

std::vector<char*> Arguments(const std::vector<std::string>& command)
{
    std::vector<char*> argv;
    for (const std::string& a : command)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// Left to settle, then ended; the kernel keeps the peak.
long EndAndPeak(pid_t pid, int settleMs)
{
    usleep(static_cast<useconds_t>(settleMs) * 1000);
    kill(pid, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    return usage.ru_maxrss;
}

// A start on a Wayland compositor, watched through the program's own account
// of its requests.
Result RunOnWayland(const std::vector<std::string>& command, const std::string& socket, int settleMs)
{
    std::vector<std::string> variables;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        const std::string name = v.substr(0, v.find('='));
        if (name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "QT_QPA_PLATFORM" && name != "WAYLAND_DEBUG")
            variables.push_back(v);
    }
    variables.push_back("WAYLAND_DISPLAY=" + socket);
    variables.push_back("QT_QPA_PLATFORM=wayland");
    variables.push_back("WAYLAND_DEBUG=client");
    std::vector<char*> env = Arguments(variables);
    std::vector<char*> argv = Arguments(command);

    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        Die("cannot make a pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    Result result;
    const double start = Now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), env.data()) != 0)
        Die(("cannot start " + command[0]).c_str());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    const int fd = pipeFds[0];

    // Surfaces with a shell role, and those with a buffer attached.
    std::set<std::string> windows, attached;
    std::string pending;
    const auto line = [&](const std::string& text, double at) {
        // " -> xdg_wm_base@9.get_xdg_surface(new id xdg_surface@20, wl_surface@18)"
        // " -> wl_surface@18.attach(wl_buffer@31, 0, 0)", " -> wl_surface@18.commit()"
        const std::size_t arrow = text.find(" -> ");
        if (arrow == std::string::npos)
            return;
        // libwayland 1.24 and later write an object as "wl_surface#18";
        // earlier ones as "wl_surface@18".
        std::string request = text.substr(arrow + 4);
        std::replace(request.begin(), request.end(), '#', '@');
        const std::size_t dot = request.find('.');
        const std::size_t paren = request.find('(');
        if (dot == std::string::npos || paren == std::string::npos || paren < dot)
            return;
        const std::string object = request.substr(0, dot);
        const std::string name = request.substr(dot + 1, paren - dot - 1);
        const std::string args = request.substr(paren + 1);
        if (name == "get_xdg_surface" || name == "get_shell_surface") {
            const std::size_t surface = args.find("wl_surface@");
            if (surface != std::string::npos)
                windows.insert(args.substr(surface, args.find_first_of(",)", surface) - surface));
        } else if (name == "attach" && object.rfind("wl_surface@", 0) == 0) {
            if (args.rfind("wl_buffer@", 0) == 0)
                attached.insert(object);
        } else if (name == "commit" && result.frame < 0 && windows.count(object) && attached.count(object)) {
            result.frame = result.map = at;
        }
    };
    char buffer[65536];
    bool open = true;
    while (result.frame < 0) {
        if (Now() - start > kTimeoutMs) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            Die(("no first frame from " + command[0]).c_str());
        }
        pollfd p{fd, POLLIN, 0};
        // Read only what is there: a program that says nothing more must
        // still run into the time limit.
        if (open && poll(&p, 1, 20) <= 0)
            continue;
        const double at = Now() - start;
        const ssize_t n = open ? read(fd, buffer, sizeof buffer) : 0;
        if (n > 0) {
            pending.append(buffer, static_cast<std::size_t>(n));
            std::size_t end;
            while (result.frame < 0 && (end = pending.find('\n')) != std::string::npos) {
                line(pending.substr(0, end), at);
                pending.erase(0, end + 1);
            }
        } else if (n == 0) {
            open = false;
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid)
                Die((command[0] + " ended before its first frame").c_str());
        }
    }
    // What it says from now on is read and dropped, so that it never waits
    // on a full pipe.
    const double settleEnd = Now() + settleMs;
    for (double now = Now(); open && now < settleEnd; now = Now()) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(settleEnd - now) + 1) > 0 && read(fd, buffer, sizeof buffer) <= 0)
            open = false;
    }
    close(fd); // a last word at the end finds no reader, and is not waited for
    result.rssKib = EndAndPeak(pid, std::max(0, static_cast<int>(settleEnd - Now())));
    return result;
}

class Watcher {
public:
    Watcher()
    {
        connection_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection_))
            Die("cannot connect to the X server (is DISPLAY set?)");
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;

        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection_, &xcb_damage_id);
        if (!damage || !damage->present)
            Die("the X server has no DAMAGE extension");
        damageEvent_ = damage->first_event;
        auto* version = xcb_damage_query_version_reply(
            connection_, xcb_damage_query_version(connection_, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
            nullptr);
        std::free(version);

        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }

    ~Watcher() { xcb_disconnect(connection_); }

    Result Run(const std::vector<std::string>& command, int settleMs)
    {
        Drain();
        std::vector<char*> argv = Arguments(command);

        Result result;
        const double start = Now();
        pid_t pid = 0;
        if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
            Die(("cannot start " + command[0]).c_str());

        std::vector<xcb_damage_damage_t> damages;
        xcb_window_t mapped = XCB_NONE;
        const int fd = xcb_get_file_descriptor(connection_);
        while (result.frame < 0) {
            if (Now() - start > kTimeoutMs) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
                Die(("no first frame from " + command[0]).c_str());
            }
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid)
                Die((command[0] + " ended before its first frame").c_str());

            xcb_generic_event_t* event = xcb_poll_for_event(connection_);
            if (!event) {
                pollfd p{fd, POLLIN, 0};
                poll(&p, 1, 20);
                continue;
            }
            const double at = Now() - start;
            const std::uint8_t type = event->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                // Watch every new top-level for drawing from its creation on.
                const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
                const xcb_damage_damage_t damage = xcb_generate_id(connection_);
                xcb_damage_create(connection_, damage, created->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                xcb_flush(connection_);
                damages.push_back(damage);
            } else if (type == XCB_MAP_NOTIFY) {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                if (mapped == XCB_NONE && !map->override_redirect) {
                    mapped = map->window;
                    result.map = at;
                }
            } else if (type == damageEvent_ + XCB_DAMAGE_NOTIFY) {
                const auto* drawn = reinterpret_cast<xcb_damage_notify_event_t*>(event);
                if (mapped != XCB_NONE && drawn->drawable == mapped)
                    result.frame = at;
            }
            // Errors (a window gone before its damage object was made) are
            // of no interest.
            std::free(event);
        }

        result.rssKib = EndAndPeak(pid, settleMs);

        for (const xcb_damage_damage_t damage : damages)
            xcb_damage_destroy(connection_, damage);
        xcb_flush(connection_);
        return result;
    }

private:
    // Waits for the server to answer everything asked so far (a round trip),
    // then drops the events that came with it.
    void Drain()
    {
        std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_))
            std::free(event);
    }

    xcb_connection_t* connection_ = nullptr;
    std::uint8_t damageEvent_ = 0;
};

struct Stats {
    double median, min, max;
};

Stats Of(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    const double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    return {median, v.front(), v.back()};
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 6 || std::strcmp(argv[4], "--") != 0)
        Die("usage: startup-watch RUNS WARMUP SETTLE_MS -- NAME [--wayland=SOCKET] COMMAND... [-- NAME ...]");
    const int runs = std::atoi(argv[1]);
    const int warmup = std::atoi(argv[2]);
    const int settleMs = std::atoi(argv[3]);

    std::vector<Program> programs;
    for (int i = 4; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            if (i + 2 >= argc)
                Die("each -- takes a name and a command");
            programs.push_back({argv[i + 1], {}, {}, {}, {}, {}});
            ++i;
            continue;
        }
        if (programs.back().command.empty() && std::strncmp(argv[i], "--wayland=", 10) == 0) {
            programs.back().wayland = argv[i] + 10;
            continue;
        }
        programs.back().command.push_back(argv[i]);
    }

    std::optional<Watcher> watcher;
    for (const Program& p : programs) {
        if (p.command.empty())
            Die("each -- takes a name and a command");
        if (p.wayland.empty() && !watcher)
            watcher.emplace();
    }
    for (int run = -warmup; run < runs; ++run) {
        for (Program& p : programs) {
            const Result r =
                p.wayland.empty() ? watcher->Run(p.command, settleMs) : RunOnWayland(p.command, p.wayland, settleMs);
            if (run < 0)
                continue;
            std::printf("run %s %d %.2f %.2f %ld\n", p.name.c_str(), run, r.map, r.frame, r.rssKib);
            std::fflush(stdout);
            p.map.push_back(r.map);
            p.frame.push_back(r.frame);
            p.rss.push_back(static_cast<double>(r.rssKib));
            usleep(100'000);
        }
    }
    for (const Program& p : programs) {
        if (p.map.empty())
            continue;
        const Stats m = Of(p.map), f = Of(p.frame), r = Of(p.rss);
        std::printf("summary %s map %.2f %.2f %.2f frame %.2f %.2f %.2f rss %.0f %.0f %.0f\n", p.name.c_str(), m.median,
                    m.min, m.max, f.median, f.min, f.max, r.median, r.min, r.max);
    }
    return 0;
}
