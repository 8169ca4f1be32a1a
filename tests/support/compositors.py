"""The Wayland compositors of the tests and the bench, each headless and of
our own: Weston (the headless backend, pixman) and GNOME's mutter (one
virtual monitor, no X). For the Python sessions, and through the command
line for the shell scripts.

    with Weston() as weston:
        subprocess.run([...], env=weston.client_env(QT_QPA_PLATFORM="wayland"))

A compositor gets a runtime folder of its own (mode 0700; the caller's, or a
new one below the caller's runtime folder, removed at the stop), so that it
neither sees nor disturbs a desktop session: its socket, its logs and what
else it keeps there. The start waits, within the budget, until its socket
is there; one that ends first, or takes longer, is stopped, and the start
fails with what it said. The stop asks each process to end and, after a
grace of a few seconds, kills it, however far the start got.

The command line, for a shell script (run it with Debian's /usr/bin/python3):

    socket=$(python3 compositors.py start weston|mutter FOLDER [--protocol-log] [--size WxH])
    python3 compositors.py said FOLDER
    python3 compositors.py stop FOLDER

FOLDER, the caller's (short: a socket's path may not be longer than 107
bytes), becomes the compositor's runtime folder: clients run with
XDG_RUNTIME_DIR=FOLDER and WAYLAND_DISPLAY=the printed name (or the socket's
whole path as WAYLAND_DISPLAY). Weston's log is FOLDER/weston.log. The
compositor is held by a keeper process until stop, until the script that ran
start ends or until the compositor ends; said prints the end of its logs;
stop is safe to call more than once.
"""
import glob
import os
import subprocess
import sys
import tempfile

# Run as a command, it leaves no byte-compiled files in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sessions import WAIT, bare_environment, stop_process, wait_for  # noqa: E402
from xserver import Started, log_ends, start_kept, stop as stop_keepers  # noqa: E402

# No panel (its clock would change the pictures), no fading in or out.
WESTON_INI = "[shell]\npanel-position=none\nstartup-animation=none\nanimation=none\n"
# The size of mutter's monitor, unless the caller asks for another.
MONITOR = (1024, 768)
# How long a compositor has to end once asked, before it is killed.
GRACE = 5


class Compositor(Started):
    """folder (the runtime folder), socket (its name there), processes
    ((name, process, log) each, in the order started), env (an
    environment made from nothing, with the runtime folder, for what works
    beside the compositor), client_env(), ended(), said(), stop() (or
    close())."""

    SOCKET = "wl-0"

    def __init__(self, folder=None, within=WAIT):
        self._scratch = folder is None
        if folder is None:
            parent = os.environ.get("XDG_RUNTIME_DIR") or tempfile.gettempdir()
            folder = tempfile.mkdtemp(prefix="wl.", dir=parent)
        self.folder = os.path.abspath(folder)
        os.chmod(self.folder, 0o700)
        self.socket = self.SOCKET
        self.processes = []
        self.env = bare_environment(XDG_RUNTIME_DIR=self.folder)
        try:
            self._start(within)
        except BaseException:
            self.stop()
            raise

    def client_env(self, **settings):
        """The environment of a client of the compositor (no X display)."""
        return dict(self.env, WAYLAND_DISPLAY=self.socket, **settings)

    def launch(self, name, command, env=None):
        """Starts one process of the compositor's, its output in
        FOLDER/NAME.out."""
        with open(os.path.join(self.folder, name + ".out"), "w") as log:
            try:
                process = subprocess.Popen(command, env=env or self.env, stdin=subprocess.DEVNULL,
                                           stdout=log, stderr=log)
            except FileNotFoundError:
                raise AssertionError(f"{command[0]} is not installed ('sh scripts/install-deps.sh test' "
                                     f"installs it)") from None
        self.processes.append((name, process, log.name))
        return process

    def ended(self):
        return any(process.poll() is not None for _, process, _ in self.processes)

    def await_socket(self, name, what, within):
        """Waits until the socket is in the runtime folder; fails with what
        the processes said when one of them ends first or time is up."""
        path = os.path.join(self.folder, name)
        if wait_for(lambda: os.path.exists(path) or self.ended(), within, 0.05) and not self.ended():
            return
        ended = [f"{n} ({p.returncode})" for n, p, _ in self.processes if p.poll() is not None]
        raise AssertionError(f"{what} did not open its socket {name} ("
                             f"{'ended: ' + ', '.join(ended) if ended else f'within {within:g} s'})\n"
                             + self.said())

    def logs(self):
        return [log for _, _, log in self.processes]

    def said(self, lines=20):
        """The end of what each process said."""
        return log_ends(self.logs(), lines, skip_empty=True)

    def end_processes(self):
        """Ends every process (the last started first) and waits for it."""
        for _, process, _ in reversed(self.processes):
            stop_process(process, GRACE)


