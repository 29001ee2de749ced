"""The status items in a real tray and in the strip, and their panels."""

import contextlib
import json
import os
import pathlib
import re
import tempfile
import unittest
import uuid
from unittest import mock

from desktop import (DATA, Program, Scenario, active_title, click_at, click_item, frame, key, output, run, screen_box,
                     settings, wait_for, wait_for_focus, write_settings)
from gi.repository import GLib
from tray import SLOT, Tray, bus_call
from windows import keep_band, outer_frame, overlap, placed_window, stacking, top_panel, window_manager

NETWORK, FLAG, SENSORS, MEMORY, CPU = ("Pelorin.menuBar" + name
                                       for name in ("Network", "NetworkFlag", "Sensors", "Memory", "CPU"))
STRIP, PANEL = "Pelorin Strip", "Pelorin Panel"


def wait_for_panel():
    return wait_for(lambda: active_title() == PANEL and frame(PANEL), "the panel")


def wait_until_closed():
    wait_for(lambda: not frame(PANEL), "the panel to close")


def move_to_country(code):
    run("curl", "-s", "-d", json.dumps({"countryCode": code}), "http://ip-api.com/own")


def watch_a_failing_site():
    group = {"id": str(uuid.uuid4()), "name": "Sites", "color": "blue", "notify": False, "webhookURL": "", "paused": False}
    monitor = {"id": str(uuid.uuid4()), "groupID": group["id"], "name": "Shop", "kind": "http", "paused": False,
               "target": "http://failing.test", "interval": 60, "timeout": 10, "failuresBeforeAlert": 1,
               "expectedStatus": "", "keyword": "", "expectedAddress": ""}
    DATA.mkdir(parents=True)
    (DATA / "monitors.json").write_text(json.dumps({"groups": [group], "monitors": [monitor]}))


def has_red_dot(item):
    [(side, _, pixels)] = item["IconPixmap"]
    _, red, green, _ = pixels[(3 * side + side - 3) * 4:][:4]
    return red > 200 and green < 100


def open_from_slot(tray, index):
    wait_for(lambda: tray.shows_icon(index), "the icon")
    click_at(*tray.slot(index))
    return wait_for_panel()


def screen_size(width, height):
    """Gives the screen another size through RandR, as when a display is changed or unplugged."""
    listing = output("xrandr")
    screen = re.search(r"^(\S+) connected", listing, re.M)[1]
    mode = f"{width}x{height}"
    if not re.search(rf"^ +{mode} ", listing, re.M):
        run("xrandr", "--newmode", mode, "60", *(str(width + step) for step in range(4)),
            *(str(height + step) for step in range(4)))
        run("xrandr", "--addmode", screen, mode)
    run("xrandr", "--output", screen, "--mode", mode)


def hangs_from_item(app, pattern, width, height):
    """Whether the panel is wholly on a screen of that size, 6 pixels below its item in the strip, and as far under it
    as the screen's edge lets it be."""
    panel, strip = frame(PANEL), frame(STRIP)
    [item] = [element for name, role, element in app.named() if re.match(pattern, name) and role == "push button"]
    item_left = screen_box(item, app.atspi)[0]
    if not panel or not strip or strip[2] > width:
        return False
    left, top, right, bottom = panel
    return left == min(item_left, width - 6 - (right - left)) and top == strip[3] + 6 and bottom <= height - 6


def centred(window, width, height):
    left, top, right, bottom = window or (0, 0, 0, 0)
    return left == (width - (right - left)) // 2 and 0 < top and bottom < height


