#!/usr/bin/python3
"""The real program's command line and its display, from a world with none
(CTest runs it through tests/support/run_isolated.py, so neither DISPLAY nor
WAYLAND_DISPLAY is set): --help and --version answer and end at once, a
mistake is named and fails; where no display answers the program says so in
one line and ends with status 1; none of it says more in a C locale or with
no locale set; with an X server of the test's own, Qt's
own options still start the converter, and a Wayland compositor that does
not answer leaves it on X11.

    command_line_test.py PATH/TO/PROGRAM VERSION COMMAND DISPLAY_NAME

VERSION, COMMAND and DISPLAY_NAME are the build's (CMakeLists.txt states
them): the version, the command's name and the name the program goes by.
"""
import itertools
import os
import signal
import subprocess
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from sessions import WAIT, stop_process, wait_for  # noqa: E402
from xserver import XServer  # noqa: E402

PROGRAM, VERSION_NUMBER, COMMAND, DISPLAY_NAME = sys.argv[1:5]
USAGE_LINE = "Convert temperatures between kelvin, Celsius and Fahrenheit."
VERSION = f"{DISPLAY_NAME} {VERSION_NUMBER}\n"
FAILURES = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        FAILURES.append(what)


# The sessions' locales: the test's own, none at all, and the C locale by
# both its names. In each, the program says nothing on stderr that it would
# not say in another.
LOCALES = [
    ("LANG=C.UTF-8", {}),
    ("no locale set", {"LANG": None}),
    ("LC_ALL=C", {"LC_ALL": "C"}),
    ("LANG=POSIX", {"LANG": "POSIX"}),
]


def environment(settings, **more):
    env = dict(os.environ, **more)
    for name, value in settings.items():
        if value is None:
            env.pop(name, None)
        else:
            env[name] = value
    return env


def answered(arguments, env=None):
    result = subprocess.run([PROGRAM] + arguments, capture_output=True, text=True, timeout=30, env=env)
    return result.returncode, result.stdout, result.stderr


# arguments, status, what stdout must hold, what stderr must hold (all of it)
ANSWERS = [
    (["--help"], 0, [USAGE_LINE, "-h, --help", "-v, --version", "-platform"], []),
    (["-h"], 0, [USAGE_LINE, "--version"], []),
    (["--version"], 0, [VERSION], []),
    (["-v"], 0, [VERSION], []),
    # Qt's own options beside ours: still no display needed.
    (["-platform", "xcb", "-display", ":99", "-reverse", "--version"], 0, [VERSION], []),
    (["--no-such-option"], 1, [], ["'--no-such-option'", "--help"]),
    (["-x"], 1, [], ["'-x'", "--help"]),
    (["stray"], 1, [], ["'stray'", "--help"]),
    (["-platform"], 1, [], ["-platform", "--help"]),
    # Qt 6 takes these itself: accepted, and still no display needed.
    (["-icon", "x.png", "-name", "n", "-visual", "0x21", "-nograb", "-testability", "--version"], 0, [VERSION], []),
    # Qt 4's X11 options, which Qt 6 no longer takes: refused as unknown.
    (["-bg", "red"], 1, [], ["'-bg'", "--help"]),
    (["-fg", "red"], 1, [], ["'-fg'", "--help"]),
    (["-cmap"], 1, [], ["'-cmap'", "--help"]),
    (["-im", "server"], 1, [], ["'-im'", "--help"]),
    (["-sync"], 1, [], ["'-sync'", "--help"]),
    (["-graphicssystem", "raster"], 1, [], ["'-graphicssystem'", "--help"]),
]


def unused_display():
    """An X display number nothing listens on."""
    number = 90
    while os.path.exists(f"/tmp/.X11-unix/X{number}") or os.path.exists(f"/tmp/.X{number}-lock"):
        number += 1
    return f":{number}"


