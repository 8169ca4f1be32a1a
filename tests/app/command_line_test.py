#!/usr/bin/python3
"""The real program's command line, with no display at all (CTest runs it
through tests/support/run_isolated.py, so neither DISPLAY nor
WAYLAND_DISPLAY is set): --help and --version answer and end at once, a
mistake is named and fails, and Qt's own options still start the converter.

    command_line_test.py PATH/TO/ostra-varnik
"""
import os
import subprocess
import sys
import time

PROGRAM = sys.argv[1]
USAGE_LINE = "Convert temperatures between kelvin, Celsius and Fahrenheit."
VERSION = "Ostra Varnik 1.0.0.3\n"
FAILURES = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        FAILURES.append(what)


def answered(arguments):
    result = subprocess.run([PROGRAM] + arguments, capture_output=True, text=True, timeout=30)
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
]


def main():
    for arguments, status, out, err in ANSWERS:
        got_status, got_out, got_err = answered(arguments)
        what = " ".join(arguments)
        check(got_status == status, f"{what}: status {got_status} (wanted {status})")
        check(all(text in got_out for text in out) and (out or not got_out),
              f"{what}: standard output {got_out!r}")
        check(all(text in got_err for text in err) and (err or not got_err),
              f"{what}: standard error {got_err!r}")
        if VERSION in out:
            check(got_out == VERSION, f"{what}: the version alone")

    # Without arguments, and with Qt's options, the converter starts as
    # ever: on the offscreen platform it runs until it is ended.
    for arguments, env in (([], {"QT_QPA_PLATFORM": "offscreen"}),
                           (["-platform", "offscreen", "-reverse"], {})):
        process = subprocess.Popen([PROGRAM] + arguments, env=dict(os.environ, **env),
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        time.sleep(3)
        running = process.poll() is None
        process.terminate()
        try:
            out, err = process.communicate(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            out, err = process.communicate(timeout=10)
        check(running, f"{' '.join(arguments) or '(no arguments)'}: the converter starts and runs"
              f" (exit {process.returncode}, said {err.strip()[-500:]!r})")
        check(out == "", f"{' '.join(arguments) or '(no arguments)'}: prints nothing: {out!r}")

    print(f"command line: {len(FAILURES)} failed check(s)")
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
