#!/usr/bin/python3
"""The real program on a real X server: real key and mouse input from xdotool,
the window's place and shape from xwininfo, and the fields' texts read back
over the accessibility bus (AT-SPI). Run inside a session bus of its own,
with a scratch home (CTest runs it through tests/support/run_isolated.py):

    run_isolated.py --bus -- /usr/bin/python3 x11_session.py PATH/TO/ostra-varnik

Every process it starts is given an environment made from nothing but what
it needs: the caller's display, scale factor, locale or desktop settings
never reach the servers or the program. Every wait is bounded, and a failed
step ends the program and the servers before it is reported.
"""
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi

# The shared helpers are read from the source tree, which is left as it is.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from sessions import (ABOUT as ABOUT_FORM, CONVERTER, FAILURES, PROGRAM as NAME,  # noqa: E402
                      AccessibleProgram, Skin, X11Window, check, missing, stop_process, wait_for)
from xserver import XServer  # noqa: E402

PROGRAM = sys.argv[1]
SKIN = Skin()
# The leak checker of a sanitizer build cannot work under strace: such a
# build is run without the trace, the normal build with it.
TRACED = "--no-trace" not in sys.argv[2:]
# The About box's title, as the accessibility bus names it.
ABOUT = ABOUT_FORM.caption
# --home-page URL: the program's home page, as the build states it.
HOME_PAGE = sys.argv[sys.argv.index("--home-page") + 1]
# --keep-shots FOLDER leaves the screenshots there (PNG), for looking at.
KEEP_SHOTS = sys.argv[sys.argv.index("--keep-shots") + 1] if "--keep-shots" in sys.argv else None


class Trace:
    """strace's record of a run, and what it says the program did to files
    and processes. The desktop's URL opener is a stand-in that notes the
    address it was given; it and whatever it starts may do as they like."""

    WRITE_FLAGS = re.compile(r"O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|O_APPEND")
    CHANGES = re.compile(r"^(mkdir|mkdirat|rmdir|unlink|unlinkat|rename|renameat2?|link|linkat|symlink|"
                         r"symlinkat|truncate|chmod|fchmodat|chown|lchown|fchownat|utimensat|mknod|mknodat)$")
    CALL = re.compile(r"^(\d+) +(?:<\.\.\. )?(\w+)(?: resumed>)?(.*)$")

    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="ostra-trace-")
        self.opener_dir = os.path.join(self.dir, "bin")
        os.mkdir(self.opener_dir)
        self.opened = os.path.join(self.dir, "opened")
        self.log = os.path.join(self.dir, "strace.log")
        opener = os.path.join(self.opener_dir, "xdg-open")
        with open(opener, "w") as f:
            f.write('#!/bin/sh\nprintf "%s\\n" "$@" >> "$OPENED_URLS"\n')
        os.chmod(opener, 0o755)

    def opened_urls(self):
        try:
            with open(self.opened) as f:
                return f.read().split()
        except OSError:
            return []

    @staticmethod
    def joined(lines):
        """Calls that other threads interrupted, put back together."""
        pending = {}
        out = []
        for line in lines:
            pid = line.split(" ", 1)[0]
            if line.endswith("<unfinished ...>"):
                pending[pid] = line[: -len("<unfinished ...>")].rstrip()
                continue
            resumed = re.match(r"^(\d+) +<\.\.\. \w+ resumed>(.*)$", line)
            if resumed and pid in pending:
                line = pending.pop(pid) + resumed.group(2)
            out.append(line)
        return out

    def findings(self):
        """What the program itself (not the opener) did beyond reading:
        files opened for writing or changed, programs started."""
        with open(self.log) as f:
            lines = self.joined(f.read().splitlines())
        first = None
        started = False
        parent = {}
        opener = set()
        found = []
        for line in lines:
            match = self.CALL.match(line)
            if not match:
                continue
            pid, call, rest = int(match.group(1)), match.group(2), match.group(3)
            if first is None:
                first = pid
            if re.search(r"= -1 E\w+ \(", rest):
                continue  # a call that failed changed nothing
            if call in ("clone", "clone3", "fork", "vfork"):
                child = re.search(r"= (\d+)$", rest)
                if child:
                    parent[int(child.group(1))] = pid
                continue
            if pid in opener or parent.get(pid) in opener:
                opener.add(pid)
                continue
            if call in ("execve", "execveat") and rest.rstrip().endswith("= 0"):
                if pid == first and not started:
                    started = True  # the program itself
                    continue
                if re.match(r'\("[^"]*/xdg-open"', rest):
                    opener.add(pid)
                    continue
                found.append(line)
            elif call in ("open", "openat", "openat2", "creat"):
                if call == "creat" or self.WRITE_FLAGS.search(rest):
                    found.append(line)
            elif self.CHANGES.match(call):
                found.append(line)
        return found

    def close(self):
        shutil.rmtree(self.dir, ignore_errors=True)