class MenuBar(Scenario):
    def setUp(self):
        super().setUp()
        # The sandbox has no thermometer, so the sensors item is off until switched on.
        write_settings(showInDock=False, menuBarSensors=True)

    def test_the_strip_opens_and_closes_panels(self):
        app = self.launch()
        click_item(app, "Pelorin: upload")
        _, top, right, _ = wait_for_panel()
        self.assertEqual(top, frame(STRIP)[3] + 6)
        self.assertLessEqual(right, 1440 - 6)
        app.find("© OpenStreetMap contributors")
        app.click("192.168.77.10")
        wait_for(lambda: output("xclip", "-o", "-selection", "clipboard") == "192.168.77.10", "the copy")

        click_item(app, "Memory ", button=3)
        app.find("PRESSURE")
        self.assertNotIn("PUBLIC IP", app.texts())
        for close in (lambda: click_item(app, "Memory "), lambda: key("Escape"), lambda: click_at(100, 500)):
            wait_for_panel()
            close()
            wait_until_closed()
            click_item(app, "Memory ")

    def test_the_strip_keeps_other_windows_out_of_its_place(self):
        write_settings(showInDock=True)
        app = self.launch()
        app.wait_for_window("Overview")
        strip = wait_for(lambda: frame(STRIP), "the strip")
        run("wmctrl", "-r", "Overview", "-b", "add,maximized_vert,maximized_horz")
        maximised = wait_for(lambda: outer_frame("Overview")[2] - outer_frame("Overview")[0] == 1440 and
                             outer_frame("Overview"), "the window to be maximised")
        self.assertFalse(overlap(maximised, strip), f"{maximised} under the strip at {strip}")
        with placed_window("Placed", 1440 - 400, 0, 400, 200):
            placed = outer_frame("Placed")
            self.assertFalse(overlap(placed, strip), f"{placed} under the strip at {strip}")
        self.assertEqual(frame(STRIP), strip)

    def test_a_window_that_fills_the_screen_covers_the_strip(self):
        write_settings(showInDock=True)
        for manager in ("openbox", "xfwm4"):
            with self.subTest(manager), window_manager(manager), Program() as app:
                app.wait_for_window("Overview")
                strip = wait_for(lambda: frame(STRIP), "the strip")
                run("wmctrl", "-r", "Overview", "-b", "add,maximized_vert,maximized_horz")
                wait_for(lambda: stacking()[-1:] == [STRIP] and not overlap(outer_frame("Overview"), strip),
                         lambda: f"the strip above a maximised window, not {stacking()}")
                run("wmctrl", "-r", "Overview", "-b", "add,fullscreen")
                run("wmctrl", "-a", "Overview")
                wait_for(lambda: frame("Overview") == (0, 0, 1440, 960) and stacking()[-1:] == ["Overview"],
                         lambda: f"the full screen above the strip, not {stacking()}")
                run("wmctrl", "-r", "Overview", "-b", "remove,fullscreen")
                wait_for(lambda: stacking()[-1:] == [STRIP], lambda: f"the strip back on top, not {stacking()}")

    def test_a_panel_closes_when_another_window_takes_the_focus_or_the_workspace_changes(self):
        write_settings(showInDock=True)
        for manager in ("openbox", "xfwm4"):
            with self.subTest(manager), window_manager(manager), Program() as app:
                app.wait_for_window("Overview")
                with placed_window("Other", 100, 400, 400, 200):
                    click_item(app, "CPU ")
                    wait_for_panel()
                    run("wmctrl", "-a", "Other")
                    wait_for(lambda: PANEL not in app.windows(), "the panel to close")
                    wait_for_focus("Other")

                # A window made to fill the screen, and given the focus, is not covered by a panel.
                click_item(app, "CPU ")
                wait_for_panel()
                run("wmctrl", "-r", "Overview", "-b", "add,fullscreen")
                run("wmctrl", "-a", "Overview")
                wait_for(lambda: PANEL not in app.windows() and stacking()[-1:] == ["Overview"],
                         lambda: f"the full screen on top without the panel, not {stacking()}")
                run("wmctrl", "-r", "Overview", "-b", "remove,fullscreen")

                # Opened by key, the panel goes with the workspace that is left, and the focus comes back to where
                # it was when the workspace does.
                app.find("Overview", "list item").queryComponent().grabFocus()
                app.wait_for_focus_on("Overview", "list item")
                key("ctrl+4")
                wait_for_panel()
                run("wmctrl", "-n", "2")
                run("wmctrl", "-s", "1")
                wait_for(lambda: PANEL not in app.windows(), "the panel to close with the workspace")
                run("wmctrl", "-s", "0")
                wait_for_focus("Overview")
                app.wait_for_focus_on("Overview", "list item")
                run("wmctrl", "-n", "1")

    def test_an_open_panel_follows_its_item_when_the_screen_changes_size(self):
        self.addCleanup(screen_size, 1440, 960)
        # The name of each kind's item, and a heading of its panel.
        kinds = {"network": ("Pelorin: upload", "PUBLIC IP"), "sensors": ("CPU temperature", "TEMPERATURE"),
                 "memory": ("Memory ", "PRESSURE"), "cpu": (r"CPU \d", "User")}
        cases = [("openbox", "click", "network"), ("openbox", "key", "sensors"), ("openbox", "click", "memory"),
                 ("openbox", "key", "cpu"), ("openbox", "tray", None), ("xfwm4", "key", "network"),
                 ("xfwm4", "click", "sensors"), ("xfwm4", "key", "memory"), ("xfwm4", "click", "cpu"),
                 ("xfwm4", "tray", None), ("openbox", "quick lookup", None), ("xfwm4", "quick lookup", None)]
        for manager, opened, kind in cases:
            with (self.subTest(manager=manager, opened=opened, kind=kind), window_manager(manager),
                  contextlib.ExitStack() as stack):
                tray = stack.enter_context(Tray("top")) if opened == "tray" else None
                app = stack.enter_context(Program())
                if tray:
                    wait_for(lambda: len(tray.items()) == 5, "the items")
                    open_from_slot(tray, 0)
                elif opened == "quick lookup":
                    wait_for(lambda: frame(STRIP), "the strip")
                    run("Pelorin", "--quick-lookup", timeout=60)
                    wait_for(lambda: frame("Quick Lookup"), "the quick lookup")
                else:
                    item, heading = kinds[kind]
                    if opened == "click":
                        click_item(app, item)
                    else:
                        # Handed to the running copy, once that has shown its items.
                        wait_for(lambda: frame(STRIP), "the strip")
                        run("Pelorin", f"--{kind}-panel", timeout=60)
                    app.find(heading)
                    wait_for_panel()
                for width, height in ((1280, 800), (1440, 960)):
                    screen_size(width, height)
                    if opened == "quick lookup":
                        wait_for(lambda: centred(frame("Quick Lookup"), width, height),
                                 lambda: f"the quick lookup in the middle of {width}×{height}, not at "
                                         f"{frame('Quick Lookup')}")
                    elif tray:
                        # The tray tells nothing of where it put its items on the changed screen.
                        wait_until_closed()
                        _, _, right, bottom = open_from_slot(tray, 0)
                        self.assertLessEqual((right, bottom), (width - 6, height - 6))
                    else:
                        wait_for(lambda: hangs_from_item(app, item, width, height),
                                 lambda: f"the panel under its item on {width}×{height}, not at {frame(PANEL)} with "
                                         f"the strip at {frame(STRIP)}")

    def test_the_strip_stands_on_every_workspace_below_the_other_panels(self):
        # Started while another panel keeps a band: once that panel is gone, the strip moves up to the edge.
        with top_panel("Old Panel", 27):
            app = self.launch()
            wait_for(lambda: (frame(STRIP) or [0, 0])[1] == 27, lambda: f"the strip below the panel, at {frame(STRIP)}")
        wait_for(lambda: frame(STRIP)[1] == 0, lambda: f"the strip at the top, not at {frame(STRIP)}")
        with top_panel("New Panel", 40) as panel:
            wait_for(lambda: frame(STRIP)[1] == 40, lambda: f"the strip below the new panel, not at {frame(STRIP)}")
            keep_band(panel, 32)
            wait_for(lambda: frame(STRIP)[1] == 32, lambda: f"the strip below the smaller band, not at {frame(STRIP)}")
        wait_for(lambda: frame(STRIP)[1] == 0, "the strip to return")

        for count in (2, 3):
            run("wmctrl", "-n", str(count))
            run("wmctrl", "-s", str(count - 1))
            wait_for(lambda: output("wmctrl", "-d").splitlines()[count - 1].split()[1] == "*", "the workspace")
            wait_for(lambda: frame(STRIP), f"the strip on workspace {count}")
        self.assertEqual(output("xprop", "-name", STRIP, "_NET_WM_DESKTOP"), "_NET_WM_DESKTOP(CARDINAL) = 4294967295")

        # Drop-downs and the quick lookup belong to the strip, not in the task bar or the pager, also when shown again.
        for _ in range(2):
            for show, title in ((lambda: click_item(app, "Memory "), PANEL), (lambda: run("Pelorin", "--quick-lookup"),
                                                                            "Quick Lookup")):
                show()
                wait_for(lambda: frame(title), title)
                states = output("xprop", "-name", title, "_NET_WM_STATE")
                for state in ("_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"):
                    self.assertIn(state, states, title)
                key("Escape")
                wait_for(lambda: not frame(title), f"{title} to close")
        run("wmctrl", "-s", "0")

    def test_the_network_panel_opens_windows_and_programs_and_quits(self):
        programs = pathlib.Path(self.enterContext(tempfile.TemporaryDirectory()))
        (programs / "gnome-terminal").write_text(f"#!/bin/sh\ntouch {programs}/opened\n")
        (programs / "gnome-terminal").chmod(0o700)
        # The button takes the name that the desktop's menu gives the program.
        entry = pathlib.Path(os.environ["XDG_DATA_HOME"]) / "applications/org.gnome.Terminal.desktop"
        entry.parent.mkdir(parents=True, exist_ok=True)
        entry.write_text("[Desktop Entry]\nName=Shell Window\nExec=gnome-terminal\n")
        self.addCleanup(entry.unlink)
        self.enterContext(mock.patch.dict(os.environ, PATH=f"{programs}:{os.environ['PATH']}"))
        app = self.launch()

        def choose(name):
            click_item(app, "Pelorin: upload")
            wait_for_panel()
            app.find("Map")
            app.click(name, "push button")
            wait_until_closed()

        choose("Shell Window")
        wait_for((programs / "opened").exists, "the terminal")
        choose("Map")
        app.wait_for_window("Overview")
        run("wmctrl", "-c", "Overview")
        wait_for(lambda: "Overview" not in app.windows(), "the window to close")
        choose("Pelorin Settings")
        wait_for(app.windows, "the settings")
        choose("Quit Pelorin")
        self.assertEqual(app.process.wait(60), 0)

    def test_a_tray_that_starts_later_takes_over_from_the_strip(self):
        app = self.launch()
        wait_for(lambda: frame(STRIP), "the strip")
        with Tray("top") as tray:
            wait_for(lambda: tray.items().keys() == {NETWORK, FLAG, SENSORS, MEMORY, CPU}, "all the items")
            self.assertIsNone(frame(STRIP))
            german = tray.items()[FLAG]["IconPixmap"]

            left, top, _, _ = open_from_slot(tray, 4)
            self.assertAlmostEqual(left, 4 * SLOT, delta=2)
            self.assertEqual(top, SLOT + 6)
            # The menu first: a new answer rebuilds the header's rows, the map among them, but not the menu.
            app.click("Map", button=3)
            self.addCleanup(move_to_country, "DE")
            move_to_country("FR")
            app.click("Refresh")
            wait_for(lambda: tray.items()[FLAG]["IconPixmap"] != german, "the French flag")

            click_at(*tray.slot(0))
            app.find("HISTORY")
            wait_for_panel()
            click_at(*tray.slot(0))
            wait_until_closed()
            # Had the second click opened the panel again, the third would close it.
            open_from_slot(tray, 0)
        wait_for(lambda: frame(STRIP), "the strip to return")
        self.assertIsNone(frame(PANEL))

    def test_a_tray_at_the_bottom_follows_the_monitors_and_the_settings(self):
        watch_a_failing_site()
        write_settings(menuBarSensors=False, menuBarShowFlag=False)
        with Tray("bottom") as tray:
            app = self.launch()
            wait_for(lambda: tray.items().keys() == {NETWORK, MEMORY, CPU}, "the three items")
            wait_for(lambda: has_red_dot(tray.items()[NETWORK]), "the red dot")
            open_from_slot(tray, 2)
            wait_for(lambda: frame(PANEL)[3] == 960 - SLOT - 6, lambda: f"{frame(PANEL)} to stand on the tray")
            app.click("Shop is down", "push button")
            app.wait_for_window("Infra Monitor")
            wait_until_closed()

            wait_for(lambda: active_title() == "Infra Monitor", "the focus")
            key("ctrl+comma")
            app.wait_for_window("Settings")
            app.click("Tray")
            app.click("Temperature and sensors", "check box")
            app.click("CPU usage", "check box")
            wait_for(lambda: tray.items().keys() == {NETWORK, SENSORS, MEMORY}, "the other items")

    def test_a_right_click_opens_a_panel_that_answers_the_window_keys(self):
        write_settings(showInDock=True)
        with Tray("top") as tray:
            app = self.launch()
            app.wait_for_window("Overview")
            wait_for(lambda: len(tray.items()) == 5 and tray.shows_icon(0), "the items")
            for keys, windows in (("ctrl+w", ["Overview"]), ("ctrl+q", [])):
                click_at(*tray.slot(0), button=3)
                wait_for_panel()
                key(keys)
                wait_until_closed()
                wait_for(lambda: app.windows() == windows, lambda: f"{windows}, not {app.windows()}")
            # While its items are in the tray, Pelorin stays.
            self.assertIsNone(app.process.poll())
            self.assertEqual(len(tray.items()), 5)

    def test_a_key_opens_a_tray_panel_that_takes_the_focus_and_gives_it_back(self):
        write_settings(showInDock=True)
        with Tray("top") as tray:
            app = self.launch()
            wait_for(lambda: len(tray.items()) == 5 and tray.shows_icon(0), "the items")
            wait_for(lambda: active_title() == "Overview", "the window")
            app.find("Overview", "list item").queryComponent().grabFocus()
            app.wait_for_focus_on("Overview", "list item")
            # Before any click the tray has not told where its items are: the panel stands at the top right.
            key("ctrl+3")
            _, top, right, _ = wait_for_panel()
            self.assertEqual((top, right), (SLOT + 6, 1440 - 6))
            for reading in ("Memory pressure, ", "Used, ", "App memory, "):
                wait_for(lambda: (app.focused() or ("",))[0].startswith(reading),
                         lambda: f"the focus on “{reading}…”, not on {app.focused()}")
                key("Tab")
            key("Escape")
            wait_until_closed()
            wait_for(lambda: active_title() == "Overview", "the focus back in the window")
            app.wait_for_focus_on("Overview", "list item")

    def test_without_a_thermometer_the_sensors_item_waits_to_be_switched_on(self):
        write_settings(showInDock=True, menuBarSensors=None)
        with Tray("top") as tray:
            app = self.launch()
            app.wait_for_window("Overview")
            wait_for(lambda: tray.items().keys() == {NETWORK, FLAG, MEMORY, CPU}, "the items but that of the sensors")
            key("ctrl+comma")
            app.wait_for_window("Settings")
            app.click("Tray")
            app.find("No temperature sensor was found on this computer, so this item is off unless you switch it on.")
            app.click("Temperature and sensors", "check box")
            wait_for(lambda: tray.items().keys() == {NETWORK, FLAG, SENSORS, MEMORY, CPU}, "the sensors item")
            self.assertIs(settings()["menuBarSensors"], True)

    def test_items_have_a_menu_where_the_tray_needs_one(self):
        self.enterContext(mock.patch.dict(os.environ, XDG_CURRENT_DESKTOP="ubuntu:GNOME"))
        with Tray() as tray:
            app = self.launch()
            item = wait_for(lambda: tray.items().get(MEMORY), "the item")
            menu = (item["service"], item["Menu"], "com.canonical.dbusmenu")
            _, (_, _, [(entry, shown, _)]) = bus_call(*menu, "GetLayout", GLib.Variant("(iias)", (0, -1, [])))
            self.assertEqual(shown, {"label": "Show Pelorin Memory"})
            bus_call(*menu, "Event", GLib.Variant("(isvu)", (entry, "clicked", GLib.Variant("i", 0), 0)))
            app.find("PRESSURE")


if __name__ == "__main__":
    unittest.main()
