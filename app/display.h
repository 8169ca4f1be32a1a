#pragma once

#include <optional>
#include <vector>

// Where the windows are to be shown, decided before the application object
// is made. A desktop session names its display in DISPLAY (X11) and
// WAYLAND_DISPLAY (Wayland); Qt tries Wayland first, then X11. Where neither
// names a display that answers, the program says so in one line on stderr
// and ends with status 1 (Qt itself would abort, telling the user to
// reinstall). Where the Wayland compositor named does not answer but the X
// server does, the program comes up on X11 without Qt trying Wayland first.
// A platform the user chose (QT_QPA_PLATFORM, -platform) is left to Qt, and
// so is a display this check cannot reach by itself (a remote X server):
// should Qt then find no display, the program still ends with status 1 and
// Qt's own reason, not with an abort.
namespace display {

struct Choice {
    // The arguments for the application object: argv itself, or a copy with
    // the platform to use added ("-platform xcb").
    std::vector<char*> arguments;
    // Set when no display answers: the program's exit status.
    std::optional<int> status;
};

Choice Choose(int argc, char* argv[]);

// While it lives (around the making of the application object), a fatal
// message of Qt's (no platform could be started) is written as it stands
// and ends the program with status 1, not with an abort and a core dump.
class FatalMessageExits {
public:
    FatalMessageExits();
    ~FatalMessageExits();
    FatalMessageExits(const FatalMessageExits&) = delete;
    FatalMessageExits& operator=(const FatalMessageExits&) = delete;
};

} // namespace display
