"""The desktop widget, beside Pelorin."""

import json
import os
import pathlib
import shutil
import signal
import tempfile
import unittest

from desktop import *

TITLE = "Your Connection"


def answer_with(**fields):
    run("curl", "-s", "ip-api.com/own", "-d", json.dumps(fields))


def frame():
    """Left, top, width and height."""
    lines = run("xwininfo", "-name", TITLE).splitlines()
    values = dict(line.strip().split(":", 1) for line in lines if ":" in line)
    return [int(values[name]) for name in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")]


class Widget(Scenario):
    def setUp(self):
        super().setUp()
        answer_with(query="198.51.100.1")

    def test_remembers_its_size_and_place(self):
        with Program(program="PelorinWidget") as widget:
            widget.find("Berlin, Germany")
            self.assertEqual(frame(), [24, 24, 364, 170])
            run("xdotool", *"mousemove 100 100 mousedown 1 mousemove 200 150 mousemove 400 300 mouseup 1".split())
            wait_for(lambda: frame()[:2] == [324, 224], "the widget to move")
            for size, text, extent in [("Small", "Berlin", [170, 170]), ("Large", "Europe/Berlin", [364, 382])]:
                widget.click("PUBLIC IP", button=3)
                widget.click(size)
                widget.find(text)
                wait_for(lambda: frame()[2:] == extent, size)

        run("uplink", "down")
        self.addCleanup(run, "uplink", "up")
        with Program(program="PelorinWidget") as widget:
            widget.find("No connection")
            self.assertEqual(frame(), [324, 224, 364, 382])
            widget.click("OFFLINE", button=3)
            widget.click("Remove Widget")
            self.assertEqual(widget.process.wait(30), 0)

    def test_stands_on_every_workspace_as_the_desktop_icons_do(self):
        with Program(program="PelorinWidget") as widget:
            widget.find("Berlin, Germany")
            self.addCleanup(run, "wmctrl", "-n", "1")
            run("wmctrl", "-n", "3")
            for workspace in (2, 1, 0):
                run("wmctrl", "-s", str(workspace))
                wait_for(lambda: output("wmctrl", "-d").splitlines()[workspace].split()[1] == "*", "the workspace")
                wait_for(lambda: "IsViewable" in output("xwininfo", "-name", TITLE), f"the widget on {workspace + 1}")
            self.assertEqual(output("xprop", "-name", TITLE, "_NET_WM_DESKTOP"), "_NET_WM_DESKTOP(CARDINAL) = 4294967295")

    def test_follows_pelorin_and_opens_its_overview(self):
        widget = self.launch("-x", "0", "-y", "0", "-family", "small", program="PelorinWidget")
        widget.find("198.51.100.1")
        answer_with(query="198.51.100.77")
        pelorin = self.launch("-startTool", "subnet")
        widget.find("198.51.100.77")

        pelorin.wait_for_window("Subnet Calculator")
        run("xdotool", "search", "--sync", "--onlyvisible", "--name", "^Subnet Calculator$", "windowmove", "--sync",
            "190", "60")
        widget.click("198.51.100.77")
        pelorin.wait_for_window("Overview")

    def test_opens_the_overview_of_the_pelorin_installed_beside_it(self):
        # As a package installs them: the commands in lower case, in a folder of their own.
        folder = pathlib.Path(self.enterContext(tempfile.TemporaryDirectory())) / "bin"
        folder.mkdir()
        for built, installed in [("Pelorin", "pelorin"), ("PelorinWidget", "pelorin-widget")]:
            shutil.copy(shutil.which(built), folder / installed)
        widget = self.launch(program=str(folder / "pelorin-widget"))
        widget.find("198.51.100.1")
        widget.click("198.51.100.1")
        wait_for(lambda: "Overview" in window_titles(), "the Overview")
        opened = [row for row in window_rows() if row[4:] == ["Overview"]]
        pid = int(opened[0][2])
        self.assertEqual(os.readlink(f"/proc/{pid}/exe"), str(folder / "pelorin"))
        os.kill(pid, signal.SIGTERM)
        wait_for(lambda: "Overview" not in window_titles(), "Pelorin to quit")


if __name__ == "__main__":
    unittest.main()
