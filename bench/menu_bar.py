"""What Pelorin costs all day: in the strip, in a tray, with the Overview shown, and after many openings of its panels."""

import pathlib
import subprocess
import time

from desktop import Program, click_at, key, report, wait_for, write_settings
from tray import Tray

SECONDS = 30


def measure(what, app, percent, megabytes):
    time.sleep(8)
    before = app.cpu_seconds()
    time.sleep(SECONDS)
    report(f"{what}: processor", (app.cpu_seconds() - before) / SECONDS * 100, "%", f"under {percent}")
    report(f"{what}: memory (PSS)", app.pss_megabytes(), "MB", f"under {megabytes}")


def own_megabytes(app):
    """Unlike PSS, this does not change when other programs that use Qt come and go."""
    lines = pathlib.Path(f"/proc/{app.process.pid}/status").read_text().splitlines()
    return sum(int(line.split()[1]) for line in lines if line.startswith(("RssAnon:", "RssShmem:"))) / 1024


def has_panel():
    return subprocess.run(["xdotool", "getactivewindow", "getwindowname"], capture_output=True).stdout == b"Pelorin Panel\n"


def open_panels(tray, rounds):
    for slot in (0, 1, 2, 4) * rounds:
        click_at(*tray.slot(slot))
        wait_for(has_panel, "the panel")
        time.sleep(0.1)
        key("Escape")
        wait_for(lambda: not has_panel(), "the panel to close")
    time.sleep(2)


# A transfer of changing speed, so that the rates are redrawn every second.
traffic = subprocess.Popen(["bash", "-c", "while sleep 0.4; do curl -so /dev/null lab.test/bytes/$((RANDOM * 9)); done"])

write_settings(showInDock=False)
with Program(accessible=False) as app:
    measure("Four items in the strip, no window", app, 0.5, 45)

with Tray() as tray:
    with Program(accessible=False) as app:
        measure("Four items in a tray, no window", app, 0.5, 45)
        open_panels(tray, 5)
        report("The same after using the panels: memory (PSS)", app.pss_megabytes(), "MB", "under 45")
        before = own_megabytes(app)
        open_panels(tray, 25)
        report("Growth over 100 more openings of the panels", own_megabytes(app) - before, "MB", "none")

    write_settings(showInDock=True)
    with Program(accessible=False) as app:
        app.wait_for_window("Overview")
        measure("Four items and the Overview", app, 2, 60)

traffic.kill()
