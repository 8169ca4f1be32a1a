"""What the end-to-end sessions share: checks that are counted rather than
stopping the session at the first failure, bounded waits, processes ended
within bounds, an environment made from the test wrapper's own, the
program's windows, region, skin and name as the program itself gave them to
the build (facts(), Window), the skin a window must show (Skin), and the
driver of the program's window on an X server (X11Window, on an
xserver.Display), which the X11 session and the Wine session build on, and
the shell scripts through drive_window.py.

Every wait for something that must happen (a window shown, a server
answering, a field on the accessibility bus) has the same budget, WAIT
seconds: the build's OSTRA_TEST_WAIT, which the test wrapper passes on as
OSTRA_WAIT_SECONDS. A passing test never waits it out; it is what a loaded
machine may take, not what a quiet one does."""
import os
import re
import subprocess
import time

FAILURES = []
WAIT = float(os.environ.get("OSTRA_WAIT_SECONDS", "60"))


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        FAILURES.append(what)
    return condition


def missing(tools, command="test"):
    """Whether one of the tools a session runs is not installed: the first
    such is said as a failure, with the command whose packages bring it."""
    import shutil
    for tool in tools:
        if shutil.which(tool) is None:
            print(f"FAIL {tool} is missing: run sh scripts/install-deps.sh {command}")
            return True
    return False


def wait_for(predicate, seconds=None, interval=0.05):
    """The predicate's first true value, asked every interval for seconds
    (the budget, WAIT, unless a caller has a reason for another); then its
    last answer."""
    deadline = time.monotonic() + (WAIT if seconds is None else seconds)
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(interval)
    return predicate()


# Taken from the script's own environment, which the test wrapper made;
# nothing else is passed on. (The sanitizer settings are the build's, with
# its suppressions.)
PASSED_ON = ("PATH", "HOME", "TMPDIR", "USER", "LOGNAME", "XDG_RUNTIME_DIR", "XDG_CACHE_HOME",
             "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "DBUS_SESSION_BUS_ADDRESS",
             "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS")


def bare_environment(**settings):
    env = {name: os.environ[name] for name in PASSED_ON if name in os.environ}
    env.update(LANG="C.UTF-8", **settings)
    return env


def run(*args, **kwargs):
    return subprocess.run(args, check=True, capture_output=True, text=True, timeout=WAIT, **kwargs).stdout


def stop_process(process, grace=10):
    """Ends a process we started and waits for it, within bounds: asked to
    end, it has grace seconds; then it is killed, and must go."""
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(timeout=grace)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait(timeout=WAIT)


_FACTS = []


def facts():
    """What the build's facts writer wrote of the program itself (its
    windows, region, skin and name): the folder the test wrapper names in
    OSTRA_HARNESS_FACTS. Read when first asked for: a script that drives no
    window of the program needs none."""
    if not _FACTS:
        _FACTS.append(_read_facts())
    return _FACTS[0]


def _read_facts():
    import json
    folder = os.environ.get("OSTRA_HARNESS_FACTS", "")
    path = os.path.join(folder, "harness_facts.json")
    if not folder or not os.path.exists(path):
        raise SystemExit(f"no facts of the program in OSTRA_HARNESS_FACTS ({folder or 'not set'}): "
                         "build the target harness_facts_files")
    with open(path, encoding="utf-8") as f:
        return json.load(f)


class Window:
    """One of the program's windows as the program makes it: where it opens
    and its size (geometry, and size alone), its caption, and each named
    control's box in it (widgets, by name, with classes by name), all as
    (x, y, width, height)."""

    def __init__(self, facts):
        self.geometry = tuple(facts["place"] + facts["size"])
        self.size = tuple(facts["size"])
        self.caption = facts["caption"]
        self.widgets = {name: tuple(c["box"]) for name, c in facts["controls"].items()}
        self.classes = {name: c["class"] for name, c in facts["controls"].items()}

    def middle(self, name):
        """A widget's middle, in the window."""
        x, y, width, height = self.widgets[name]
        return x + width // 2, y + height // 2


def __getattr__(name):
    """The facts by name, read when first imported: CONVERTER and ABOUT (the
    two windows), ON_THE_BULB (where a press takes the converter window
    along: the bulb, between the buttons, part of the skin's picture and no
    control's) and PROGRAM (the program's name, as the desktop and the
    accessibility bus know it)."""
    if name == "CONVERTER":
        return Window(facts()["converter"])
    if name == "ABOUT":
        return Window(facts()["about"])
    if name == "ON_THE_BULB":
        return tuple(facts()["on_the_bulb"])
    if name == "PROGRAM":
        return facts()["names"]["program"]
    raise AttributeError(f"module {__name__!r} has no attribute {name!r}")


