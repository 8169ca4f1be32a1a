"""An Xvfb of the test's own, optionally with a window manager on it, for the
Python sessions and, through its command line, for the shell scripts.

    with XServer("-screen", "0", "1024x768x24", window_manager=True) as x:
        x.key("F3")
        subprocess.run([...], env=dict(x.env, ...))

An XServer is a Display, which drives what shows on a server (keys, pointer,
focus, windows, selections, pixels); Display(":N") does that on a server
that is there already (drive_window.py, for the shell scripts).

The server names a free display itself (-displayfd), never resets when its
last client leaves (-noreset), under the feet of the next one, and listens on
no TCP port. One that dies at start (a stale lock, a display number taken
meanwhile), names no display in time or does not answer in time is ended and
another one started, a few times; then the start fails with what the last
one said. Its stderr (and the window manager's) is kept in a folder, as
xvfb.K.log (and window-manager.K.log): the caller's, or a scratch one
removed at the stop. The stop ends and reaps the window manager and the
server, however far the start got.

The command line, for a shell script (run it with Debian's /usr/bin/python3):

    display=$(python3 xserver.py start FOLDER [--attempts N] [--number-within S]
              [--answer-within S] [XVFB OPTION...])
    python3 xserver.py said FOLDER
    python3 xserver.py stop FOLDER

start prints the display (":N") once the server answers, and returns; the
server is held by a keeper process of its own (its id in FOLDER/keeper.K.pid)
until stop, until the script that ran start ends, or until the server ends.
On a failed start it prints why on stderr and exits with status 1. said
prints the end of what every server started in FOLDER said, for a failure's
report. stop ends every keeper of FOLDER (and so its server) and waits for
each; safe to call more than once, and meant for the exit trap.
"""
import glob
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# Run as a command, it leaves no byte-compiled files in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sessions import WAIT, Frame, bare_environment, run, stop_process, wait_for

OPENBOX = ("openbox", "--sm-disable")


def log_ends(paths, lines, skip_empty=False):
    """The last lines of each log, under its name; a log not there is passed
    over, and an empty one too with skip_empty."""
    text = []
    for path in paths:
        try:
            with open(path, errors="replace") as f:
                said = f.read().strip().splitlines()
        except OSError:
            continue
        if said or not skip_empty:
            text.append(f"--- {os.path.basename(path)} (its end) ---\n" + "\n".join(said[-lines:]))
    return "\n".join(text)
# The screen of every session here, unless the caller asks for others.
SCREEN = ("-screen", "0", "1024x768x24")


class Started:
    """What a starter holds (an X server, a compositor): processes of its
    own, which end_processes() ends and waits for, and with them the scratch
    folder it made when it was given none (folder, _scratch). stop(),
    close() or the end of a with block end it all; safe to call more than
    once."""

    folder = None
    _scratch = False

    def end_processes(self):
        raise NotImplementedError

    def stop(self):
        self.end_processes()
        if self._scratch:
            shutil.rmtree(self.folder, ignore_errors=True)
            self._scratch = False

    def close(self):
        self.stop()

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.stop()


