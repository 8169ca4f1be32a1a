#!/usr/bin/python3
"""Runs one test in a world of its own:

    run_isolated.py [--bus] [--timeout SECONDS] [NAME=VALUE ...] -- COMMAND [ARGUMENT ...]

The command starts from an empty environment. It gets a PATH, a scratch
HOME with its own cache, config, data and state folders, a private runtime
folder (mode 0700; under /tmp when TMPDIR is too deep for socket paths), a
scratch TMPDIR, LANG=C.UTF-8 and the NAME=VALUE pairs
given here; nothing else of the caller's session reaches it: no display, no
compositor, no bus, no Qt or desktop setting, no regional setting. With
--bus it runs inside a D-Bus session bus of its own (dbus-run-session).

Whatever happens (the command ends, fails, outlives its time, or this
script is told to stop), every process the command started is ended, also
those that left its process group, and the scratch folder is removed. The
exit status is the command's; 124 when it ran out of time.
"""
import ctypes
import os
import pwd
import shutil
import signal
import subprocess
import sys
import tempfile
import time

USAGE = "usage: run_isolated.py [--bus] [--timeout SECONDS] [NAME=VALUE ...] -- COMMAND [ARGUMENT ...]"
PR_SET_CHILD_SUBREAPER = 36
# What a PATH without the caller's would hold.
DEFAULT_PATH = "/usr/local/bin:/usr/bin:/bin"
# The longest runtime folder that leaves room for a socket's name in it.
RUNTIME_PATH_LIMIT = 64
# A session bus like the desktop's, with its socket in a given folder.
BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <keep_umask/>
  <listen>unix:dir={runtime}</listen>
  <auth>EXTERNAL</auth>
  <standard_session_servicedirs/>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


def parse(argv):
    bus = False
    timeout = None
    settings = {}
    i = 0
    while i < len(argv) and argv[i] != "--":
        arg = argv[i]
        if arg == "--bus":
            bus = True
        elif arg == "--timeout" and i + 1 < len(argv):
            i += 1
            timeout = float(argv[i])
        elif "=" in arg and not arg.startswith("-"):
            name, value = arg.split("=", 1)
            settings[name] = value
        else:
            raise SystemExit(f"run_isolated.py: unknown argument {arg!r}\n{USAGE}")
        i += 1
    command = argv[i + 1:]
    if i == len(argv) or not command:
        raise SystemExit(USAGE)
    return bus, timeout, settings, command


def descendants():
    """Every process below this one: as a subreaper, this script inherits
    whatever its command's processes left behind when they ended."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                stat = f.read()
        except OSError:
            continue
        # The name may hold spaces and parentheses; the parent follows the
        # last ")" and the state.
        fields = stat[stat.rfind(")") + 2:].split()
        children.setdefault(int(fields[1]), []).append(int(entry))
    found = []
    pending = [os.getpid()]
    while pending:
        for child in children.get(pending.pop(), []):
            found.append(child)
            pending.append(child)
    return found


def reap():
    while True:
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return
        if pid == 0:
            return


def end_everything(grace=5.0):
    """Asks every remaining process to end, then makes it."""
    for sig in (signal.SIGTERM, signal.SIGKILL):
        left = descendants()
        for pid in left:
            try:
                os.kill(pid, sig)
            except ProcessLookupError:
                pass
        deadline = time.monotonic() + grace
        while left and time.monotonic() < deadline:
            reap()
            left = descendants()
            time.sleep(0.05)
        reap()
        if not left:
            return


def main(argv):
    bus, timeout, settings, command = parse(argv)

    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)

    parent_tmp = os.environ.get("TMPDIR") or "/tmp"
    scratch = tempfile.mkdtemp(prefix="ov-test-", dir=parent_tmp if os.path.isdir(parent_tmp) else "/tmp")
    home = os.path.join(scratch, "home")
    tmp = os.path.join(scratch, "tmp")
    for folder in (home, tmp):
        os.mkdir(folder)
    # Sockets live in the runtime folder (the bus's, a compositor's), and a
    # socket's path may not be longer than 107 bytes: below a deep TMPDIR
    # the runtime folder goes to /tmp instead, with as short a name.
    runtime = os.path.join(scratch, "runtime")
    if len(runtime) > RUNTIME_PATH_LIMIT:
        runtime = tempfile.mkdtemp(prefix="ov-", dir="/tmp")
    else:
        os.mkdir(runtime)
    os.chmod(runtime, 0o700)

    user = pwd.getpwuid(os.getuid()).pw_name
    env = {
        "PATH": os.environ.get("PATH") or DEFAULT_PATH,
        "HOME": home,
        "USER": user,
        "LOGNAME": user,
        "SHELL": "/bin/sh",
        "LANG": "C.UTF-8",
        "TMPDIR": tmp,
        "XDG_RUNTIME_DIR": runtime,
        "XDG_CACHE_HOME": os.path.join(home, ".cache"),
        "XDG_CONFIG_HOME": os.path.join(home, ".config"),
        "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
        "XDG_STATE_HOME": os.path.join(home, ".local", "state"),
    }
    env.update(settings)
    if bus:
        # The bus listens in the private runtime folder, so that its socket
        # goes with the scratch folder even if the daemon is killed.
        config = os.path.join(scratch, "session-bus.conf")
        with open(config, "w") as f:
            f.write(BUS_CONFIG.format(runtime=runtime))
        command = ["dbus-run-session", f"--config-file={config}", "--"] + command

    stopping = []

    def stop(signum, _frame):
        stopping.append(signum)
        raise KeyboardInterrupt

    for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(sig, stop)

    status = 1
    try:
        child = subprocess.Popen(command, env=env, start_new_session=True)
        try:
            status = child.wait(timeout=timeout)
            if status < 0:
                status = 128 - status  # ended by a signal, as a shell reports it
        except subprocess.TimeoutExpired:
            print(f"run_isolated.py: {' '.join(command)} did not end within {timeout:g} s; ending it",
                  file=sys.stderr, flush=True)
            status = 124
        except KeyboardInterrupt:
            status = 128 + (stopping[0] if stopping else signal.SIGINT)
    except FileNotFoundError as error:
        print(f"run_isolated.py: cannot start {command[0]}: {error}", file=sys.stderr)
        status = 127
    finally:
        for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            signal.signal(sig, signal.SIG_IGN)
        end_everything()
        shutil.rmtree(scratch, ignore_errors=True)
        shutil.rmtree(runtime, ignore_errors=True)
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