def covered_by_controls(window):
    """The boxes (left, top, width, height) of the converter's controls: the
    skin shows everywhere else."""
    return [rect for name, rect in window.widgets.items() if window.classes[name] not in ("TCoolForm", "QWidget")]


def skin_pixels(scale):
    """The skin for that scale as the window draws it, as (width, height,
    rows of RGB bytes, top row first): the portable pixmap the facts writer
    made of it."""
    with open(facts()["skin"][str(scale)], "rb") as f:
        data = f.read()
    magic, width, height, depth, pixels = data.split(maxsplit=4)
    if magic != b"P6" or depth != b"255":
        raise ValueError(f"the skin for scale {scale} is no 8-bit portable pixmap")
    width, height = int(width), int(height)
    return width, height, [pixels[y * width * 3:(y + 1) * width * 3] for y in range(height)]


class Frame:
    """A screenful of RGB pixels, top row first."""

    def __init__(self, width, height, rgb):
        if len(rgb) != width * height * 3:
            raise ValueError(f"a {width}x{height} frame needs {width * height * 3} bytes, not {len(rgb)}")
        self.width, self.height, self.rgb = width, height, bytes(rgb)

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])

    def row(self, y, left=0, right=None):
        right = self.width if right is None else right
        return self.rgb[(y * self.width + left) * 3:(y * self.width + right) * 3]

    def changed_box(self, other):
        """The smallest (left, top, right, bottom) holding every pixel that
        differs from the other frame; None when none does."""
        rows = [y for y in range(self.height) if self.row(y) != other.row(y)]
        if not rows:
            return None
        left, right = self.width, 0
        for y in rows:
            a, b = self.row(y), other.row(y)
            first = next(i for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3]) // 3
            last = next(i for i in range(len(a) - 3, -1, -3) if a[i:i + 3] != b[i:i + 3]) // 3
            left, right = min(left, first), max(right, last + 1)
        return left, rows[0], right, rows[-1] + 1

    def save(self, path):
        """A PNG picture of the frame, for looking at."""
        import struct
        import zlib

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
        lines = b"".join(b"\0" + self.row(y) for y in range(self.height))
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" +
                    chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)) +
                    chunk(b"IDAT", zlib.compress(lines, 6)) + chunk(b"IEND", b""))


def key_colour_pixels(frame, skin):
    """How many pixels of the frame show the skin's key colour (its corner,
    which lies outside the region)."""
    key = skin[2][0][0:3]
    count, at = 0, frame.rgb.find(key)
    while at >= 0:
        count += at % 3 == 0
        at = frame.rgb.find(key, at + 1)
    return count


def shape_mismatches(frame, desktop, origin, scale, region, skin, covered):
    """Where a frame with the window at origin (in the frame's pixels) is not
    what a shaped window shows: every pixel outside the region (scaled) must
    be the empty desktop's, every pixel inside it that no control covers the
    skin picture's (the picture for that scale). Returns up to a few
    (x, y, what) and the number of such pixels."""
    ox, oy = origin
    inside = set()
    for left, top, right, bottom in region:
        for y in range(top * scale, bottom * scale):
            for x in range(left * scale, right * scale):
                inside.add((x, y))
    covered_pixels = set()
    for left, top, width, height in covered:
        for y in range(top * scale, (top + height) * scale):
            for x in range(left * scale, (left + width) * scale):
                covered_pixels.add((x, y))
    skin_width, skin_height, skin_rows = skin
    found, count = [], 0
    xs = [x for (x, _) in inside]
    ys = [y for (_, y) in inside]
    # The window's whole rectangle (its region's bounds), and the screen
    # around it.
    box = (min(xs), min(ys), max(xs) + 1, max(ys) + 1)
    for y in range(frame.height):
        wy = y - oy
        if not box[1] <= wy < box[3]:
            if frame.row(y) != desktop.row(y):
                count += 1
                if len(found) < 5:
                    found.append((0, y, "a row outside the window is not the desktop's"))
            continue
        left, right = max(0, ox + box[0]), min(frame.width, ox + box[2])
        if frame.row(y, 0, left) != desktop.row(y, 0, left) or \
           frame.row(y, right) != desktop.row(y, right):
            count += 1
            if len(found) < 5:
                found.append((0, y, "beside the window the row is not the desktop's"))
        for x in range(left, right):
            wx = x - ox
            got = frame.pixel(x, y)
            if (wx, wy) not in inside:
                if got != desktop.pixel(x, y):
                    count += 1
                    if len(found) < 5:
                        found.append((x, y, f"outside the shape {got}, desktop {desktop.pixel(x, y)}"))
            elif (wx, wy) not in covered_pixels and wx < skin_width and wy < skin_height:
                i = wx * 3
                want = tuple(skin_rows[wy][i:i + 3])
                if got != want:
                    count += 1
                    if len(found) < 5:
                        found.append((x, y, f"inside the shape {got}, skin {want}"))
    return found, count


