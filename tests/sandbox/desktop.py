"""Drives the real programs inside the sandbox as a person would: through the accessibility tree, mouse and keyboard."""

import json
import math
import os
import pathlib
import re
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

CONFIG = pathlib.Path(os.environ["XDG_CONFIG_HOME"]) / "org.pelorin.Pelorin"
DATA = pathlib.Path(os.environ["XDG_DATA_HOME"]) / "org.pelorin.Pelorin"


def run(*command, **options):
    return subprocess.run(command, check=True, stdout=subprocess.PIPE, text=True, **options).stdout


def wait_for(condition, what, timeout=30, pause=0.05):
    """Returns the condition's first true value. `what` may be a function that describes the failure."""
    deadline = time.monotonic() + timeout
    while not (value := condition()):
        if time.monotonic() > deadline:
            raise AssertionError("Timed out waiting for " + (what() if callable(what) else what))
        time.sleep(pause)
    return value


def wait_while_progressing(condition, what, progress, stall=60, step=1, pause=0.05):
    """Returns the condition's first true value. Work whose length depends on how busy the machine is has no bound of
    its own: this fails only when `progress()`, a number that grows while the work goes on, such as seconds of
    processor time, has not grown by `step` within `stall` seconds. A program that only idles grows by less."""
    last, grew = progress(), time.monotonic()
    while not (value := condition()):
        if (now := progress()) >= last + step:
            last, grew = now, time.monotonic()
        elif time.monotonic() - grew > stall:
            raise AssertionError(f"No progress for {stall} s while waiting for " + (what() if callable(what) else what))
        time.sleep(pause)
    return value


def window_rows():
    """The rows of `wmctrl -lp`, split into their five fields. wmctrl fails when a window closes while it reads the
    window's properties; the list is then read again, since the window manager's list has changed meanwhile."""
    for _ in range(100):
        listing = subprocess.run(["wmctrl", "-lp"], capture_output=True, text=True)
        if listing.returncode == 0:
            return [line.split(None, 4) for line in listing.stdout.splitlines()]
        time.sleep(0.01)
    raise AssertionError("wmctrl could not list the windows: " + listing.stderr)


def window_titles():
    return [row[4] if len(row) > 4 else "" for row in window_rows()]


def key(*keys):
    run("xdotool", "key", *keys)


def type_text(text):
    run("xdotool", "type", "--", text.replace("\n", "\r"))  # A line feed would not be the Return key.


def click_at(x, y, button=1):
    run("xdotool", "mousemove", str(x), str(y), "click", str(button))


def screen_box(element, atspi):
    """Where an element is on the screen, in screen pixels. Qt's accessibility bridge reports positions in its own
    device-independent pixels, so they are scaled here by the factor that the program was started with."""
    box = element.queryComponent().getExtents(atspi.DESKTOP_COORDS)
    scale = float(os.environ.get("QT_SCALE_FACTOR") or 1)
    return tuple(round(value * scale) for value in (box.x, box.y, box.width, box.height))


def output(*command):
    return subprocess.run(command, capture_output=True, text=True).stdout.strip()


def frame(title):
    """The left, top, right and bottom of a window on the screen, or None."""
    fields = dict(line.strip().split(": ", 1) for line in output("xwininfo", "-name", title).splitlines() if ": " in line)
    if fields.get("Map State") != "IsViewable":
        return None
    x, y, width, height = (int(fields[name]) for name in
                           ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))
    return x, y, x + width, y + height


def active_title():
    return output("xdotool", "getactivewindow", "getwindowname")


def click_item(app, pattern, button=1):
    """An item of the strip, whose name changes with its reading."""
    item = wait_for(lambda: [element for name, role, element in app.named()
                             if re.match(pattern, name) and role == "push button"], pattern)[0]
    wait_for(lambda: frame("Pelorin Strip"), "the strip")
    x, y, _, _ = screen_box(item, app.atspi)
    click_at(x + 10, y + 10, button)


def wait_for_focus(title):
    wait_for(lambda: active_title() == title, lambda: f"the focus in “{title}”, not in “{active_title()}”")


def settings():
    path = CONFIG / "defaults.json"
    return json.loads(path.read_text()) if path.exists() else {}


def write_settings(**values):
    CONFIG.mkdir(parents=True, exist_ok=True)
    (CONFIG / "defaults.json").write_text(json.dumps({**settings(), **values}))


