"""From starting the program to its first painted window."""

import ctypes
import statistics
import time

from desktop import Program, report, wait_for

x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = x11.XGetImage.restype = ctypes.c_void_p
display = ctypes.c_void_p(x11.XOpenDisplay(None))
SIDEBAR_GROUND = 0xEAECF1


def is_painted():
    """Reads one pixel of the sidebar from the screen."""
    image = ctypes.c_void_p(x11.XGetImage(display, x11.XDefaultRootWindow(display), 160, 780, 1, 1, 0xFFFFFF, 2))
    pixel = x11.XGetPixel(image, 0, 0) & 0xFFFFFF
    x11.XDestroyImage(image)
    return pixel == SIDEBAR_GROUND


times = []
for _ in range(7):
    wait_for(lambda: not is_painted(), "an empty screen")
    start = time.monotonic()
    with Program(accessible=False) as pelorin:
        wait_for(is_painted, "the window", pause=0.002)
        times.append(time.monotonic() - start)
report("launch to the first painted window, median of 7", statistics.median(times), "s", "0.4")