class Skin:
    """The converter's stored skin, region and controls, to check a window
    on the screen against: outside the region the desktop, inside it the
    skin, and the key colour nowhere."""

    def __init__(self):
        self.region = [tuple(r) for r in facts()["region"]]
        self.pictures = {1: skin_pixels(1), 2: skin_pixels(2)}
        self.covered = covered_by_controls(Window(facts()["converter"]))
        # Where the region's bounds begin in the window.
        self.bounds = (min(r[0] for r in self.region), min(r[1] for r in self.region))

    def shows(self, frame, desktop, origin, scale):
        """Whether the frame shows the window at origin as it must."""
        skin = self.pictures[scale]
        return key_colour_pixels(frame, skin) == 0 and \
            shape_mismatches(frame, desktop, origin, scale, self.region, skin, self.covered)[1] == 0

    def drawn(self, capture, desktop, origin, scale):
        """A frame from capture() once it shows the window at origin as it
        must, within the budget: a window is drawn (and, moved, drawn again)
        a moment after the server shows it. The last frame when none does."""
        last = [None]

        def shows():
            last[0] = capture()
            return last[0] if self.shows(last[0], desktop, origin, scale) else None
        return wait_for(shows, interval=0.2) or last[0]

    def check(self, frame, desktop, origin, scale, what):
        skin = self.pictures[scale]
        keyed = key_colour_pixels(frame, skin)
        check(keyed == 0, f"{what}: the skin's key colour {tuple(skin[2][0][0:3])} shows on {keyed} pixel(s)")
        found, count = shape_mismatches(frame, desktop, origin, scale, self.region, skin, self.covered)
        return check(count == 0, f"{what}: outside the shape the desktop, inside it the skin "
                                 f"({count} pixel(s) otherwise{': ' if found else ''}{found[:3]})")


class Program:
    """The program under test, as a process: a subclass sets process and
    says how to stop it."""

    process = None

    def finish(self):
        """Waits for the program to end by itself; ends it if it does not.
        Returns its status, or None when it had to be ended."""
        try:
            return self.process.wait(timeout=WAIT)
        except subprocess.TimeoutExpired:
            return None
        finally:
            self.stop()

    def stop(self):
        raise NotImplementedError


