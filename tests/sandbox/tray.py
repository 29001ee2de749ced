"""A real tray: xfce4-panel across the top or the bottom of the screen, with its icons from the left."""

import os
import pathlib
import subprocess
import sysconfig

from desktop import run, wait_for
from gi.repository import Gio, GLib

SLOT = 30
LAYOUT = """<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="dark-mode" type="bool" value="{dark}"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p={edge};x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="{size}"/>
      <property name="plugin-ids" type="array"><value type="int" value="1"/></property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray">
      <property name="square-icons" type="bool" value="true"/>
    </property>
  </property>
</channel>
"""
WATCHER = "org.kde.StatusNotifierWatcher"


def bus_call(service, path, interface, method, arguments):
    """None when nobody answers."""
    try:
        return Gio.bus_get_sync(Gio.BusType.SESSION).call_sync(service, path, interface, method, arguments, None,
                                                                Gio.DBusCallFlags.NONE, 10_000).unpack()
    except GLib.Error:
        return None


def properties(service, path, interface):
    reply = bus_call(service, path, "org.freedesktop.DBus.Properties", "GetAll", GLib.Variant("(s)", [interface]))
    return reply[0] if reply else {}


class Tray:
    def __init__(self, edge="top", dark=True):
        self.edge = edge
        layout = pathlib.Path(os.environ["XDG_CONFIG_HOME"]) / "xfce4/xfconf/xfce-perchannel-xml/xfce4-panel.xml"
        layout.parent.mkdir(parents=True, exist_ok=True)
        layout.write_text(LAYOUT.format(dark=str(dark).lower(), edge={"top": 6, "bottom": 8}[edge], size=SLOT - 1))
        self.processes = []
        self.start(f"/usr/lib/{sysconfig.get_config_var('MULTIARCH')}/xfce4/xfconf/xfconfd")
        run("gdbus", "wait", "--session", "--timeout=30", "org.xfce.Xfconf")
        self.start("xfce4-panel", "--disable-wm-check", "--sm-client-disable")
        run("gdbus", "wait", "--session", "--timeout=30", WATCHER)

    def start(self, *command):
        self.processes.append(subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                               env={**os.environ, "NO_AT_BRIDGE": "1"}))

    def __enter__(self):
        return self

    def __exit__(self, *_):
        for process in reversed(self.processes):
            process.terminate()
            process.wait()
        wait_for(lambda: not properties(WATCHER, "/StatusNotifierWatcher", WATCHER), "the tray to go")

    def items(self):
        """The properties of each item that is shown, by its identifier."""
        found = {}
        for entry in properties(WATCHER, "/StatusNotifierWatcher", WATCHER).get("RegisteredStatusNotifierItems", []):
            service, _, path = entry.partition("/")
            item = properties(service, "/" + path, "org.kde.StatusNotifierItem")
            if item.get("Status") == "Active":
                found[item["Id"]] = {**item, "service": service}
        return found

    def slot(self, index):
        """The middle of an icon on the screen."""
        height = int(run("xdotool", "getdisplaygeometry").split()[1])
        return index * SLOT + SLOT // 2, SLOT // 2 if self.edge == "top" else height - SLOT // 2

    def shows_icon(self, index):
        x, y = self.slot(index)
        return int(run("import", "-silent", "-window", "root", "-crop", f"16x16+{x - 8}+{y - 8}", "-format", "%k",
                       "info:")) > 2