class Display:
    """An X server that is there (display ":N"): env (an environment made
    from nothing, with that display), answers(), and what drives a window
    there: tool() (any X client), the keyboard (key(), type(), press(),
    release()), the pointer (move(), click(), drag()), the focus, the
    windows shown, the selections, and desktop() and capture() for its
    pixels. Every X client it runs is bounded by the budget."""

    _connection = None

    def __init__(self, display):
        self.display = display
        self.env = bare_environment(DISPLAY=display)

    def answers(self):
        """Whether the server answers a client now."""
        if self.display is None:
            return False
        try:
            return subprocess.run(["xkbcomp", "-w", "0", self.display, "-"], env=bare_environment(),
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                  timeout=5).returncode == 0
        except subprocess.TimeoutExpired:
            return False

    def tool(self, *args):
        """Runs an X client on this display; what it printed."""
        return run(*args, env=self.env)

    # The keyboard: keys (xdotool's names, "ctrl+a" for a chord) with
    # delay milliseconds between them, and text typed as it is.
    def key(self, *keys, delay=None):
        self.tool("xdotool", "key", *(["--delay", str(delay)] if delay is not None else []), *keys)

    def type(self, text, delay=None):
        self.tool("xdotool", "type", *(["--delay", str(delay)] if delay is not None else []), "--", text)

    def press(self, key):
        """A key held down until release()."""
        self.tool("xdotool", "keydown", key)

    def release(self, key):
        self.tool("xdotool", "keyup", key)

    # The pointer.
    def move(self, x, y):
        self.tool("xdotool", "mousemove", str(x), str(y))

    def click(self, x, y, button=1):
        self.tool("xdotool", "mousemove", str(x), str(y), "click", str(button))

    def press_and_move(self, start, end):
        """The first button pressed at start, the pointer moved to end at
        once, and the button let go there."""
        self.tool("xdotool", "mousemove", str(start[0]), str(start[1]), "mousedown", "1",
                  "mousemove", str(end[0]), str(end[1]), "mouseup", "1")

    def drag(self, start, end, there):
        """Presses the first button at start, moves the pointer to end in a
        few steps, and lets go once there() holds (within the budget). A
        mover that takes the drag up late (a window manager asked to move
        the window, Wine) has missed the motions before: the last one is
        made again, from the pixel beside it, until there() holds."""
        (x0, y0), (x1, y1) = start, end
        self.tool("xdotool", "mousemove", str(x0), str(y0), "mousedown", "1")
        try:
            for step in range(1, 6):
                time.sleep(0.05)
                self.tool("xdotool", "mousemove", str(x0 + (x1 - x0) * step // 5), str(y0 + (y1 - y0) * step // 5))
            deadline = time.monotonic() + WAIT
            while not wait_for(there, 1.0, 0.1) and time.monotonic() < deadline:
                self.tool("xdotool", "mousemove", str(x1 + 1), str(y1 + 1), "mousemove", str(x1), str(y1))
        finally:
            self.tool("xdotool", "mouseup", "1")

    # The windows.
    def visible(self, classname=None, name=None):
        """The ids of the shown windows of that class (or with that name in
        their title), in the order xdotool gives them; none when the search
        finds none."""
        how = ["--classname", classname] if classname is not None else ["--name", name]
        try:
            return self.tool("xdotool", "search", "--onlyvisible", *how).split()
        except subprocess.CalledProcessError:
            return []

    def focus(self, window, sync=False):
        """Gives the window the keyboard's focus; with sync, returns once the
        server says it has it."""
        self.tool("xdotool", "windowfocus", *(["--sync"] if sync else []), window)

    def focused(self):
        """The window that has the keyboard's focus (its id); None when the
        server does not say."""
        try:
            return self.tool("xdotool", "getwindowfocus").strip() or None
        except (subprocess.CalledProcessError, subprocess.TimeoutExpired):
            return None

    def size(self):
        """The screen's width and height."""
        return tuple(int(n) for n in self.tool("xdotool", "getdisplaygeometry").split())

    # The selections ("clipboard", "primary"). xclip stays behind as the
    # owner of what it set, until the next one takes it.
    def set_selection(self, name, data):
        """Gives the selection the data (bytes; empty for an empty one), and
        waits until it holds them: xclip takes the selection a moment after
        it has returned."""
        with tempfile.NamedTemporaryFile(delete=False) as f:
            f.write(data)
        try:
            subprocess.run(["xclip", "-selection", name, "-i", f.name], env=self.env, check=True, timeout=WAIT,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        finally:
            os.unlink(f.name)
        if not wait_for(lambda: self.selection(name) == data, interval=0.1):
            raise AssertionError(f"the {name} selection never held the {len(data)} bytes given to it")

    def selection(self, name):
        """What the selection holds (bytes); None when nobody holds it or
        its owner gives nothing."""
        got = subprocess.run(["xclip", "-selection", name, "-o"], env=self.env, capture_output=True, timeout=WAIT)
        return got.stdout if got.returncode == 0 else None

    def desktop(self):
        """Gives the root window a fine two-coloured check, so that no edge
        of a window can pass for the desktop behind it, and captures it."""
        self.capture()
        connection = self._connection
        screen = connection.screen()
        root = screen.root
        pattern = root.create_pixmap(8, 8, screen.root_depth)
        for colour, squares in ((0x3366AA, ((0, 0), (4, 4))), (0xCC9933, ((4, 0), (0, 4)))):
            gc = pattern.create_gc(foreground=colour)
            for x, y in squares:
                pattern.fill_rectangle(gc, x, y, 4, 4)
            gc.free()
        root.change_attributes(background_pixmap=pattern)
        root.clear_area(0, 0, 0, 0)
        pattern.free()
        connection.sync()
        return self.capture()

    def capture(self):
        """The screen as it shows, from the root window itself (xwd would
        rebuild it window by window, and ignore the shape)."""
        from Xlib import X
        from Xlib import display as xdisplay
        if self._connection is None:
            # One connection for every capture, kept until the server ends.
            self._connection = xdisplay.Display(self.display)
        root = self._connection.screen().root
        size = root.get_geometry()
        data = root.get_image(0, 0, size.width, size.height, X.ZPixmap, 0xffffffff).data
        rgb = bytearray(size.width * size.height * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = data[2::4], data[1::4], data[0::4]
        return Frame(size.width, size.height, rgb)

    def close_connection(self):
        if self._connection is not None:
            self._connection.close()
            self._connection = None


class XServer(Display, Started):
    """An Xvfb of our own, a Display: server and manager (the processes,
    manager None without one), log (the server's stderr), said(), stop()
    (or close())."""

    def __init__(self, *options, window_manager=False, folder=None, attempts=5, number_within=WAIT,
                 answer_within=WAIT, manager_within=WAIT, says=None):
        """options: Xvfb's own (its screens; SCREEN without any).
        window_manager: True for openbox, or the command of another; the
        start waits until it has taken the screen (the root window names
        its check window). Each step of the start has the budget, unless
        the caller gives another. says: where a start tried again is told
        (stdout unless given)."""
        self._says = says or sys.stdout
        self.server = self.manager = None
        self.display = self.env = None
        self._pipe = None
        self._connection = None
        self._scratch = folder is None
        self.folder = tempfile.mkdtemp(prefix="xserver.") if folder is None else folder
        # xvfb.K.log, K the first free: a folder may hold several servers'.
        k = 1
        while os.path.exists(os.path.join(self.folder, f"xvfb.{k}.log")):
            k += 1
        self.number = k
        self.log = os.path.join(self.folder, f"xvfb.{k}.log")
        self.manager_log = os.path.join(self.folder, f"window-manager.{k}.log")
        try:
            self._start(options or SCREEN, attempts, number_within, answer_within)
            self.env = bare_environment(DISPLAY=self.display)
            if window_manager:
                command = OPENBOX if window_manager is True else tuple(window_manager)
                self._start_manager(command, manager_within)
        except BaseException:
            self.stop()
            raise

    def _start(self, options, attempts, number_within, answer_within):
        command = ["Xvfb", "-displayfd", None, "-noreset", "-nolisten", "tcp", *options]
        for attempt in range(1, attempts + 1):
            read, write = os.pipe()
            command[2] = str(write)
            with open(self.log, "a") as log:
                log.write(f"== attempt {attempt}: {' '.join(command)}\n")
                log.flush()
                self.server = subprocess.Popen(command, pass_fds=(write,), stdin=subprocess.DEVNULL,
                                               stdout=subprocess.DEVNULL, stderr=log)
            os.close(write)
            # Kept open while the server runs.
            self._pipe = read
            why = self._wait_for_number(number_within)
            if why is None:
                why = self._wait_for_answer(answer_within)
            if why is None:
                return
            stop_process(self.server)
            self.server = None
            os.close(self._pipe)
            self._pipe = None
            self.display = None
            with open(self.log, "a") as log:
                log.write(f"== attempt {attempt}: {why}\n")
            if attempt < attempts:
                print(f"xserver: Xvfb {why}; starting another", file=self._says, flush=True)
        raise AssertionError(f"no X server of our own answered after {attempts} attempts; the last one {why}. "
                             f"What it said:\n{self.said()}")

    def _wait_for_number(self, within):
        """Reads the display's number: it comes with a newline, perhaps in
        a write of its own. Returns why there is none, or None."""
        number = b""
        deadline = time.monotonic() + within
        while not number.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0:
                return f"named no display within {within:g} s"
            if not select.select([self._pipe], [], [], min(left, 0.5))[0]:
                continue
            chunk = os.read(self._pipe, 16)
            if not chunk:
                # A server that ends closes the pipe a moment before it has
                # ended.
                try:
                    self.server.wait(timeout=WAIT)
                    return "died at start"
                except subprocess.TimeoutExpired:
                    return "closed its display pipe"
            number += chunk
        number = number.decode(errors="replace").strip()
        if not number.isdigit():
            return f"named no display but {number!r}"
        self.display = ":" + number
        return None

    def _wait_for_answer(self, within):
        if wait_for(lambda: self.server.poll() is not None or self.answers(), within, 0.1) \
                and self.server.poll() is None:
            return None
        if self.server.poll() is not None:
            return f"died before it answered on {self.display}"
        return f"did not answer on {self.display} within {within:g} s"

    def _start_manager(self, command, within):
        with open(self.manager_log, "w") as log:
            self.manager = subprocess.Popen(command, env=bare_environment(DISPLAY=self.display),
                                            stdin=subprocess.DEVNULL, stdout=log, stderr=log)
        from Xlib import X
        from Xlib import display as xdisplay
        connection = xdisplay.Display(self.display)
        try:
            root = connection.screen().root
            check = connection.intern_atom("_NET_SUPPORTING_WM_CHECK")
            taken = wait_for(lambda: self.manager.poll() is not None or
                             root.get_full_property(check, X.AnyPropertyType) is not None, within, 0.1)
        finally:
            connection.close()
        if self.manager.poll() is not None or not taken:
            how = f"ended ({self.manager.returncode})" if self.manager.poll() is not None else \
                f"did not take the screen within {within:g} s"
            raise AssertionError(f"the window manager {command[0]} {how}. What it said:\n{self.said()}")

    def said(self, lines=20):
        """The end of what the server and the window manager said."""
        return log_ends((self.log, self.manager_log), lines)

    def end_processes(self):
        """Ends the window manager and the server and waits for them."""
        self.close_connection()
        for process in (self.manager, self.server):
            stop_process(process)
        if self._pipe is not None:
            os.close(self._pipe)
            self._pipe = None


# The command line.

USAGE = """usage: xserver.py start FOLDER [--attempts N] [--number-within S] [--answer-within S]
                        [XVFB OPTION...]
       xserver.py said FOLDER
       xserver.py stop FOLDER"""


def keepers(folder):
    return sorted(glob.glob(os.path.join(folder, "keeper.*.pid")))


def said_in(folder, lines=20):
    """The end of every log of the folder's servers and window managers."""
    return log_ends(sorted(glob.glob(os.path.join(folder, "xvfb.*.log")) +
                           glob.glob(os.path.join(folder, "window-manager.*.log"))), lines, skip_empty=True)


class Told(Exception):
    """The keeper was told to end."""


def told(*_):
    raise Told


def keep(pid, owner):
    """The keeper's life once its server answers: it holds the server until
    it is told to end (TERM, INT, HUP), until the owner ends or until the
    server does."""
    woken, wake = os.pipe()
    os.set_blocking(wake, False)
    signal.set_wakeup_fd(wake)
    try:
        watched = [woken, os.pidfd_open(pid), os.pidfd_open(owner)]
    except ProcessLookupError:
        return  # the owner (or the server) has gone already
    for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(sig, lambda *_: None)
    select.select(watched, [], [])


def start_kept(folder, make, answer, pid_name, held, who, gone):
    """Starts what make(folder) makes (an X server, a compositor: an object
    with stop()) in a keeper process, which holds it as keep() does; prints
    answer(it) (its display, its socket) once it is up. The keeper's process
    id goes in the folder, in pid_name(it), where stop() finds it; held(it)
    is the process whose end ends the keeper. A start that fails prints what
    make's AssertionError says, or gone, after "who: ". Returns the exit
    status."""
    folder = os.path.abspath(folder)
    owner = os.getppid()
    read, write = os.pipe()
    if os.fork():
        os.close(write)
        with os.fdopen(read) as told_back:
            said = told_back.read()
        if not said.startswith("up "):
            print(f"{who}: {said.strip() or gone}", file=sys.stderr)
            return 1
        print(said[len("up "):].strip())
        return 0

    # The keeper. Told to end while it starts, it ends what it started
    # (XServer and the compositors do); once it holds it, as below.
    os.close(read)
    for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(sig, told)

    def tell(what):
        try:
            os.write(write, what.encode())
        except OSError:
            pass  # the caller has gone: the start ends all the same
        os.close(write)
    try:
        started = make(folder)
    except AssertionError as error:
        tell(str(error))
        os._exit(1)
    except BaseException:
        os._exit(1)
    pid_file = os.path.join(folder, pid_name(started))
    try:
        with open(pid_file, "w") as f:
            f.write(f"{os.getpid()}\n")
        tell("up " + answer(started))
        # None of the caller's output stays open in the keeper: a script
        # reading start's output waits until every writer has closed it.
        null = os.open(os.devnull, os.O_RDWR)
        for fd in (0, 1, 2):
            os.dup2(null, fd)
        keep(held(started), owner)
    except BaseException:
        pass
    finally:
        signal.signal(signal.SIGTERM, signal.SIG_IGN)
        started.stop()
        try:
            os.unlink(pid_file)
        except OSError:
            pass
        os._exit(0)


def start(folder, options):
    """Starts a server in a keeper process; prints its display once it
    answers. Returns the exit status."""
    settings = {}
    while options and options[0] in ("--attempts", "--number-within", "--answer-within"):
        option = options.pop(0)
        if option == "--attempts":
            settings["attempts"] = int(options.pop(0))
        else:
            settings[option[2:].replace("-", "_")] = float(options.pop(0))
    return start_kept(folder, lambda f: XServer(*options, folder=f, says=sys.stderr, **settings),
                      answer=lambda x: x.display, pid_name=lambda x: f"keeper.{x.number}.pid",
                      held=lambda x: x.server.pid, who="xserver",
                      gone="the keeper of the X server ended before it answered")


def stop(folder):
    """Ends every keeper of the folder and waits until each has gone (its
    server with it)."""
    status = 0
    for path in keepers(folder):
        try:
            with open(path) as f:
                pid = int(f.read())
            pidfd = os.pidfd_open(pid)
        except (OSError, ValueError):
            continue  # gone meanwhile
        try:
            os.kill(pid, signal.SIGTERM)
            # The keeper ends its server within stop_process's bounds.
            if not select.select([pidfd], [], [], WAIT + 20)[0]:
                print(f"xserver: the keeper {pid} did not end; killing it", file=sys.stderr)
                os.kill(pid, signal.SIGKILL)
                status = 1
        except ProcessLookupError:
            pass
        finally:
            os.close(pidfd)
    return status


def main(argv):
    if len(argv) < 2 or argv[0] not in ("start", "said", "stop"):
        print(USAGE, file=sys.stderr)
        return 2
    command, folder, rest = argv[0], argv[1], argv[2:]
    if command == "start":
        return start(folder, rest)
    if rest:
        print(USAGE, file=sys.stderr)
        return 2
    if command == "said":
        said = said_in(folder)
        if said:
            print(said)
        return 0
    return stop(folder)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
