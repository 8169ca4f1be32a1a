#!/usr/bin/python3
"""The compositor starter of the sessions, scripts and bench
(tests/support/compositors.py), through its Python interface and through its
command line as a shell script uses it, given a Weston that plays a part:
it dies at once, never opens its socket, opens it but will not end when
asked, or is the real one. A start that fails says what the compositor said
and leaves no process; a stop ends even a compositor that ignores TERM; a
compositor started from the command line goes when the script that started
it ends. Then the real mutter, on the test's own bus.

    run_isolated.py --bus -- /usr/bin/python3 compositor_starter_test.py
"""
import os
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
SUPPORT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support")
sys.path.insert(0, SUPPORT)
from compositors import Mutter, Weston  # noqa: E402
from sessions import FAILURES, WAIT, bare_environment, check, missing, wait_for  # noqa: E402

# The starter gives it an environment of its own making: the plan and the
# real Weston are in its folder.
FAKE_WESTON = """#!/bin/sh
dir=$(cd "$(dirname "$0")/.." && pwd)
echo "$$" >>"$dir/pids"
socket=""
for argument in "$@"; do
    case "$argument" in --socket=*) socket=${argument#--socket=} ;; esac
done
case "$(cat "$dir/plan")" in
    dies) echo "weston: no headless backend here (fake)" >&2; exit 3 ;;
    mute) exec sleep 600 ;;
    stubborn) trap '' TERM
        exec python3 -c 'import os, socket, sys, time
s = socket.socket(socket.AF_UNIX)
s.bind(os.path.join(os.environ["XDG_RUNTIME_DIR"], sys.argv[1]))
time.sleep(600)' "$socket" ;;
    *) exec "$(cat "$dir/real")" "$@" ;;
esac
"""

# The command line, as a script uses it; it reports what happened.
SHELL_SESSION = """compositors="$1/compositors.py"
mkdir -m 700 "$FAKE_DIR/runtime"
if socket=$("$2" "$compositors" start weston "$FAKE_DIR/runtime"); then
    [ -S "$FAKE_DIR/runtime/$socket" ] && echo "socket there"
else
    echo "failed"
fi
"$2" "$compositors" stop "$FAKE_DIR/runtime"
"$2" "$compositors" stop "$FAKE_DIR/runtime"
"""

# A script that starts a compositor and ends without stopping it.
FORGETFUL_SESSION = """mkdir -m 700 "$FAKE_DIR/runtime"
"$2" "$1/compositors.py" start weston "$FAKE_DIR/runtime\""""

# plan, whether the compositor comes up, what the starter's words must hold.
CASES = (
    ("real", True, []),
    ("dies", False, ["weston did not open its socket", "ended: weston (3)", "no headless backend here (fake)"]),
)


class Fake:
    """A folder with the Weston that plays a plan, first on the PATH."""

    def __init__(self, plan):
        self.dir = tempfile.mkdtemp(prefix="fake-weston.", dir=os.environ.get("XDG_RUNTIME_DIR"))
        os.mkdir(os.path.join(self.dir, "bin"))
        fake = os.path.join(self.dir, "bin", "weston")
        with open(fake, "w") as f:
            f.write(FAKE_WESTON)
        os.chmod(fake, 0o755)
        for name, text in (("plan", plan), ("real", shutil.which("weston"))):
            with open(os.path.join(self.dir, name), "w") as f:
                f.write(text)
        self.env = bare_environment(FAKE_DIR=self.dir)
        self.env["PATH"] = os.path.join(self.dir, "bin") + os.pathsep + self.env["PATH"]
        self.saved = dict(os.environ)

    def started(self):
        try:
            with open(os.path.join(self.dir, "pids")) as f:
                return [int(pid) for pid in f.read().split()]
        except OSError:
            return []

    def left(self):
        """The started compositors still there, as processes or as zombies."""
        return [pid for pid in self.started() if os.path.exists(f"/proc/{pid}")]

    # For the Python starter, the fake first on this process's own PATH.
    def __enter__(self):
        os.environ["PATH"] = self.env["PATH"]
        return self

    def __exit__(self, *exception):
        os.environ.clear()
        os.environ.update(self.saved)
        shutil.rmtree(self.dir, ignore_errors=True)


