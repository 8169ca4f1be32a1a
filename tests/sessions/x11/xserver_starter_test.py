#!/usr/bin/python3
"""The X server starter of the sessions and scripts (tests/support/xserver.py),
through its Python interface and through its command line as a shell script
uses it, each given an Xvfb that plays a part on each start: it dies at once
(as on a stale lock), names no display, names one nobody answers on, or is
the real server. The starter must go on to the next start, give up after
the last one with what the server said, and leave no process behind,
whichever way it went; started from the command line, the server goes when
the script that started it ends without stopping it. The scripts' cleanup at
exit (tests/support/cleanup.sh) stops the server however the script ends.

    run_isolated.py -- /usr/bin/python3 xserver_starter_test.py
"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
SUPPORT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support")
sys.path.insert(0, SUPPORT)
from sessions import FAILURES, bare_environment, check, missing, wait_for  # noqa: E402
from xserver import XServer  # noqa: E402

# Each start takes the next part of the plan; past its end, the real server.
FAKE_XVFB = """#!/bin/sh
n=$(($(cat "$FAKE_DIR/count" 2>/dev/null || echo 0) + 1))
echo "$n" >"$FAKE_DIR/count"
echo "$$" >>"$FAKE_DIR/pids"
fd=""
previous=""
for argument in "$@"; do
    [ "$previous" = -displayfd ] && fd=$argument
    previous=$argument
done
case "$(echo "$FAKE_PLAN" | cut -s -d ' ' -f "$n")" in
    dies) echo "Fatal server error: could not remove the stale lock (start $n)" >&2; exit 1 ;;
    mute) exec sleep 600 ;;
    deaf) eval "echo 65001 >&$fd"; exec sleep 600 ;;
    *) exec "$REAL_XVFB" "$@" ;;
esac
"""

# The command line, as a script uses it; it reports what happened.
SHELL_SESSION = """xserver="$1/xserver.py"
if display=$("$2" "$xserver" start "$FAKE_DIR" --number-within 4 --answer-within 4 -screen 0 640x480x24); then
    echo "display $display"
    echo "geometry $(DISPLAY=$display timeout 10 xdotool getdisplaygeometry)"
else
    echo "failed"
fi
"$2" "$xserver" stop "$FAKE_DIR"
"$2" "$xserver" stop "$FAKE_DIR"
"""

# A script that starts a server and ends without stopping it.
FORGETFUL_SESSION = """"$2" "$1/xserver.py" start "$FAKE_DIR" -screen 0 640x480x24"""

# A script that holds a server and stops it in its cleanup at exit, then
# ends as its third argument says.
CLEANUP_SESSION = """support=$1 python=$2
. "$support/cleanup.sh"
ended() {
    "$python" "$support/xserver.py" stop "$FAKE_DIR"
    echo "$status" >>"$FAKE_DIR/cleaned"
}
cleanup_on_exit ended
display=$("$python" "$support/xserver.py" start "$FAKE_DIR" -screen 0 640x480x24)
echo "display $display"
eval "$3"
echo "went on after: $3" >&2
"""

# How a script ends, and the status it must end with.
ENDINGS = (
    ("exit 3", 3),
    ("false", 1),
    ("kill -TERM $$", 143),
    ("kill -INT $$", 130),
    ("kill -HUP $$", 129),
    ("kill -PIPE $$", 141),
)

# plan, whether a server must come up, what the starter's words must hold.
CASES = (
    ("real", True, []),
    ("dies dies real", True, ["died at start"]),
    ("mute real", True, ["named no display within 4 s"]),
    ("deaf real", True, ["did not answer on :65001 within 4 s"]),
    ("dies dies dies dies dies", False, ["after 5 attempts", "stale lock (start 5)"]),
)


class Fake:
    """A folder with the Xvfb that plays a plan, first on the PATH."""

    def __init__(self, plan):
        self.dir = tempfile.mkdtemp(prefix="fake-xvfb.")
        os.mkdir(os.path.join(self.dir, "bin"))
        fake = os.path.join(self.dir, "bin", "Xvfb")
        with open(fake, "w") as f:
            f.write(FAKE_XVFB)
        os.chmod(fake, 0o755)
        self.env = bare_environment(FAKE_DIR=self.dir, FAKE_PLAN=plan, REAL_XVFB=shutil.which("Xvfb"))
        self.env["PATH"] = os.path.join(self.dir, "bin") + os.pathsep + self.env["PATH"]

    def started(self):
        with open(os.path.join(self.dir, "pids")) as f:
            return [int(pid) for pid in f.read().split()]

    def left(self):
        """The started servers still there, as processes or as zombies."""
        return [pid for pid in self.started() if os.path.exists(f"/proc/{pid}")]

    def close(self):
        shutil.rmtree(self.dir, ignore_errors=True)


def with_shell(plan, comes_up, words):
    fake = Fake(plan)
    try:
        done = subprocess.run(["sh", "-eu", "-c", SHELL_SESSION, "session", SUPPORT, sys.executable], env=fake.env,
                              capture_output=True, text=True, timeout=120)
        said = done.stdout + done.stderr
        what = f"command line, {plan}"
        if comes_up:
            check("geometry 640 480" in done.stdout, f"{what}: a server with the screen asked for" +
                  ("" if "geometry 640 480" in done.stdout else f":\n{said}"))
        else:
            check("failed" in done.stdout and "display" not in done.stdout, f"{what}: the start fails")
        check(done.returncode == 0, f"{what}: the script goes on after the start and two stops "
                                    f"(status {done.returncode})")
        for word in words:
            check(word in said, f"{what}: says {word!r}" + ("" if word in said else f":\n{said}"))
        check(not fake.left(), f"{what}: none of the {len(fake.started())} server(s) is left: {fake.left()}")
    finally:
        fake.close()


class Faking:
    """The fake Xvfb first on this process's own PATH, for the Python
    starter, while the block runs."""

    def __init__(self, plan):
        self.fake = Fake(plan)
        self.saved = dict(os.environ)

    def __enter__(self):
        os.environ.update({name: self.fake.env[name] for name in ("PATH", "FAKE_DIR", "FAKE_PLAN", "REAL_XVFB")})
        return self.fake

    def __exit__(self, *exception):
        os.environ.clear()
        os.environ.update(self.saved)
        self.fake.close()


def with_python(plan, comes_up, words):
    what = f"Python, {plan}"
    with Faking(plan) as fake:
        x = None
        try:
            try:
                x = XServer("-screen", "0", "640x480x24", number_within=4, answer_within=4)
                said = x.said()
            except AssertionError as error:
                said = str(error)
            if comes_up:
                geometry = subprocess.run(["xdotool", "getdisplaygeometry"], env=bare_environment(DISPLAY=x.display),
                                          capture_output=True, text=True, timeout=10).stdout.strip() if x else ""
                check(geometry == "640 480", f"{what}: a server with the screen asked for" +
                      ("" if geometry == "640 480" else f": {geometry!r}\n{said}"))
            else:
                check(x is None, f"{what}: the start fails")
            for word in words:
                check(word in said, f"{what}: says {word!r}" + ("" if word in said else f":\n{said}"))
            if x is not None:
                x.stop()
                x.stop()
            check(not fake.left(), f"{what}: none of the {len(fake.started())} server(s) is left: {fake.left()}")
        finally:
            if x is not None:
                x.stop()


def forgotten():
    """A script that ends without stopping its server: the server goes with
    it, within the budget, and its keeper's note with it."""
    fake = Fake("real")
    try:
        done = subprocess.run(["sh", "-eu", "-c", FORGETFUL_SESSION, "session", SUPPORT, sys.executable],
                              env=fake.env, capture_output=True, text=True, timeout=120)
        check(done.returncode == 0 and done.stdout.startswith(":"),
              f"command line: the start prints the display ({done.returncode}): {done.stdout + done.stderr!r}")
        gone = wait_for(lambda: not fake.left() and not glob.glob(os.path.join(fake.dir, "keeper.*.pid")))
        check(bool(gone), f"command line: the server ends with the script that started it: {fake.left()}")
    finally:
        subprocess.run([sys.executable, os.path.join(SUPPORT, "xserver.py"), "stop", fake.dir], timeout=120)
        fake.close()


