"""The whole program with 1,000 monitors and a day of history for each."""

import time

from desktop import Program, report
from monitors import HISTORY, monitor, write_day_of_history, write_monitors

monitors = [monitor(f"Site {number}", "http", f"http://lab.test/?{number}", interval=60) for number in range(1000)]
write_monitors(monitors)
write_day_of_history(monitors)
# Pelorin writes the file out at its true size when it quits.
with Program("-startTool", "monitor", accessible=False) as app:
    app.wait_for_window("Infra Monitor")
report("The history file", HISTORY.stat().st_size / 1e6, "MB", "none")

start = time.monotonic()
with Program("-startTool", "monitor", accessible=False) as app:
    app.wait_for_window("Infra Monitor")
    report("Start, to the monitor page", time.monotonic() - start, "s", "under 2")
    readings = [time.sleep(0.1) or app.pss_megabytes() for _ in range(60)]
    report("Most memory during the first round", max(readings), "MB PSS", "under 150")
    start = time.monotonic()
report("Quitting, with the save", time.monotonic() - start, "s", "none")