def no_display():
    """Where nothing answers: one line naming what was looked for, status 1,
    no abort (and so no core dump), no advice to reinstall."""
    runtime = os.environ["XDG_RUNTIME_DIR"]
    dead = unused_display()
    # settings, the words the one line must hold
    cases = [
        ({}, ["DISPLAY is not set", "WAYLAND_DISPLAY is not set"]),
        ({"DISPLAY": dead}, [f"DISPLAY={dead}", "WAYLAND_DISPLAY is not set"]),
        ({"WAYLAND_DISPLAY": "wayland-nowhere"}, ["DISPLAY is not set", "WAYLAND_DISPLAY=wayland-nowhere"]),
        ({"WAYLAND_DISPLAY": os.path.join(runtime, "nowhere"), "DISPLAY": "localhost" + dead},
         ["DISPLAY=localhost" + dead, "WAYLAND_DISPLAY=" + os.path.join(runtime, "nowhere")]),
        ({"XDG_SESSION_TYPE": "wayland"}, ["DISPLAY is not set", "WAYLAND_DISPLAY is not set"]),
    ]
    for settings, words in cases:
        env = dict(os.environ, **settings)
        for name in ("DISPLAY", "WAYLAND_DISPLAY"):
            if name not in settings:
                env.pop(name, None)
        result = subprocess.run([PROGRAM], env=env, capture_output=True, text=True, timeout=WAIT)
        what = " ".join(f"{k}={v}" for k, v in settings.items()) or "nothing set"
        lines = result.stderr.splitlines()
        check(result.returncode == 1, f"no display ({what}): status {result.returncode} (wanted 1)")
        check(len(lines) == 1 and lines[0].startswith(f"{COMMAND}: no display") and
              all(word in lines[0] for word in words), f"no display ({what}): one line naming it: {result.stderr!r}")
        check(result.stdout == "", f"no display ({what}): nothing on stdout: {result.stdout!r}")
    # A platform the user chose, which cannot start either: Qt's own reason,
    # still status 1 and no abort.
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", DISPLAY=dead)
    result = subprocess.run([PROGRAM], env=env, capture_output=True, text=True, timeout=WAIT)
    check(result.returncode == 1 and result.returncode != -signal.SIGABRT,
          f"QT_QPA_PLATFORM=xcb DISPLAY={dead}: status {result.returncode} (wanted 1, not an abort)")
    check(dead in result.stderr, f"QT_QPA_PLATFORM=xcb DISPLAY={dead}: Qt says why: {result.stderr[-300:]!r}")


def on_x11(x):
    """The converter starts on the test's X server as ever, with Qt's options
    too, and straight on X11 where the Wayland compositor named does not
    answer, and in every locale: its window maps, and it says nothing."""
    cases = [
        ([], {}),
        (["-platform", "xcb", "-reverse"], {}),
        ([], {"WAYLAND_DISPLAY": "wayland-nowhere"}),
        ([], {"WAYLAND_DISPLAY": "wayland-nowhere", "XDG_SESSION_TYPE": "wayland"}),
    ] + [([], settings) for _, settings in LOCALES[1:]]
    for arguments, settings in cases:
        what = " ".join(arguments + [f"{k}={v}" for k, v in settings.items()]) or "(no arguments)"
        env = environment(settings, DISPLAY=x.display)
        process = subprocess.Popen([PROGRAM] + arguments, env=env, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE, text=True)
        try:
            mapped = wait_for(lambda: process.poll() is not None or shown(x), interval=0.1)
            check(bool(mapped) and process.poll() is None, f"{what}: the converter's window maps on X11")
        finally:
            stop_process(process)
            out, err = process.communicate(timeout=WAIT)
        check(out == "", f"{what}: prints nothing: {out!r}")
        check(err == "", f"{what}: says nothing on stderr: {err[-500:]!r}")


def shown(x):
    """Whether a window of the converter's is mapped on the server."""
    return bool(x.visible(COMMAND))


def main():
    for (locale, settings), (arguments, status, out, err) in itertools.product(LOCALES, ANSWERS):
        got_status, got_out, got_err = answered(arguments, environment(settings))
        what = " ".join(arguments) + ("" if locale == LOCALES[0][0] else f" ({locale})")
        check(got_status == status, f"{what}: status {got_status} (wanted {status})")
        check(all(text in got_out for text in out) and (out or not got_out),
              f"{what}: standard output {got_out!r}")
        check(all(text in got_err for text in err) and (err or not got_err),
              f"{what}: standard error {got_err!r}")
        if VERSION in out:
            check(got_out == VERSION, f"{what}: the version alone")

    no_display()
    with XServer() as x:
        on_x11(x)

    print(f"command line: {len(FAILURES)} failed check(s)")
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