def cleaned_up(ending, wanted):
    """The cleanup runs once, with the script's status, and the server has
    gone when the script has."""
    fake = Fake("real")
    what = f"cleanup at exit, {ending}"
    try:
        done = subprocess.run(["sh", "-eu", "-c", CLEANUP_SESSION, "session", SUPPORT, sys.executable, ending],
                              env=fake.env, capture_output=True, text=True, timeout=120)
        said = done.stdout + done.stderr
        check("display :" in done.stdout, f"{what}: the server came up" + ("" if "display :" in done.stdout else
                                                                          f":\n{said}"))
        check(done.returncode == wanted, f"{what}: the script ends with {wanted}: {done.returncode}")
        try:
            with open(os.path.join(fake.dir, "cleaned")) as f:
                cleaned = f.read().split()
        except OSError:
            cleaned = []
        check(cleaned == [str(wanted)], f"{what}: the cleanup ran once, with the status {wanted}: {cleaned}")
        check(not fake.left(), f"{what}: the server has gone with the script: {fake.left()}")
    finally:
        subprocess.run([sys.executable, os.path.join(SUPPORT, "xserver.py"), "stop", fake.dir], timeout=120)
        fake.close()


def window_manager():
    """With openbox the start returns once it manages the screen; a manager
    that gives up fails the start, and takes its server with it. Without
    options the screen is the sessions' own."""
    with XServer(window_manager=True) as x:
        found = x.tool("xprop", "-root", "_NET_SUPPORTING_WM_CHECK")
        check("window id" in found, f"openbox manages the screen once the start returns: {found.strip()}")
        frame = x.capture()
        check((frame.width, frame.height) == (1024, 768), f"the screen is 1024x768: {frame.width}x{frame.height}")
        processes = (x.server, x.manager)
    check(all(p.returncode is not None for p in processes), "the stop ends and reaps openbox and the server")

    quitter = ("sh", "-c", "echo 'the manager gives up' >&2; exit 3")
    folder = tempfile.mkdtemp(prefix="quitter.")
    with Faking("real") as fake:
        try:
            try:
                XServer("-screen", "0", "640x480x24", window_manager=quitter, folder=folder)
                said = ""
            except AssertionError as error:
                said = str(error)
            check("ended (3)" in said and "the manager gives up" in said,
                  f"a window manager that ends fails the start with what it said: {said!r}")
            check(not fake.left(), f"the server goes with it: {fake.left()}")
            with open(os.path.join(folder, "xvfb.1.log")) as f:
                check("attempt 1" in f.read(), "the server's log stays in the caller's folder")
        finally:
            shutil.rmtree(folder, ignore_errors=True)


def main():
    if missing(("Xvfb", "xkbcomp", "xdotool", "xprop", "openbox")):
        return 1
    for case in CASES:
        with_shell(*case)
        with_python(*case)
    forgotten()
    for ending in ENDINGS:
        cleaned_up(*ending)
    window_manager()
    print(f"x server starter: {len(FAILURES)} failed check(s)")
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
