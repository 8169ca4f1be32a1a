#!/usr/bin/python3
"""The Windows program, as its zip gives it, under Wine on an X server of its
own with openbox: the window's shape from the root window's pixels, real
keys and mouse from xdotool, and the fields' texts read back through the
clipboard (Qt's fields are no windows of their own, and this Wine answers no
UI Automation). Run through tests/support/run_isolated.py:

    run_isolated.py -- /usr/bin/python3 wine_session.py PATH/TO/ostra-varnik-VERSION-windows-x64.zip

Each language gets a fresh Wine prefix in the scratch folder, which sees
none of the machine's fonts: the program must draw in the faces it carries.
Every wait is bounded; a failed step ends Wine and the server before it is
reported.
"""
import os
import re
import shutil
import sys
import tempfile
import time

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "support"))
from sessions import (ABOUT, CONVERTER, FAILURES, PROGRAM, WAIT, Skin, X11Window,  # noqa: E402
                      check, missing, wait_for)
from wine import Wine  # noqa: E402
from xserver import XServer  # noqa: E402

ZIP = sys.argv[1]
# The plugin that leaves the x87 unit at double precision once loaded.
X87_TRIAL = sys.argv[2] if len(sys.argv) > 2 and not sys.argv[2].startswith("--") else None
SKIN = Skin()
KEEP_SHOTS = sys.argv[sys.argv.index("--keep-shots") + 1] if "--keep-shots" in sys.argv else None
# The fields, by the form's names.
FIELDS = {"K": "AdvEditK", "C": "AdvEditC", "F": "AdvEditF"}


class Converter(X11Window):
    """The program running under Wine, its window and its fields. Wine
    takes keys a little later than the program on X11 does."""

    KEY_DELAY, TYPE_DELAY, SETTLE = 40, 60, 0.3
    SKIN = SKIN
    KEEP_SHOTS = KEEP_SHOTS
    SHOTS = "wine"

    def __init__(self, display, wine, exe, *args, **settings):
        self.display = display
        self.process = wine.start(exe, *args, **settings)
        # Wine's start takes longer than most.
        self.window = wait_for(lambda: self.find_window(), 2 * WAIT)
        if not self.window:
            self.stop()
            raise AssertionError(f"the converter window never appeared (exit {self.process.returncode})")

    def find_window(self):
        # The converter window is the one with the form's size.
        for window in self.visible(f"{PROGRAM}.exe"):
            if self.geometry(window)[2:] == CONVERTER.size:
                return window
        return None

    def click(self, field):
        """A click in the middle of a field."""
        self.click_at(*CONVERTER.middle(FIELDS[field]))

    def read(self, field):
        """A field's text: selected and copied (Ctrl+Insert), then read from
        the X clipboard, which Wine keeps in step with its own."""
        self.display.set_selection("clipboard", b"")
        self.click(field)
        # A copy that Wine has not taken yet is asked for again, a few
        # seconds after the last, within the budget.
        deadline = time.monotonic() + WAIT
        while True:
            self.key("ctrl+a", "ctrl+Insert")
            got = wait_for(lambda: self.clipboard(), 3.0)
            if got or time.monotonic() >= deadline:
                return got or ""

    def clipboard(self):
        got = self.display.selection("clipboard")
        return None if got is None else got.decode("utf-8", "replace")

    def texts(self):
        return [self.read(name) for name in ("K", "C", "F")]

    def expect(self, wanted, what):
        got = self.texts()
        check(got == wanted, f"{what}: {got} (wanted {wanted})")

    def about_box(self):
        """The program's other window, whatever its title's language: the
        one with the About form's size."""
        others = [w for w in self.visible(f"{PROGRAM}.exe") if w != self.window and self.geometry(w)[2:] == ABOUT.size]
        return others[0] if others else None

    def about_box_opens_and_closes(self, shot):
        """F1 opens the About box and Escape closes it (the keys after it
        are for the converter: this waits until the box has gone)."""
        self.key("F1")
        check(bool(wait_for(self.about_box)), "F1 opens the About box")
        if KEEP_SHOTS:
            self.display.capture().save(os.path.join(KEEP_SHOTS, f"wine-{shot}-about.png"))
        self.key("Escape")
        check(bool(wait_for(lambda: not self.about_box())), "Escape closes the About box")

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait(timeout=WAIT)


