"""From starting the program to its first painted window."""

import statistics
import time

from desktop import Program, report, run, wait_for


def is_painted():
    # A pixel of the sidebar, on a screen that is otherwise black.
    return any(run("import", "-silent", "-window", "root", "-crop", "1x1+150+700", "-format", "%[fx:round(255*u)]",
                   "info:").strip("0"))


times = []
for _ in range(7):
    wait_for(lambda: not is_painted(), "an empty screen")
    start = time.monotonic()
    with Program(accessible=False) as pelorin:
        wait_for(is_painted, "the window", pause=0)
        times.append(time.monotonic() - start)
report("launch to the first painted window, median of 7", statistics.median(times), "s", "0.4")