def _accessibility():
    """Starts the accessibility bus, as a desktop does at login."""
    if "QT_LINUX_ACCESSIBILITY_ALWAYS_ON" not in os.environ:
        quiet = {"stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL}
        os.environ.update(QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", GSETTINGS_BACKEND="memory")
        subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately", "--a11y=1"], **quiet)
        wait_for(lambda: "unix:" in run("xprop", "-root", "AT_SPI_BUS"), "the accessibility bus")
    import pyatspi
    return pyatspi


class Program:
    """A running Pelorin or PelorinWidget. Benchmarks turn accessibility off, as it is on most desktops."""

    def __init__(self, *arguments, program="Pelorin", accessible=True):
        self.atspi = _accessibility() if accessible else None
        self.errors = tempfile.TemporaryFile("a+")
        self.process = subprocess.Popen([program, *arguments], stderr=self.errors)

    def __enter__(self):
        return self

    def __exit__(self, failure, *_):
        if not failure:
            return self.quit()
        self.kill()
        print(self.complaints())

    def kill(self):
        self.process.kill()
        self.process.wait()

    def complaints(self):
        self.errors.seek(0)
        return self.errors.read()

    def quit(self):
        """Ends the program and fails on a bad status, a sanitizer report or a Qt warning. Saving a large list and the
        sanitizers' check of the heap take long on a busy machine, so it fails only when the program has stopped
        working without ending."""
        self.process.send_signal(signal.SIGTERM)
        wait_while_progressing(lambda: self.process.poll() is not None, "the program to end", self._working)
        status = self.process.returncode
        assert (status, self.complaints()) == (0, ""), f"status {status}\n{self.complaints()}"

    def windows(self):
        """The titles of the windows that the window manager knows, without the strip of status items."""
        titles = [row[4] if len(row) > 4 else "" for row in window_rows() if row[2] == str(self.process.pid)]
        return [title for title in titles if title != "Pelorin Strip"]

    def wait_for_window(self, title):
        wait_for(lambda: title in self.windows(), lambda: f"the window “{title}” among {self.windows()}", pause=0.01)

    def elements(self):
        """Everything that is shown, in reading order."""
        from gi.repository import GLib

        def walk(element):
            try:
                element.clear_cache()
                children = [child for child in element if child]
                shown = [child for child in children if child.getState().contains(self.atspi.STATE_SHOWING)]
                return [found for child in shown for found in [child, *walk(child)]]
            except (GLib.Error, IndexError):  # It went away while it was being read.
                return []

        while GLib.MainContext.default().iteration(False):
            pass
        desktop = self.atspi.Registry.getDesktop(0)
        return [found for app in desktop if app and app.get_process_id() == self.process.pid for found in walk(app)]

    def focused(self):
        """The name and role of what has the keyboard focus, as assistive technology is told."""
        from gi.repository import GLib
        found = []
        for element in self.elements():
            try:
                if element.getState().contains(self.atspi.STATE_FOCUSED):
                    found.append((element.name, element.getRoleName()))
            except GLib.Error:
                continue
        return found[-1] if found else None

    def wait_for_focus_on(self, name=None, role=None):
        def matches():
            focus = self.focused()
            return focus and name in (None, focus[0]) and role in (None, focus[1])

        wait_for(matches, lambda: f"the focus on “{name}” ({role}), not on {self.focused()}")

    def type_into(self, name, text, then=None):
        """Types into the focused field of that name, waits until the field holds the whole text, which a busy machine
        may take a while to deliver, and then presses the key, such as "Return"."""
        type_text(text)
        field = self.find(name, "text")
        wait_for(lambda: field.queryText().getText(0, -1) == text,
                 lambda: f"“{text}” in “{name}”, which holds “{field.queryText().getText(0, -1)}”")
        if then:
            key(then)

    def press_until(self, move, accepts, what, limit=60):
        """Presses the key until the focus lands on an element whose name and role the function accepts, and returns
        them. Each press waits for the focus that it moves to be told, so that a slow step is never taken for the one
        before it and passed over."""
        events = self.listen("focus:")
        try:
            for _ in range(limit):
                events.clear()
                key(move)
                _, role, name = events.seen[events.first("focus:")]
                if accepts(name, role):
                    return name, role
        finally:
            events.close()
        raise AssertionError(f"{move} never reached {what}; the focus is on {self.focused()}")

    def listen(self, *kinds):
        """Collects the accessibility events of these kinds that the program sends from now on."""
        return Events(self, kinds)

    def named(self):
        from gi.repository import GLib
        for element in self.elements():
            try:
                yield element.name, element.getRoleName(), element
            except GLib.Error:
                continue

    def texts(self):
        return [name for name, _, _ in self.named() if name]

    def find(self, name, role=None, timeout=30):
        """Waits for the first element with that name, and that role such as "push button" or "check box"."""
        def matches():
            return [element for text, kind, element in self.named() if text == name and role in (None, kind)]

        return wait_for(matches, lambda: f"“{name}” among {self.texts()}", timeout)[0]

    def wait_until_gone(self, name):
        wait_for(lambda: name not in self.texts(), f"“{name}” to go")

    def click(self, name, role=None, button=1):
        x, y, width, height = wait_for(lambda: self.placed(name, role), f"a place on the screen for “{name}”")
        click_at(x + width // 2, y + height // 2, button)

    def placed(self, name, role=None):
        """The element's box on the screen, or None while a view that is being rebuilt has an element without one."""
        from gi.repository import GLib
        try:
            box = screen_box(self.find(name, role), self.atspi)
        except (NotImplementedError, GLib.Error):
            return None
        return box if box[2] > 0 and box[3] > 0 else None

    def pss_megabytes(self):
        lines = pathlib.Path(f"/proc/{self.process.pid}/smaps_rollup").read_text().splitlines()
        return next(int(line.split()[1]) for line in lines if line.startswith("Pss:")) / 1024

    def cpu_seconds(self):
        return time.clock_gettime((~self.process.pid << 3) | 2)

    def _working(self):
        try:
            return self.cpu_seconds()
        except OSError:  # It has ended meanwhile.
            return math.inf

    def thread_seconds(self, name):
        """The processor time of the program's threads of this name that are there now, such as "worker"."""
        total = 0
        for task in pathlib.Path(f"/proc/{self.process.pid}/task").iterdir():
            try:
                stat = (task / "stat").read_text()
            except (FileNotFoundError, ProcessLookupError):  # The thread has ended meanwhile.
                continue
            command, fields = stat[stat.index("(") + 1:stat.rindex(")")], stat[stat.rindex(")") + 2:].split()
            if command == name:
                total += int(fields[11]) + int(fields[12])  # Its time in user and in kernel mode, in clock ticks.
        return total / os.sysconf("SC_CLK_TCK")


class Events:
    """Accessibility events as a screen reader receives them: (kind, role, name) of their sources, and in `sources` the
    sources themselves."""

    def __init__(self, program, kinds):
        self.program = program
        self.kinds = kinds
        self.seen = []
        self.sources = []
        program.atspi.Registry.registerEventListener(self._note, *kinds)

    def _note(self, event):
        from gi.repository import GLib
        try:
            lost = event.type.startswith("object:state-changed") and not event.detail1
            if event.source.get_process_id() == self.program.process.pid and not lost:
                self.seen.append((event.type, event.source.getRoleName(), event.source.name))
                self.sources.append(event.source)
        except GLib.Error:
            pass

    def clear(self):
        self.seen.clear()
        self.sources.clear()

    def _arrived(self, matches):
        from gi.repository import GLib
        while GLib.MainContext.default().iteration(False):
            pass
        return next((index for index, seen in enumerate(self.seen) if matches(seen)), None)

    def wait_for(self, kind, role, name):
        wait_for(lambda: self._arrived(lambda seen: seen[0].startswith(kind) and seen[1:] == (role, name)) is not None,
                 lambda: f"{kind} of “{name}” ({role}) among {self.seen}")

    def first(self, kind):
        """Waits for the first event of this kind, and returns its place in `seen`."""
        found = []
        wait_for(lambda: found.append(self._arrived(lambda seen: seen[0].startswith(kind))) or found[-1] is not None,
                 lambda: f"{kind} among {self.seen}")
        return found[-1]

    def wait_for_more(self, count):
        """Waits until more than `count` events have arrived."""
        from gi.repository import GLib

        def arrived():
            while GLib.MainContext.default().iteration(False):
                pass
            return len(self.seen) > count

        wait_for(arrived, f"an event after {self.seen[-1:] or 'none'}")

    def close(self):
        self.program.atspi.Registry.deregisterEventListener(self._note, *self.kinds)


class Scenario(unittest.TestCase):
    """Each test starts with an empty home folder."""

    def setUp(self):
        for folder in (CONFIG, DATA):
            shutil.rmtree(folder, ignore_errors=True)

    def launch(self, *arguments, **options):
        return self.enterContext(Program(*arguments, **options))


def report(what, value, unit, goal):
    """One line of a benchmark."""
    print(f"{what:<66} {value:>9.2f} {unit:<7} goal: {goal}", flush=True)