def english_session(display, wine, exe):
    desktop = display.desktop()
    app = Converter(display, wine, exe)
    try:
        app.shaped(desktop, "English: on the screen")
        app.expect(["310.15", "37.00", "98.60"], "example values at start")

        app.click("K")
        app.key("ctrl+a", "BackSpace")
        app.type("100")
        app.expect(["100", "-173.15", "-279.67"], "100 K in Celsius and Fahrenheit")
        app.click("K")
        app.key("ctrl+a")
        app.type("20000")
        # Reading a field is a key in it: the Fahrenheit field, read last,
        # then holds its own 17540.33 at its upper limit.
        app.expect(["10000.00", "9726.85", "10000.00"], "20000 K clamps to 10000")
        app.click("F")
        app.key("ctrl+a")
        app.type("-500")
        app.expect(["0.00", "-273.15", "-459.67"], "-500 F clamps to absolute zero")
        # Escape gives the field back the text it had when it took the focus.
        app.click("C")
        app.key("End")
        app.type("9")
        app.key("Escape")
        app.expect(["0.00", "-273.15", "-459.67"], "Escape restores the Celsius field")

        app.about_box_opens_and_closes("english")

        app.dragged(60, 40, "dragging the bulb moves the window")
        app.shaped(desktop, "English: after the drag")

        app.ends_on_f3()
    finally:
        app.stop()


# -184.225 degrees Celsius in degrees Fahrenheit, its 80 bits in extended
# precision, and what double precision makes of the same steps.
EXTENDED_BITS = "c00795cd70a3d70a3c00"
DOUBLE_PRECISION_BITS = "c00795cd70a3d70a3800"


def precision_session(display, wine, exe):
    """A DLL loaded into the program sets the x87 unit to double precision
    (the trial plugin, loaded by Qt after the program's start-up): the
    running program still computes in extended precision. No two-decimal
    text a field can hold comes out otherwise, so the program's probe gives
    the bits of one conversion."""
    plugins = os.path.join(os.path.dirname(wine.drive_c(*exe[3:].split("\\"))), "generic")
    os.makedirs(plugins, exist_ok=True)
    shutil.copy(X87_TRIAL, plugins)
    note = wine.drive_c("x87trial.txt")
    result = wine.run(exe, "-plugin", "x87trial", env=dict(OSTRA_PROBE_CONVERSION="1",
                                                          X87_TRIAL_NOTE="C:\\x87trial.txt"))
    left = ""
    if os.path.exists(note):
        with open(note) as f:
            left = f.read().strip()
    check(re.fullmatch(r"[0-9a-f]+", left) is not None and int(left, 16) & 0x0300 == 0x0200,
          f"the trial plugin was loaded and left the unit at double precision: {left!r}")
    bits = result.stdout.strip()
    check(bits == EXTENDED_BITS, f"-184.225 C in F computed by the running program: {bits} (wanted {EXTENDED_BITS}; "
                                 f"double precision gives {DOUBLE_PRECISION_BITS})")


def german_session(display, wine, exe):
    desktop = display.desktop()
    app = Converter(display, wine, exe)
    try:
        app.shaped(desktop, "German: on the screen")
        app.expect(["310,15", "37,00", "98,60"], "the regional decimal comma")
        app.click("C")
        app.key("ctrl+a")
        app.type("1,5")
        # Reading a field takes the focus from the one typed in, which then
        # shows two decimals.
        app.expect(["274,65", "1,50", "34,70"], "a decimal comma typed")
        app.about_box_opens_and_closes("german")
        app.ends_on_f3()
    finally:
        app.stop()


def main():
    if missing(("Xvfb", "openbox", "xdotool", "xwininfo", "xclip", "wine"), "windows"):
        return 1
    scratch = tempfile.mkdtemp(prefix="ostra-wine-session-")
    try:
        english = [english_session, precision_session] if X87_TRIAL else [english_session]
        for language, sessions in (("C.UTF-8", english), ("de_DE.UTF-8", [german_session])):
            display = XServer(window_manager=True)
            wine = None
            try:
                wine = Wine(os.path.join(scratch, language), display.env, language)
                exe = wine.unpack(ZIP)
                version = wine.output(exe, "--version")
                check(version.strip() == "Ostra Varnik " + os.path.basename(ZIP).split("-")[2],
                      f"{language}: --version prints the version: {version.strip()!r}")
                for session in sessions:
                    session(display, wine, exe)
            finally:
                if wine is not None:
                    wine.close()
                display.close()
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    print(f"wine session: {len(FAILURES)} failed check(s)")
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