class X11Window(Program):
    """The program's window on an X server of ours (an XServer, display):
    found by its class, its place from xwininfo, keys and text from xdotool
    (each followed by a pause of SETTLE seconds for the program to take
    them), its shape against the converter's skin, and a drag on its bulb.
    A subclass sets window, and says how to find it and how to stop."""

    display = None
    window = None
    KEY_DELAY, TYPE_DELAY, SETTLE = 30, 40, 0.15
    SKIN = None
    KEEP_SHOTS = None
    SHOTS = "x11"

    def visible(self, classname):
        """The ids of the shown windows of that class, in the order xdotool
        gives them; none when the search finds none."""
        return self.display.visible(classname)

    def find_window_named(self, name):
        """The last shown window with the name in its title; None when none
        shows."""
        found = self.display.visible(name=name)
        return found[-1] if found else None

    def geometry(self, window=None):
        """A window's place and size on the screen (the program's own window
        unless another is named), as (x, y, width, height)."""
        info = self.display.tool("xwininfo", "-id", window or self.window)
        x = int(re.search(r"Absolute upper-left X:\s+(-?\d+)", info).group(1))
        y = int(re.search(r"Absolute upper-left Y:\s+(-?\d+)", info).group(1))
        w = int(re.search(r"Width:\s+(\d+)", info).group(1))
        h = int(re.search(r"Height:\s+(\d+)", info).group(1))
        return x, y, w, h

    def outer(self, window):
        """A framed window's place and size on the screen, frame included
        (its client's geometry grown by the frame the window manager says it
        put around it)."""
        x, y, w, h = self.geometry(window)
        extents = self.display.tool("xprop", "-id", window, "_NET_FRAME_EXTENTS")
        numbers = [int(n) for n in re.findall(r"\d+", extents.partition("=")[2])]
        left, right, top, bottom = numbers if len(numbers) == 4 else (0, 0, 0, 0)
        return x - left, y - top, w + left + right, h + top + bottom

    def shape(self):
        """The window's shape extents, as xwininfo gives them
        ("WxH+X+Y"); None without a shape."""
        info = self.display.tool("xwininfo", "-id", self.window, "-shape")
        match = re.search(r"Window shape extents:\s+(\S+)", info)
        return match.group(1) if match else None

    def key(self, *keys):
        self.display.key(*keys, delay=self.KEY_DELAY)
        time.sleep(self.SETTLE)

    def type(self, text):
        self.display.type(text, delay=self.TYPE_DELAY)
        time.sleep(self.SETTLE)

    def hold(self, key, until):
        """The key held down until until() holds (within the budget), then
        let go."""
        self.display.press(key)
        try:
            wait_for(until)
        finally:
            self.display.release(key)

    def click_at(self, x, y, button=1):
        """A click at (x, y) in the window."""
        wx, wy, _, _ = self.geometry()
        self.display.click(wx + x, wy + y, button)
        time.sleep(self.SETTLE)

    def press_and_move(self, start, by):
        """A press at start (in the window) moved by (dx, dy) at once and
        let go: for a press that must move nothing."""
        wx, wy, _, _ = self.geometry()
        x, y = wx + start[0], wy + start[1]
        self.display.press_and_move((x, y), (x + by[0], y + by[1]))

    def shaped(self, desktop, what):
        """Outside the shape the screen shows the desktop behind the window,
        inside it the skin, once the program has drawn it (a window maps a
        moment before it is drawn into)."""
        x, y, _, _ = self.geometry()
        frame = self.SKIN.drawn(self.display.capture, desktop, (x, y), 1)
        if self.KEEP_SHOTS:
            frame.save(os.path.join(self.KEEP_SHOTS, f"{self.SHOTS}-" +
                                    re.sub(r"[^a-z0-9]+", "-", what.lower()).strip("-") + ".png"))
        self.SKIN.check(frame, desktop, (x, y), 1, what)

    def drag(self, dx, dy):
        """A drag on the bulb, let go once the window has moved by it (a
        mover that takes the drag up late, a window manager or Wine, has
        the drag's motions made again until it has) or the budget is
        spent."""
        x, y, _, _ = self.geometry()
        bulb = facts()["on_the_bulb"]
        start = (x + bulb[0], y + bulb[1])
        self.display.drag(start, (start[0] + dx, start[1] + dy), lambda: self.geometry()[:2] == (x + dx, y + dy))

    def dragged(self, dx, dy, what):
        """A drag on the bulb by (dx, dy): the window must have moved by as
        much."""
        before = self.geometry()
        self.drag(dx, dy)
        after = self.geometry()
        check((after[0] - before[0], after[1] - before[1]) == (dx, dy), f"{what}: {before} -> {after}")

    def ends_on_f3(self):
        """F3 must end the program, with status 0."""
        self.key("F3")
        status = self.finish()
        check(status == 0, f"F3 ends the program with status 0: {status}")


class AccessibleProgram(Program):
    """The program under test, seen over the accessibility bus: its
    application (by name and process id), its controls and its fields'
    texts. A subclass sets process and pid, and says how to stop it."""

    FIELDS = ("Kelvin", "Degrees Celsius", "Degrees Fahrenheit")
    process = None
    pid = None
    fields = None

    def application(self):
        import pyatspi
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == facts()["names"]["program"] and app.get_process_id() == self.pid:
                return app
        return None

    def accessible(self, role, name):
        """The control of that role (an AT-SPI role's name: "PUSH_BUTTON",
        "TEXT", "DIALOG") and name. Roles are compared as roles, not by the
        names the bus gives them (at-spi2-core 2.56 calls a push button
        "button", 2.46 "push button")."""
        import pyatspi
        app = self.application()
        if app is None:
            return None
        wanted = getattr(pyatspi, "ROLE_" + role)
        return pyatspi.findDescendant(app, lambda n: n.getRole() == wanted and n.name == name)

    def active(self, name):
        """Whether the program's window of that name is the active one: the
        window the keys go to."""
        import pyatspi
        app = self.application()
        window = next((w for w in app if w is not None and w.name == name), None) if app is not None else None
        return window is not None and window.getState().contains(pyatspi.STATE_ACTIVE)

    def find_fields(self):
        fields = [self.accessible("TEXT", n) for n in self.FIELDS]
        return fields if all(fields) else None

    def texts(self):
        return [f.queryText().getText(0, -1) for f in self.fields]

    def expect(self, wanted, what):
        got = wait_for(lambda: self.texts() == wanted and self.texts()) or self.texts()
        check(got == wanted, f"{what}: {got} (wanted {wanted})")
