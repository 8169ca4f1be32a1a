"""The sessions' window driver (X11Window) for a shell script: one step a
run, on a program the script started and owns (its process id), its windows
found by their class: the program's name, from the build's facts of it
(OSTRA_HARNESS_FACTS) unless --class names it.

    python3 drive_window.py DISPLAY PID [--class NAME] [--within S] STEP [ARGUMENT...]

The steps:

    window          waits until the program's window shows; prints its id
    other WINDOW    waits until another window of the program shows (the
                    About box); prints its id
    only WINDOW     waits until WINDOW is the only one of the program's that
                    shows
    focused WINDOW  waits until WINDOW has the keyboard's focus
    ended           waits until the program has ended (the script then
                    takes its status with wait)
    focus [--sync] WINDOW     gives WINDOW the focus
    pointer X Y               moves the pointer there
    key [--delay MS] KEY...   presses the keys (xdotool's names)
    type [--delay MS] [--] TEXT   types the text

A wait lasts until what it waits for holds, the program ends or S seconds
have passed (the budget, OSTRA_WAIT_SECONDS, unless given; --within 0: as
long as the program runs, for a program that is built first). The exit
status: 0 done; 1 the program ended first; 2 the time was up; 3 the X server
did not do what it was asked (what it said on stderr); 64 a wrong call.
Run it with Debian's /usr/bin/python3.
"""
import os
import subprocess
import sys
import time

# Run as a command, it leaves no byte-compiled files in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sessions import WAIT, X11Window, facts  # noqa: E402
from xserver import Display  # noqa: E402

USAGE = "usage: drive_window.py DISPLAY PID [--class NAME] [--within S] " \
        "window|other W|only W|focused W|ended|focus [--sync] W|pointer X Y|key [--delay MS] KEY...|type [--delay MS] TEXT"


class Wrong(Exception):
    """A call this script cannot make sense of."""


class ScriptProgram(X11Window):
    """The program of the script that runs this: watched by its process id
    (not a child of ours), its windows by their class."""

    def __init__(self, display, pid, classname):
        self.display = Display(display)
        self.pid = pid
        self.classname = classname

    def running(self):
        """Whether the program runs: a process that has ended but not been
        reaped by the script yet (a zombie) has ended."""
        try:
            with open(f"/proc/{self.pid}/stat") as f:
                stat = f.read()
        except OSError:
            return False
        return stat[stat.rfind(")") + 2:].split()[0] not in ("Z", "X")

    def shown(self):
        """The program's shown windows; none when the server does not
        answer in time."""
        try:
            return self.visible(self.classname)
        except subprocess.TimeoutExpired:
            return []

    def stop(self):
        pass  # the script ends its program itself


def wait(program, within, predicate, ends=False):
    """0 once predicate() holds (printing what it gives when that is a
    window), 1 when the program ends first, 2 when the time is up. With
    ends, the program's end is what is waited for."""
    deadline = None if within == 0 else time.monotonic() + within
    interval = 1.0 if within == 0 else 0.1
    while True:
        value = predicate()
        if value:
            if isinstance(value, str):
                print(value)
            return 0
        if not ends and not program.running():
            return 1
        if deadline is not None and time.monotonic() >= deadline:
            return 2
        time.sleep(interval)


def option(args, name):
    """The value of an option at the front of args (taken off), or None."""
    if args and args[0] == name:
        if len(args) < 2:
            raise Wrong(f"{name} needs a value")
        args.pop(0)
        return args.pop(0)
    return None


def step(program, within, name, args):
    def one(what):
        if len(args) != 1:
            raise Wrong(f"{name} takes {what}")
        return args[0]

    if name == "window":
        if args:
            raise Wrong("window takes nothing")
        return wait(program, within, lambda: (program.shown() or [None])[-1])
    if name == "other":
        window = one("a window")
        return wait(program, within, lambda: ([w for w in program.shown() if w != window] or [None])[-1])
    if name == "only":
        window = one("a window")
        return wait(program, within, lambda: program.shown() == [window])
    if name == "focused":
        window = one("a window")
        return wait(program, within, lambda: program.display.focused() == window)
    if name == "ended":
        if args:
            raise Wrong("ended takes nothing")
        return wait(program, within, lambda: not program.running(), ends=True)
    if name == "focus":
        sync = bool(args) and args[0] == "--sync"
        if sync:
            args.pop(0)
        program.display.focus(one("[--sync] and a window"), sync=sync)
        return 0
    if name == "pointer":
        if len(args) != 2 or not all(a.lstrip("-").isdigit() for a in args):
            raise Wrong("pointer takes X and Y")
        program.display.move(int(args[0]), int(args[1]))
        return 0
    if name in ("key", "type"):
        delay = option(args, "--delay")
        if name == "type" and args[:1] == ["--"]:
            args.pop(0)
        if not args or (name == "type" and len(args) != 1):
            raise Wrong(f"{name} takes {'keys' if name == 'key' else 'one text'}")
        if name == "key":
            program.display.key(*args, delay=delay)
        else:
            program.display.type(args[0], delay=delay)
        return 0
    raise Wrong(f"no step {name!r}")


def main(argv):
    try:
        if len(argv) < 3:
            raise Wrong("too few arguments")
        display, pid, args = argv[0], argv[1], argv[2:]
        if not pid.isdigit():
            raise Wrong(f"not a process id: {pid!r}")
        classname = option(args, "--class") or facts()["names"]["program"]
        within = option(args, "--within")
        within = WAIT if within is None else float(within)
        if not args:
            raise Wrong("no step")
        program = ScriptProgram(display, int(pid), classname)
        return step(program, within, args[0], args[1:])
    except Wrong as error:
        print(f"drive_window.py: {error}\n{USAGE}", file=sys.stderr)
        return 64
    except subprocess.CalledProcessError as error:
        print(f"drive_window.py: {' '.join(error.cmd)} failed ({error.returncode}): {error.stderr.strip()}",
              file=sys.stderr)
        return 3
    except subprocess.TimeoutExpired as error:
        print(f"drive_window.py: {' '.join(error.cmd)} did not end within {error.timeout:g} s", file=sys.stderr)
        return 3


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
