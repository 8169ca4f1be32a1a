#!/usr/bin/python3
"""The real program on GNOME's own compositor: a headless mutter on Wayland
(no X), driven with real input through mutter's remote-desktop interface and
watched through its screen cast (PipeWire), the fields read back over the
accessibility bus. Run inside a session bus of its own, with a scratch home
and runtime folder (CTest runs it through tests/support/run_isolated.py):

    run_isolated.py --bus -- /usr/bin/python3 mutter_session.py PATH/TO/ostra-varnik \\
        [--scale 2] [--keep-shots FOLDER] [--compositor gnome-shell]

With --scale 2 the virtual monitor is twice as dense and mutter scales it
by two. --keep-shots leaves the screenshots (PNG) in FOLDER for looking at.
Every wait is bounded; whatever happens, the program, mutter and PipeWire
are ended before the script returns.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile
import time

# The shared helpers are read from the source tree, which is left as it is.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from sessions import (ABOUT, FAILURES, ON_THE_BULB, WAIT, AccessibleProgram, Frame, Skin, check,  # noqa: E402
                      missing, stop_process, wait_for)
import compositors  # noqa: E402

import gi  # noqa: E402

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

import pyatspi  # noqa: E402

RD = "org.gnome.Mutter.RemoteDesktop"
SC = "org.gnome.Mutter.ScreenCast"
DC = "org.gnome.Mutter.DisplayConfig"
# Linux input event codes.
BTN_LEFT = 0x110
KEYS = {"Escape": 1, "1": 2, "5": 6, "0": 11, "Shift": 42, "BackSpace": 14, "Tab": 15, "F1": 59, "F3": 61}
# The empty desktop's size, in the compositor's logical pixels.
LOGICAL = (1024, 768)
# Inside the window's rectangle but outside its shape (the green corner of
# the old rectangle).
OUTSIDE_THE_SHAPE = (6, 6)


# The colour the About box draws its own title bar in: the highlight colour
# of Qt's Fusion style, in an active window.
TITLE_BAR = (48, 140, 198)


def parse_arguments():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    # The program's home page, as the build states it.
    parser.add_argument("--home-page", required=True)
    parser.add_argument("--scale", type=int, default=1, choices=(1, 2))
    parser.add_argument("--keep-shots")
    # GNOME's shell is mutter with the desktop on top, and takes the same
    # options: --compositor gnome-shell tries the program there.
    parser.add_argument("--compositor", default="mutter", choices=("mutter", "gnome-shell"))
    return parser.parse_args()


class Mutter:
    """A headless mutter of our own with PipeWire beside it, one remote
    desktop session for the whole test (a new one plugs in a new virtual
    keyboard, which can lose its first key) and a screen cast of the
    monitor."""

    def __init__(self, scale, logs, compositor="mutter"):
        self.scale = scale
        self.size = (LOGICAL[0] * scale, LOGICAL[1] * scale)
        self.logs = logs
        self.bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        # PipeWire, its session manager and mutter, in a runtime folder of
        # their own, which the program and the screenshots share.
        self.compositor = compositors.Mutter(size=self.size, screen_cast=True, command=compositor)
        self.socket = self.compositor.socket
        self.env = self.compositor.env
        try:
            self.connect(scale)
        except BaseException:
            self.close()
            raise

    def connect(self, scale):
        # Its D-Bus interfaces come up shortly after the socket.
        for name in (RD, SC, DC):
            if not wait_for(lambda: self.has_owner(name)):
                raise AssertionError(f"mutter did not take the bus name {name} within {WAIT:g} s" + self.said())
        if scale != 1:
            self.set_scale(scale)
        self.rd = self.call(RD, "/org/gnome/Mutter/RemoteDesktop", RD, "CreateSession", None, "(o)")[0]
        session_id = self.call(RD, self.rd, "org.freedesktop.DBus.Properties", "Get",
                               GLib.Variant("(ss)", (RD + ".Session", "SessionId")), "(v)")[0]
        cast = self.call(SC, "/org/gnome/Mutter/ScreenCast", SC, "CreateSession",
                         GLib.Variant("(a{sv})", ({"remote-desktop-session-id": GLib.Variant("s", session_id)},)),
                         "(o)")[0]
        self.stream = self.call(SC, cast, SC + ".Session", "RecordMonitor",
                                GLib.Variant("(sa{sv})", ("", {})), "(o)")[0]
        added = []
        self.bus.signal_subscribe(None, SC + ".Stream", "PipeWireStreamAdded", self.stream, None,
                                  Gio.DBusSignalFlags.NONE, lambda *a: added.append(a[5].unpack()[0]))
        self.call(RD, self.rd, RD + ".Session", "Start")
        context = GLib.MainContext.default()
        deadline = time.monotonic() + WAIT
        while not added and time.monotonic() < deadline:
            context.iteration(False) or time.sleep(0.02)
        if not added:
            raise AssertionError("the screen cast never named its PipeWire stream" + self.said())
        self.node = added[0]
        # The session's virtual keyboard is new: its first key can be lost
        # while it is plugged in. That key goes to the empty desktop. So
        # does the pointer's first motion: mutter 48 and later plug the
        # virtual pointer in only then, and a program that is already
        # running gets its pointer only after that (a press made at once
        # would be lost to it).
        self.key("Shift")
        self.pointer(LOGICAL[0] * scale - 1, LOGICAL[1] * scale - 1)
        time.sleep(0.5)

    def said(self):
        return "\n" + self.compositor.said()

    def call(self, dest, path, interface, method, args=None, reply=None):
        result = self.bus.call_sync(dest, path, interface, method, args,
                                    GLib.VariantType(reply) if reply else None,
                                    Gio.DBusCallFlags.NONE, int(WAIT * 1000), None)
        return result.unpack() if result is not None else None

    def has_owner(self, name):
        return self.call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
                         GLib.Variant("(s)", (name,)), "(b)")[0]

    def set_scale(self, scale):
        serial, monitors, _, _ = self.call(DC, "/org/gnome/Mutter/DisplayConfig", DC, "GetCurrentState", None,
                                           "(ua((ssss)a(siiddada{sv})a{sv})a(iiduba(ssss)a{sv})a{sv})")
        (connector, _, _, _), modes, _ = monitors[0]
        mode = next(m for m in modes if m[6].get("is-current"))
        if float(scale) not in mode[5]:
            raise AssertionError(f"mutter offers no scale {scale} for {mode[0]}: {mode[5]}")
        config = [(0, 0, float(scale), 0, True, [(connector, mode[0], {})])]
        self.call(DC, "/org/gnome/Mutter/DisplayConfig", DC, "ApplyMonitorsConfig",
                  GLib.Variant("(uua(iiduba(ssa{sv}))a{sv})", (serial, 1, config, {})))

    # Input, in the monitor's pixels.
    def pointer(self, x, y):
        self.call(RD, self.rd, RD + ".Session", "NotifyPointerMotionAbsolute",
                  GLib.Variant("(sdd)", (self.stream, float(x), float(y))))

    def button(self, down):
        self.call(RD, self.rd, RD + ".Session", "NotifyPointerButton", GLib.Variant("(ib)", (BTN_LEFT, down)))

    def key(self, *names):
        for name in names:
            for down in (True, False):
                self.call(RD, self.rd, RD + ".Session", "NotifyKeyboardKeycode",
                          GLib.Variant("(ub)", (KEYS[name], down)))
                time.sleep(0.03)
        time.sleep(0.15)

    def drag(self, start, delta, there=None):
        """A press at start and a drag by delta, let go once there() holds
        (within the budget) or, without there, at once. The move begins only
        when the program has asked mutter for it: the motions before are
        lost to it, and the last one is made again, from the pixel beside it,
        until there() holds."""
        x, y = start
        end = (x + delta[0], y + delta[1])
        self.pointer(x, y)
        time.sleep(0.1)
        self.button(True)
        try:
            time.sleep(0.2)
            for step in range(1, 11):
                self.pointer(x + delta[0] * step / 10, y + delta[1] * step / 10)
                time.sleep(0.03)
            deadline = time.monotonic() + WAIT
            while there is not None and not wait_for(there, 2.0, 0.1) and time.monotonic() < deadline:
                self.pointer(end[0] + 1, end[1] + 1)
                time.sleep(0.03)
                self.pointer(*end)
            time.sleep(0.2)
        finally:
            self.button(False)
        time.sleep(0.3)

    def screenshot(self):
        """The monitor as it is now, from the screen cast."""
        with tempfile.NamedTemporaryFile(dir=self.logs, suffix=".rgb") as raw:
            subprocess.run(["gst-launch-1.0", "-q", "pipewiresrc", f"path={self.node}", "num-buffers=1", "!",
                            "videoconvert", "!", "video/x-raw,format=RGB", "!", "filesink",
                            f"location={raw.name}"],
                           env=self.env, check=True, timeout=WAIT, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
            return Frame(self.size[0], self.size[1], raw.read())

    def close(self):
        self.compositor.stop()


class Converter(AccessibleProgram):
    """The program under test on the compositor, its accessible fields."""

    def __init__(self, program, mutter, logs):
        # The desktop's URL opener is a stand-in that notes the environment
        # it was started with.
        opener_dir = os.path.join(logs, "bin")
        os.mkdir(opener_dir)
        self.opened = os.path.join(logs, "opener-environment.json")
        with open(os.path.join(opener_dir, "xdg-open"), "w") as f:
            f.write("#!%s\nimport json, os, sys\n"
                    "with open(%r, 'w') as f:\n    json.dump({'argv': sys.argv[1:], 'env': dict(os.environ)}, f)\n"
                    % (sys.executable, self.opened))
        os.chmod(os.path.join(opener_dir, "xdg-open"), 0o755)
        env = dict(mutter.env, WAYLAND_DISPLAY=mutter.socket, QT_QPA_PLATFORM="wayland", LC_ALL="C.UTF-8",
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        env["PATH"] = opener_dir + os.pathsep + env.get("PATH", "")
        self.env = env
        self.errors = open(os.path.join(logs, "program.log"), "w+")
        self.process = subprocess.Popen([program], env=env, stderr=self.errors)
        self.pid = self.process.pid
        self.fields = wait_for(self.find_fields)
        if not self.fields:
            self.stop()
            raise AssertionError(f"the fields never appeared on the accessibility bus (exit "
                                 f"{self.process.returncode})")

    def said(self):
        self.errors.flush()
        self.errors.seek(0)
        return self.errors.read().strip()

    def stop(self):
        stop_process(self.process)


def session(args, logs):
    scale = args.scale
    skin = Skin()
    bounds = skin.bounds

    mutter = Mutter(scale, logs, args.compositor)
    app = None
    shots = [0]

    def shot(name):
        frame = mutter.screenshot()
        if args.keep_shots:
            shots[0] += 1
            frame.save(os.path.join(args.keep_shots, f"mutter{scale}x-{shots[0]:02d}-{name}.png"))
        return frame

    def window_origin(frame):
        box = frame.changed_box(desktop)
        return None if box is None else (box[0] - bounds[0] * scale, box[1] - bounds[1] * scale)

    def settled(name):
        """The frame once the window is shown and stays where it is."""
        last = [None]

        def same_twice():
            frame = shot(name)
            origin = window_origin(frame)
            stable = origin is not None and origin == last[0]
            last[0] = origin
            return (frame, origin) if stable else None
        return wait_for(same_twice, interval=0.1) or (None, None)

    def shaped(frame, origin, what):
        skin.check(frame, desktop, origin, scale, what)

    def title_bar(frame):
        """The About box's own title bar, (left, top, right, bottom): the
        rows with a run of its colour (Fusion's highlight) as wide as the
        box's inner width."""
        run = bytes(TITLE_BAR) * (200 * scale)
        rows = [y for y in range(frame.height) if run in frame.row(y)]
        if not rows:
            return None
        row = frame.row(rows[0])
        left = row.find(run) // 3
        right = left
        while right < frame.width and frame.pixel(right, rows[0]) == TITLE_BAR:
            right += 1
        return left, rows[0], right, rows[-1] + 1

    try:
        desktop = shot("desktop")
        app = Converter(args.program, mutter, logs)
        frame, origin = settled("shown")
        check(origin is not None, f"the window shows on the monitor at {origin}")
        if origin is None:
            return
        shaped(frame, origin, "at start")
        app.expect(["310.15", "37.00", "98.60"], "example values at start")

        # A press and drag on the bulb moves the window by the drag.
        delta = (60 * scale, 40 * scale)
        wanted = (origin[0] + delta[0], origin[1] + delta[1])
        mutter.drag((origin[0] + ON_THE_BULB[0] * scale, origin[1] + ON_THE_BULB[1] * scale), delta,
                    lambda: window_origin(shot("dragging")) == wanted)
        moved = wait_for(lambda: window_origin(shot("dragged")) == wanted, interval=0.1)
        frame, after = settled("dragged")
        check(bool(moved) and after == wanted, f"dragging the bulb moves the window by the drag: "
                                               f"{origin} -> {after} (wanted {wanted})")
        if after is not None:
            shaped(frame, after, "after the drag")
            origin = after
        # A press outside the shape, inside the old rectangle, reaches the
        # desktop behind: nothing moves.
        mutter.drag((origin[0] + OUTSIDE_THE_SHAPE[0] * scale, origin[1] + OUTSIDE_THE_SHAPE[1] * scale), delta)
        frame, after = settled("outside")
        check(after == origin, f"a drag outside the shape moves nothing: {origin} -> {after}")

        # The kelvin field has the focus, its text selected.
        mutter.key("1", "0", "0")
        app.expect(["100", "-173.15", "-279.67"], "100 typed in kelvin")
        mutter.key("F1")
        # Escape is for the About box: it waits until the box is the active
        # window.
        box = wait_for(lambda: app.active(ABOUT.caption))
        check(bool(box), "F1 opens the About box")
        if box:
            settled("about")
            # GNOME's compositor draws no title bar around a window, and
            # without a buffer integration Qt draws none: the box has its own.
            check(bool(wait_for(lambda: app.accessible("PUSH_BUTTON", "Close"))),
                  "the About box has a title bar with a close box")
            # Dragging the bar moves the box by the drag.
            bar = wait_for(lambda: title_bar(shot("about-bar")), interval=0.1)
            check(bar is not None, "the About box's title bar shows on the monitor")
            if bar is not None:
                step = (50 * scale, 30 * scale)
                moved_to = (bar[0] + step[0], bar[1] + step[1])
                mutter.drag((bar[0] + 30 * scale, (bar[1] + bar[3]) // 2), step,
                            lambda: (title_bar(shot("about-dragging")) or (None, None))[:2] == moved_to)
                after = wait_for(lambda: title_bar(shot("about-dragged")), interval=0.1)
                check(after is not None and after[:2] == moved_to,
                      f"dragging the About box's title bar moves the box by the drag: {bar[:2]} -> "
                      f"{after[:2] if after else None} (wanted {moved_to})")
            # The home page goes to the URL opener, which gets the
            # environment the program was given, nothing added or taken but
            # the compositor's activation token, which Qt 6.8 and later hand
            # to what they start where the compositor offers xdg-activation,
            # so that the browser may come to the front.
            button = wait_for(lambda: app.accessible("PUSH_BUTTON", "Home page"))
            check(bool(button), "the About box has its Home page button")
            if button:
                button.queryAction().doAction(0)

                def written():
                    try:
                        with open(app.opened) as f:
                            return json.load(f)
                    except (OSError, ValueError):
                        return None
                opener = wait_for(written) or {}
                check(opener.get("argv") == [args.home_page + "/index.html"],
                      f"the Home page button hands the address to the URL opener: {opener.get('argv')}")
                env = opener.get("env", {})
                added = sorted(f"{k}={v}" for k, v in env.items()
                               if app.env.get(k) != v and k != "XDG_ACTIVATION_TOKEN")
                removed = sorted(k for k in app.env if k not in env)
                check(bool(env) and not added and not removed,
                      f"the URL opener gets the program's environment (added {added}, removed {removed})")
        mutter.key("Escape")
        gone = wait_for(lambda: not app.accessible("DIALOG", ABOUT.caption) or
                        not app.accessible("DIALOG", ABOUT.caption).getState().contains(
                            pyatspi.STATE_SHOWING))
        check(bool(gone), "Escape closes the About box")
        focused = wait_for(lambda: app.fields[0].getState().contains(pyatspi.STATE_FOCUSED))
        check(bool(focused), "the kelvin field has the focus again")
        # It comes back with its text selected, as at every focus.
        mutter.key("5")
        app.expect(["5", "-268.15", "-450.67"], "the next key goes to the kelvin field")
        mutter.key("F3")
        status = app.finish()
        check(status == 0, f"F3 ends the program with status 0: {status}")
        # Qt 6.4's Wayland client, ending with the program, at times destroys
        # the mutex of its event thread while that thread still holds it, and
        # says so (seen once in many runs, under load). That one line, after
        # a clean exit, is Qt's; anything else the program says fails.
        said = "\n".join(line for line in app.said().splitlines()
                          if not (status == 0 and line == "QMutex: destroying locked mutex"))
        check(said == "", "the program says nothing on stderr" + (f": {said[-2000:]}" if said else ""))
    finally:
        if app is not None:
            app.stop()
        if FAILURES:
            print(mutter.said())
        mutter.close()


def main():
    args = parse_arguments()
    if missing(("mutter", "pipewire", "wireplumber", "gst-launch-1.0")):
        return 1
    # Start the accessibility bus before the program, so that it registers.
    pyatspi.Registry.getDesktop(0)
    with tempfile.TemporaryDirectory(prefix="ostra-mutter-") as logs:
        session(args, logs)
    print(f"mutter session at scale {args.scale}: {len(FAILURES)} failed check(s)")
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