class Converter(X11Window, AccessibleProgram):
    """The program under test, its window and its accessible fields."""

    SKIN = SKIN
    KEEP_SHOTS = KEEP_SHOTS

    def __init__(self, display, trace=None, **settings):
        self.display = display
        # The private runtime folder is the test's own (the wrapper's), as
        # a desktop session has one.
        # A setting given as None is left out.
        env = dict(display.env, QT_QPA_PLATFORM="xcb", LC_ALL="C.UTF-8", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        env.update(settings)
        env = {name: value for name, value in env.items() if value is not None}
        # The program's complaints go to a file: a pipe nobody reads while
        # the session runs could fill up and stop it.
        self.errors = tempfile.TemporaryFile(mode="w+")
        command = [PROGRAM]
        if trace is not None:
            # Every file call and every process call of the program and of
            # what it starts, with the URL opener swapped for one that notes
            # what it was asked to open.
            env["PATH"] = trace.opener_dir + os.pathsep + env.get("PATH", "")
            env["OPENED_URLS"] = trace.opened
            command = ["strace", "-f", "-qq", "-o", trace.log, "-e", "trace=%file,%process", "--"] + command
        self.process = subprocess.Popen(command, env=env, stderr=self.errors)
        self.pid = self.process.pid
        if trace is not None:
            self.pid = wait_for(lambda: self.traced_child(self.process.pid))
        self.window = wait_for(lambda: self.find_window(NAME))
        if not self.window:
            self.stop()
            raise AssertionError(f"the converter window never appeared (exit {self.process.returncode}; "
                                 f"the X server {'still answers' if display.answers() else 'is gone'})\n"
                                 + display.said())
        self.fields = wait_for(self.find_fields)
        if not self.fields:
            listed = self.listed()
            self.stop()
            raise AssertionError(f"the fields never appeared on the accessibility bus (program pid {self.pid}, "
                                 f"{'running' if self.process.poll() is None else f'ended with {self.process.returncode}'}; "
                                 f"the bus lists {listed})")

    @staticmethod
    def listed():
        """The applications the accessibility bus lists, by name and process."""
        try:
            return [(app.name, app.get_process_id()) for app in pyatspi.Registry.getDesktop(0) if app is not None]
        except Exception as error:  # a bus that does not answer says why
            return f"nothing: {error}"

    @staticmethod
    def traced_child(tracer):
        """The program strace runs, once it runs it: strace also starts
        short-lived children of its own at start (to learn what the kernel's
        tracing can do), and a child that has not run the program yet is
        still strace."""
        try:
            with open(f"/proc/{tracer}/task/{tracer}/children") as f:
                children = f.read().split()
        except OSError:
            return None
        program = os.path.realpath(PROGRAM)
        for child in children:
            try:
                if os.path.realpath(f"/proc/{child}/exe") == program:
                    return int(child)
            except OSError:
                continue  # gone meanwhile
        return None

    def find_window(self, name):
        ids = self.visible(name)
        return ids[-1] if ids else None

    def field_pixels(self, field):
        """A field (its place in the form) as the screen shows it: every
        pixel, and those of its 2-pixel border."""
        x, y, _, _ = self.geometry()
        fx, fy, fw, fh = field
        frame = self.display.capture()
        pixels = [frame.pixel(x + fx + i, y + fy + j) for j in range(fh) for i in range(fw)]
        ring = [pixels[j * fw + i] for j in range(fh) for i in range(fw)
                if i < 2 or j < 2 or i >= fw - 2 or j >= fh - 2]
        return pixels, ring

    def stop(self):
        """Ends the program (by its process id), whatever state it is in,
        and tells what it said. Safe to call more than once."""
        stop_process(self.process)
        if not self.errors.closed:
            self.errors.seek(0)
            said = self.errors.read().strip()
            self.errors.close()
            if said:
                print("program said:", said[-3000:])


def session_with_window_manager():
    display = XServer("-screen", "0", "1024x768x24", window_manager=True)
    trace = Trace()
    app = None
    try:
        desktop = display.desktop()
        app = Converter(display, trace if TRACED else None)
        check(app.geometry() == CONVERTER.geometry, f"the window has the form's place and size {CONVERTER.geometry}: "
                                                    f"{app.geometry()}")
        check(app.shape() == "160x326+20+2", f"shape extents 160x326+20+2: {app.shape()}")
        app.shaped(desktop, "on the screen")
        app.expect(["310.15", "37.00", "98.60"], "example values at start")
        for name in ("Help", "Quit"):
            check(bool(app.accessible("PUSH_BUTTON", name)), f"the {name} button is readable")
        window = pyatspi.findDescendant(app.application(), lambda n: n.name == "Ostra Varnik")
        check(bool(window), "the converter window is named on the accessibility bus")

        # In the active window, the field with the focus is drawn like the
        # others: a sunken border (dark above and left, light below and
        # right), no focus frame; only its selection shows.
        check(bool(wait_for(lambda: app.active("Ostra Varnik"))), "the converter window is the active one")
        kelvin = CONVERTER.widgets["AdvEditK"]
        with_focus, focused = app.field_pixels(kelvin)
        app.key("Tab")
        # The field is drawn anew once its selection is gone.
        check(bool(wait_for(lambda: app.field_pixels(kelvin)[0] != with_focus)),
              "the kelvin field's selection is gone with the focus")
        unfocused = app.field_pixels(kelvin)[1]
        check(focused == unfocused, f"the kelvin field's border is the same with and without the focus "
                                    f"({sum(a != b for a, b in zip(focused, unfocused))} of {len(focused)} pixels differ)")
        top_left, bottom_right = unfocused[0], unfocused[-1]
        check(sum(top_left) < sum(bottom_right), f"the border is sunken: {top_left} above, {bottom_right} below")
        app.key("shift+Tab")

        # The Escape that closes the field's context menu (opened with the
        # Menu key) only closes it; the next one undoes.
        app.key("Tab")
        app.type("12")
        app.key("Menu")
        check(bool(wait_for(lambda: len(app.visible(NAME)) > 1)), "the Menu key opens the context menu")
        app.key("Escape")
        check(bool(wait_for(lambda: len(app.visible(NAME)) == 1)), "Escape closes the context menu")
        app.expect(["285.15", "12", "53.60"], "the Escape that closed the context menu is no undo")
        app.key("Escape")
        app.expect(["310.15", "37.00", "98.60"], "the next Escape undoes")
        app.key("shift+Tab")

        app.type("20000")
        app.expect(["10000.00", "9726.85", "17540.33"], "20000 K clamps to 10000")
        app.key("Tab")
        app.type("1")
        app.key("KP_Decimal")
        app.type("5")
        app.expect(["274.65", "1.5", "34.70"], "keypad decimal in Celsius")
        app.key("Tab")
        app.type("-459.67")
        app.expect(["0.00", "-273.15", "-459.67"], "-459.67 F left as typed")
        app.key("Return")
        app.type("5")
        app.key("Escape")
        app.expect(["0.00", "-273.15", "-459.67"], "Enter wraps to kelvin, Escape restores it")

        # A held Backspace repeats until the field is empty, and the other
        # two follow once it is let go.
        app.key("Tab", "End")
        app.hold("BackSpace", lambda: app.texts()[1] == "")
        app.expect(["273.15", "", "32.00"], "a held Backspace empties the Celsius field")

        # Pastes: a megabyte of digits is clamped, random bytes are refused.
        display.set_selection("clipboard", b"9" * (1 << 20))
        app.key("ctrl+a", "shift+Insert")
        app.expect(["10273.15", "10000.00", "18032.00"], "a megabyte of digits pasted")
        display.set_selection("clipboard", bytes(random.Random(7).randrange(256) for _ in range(4096)))
        app.key("shift+Insert")
        app.expect(["10273.15", "10000.00", "18032.00"], "random bytes refused")
        app.key("ctrl+v")
        app.expect(["10273.15", "10000.00", "18032.00"], "Ctrl+V does nothing")

        # F1 opens the About box, modal; Esc and Alt+O close it. The keys
        # meant for a window wait until it is the active one.
        screen = display.size()
        for showing, closing in (("first", "Escape"), ("second", "alt+o")):
            app.key("F1")
            box = wait_for(lambda: app.active(ABOUT))
            check(bool(box), "F1 opens the About box")
            about = app.find_window_named("About")
            check(bool(about) and app.geometry(about)[2:] == ABOUT_FORM.size,
                  f"the About box has its form's size {ABOUT_FORM.size}: {app.geometry(about) if about else None}")
            outer = app.outer(about) if about else (0, 0, 0, 0)
            # As many pixels left of it as right (the odd one to the right).
            check(outer[:2] == ((screen[0] - outer[2]) // 2, (screen[1] - outer[3]) // 2),
                  f"the About box, frame included, is centred on the screen at its {showing} showing: {outer}")
            check(bool(app.accessible("PUSH_BUTTON", "Home page")) and bool(app.accessible("PUSH_BUTTON", "OK")),
                  "the About box's buttons are readable")
            app.key("5")  # blocked: the converter takes no keys meanwhile
            app.key(closing)
            gone = wait_for(lambda: not app.accessible("DIALOG", ABOUT) or
                            not app.accessible("DIALOG", ABOUT).getState().contains(pyatspi.STATE_SHOWING))
            check(bool(gone), f"{closing} closes the About box")
            wait_for(lambda: app.active("Ostra Varnik"))
            app.expect(["10273.15", "10000.00", "18032.00"], f"values kept over the About box ({closing})")
        if TRACED:
            # The home page goes to the desktop's URL opener.
            app.key("F1")
            button = wait_for(lambda: app.accessible("PUSH_BUTTON", "Home page"))
            button.queryAction().doAction(0)
            opened = wait_for(trace.opened_urls)
            check(opened == [HOME_PAGE + "/index.html"],
                  f"the Home page button hands the address to the URL opener: {opened}")
            wait_for(lambda: app.active(ABOUT))
            app.key("Escape")
            wait_for(lambda: app.active("Ostra Varnik"))
        app.type("37")
        app.expect(["310.15", "37", "98.60"], "the focus came back to the Celsius field")

        # The middle button pastes the primary selection through the same rule.
        # The click goes near the Celsius field's right end, behind its text.
        cx, cy, cw, ch = CONVERTER.widgets["AdvEditC"]
        for selection, wanted in ((b"abc", ["310.15", "37", "98.60"]), (b"5", ["310.15", "375.00", "98.60"])):
            display.set_selection("primary", selection)
            app.click_at(cx + cw - 5, cy + ch // 2, button=2)
            app.expect(wanted, f"middle-click paste of {selection!r}")
        app.key("shift")
        app.expect(["648.15", "375.00", "707.00"], "the next key release synchronises")

        app.dragged(60, 40, "dragging the bulb moves the window by the desktop's move")
        app.shaped(desktop, "after the drag")

        app.ends_on_f3()
        if TRACED:
            findings = trace.findings()
            check(not findings, "the program wrote no file and started nothing but the URL opener" +
                  "".join("\n       " + line[:300] for line in findings))
    finally:
        if app is not None:
            app.stop()
        display.close()
        trace.close()


def session_without_window_manager():
    display = XServer("-screen", "0", "1024x768x24")
    app = None
    try:
        desktop = display.desktop()
        app = Converter(display)
        app.shaped(desktop, "no window manager: on the screen")
        check(app.geometry() == CONVERTER.geometry,
              f"no window manager: the form's place and size {CONVERTER.geometry}: {app.geometry()}")
        check(app.shape() == "160x326+20+2", f"no window manager: shape extents: {app.shape()}")
        app.drag(-50, 30)
        after = app.geometry()
        moved = (CONVERTER.geometry[0] - 50, CONVERTER.geometry[1] + 30)
        check(after[:2] == moved, f"no window manager: the window follows the pointer to {moved}: {after}")
        # A press on a label moves nothing.
        lx, ly = CONVERTER.middle("LabelC")
        app.press_and_move((lx, ly), (40, 30))
        time.sleep(0.3)
        check(app.geometry()[:2] == moved, f"a press on a label moves nothing: {app.geometry()}")
    finally:
        if app is not None:
            app.stop()
        display.close()


# Key codes of a PC keyboard (X's evdev codes): the digit row's keys AE01 to
# AE10, the comma and point keys of an English keyboard (AB08, AB09), the
# keypad's decimal key (KPDL). What each types is the layout's.
KEY_CODES = dict({f"AE{n:02}": 9 + n for n in range(1, 11)}, AB07=58, AB08=59, AB09=60, KPDL=91)

# Keyboards as users abroad have them: the layout (setxkbmap's layout and
# variant), the regional format the program runs with (LC_NUMERIC; its
# messages stay English, so that the fields are found by their names), the
# field typed into (how many Tabs from the kelvin field), the keys pressed
# there (with "shift+" for the key's second level; NumLock is on, so the
# keypad types), and the three fields read back.
KEYBOARDS = [
    # Persian digits on the digit row, the Arabic decimal separator on Shift+3.
    ("ir", "", "fa_IR.UTF-8", 1, "AE03 AE06 shift+AE03 AE05", ["309.65", "36.5", "97.70"]),
    # The Persian keypad's decimal key types the Arabic decimal separator.
    ("ir", "pes_keypad", "fa_IR.UTF-8", 0, "AE03 AE01 AE01 KPDL AE05", ["311.5", "38.35", "101.03"]),
    # Arabic-Indic digits.
    ("ara", "digits", "ar_EG.UTF-8", 0, "AE01 AE10 AE10", ["100", "-173.15", "-279.67"]),
    # Devanagari digits, the point on its own key.
    ("in", "deva", "hi_IN.UTF-8", 2, "AE01 AE02 AB09 AE05", ["262.32", "-10.83", "12.5"]),
    # French: digits with Shift; the keypad's "." is the decimal separator in
    # Celsius, and nothing in kelvin ("." is no separator in French).
    ("fr", "", "fr_FR.UTF-8", 1, "shift+AE03 shift+AE07 KPDL shift+AE05", ["310,65", "37,5", "99,50"]),
    ("fr", "", "fr_FR.UTF-8", 0, "shift+AE03 shift+AE01 shift+AE01 KPDL shift+AE05",
     ["3115", "2841,85", "5147,33"]),
    # German: the keypad's key types ",", the decimal separator, in kelvin too.
    ("de", "", "de_DE.UTF-8", 0, "AE03 AE01 AE01 KPDL AE05", ["311,5", "38,35", "101,03"]),
    # Swiss German: "." is the decimal separator, from the keypad as well.
    ("ch", "", "de_CH.UTF-8", 0, "AE03 AE01 AE01 KPDL AE05", ["311.5", "38.35", "101.03"]),
]


def keyboards():
    """Each keyboard of the table on the X server, the program started anew
    in its locale: the fields read back after its keys."""
    display = XServer("-screen", "0", "1024x768x24", window_manager=True)
    app = None
    try:
        # The lock stays on for every layout set after it.
        display.key("Num_Lock")
        for layout, variant, locale, tabs, keys, wanted in KEYBOARDS:
            display.tool("setxkbmap", "-layout", layout, "-variant", variant)
            app = Converter(display, LC_ALL=None, LANG="C.UTF-8", LC_NUMERIC=locale)
            check(bool(wait_for(lambda: app.active("Ostra Varnik"))), f"{layout}({variant}): the window is active")
            for _ in range(tabs):
                app.key("Tab")
            pressed = [re.sub(r"[A-Z0-9]{4}", lambda m: str(KEY_CODES[m.group(0)]), k) for k in keys.split()]
            app.key(*pressed)
            app.expect(wanted, f"{layout}({variant}) in {locale}: {keys}")
            app.stop()
            app = None
    finally:
        if app is not None:
            app.stop()
        display.close()


def about_box_at_scale_2():
    """At scale 2 the window manager's frame is in the screen's pixels and
    the box's place in its own, two of the screen's each: the box, frame
    included, is as centred as whole pixels of its own allow (within one of
    the screen's), the same at its first showing as at its second."""
    display = XServer("-screen", "0", "2048x1536x24", window_manager=True)
    app = None
    try:
        app = Converter(display, QT_SCALE_FACTOR="2")
        wait_for(lambda: app.active("Ostra Varnik"))
        places = []
        for showing in ("first", "second"):
            app.key("F1")
            check(bool(wait_for(lambda: app.active(ABOUT))), f"scale 2: F1 opens the About box ({showing} showing)")
            about = app.find_window_named("About")

            def centred():
                place = app.outer(about) if about else (0, 0, 0, 0)
                close = abs(place[0] - (2048 - place[2]) // 2) <= 1 and abs(place[1] - (1536 - place[3]) // 2) <= 1
                return place if close else None
            # A window manager late to answer gets the box placed again once
            # its frame is known.
            outer = wait_for(centred)
            places.append(outer)
            check(outer is not None,
                  f"scale 2: the About box, frame included, is centred on the screen at its {showing} showing: "
                  f"{app.outer(about) if about else None}")
            app.key("Escape")
            wait_for(lambda: app.active("Ostra Varnik"))
        check(places[0] == places[1], f"scale 2: the About box shows in the same place both times: {places}")
    finally:
        if app is not None:
            app.stop()
        display.close()


def main():
    if missing(("Xvfb", "openbox", "xdotool", "xwininfo", "xclip", "setxkbmap")):
        return 1
    # Start the accessibility bus before the program, so that it registers.
    pyatspi.Registry.getDesktop(0)
    session_with_window_manager()
    keyboards()
    session_without_window_manager()
    about_box_at_scale_2()
    print(f"x11 session: {len(FAILURES)} failed check(s)")
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
