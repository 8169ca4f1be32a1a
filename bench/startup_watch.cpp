// Times programs' start-up from outside, over X11: from the moment a program
// is started to the map of its first top-level window, and to the first
// drawing into that window (seen through the DAMAGE extension), then its peak
// resident memory once it has been left to settle and is terminated.
//
//   startup-watch RUNS WARMUP SETTLE_MS -- NAME COMMAND... [-- NAME COMMAND...]
//
// The programs take turns, run by run, so that a slow spell of the machine
// falls on each of them alike. The watcher stays connected to the X server
// from the first run to the last. One line per run goes to standard output:
//
//   run NAME INDEX MAP_MS FRAME_MS PEAK_RSS_KIB
//
// and, after the last, one summary line per program:
//
//   summary NAME map median MIN MAX frame median MIN MAX rss median MIN MAX

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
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
    std::vector<std::string> command;
    std::vector<double> map, frame, rss;
};

struct Result {
    double map = -1;
    double frame = -1;
    long rssKib = -1;
};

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
        std::vector<char*> argv;
        for (const std::string& a : command)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);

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

        // Left to settle, then ended; the kernel keeps the peak.
        usleep(static_cast<useconds_t>(settleMs) * 1000);
        kill(pid, SIGTERM);
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        result.rssKib = usage.ru_maxrss;

        for (const xcb_damage_damage_t damage : damages)
            xcb_damage_destroy(connection_, damage);
        xcb_flush(connection_);
        return result;
    }

    [[noreturn]] static void Die(const char* what)
    {
        std::fprintf(stderr, "startup-watch: %s\n", what);
        std::exit(1);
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
        Watcher::Die("usage: startup-watch RUNS WARMUP SETTLE_MS -- NAME COMMAND... [-- NAME COMMAND...]");
    const int runs = std::atoi(argv[1]);
    const int warmup = std::atoi(argv[2]);
    const int settleMs = std::atoi(argv[3]);

    std::vector<Program> programs;
    for (int i = 4; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            if (i + 2 >= argc)
                Watcher::Die("each -- takes a name and a command");
            programs.push_back({argv[i + 1], {}, {}, {}, {}});
            ++i;
            continue;
        }
        programs.back().command.push_back(argv[i]);
    }

    Watcher watcher;
    for (int run = -warmup; run < runs; ++run) {
        for (Program& p : programs) {
            const Result r = watcher.Run(p.command, settleMs);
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