class Weston(Compositor):
    """A headless Weston: the pixman renderer draws the output, which the
    debug protocols let a client take screenshots of; no idle time. With
    protocol_log, its log (log, the path) holds every request and event, for
    a test to see what the program told the compositor."""

    def __init__(self, folder=None, within=WAIT, protocol_log=False):
        self.protocol_log = protocol_log
        super().__init__(folder, within)

    def _start(self, within):
        self.log = os.path.join(self.folder, "weston.log")
        config = os.path.join(self.folder, "weston.ini")
        with open(config, "w") as f:
            f.write(WESTON_INI)
        debug = ["--debug", "--logger-scopes=log,proto"] if self.protocol_log else []
        self.launch("weston", ["weston", "--backend=headless-backend.so", "--use-pixman", f"--socket={self.socket}",
                               "--idle-time=0", f"--config={config}", f"--log={self.log}", *debug])
        self.await_socket(self.socket, "weston", within)

    def said(self, lines=20):
        """The end of what Weston said, without the protocol dump."""
        return log_ends(super().logs() + [without_protocol(self.log)], lines, skip_empty=True)


def without_protocol(log):
    """A copy of Weston's log (beside it) without the protocol dump, which
    would drown what it said; its path."""
    copy = log + ".said"
    if os.path.exists(log):
        with open(log, errors="replace") as f, open(copy, "w") as said:
            said.writelines(line for line in f if "][proto] " not in line)
    return copy


class Mutter(Compositor):
    """A headless mutter (or GNOME's shell, which takes its options) on
    Wayland only, with one virtual monitor of size (its pixels), in a home
    of its own with its settings in memory, on the caller's session bus.
    With screen_cast, PipeWire and its session manager first, in the same
    runtime folder, for mutter's screen cast."""

    def __init__(self, folder=None, within=WAIT, size=MONITOR, screen_cast=False, command="mutter"):
        self.size, self.screen_cast, self.command = tuple(size), screen_cast, command
        super().__init__(folder, within)

    def _start(self, within):
        if self.screen_cast:
            self.launch("pipewire", ["pipewire"])
            # The session manager gives up at once when PipeWire is not there
            # yet, as on a loaded machine it may not be: its socket first.
            self.await_socket("pipewire-0", "PipeWire", within)
            self.launch("wireplumber", ["wireplumber"])
        home = os.path.join(self.folder, "home")
        os.makedirs(os.path.join(home, ".config"), exist_ok=True)
        env = dict(self.env, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"), GSETTINGS_BACKEND="memory")
        self.launch("mutter", [self.command, "--headless", "--wayland", "--no-x11", "--wayland-display", self.socket,
                               "--virtual-monitor", "%dx%d" % self.size], env)
        self.await_socket(self.socket, self.command, within)


# The command line.

USAGE = """usage: compositors.py start weston|mutter FOLDER [--protocol-log] [--size WxH]
       compositors.py said FOLDER
       compositors.py stop FOLDER"""
KINDS = {"weston": Weston, "mutter": Mutter}


def start(kind, folder, options):
    """Starts the compositor in a keeper process; prints its socket's name
    once it is open. Returns the exit status."""
    settings = {}
    while options:
        option = options.pop(0)
        if option == "--protocol-log" and kind is Weston:
            settings["protocol_log"] = True
        elif option == "--size" and kind is Mutter and options:
            settings["size"] = tuple(int(n) for n in options.pop(0).split("x"))
        else:
            print(USAGE, file=sys.stderr)
            return 2
    # The same name as an X server's keeper: stop ends either. The
    # compositor itself is held: the other processes serve it.
    return start_kept(folder, lambda f: kind(f, **settings), answer=lambda c: c.socket,
                      pid_name=lambda c: "keeper.1.pid", held=lambda c: c.processes[-1][1].pid,
                      who="compositors", gone="the keeper of the compositor ended before its socket was there")


def said_in(folder, lines=20):
    """The end of what the folder's compositor said (Weston without its
    protocol dump)."""
    logs = sorted(glob.glob(os.path.join(folder, "*.out")))
    weston = os.path.join(folder, "weston.log")
    if os.path.exists(weston):
        logs.append(without_protocol(weston))
    return log_ends(logs, lines, skip_empty=True)


def main(argv):
    if len(argv) >= 3 and argv[0] == "start" and argv[1] in KINDS:
        return start(KINDS[argv[1]], argv[2], argv[3:])
    if len(argv) == 2 and argv[0] == "said":
        said = said_in(argv[1])
        if said:
            print(said)
        return 0
    if len(argv) == 2 and argv[0] == "stop":
        return stop_keepers(argv[1])
    print(USAGE, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
