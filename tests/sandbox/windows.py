"""Windows of other programs, and where the window manager puts them."""

import contextlib
import os
import subprocess
import sys

from desktop import frame, output, wait_for

# A window of another program that places itself, with the hints of a program rather than of its user.
PLACED_WINDOW = r"""
import ctypes, sys
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = x.XDefaultRootWindow.restype = x.XCreateSimpleWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = x.XFlush.argtypes = [ctypes.c_ulong]
x.XCreateSimpleWindow.argtypes = [ctypes.c_ulong] * 2 + [ctypes.c_int] * 2 + [ctypes.c_uint] * 3 + [ctypes.c_ulong] * 2
x.XSetWMNormalHints.argtypes = [ctypes.c_ulong, ctypes.c_ulong, ctypes.c_void_p]
x.XStoreName.argtypes = [ctypes.c_ulong, ctypes.c_ulong, ctypes.c_char_p]
x.XMapWindow.argtypes = [ctypes.c_ulong, ctypes.c_ulong]


class SizeHints(ctypes.Structure):
    _fields_ = [("flags", ctypes.c_long)] + [(name, ctypes.c_int) for name in ("x", "y", "width", "height")] + [
        ("rest", ctypes.c_int * 13)]


PROGRAM_POSITION, PROGRAM_SIZE = 4, 8
display = x.XOpenDisplay(None)
left, top, width, height = map(int, sys.argv[2:])
window = x.XCreateSimpleWindow(display, x.XDefaultRootWindow(display), left, top, width, height, 0, 0, 0xFFFFFF)
x.XSetWMNormalHints(display, window, ctypes.byref(SizeHints(PROGRAM_POSITION | PROGRAM_SIZE, left, top, width, height)))
x.XStoreName(display, window, sys.argv[1].encode())
x.XMapWindow(display, window)
x.XFlush(display)
sys.stdin.read()
"""


@contextlib.contextmanager
def _other_program(script, title, *arguments):
    """Its window lasts while its standard input is open."""
    process = subprocess.Popen([sys.executable, "-c", script, title, *map(str, arguments)], stdin=subprocess.PIPE)
    try:
        wait_for(lambda: frame(title), title)
        yield process
    finally:
        process.stdin.close()
        process.wait()


def placed_window(title, left, top, width, height):
    """While it lasts, a window of another program that places itself there, if the window manager lets it."""
    return _other_program(PLACED_WINDOW, title, left, top, width, height)


# A panel of another program across the top of the screen that keeps its band with a strut, as xfce4-panel does.
TOP_PANEL = r"""
import ctypes, sys
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = x.XDefaultRootWindow.restype = x.XCreateSimpleWindow.restype = ctypes.c_ulong
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_ulong, ctypes.c_char_p, ctypes.c_int]
x.XDefaultRootWindow.argtypes = x.XFlush.argtypes = [ctypes.c_ulong]
x.XCreateSimpleWindow.argtypes = [ctypes.c_ulong] * 2 + [ctypes.c_int] * 2 + [ctypes.c_uint] * 3 + [ctypes.c_ulong] * 2
x.XChangeProperty.argtypes = [ctypes.c_ulong] * 3 + [ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_void_p,
                                                     ctypes.c_int]
x.XStoreName.argtypes = [ctypes.c_ulong, ctypes.c_ulong, ctypes.c_char_p]
x.XMapWindow.argtypes = [ctypes.c_ulong, ctypes.c_ulong]

display = x.XOpenDisplay(None)
height = int(sys.argv[2])
window = x.XCreateSimpleWindow(display, x.XDefaultRootWindow(display), 0, 0, 1440, height, 0, 0, 0x2E3440)
atom = lambda name: x.XInternAtom(display, name.encode(), 0)
longs = lambda *values: (ctypes.c_long * len(values))(*values)
x.XChangeProperty(display, window, atom("_NET_WM_WINDOW_TYPE"), atom("ATOM"), 32, 0,
                  longs(atom("_NET_WM_WINDOW_TYPE_DOCK")), 1)
strut = lambda height: x.XChangeProperty(display, window, atom("_NET_WM_STRUT_PARTIAL"), atom("CARDINAL"), 32, 0,
                                         longs(0, 0, height, 0, 0, 0, 0, 0, 0, 1439, 0, 0), 12)
strut(height)
x.XStoreName(display, window, sys.argv[1].encode())
x.XMapWindow(display, window)
x.XFlush(display)
# Each line is a new height of its strut.
for line in sys.stdin:
    strut(int(line))
    x.XFlush(display)
"""


def top_panel(title, height):
    """While it lasts, a panel of another program across the top of the screen, with a strut as high as itself. Each
    height written to the process becomes its strut's."""
    return _other_program(TOP_PANEL, title, height)


def keep_band(panel, height):
    panel.stdin.write(f"{height}\n".encode())
    panel.stdin.flush()


@contextlib.contextmanager
def window_manager(name):
    """While it lasts, another window manager takes over from Openbox, which comes back after it."""
    def take_over(*command, wanted):
        process = subprocess.Popen([*command, "--replace"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   env={**os.environ, "NO_AT_BRIDGE": "1"})
        wait_for(lambda: f"Name: {wanted}" in output("wmctrl", "-m"), wanted)
        return process

    manager = take_over(name, "--compositor=off", wanted="Xfwm4") if name == "xfwm4" else None
    try:
        yield
    finally:
        if manager:
            take_over("openbox", wanted="Openbox")
            manager.wait(30)


def stacking():
    """The titles of the managed windows, from the bottom up."""
    listed = output("xprop", "-root", "_NET_CLIENT_LIST_STACKING").partition("#")[2]
    return [output("xdotool", "getwindowname", window.strip()) for window in listed.split(",") if window.strip()]


def outer_frame(title):
    """A window's frame with the window manager's decoration."""
    left, top, right, bottom = frame(title)
    extents = output("xprop", "-name", title, "_NET_FRAME_EXTENTS").partition("=")[2]
    on_left, on_right, on_top, on_bottom = (int(value) for value in extents.split(","))
    return left - on_left, top - on_top, right + on_right, bottom + on_bottom


def overlap(one, other):
    return one[0] < other[2] and other[0] < one[2] and one[1] < other[3] and other[1] < one[3]