def with_shell(plan, comes_up, words):
    what = f"command line, {plan}"
    with Fake(plan) as fake:
        done = subprocess.run(["sh", "-eu", "-c", SHELL_SESSION, "session", SUPPORT, sys.executable], env=fake.env,
                              capture_output=True, text=True, timeout=4 * WAIT)
        said = done.stdout + done.stderr
        wanted = "socket there" if comes_up else "failed"
        check(wanted in done.stdout, f"{what}: {wanted}" + ("" if wanted in done.stdout else f":\n{said}"))
        check(done.returncode == 0, f"{what}: the script goes on after the start and two stops "
                                    f"(status {done.returncode})")
        for word in words:
            check(word in said, f"{what}: says {word!r}" + ("" if word in said else f":\n{said}"))
        check(bool(fake.started()) and not fake.left(),
              f"{what}: the compositor ran and none is left: {fake.started()}, {fake.left()}")


def with_python(plan, comes_up, words, within=WAIT):
    what = f"Python, {plan}"
    with Fake(plan) as fake:
        weston = None
        try:
            try:
                weston = Weston(within=within)
                said = weston.said()
            except AssertionError as error:
                said = str(error)
            if comes_up:
                there = weston is not None and os.path.exists(os.path.join(weston.folder, weston.socket))
                check(there, f"{what}: its socket is in its runtime folder" + ("" if there else f":\n{said}"))
            else:
                check(weston is None, f"{what}: the start fails")
            for word in words:
                check(word in said, f"{what}: says {word!r}" + ("" if word in said else f":\n{said}"))
            if weston is not None:
                folder = weston.folder
                weston.stop()
                weston.stop()
                check(not os.path.exists(folder), f"{what}: the stop removes the runtime folder it made")
            check(bool(fake.started()) and not fake.left(),
                  f"{what}: the compositor ran and none is left: {fake.started()}, {fake.left()}")
        finally:
            if weston is not None:
                weston.stop()


def forgotten():
    """A script that ends without stopping its compositor: the compositor
    goes with it, within the budget."""
    with Fake("real") as fake:
        done = subprocess.run(["sh", "-eu", "-c", FORGETFUL_SESSION, "session", SUPPORT, sys.executable],
                              env=fake.env, capture_output=True, text=True, timeout=4 * WAIT)
        check(done.returncode == 0 and done.stdout.strip() != "",
              f"command line: the start prints the socket ({done.returncode}): {done.stdout + done.stderr!r}")
        gone = wait_for(lambda: fake.started() and not fake.left())
        check(bool(gone), f"command line: the compositor ends with the script that started it: {fake.left()}")
        subprocess.run([sys.executable, os.path.join(SUPPORT, "compositors.py"), "stop",
                        os.path.join(fake.dir, "runtime")], timeout=4 * WAIT)


def mutter():
    """The real mutter comes up with its monitor, in its own runtime folder,
    and goes at the stop."""
    with Mutter(size=(640, 480)) as m:
        socket = os.path.join(m.folder, m.socket)
        check(os.path.exists(socket), f"mutter's socket is in its runtime folder: {socket}")
        process = m.processes[-1][1]
        home = os.path.join(m.folder, "home")
        check(os.path.isdir(home), "mutter has a home of its own")
    check(process.returncode is not None and not os.path.exists(m.folder),
          "the stop ends and reaps mutter, and removes its runtime folder")


def main():
    if missing(("weston", "mutter")):
        return 1
    for case in CASES:
        with_shell(*case)
        with_python(*case)
    # One that never opens its socket is given a few seconds, not the
    # budget; one that will not end when asked is killed.
    with_python("mute", False, ["weston did not open its socket", "within 3 s"], within=3)
    with_python("stubborn", True, [])
    forgotten()
    mutter()
    print(f"compositor starter: {len(FAILURES)} failed check(s)")
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
