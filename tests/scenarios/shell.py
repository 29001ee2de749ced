"""Launching, links, the menu, the settings and the quick lookup of the real program."""

import copy
import os
import pathlib
import shutil
import signal
import subprocess
import tempfile
import types
import unittest

from desktop import (CONFIG, Scenario, key, output, run, settings, type_text, wait_for, wait_for_focus,
                     write_settings)

NO_ITEMS = dict(menuBarNetwork=False, menuBarCPU=False, menuBarMemory=False, menuBarSensors=False)


def wait_until_closed(pelorin, title):
    wait_for(lambda: title not in pelorin.windows(), f"“{title}” to close")


def install_link_handler():
    """As a package does: the desktop entry, and Pelorin as the default handler of its links."""
    applications = pathlib.Path(os.environ["XDG_DATA_HOME"]) / "applications"
    applications.mkdir(parents=True, exist_ok=True)
    entry = "org.pelorin.Pelorin.desktop"
    shutil.copy(pathlib.Path(os.environ["PELORIN_SOURCE"]) / "packaging" / entry, applications)
    run("xdg-mime", "default", entry, "x-scheme-handler/pelorin")
    return lambda: ((applications / entry).unlink(), (CONFIG.parent / "mimeapps.list").unlink(missing_ok=True))


def has_ended(pid):
    try:
        return pathlib.Path(f"/proc/{pid}/stat").read_text().rpartition(") ")[2].startswith("Z")
    except FileNotFoundError:
        return True


class Shell(Scenario):
    def test_every_way_to_a_tool_and_the_selection_after_a_restart(self):
        CONFIG.mkdir(parents=True)
        (CONFIG / "defaults.json").write_text('{"selectedTool": ')
        with self.launch("-startTool", "subnet", "-q", "10.0.0.0/8") as pelorin:
            pelorin.find("10.255.255.255")
            pelorin.click("WHOIS", "list item")
            wait_for_focus("WHOIS")
            key("Down")
            wait_for_focus("DNS Lookup")
            run("Pelorin", "pelorin://subnet?q=192.0.2.0%2F24")
            pelorin.find("192.0.2.255")
            run("Pelorin", "pelorin://Ping")
            run("Pelorin", "-startTool", "nonsense")
        self.launch().wait_for_window("Subnet Calculator")

    def test_links_through_the_desktop(self):
        self.addCleanup(install_link_handler())
        self.assertEqual(output("xdg-mime", "query", "default", "x-scheme-handler/pelorin"),
                         "org.pelorin.Pelorin.desktop")
        with self.launch("-startTool", "subnet") as pelorin:
            wait_for_focus("Subnet Calculator")
            run("xdg-open", "pelorin://ping?q=server.test")
            wait_for_focus("Ping")
            pelorin.find("server.test (203.0.113.10)")

        # With no copy running, the link starts one, which keeps the output of the opener.
        errors = self.enterContext(tempfile.TemporaryFile("w+"))
        subprocess.run(["gio", "open", "pelorin://subnet?q=192.0.2.0%2F24"], check=True, stdout=errors, stderr=errors)
        wait_for_focus("Subnet Calculator")
        started = copy.copy(pelorin)
        started.process = types.SimpleNamespace(pid=int(output("xdotool", "getactivewindow", "getwindowpid")))
        started.find("192.0.2.255")
        os.kill(started.process.pid, signal.SIGTERM)
        wait_for(lambda: has_ended(started.process.pid), "the started copy to end")
        errors.seek(0)
        self.assertEqual(errors.read(), "")

    def test_closing_and_quitting(self):
        def quit_in_the_menu():
            """The name and keys of the "Quit Pelorin" item of the window's menu, which has keys only while they
            quit."""
            pelorin.click("Menu", "push button")
            item = pelorin.find("Quit Pelorin", "menu item")
            shown = item.name, item.queryAction().getKeyBinding(0)
            key("Escape")
            pelorin.wait_until_gone("Quit Pelorin")
            return shown

        pelorin = self.launch()
        wait_for_focus("Overview")
        self.assertEqual(quit_in_the_menu(), ("Quit Pelorin", ""))
        key("ctrl+q")
        wait_until_closed(pelorin, "Overview")
        run("Pelorin")
        wait_for_focus("Overview")
        pelorin.quit()

        write_settings(**NO_ITEMS)
        pelorin = self.launch()
        wait_for_focus("Overview")
        self.assertEqual(quit_in_the_menu(), ("Quit Pelorin", "Ctrl+Q"))
        key("ctrl+w")
        wait_until_closed(pelorin, "Overview")
        run("Pelorin")
        wait_for_focus("Overview")
        key("super+q")
        self.assertEqual(pelorin.process.wait(60), 0)

    def test_settings(self):
        refused = "Couldn't save the entry that opens Pelorin at login: the folder “autostart” can't be made."
        autostart = CONFIG.parent / "autostart"
        entry = autostart / "org.pelorin.Pelorin.desktop"
        CONFIG.mkdir(parents=True)
        autostart.write_text("A file where the folder should be")
        self.addCleanup(shutil.rmtree, autostart, ignore_errors=True)
        pelorin = self.launch("-startTool", "subnet")
        pelorin.click("Menu")
        pelorin.find("Refresh Connection")
        pelorin.click("Settings…")

        pelorin.click("Open at login", "check box")
        pelorin.find(refused)
        self.assertFalse(pelorin.find("Open at login", "check box").getState().contains(pelorin.atspi.STATE_CHECKED))
        autostart.unlink()
        pelorin.click("Open at login", "check box")
        pelorin.wait_until_gone(refused)
        self.assertIn(f'Exec="{shutil.which("Pelorin")}"', entry.read_text())
        self.assertIn(f'\nTryExec={shutil.which("Pelorin")}\n', entry.read_text())

        def brightness():
            return float(run("import", "-silent", "-window", run("xdotool", "getactivewindow").strip(),
                             "-format", "%[fx:mean]", "info:"))

        self.assertGreater(brightness(), 0.7)
        pelorin.click("Dark", "radio button")
        wait_for(lambda: brightness() < 0.3, "the dark appearance")

        pelorin.click("Strip", "radio button")
        pelorin.click("Network", "check box")
        pelorin.wait_until_gone("Upload and download speeds")
        pelorin.click("About", "radio button")
        pelorin.find("pelorin.example/privacy")
        pelorin.click("Strip", "radio button")
        pelorin.click("Quit Pelorin", "push button")
        self.assertEqual(pelorin.process.wait(60), 0)
        self.assertEqual((settings()["appearance"], settings()["menuBarNetwork"]), ("dark", False))

    def test_the_hot_key_from_another_program_and_its_recorder(self):
        with self.launch("-startTool", "subnet") as pelorin:
            wait_for_focus("Subnet Calculator")
            other = subprocess.Popen(["xev", "-name", "Other"], stdout=subprocess.DEVNULL)
            self.addCleanup(other.wait)
            self.addCleanup(other.kill)
            run("xdotool", "search", "--sync", "--onlyvisible", "--name", "^Other$", "windowactivate")
            wait_for_focus("Other")
            key("Num_Lock", "super+alt+l", "Num_Lock")
            wait_for_focus("Quick Lookup")
            type_text("https://Example.com/path")
            pelorin.find("Return opens Domain Checker  ·")
            key("Return")
            wait_for_focus("Domain Checker")
            pelorin.find("Example Registrar, Inc.")

            key("ctrl+comma")
            pelorin.click("Super+Alt+L", "push button")
            pelorin.find("Press shortcut…")
            key("shift+k", "ctrl+shift+k")
            pelorin.find("Ctrl+Shift+K")
            # A recording that is left behind must not keep the keyboard or the hot key.
            pelorin.click("Ctrl+Shift+K", "push button")
            pelorin.find("Press shortcut…")
            run("wmctrl", "-c", "Settings")
            wait_until_closed(pelorin, "Settings")
            key("ctrl+shift+k")
            wait_for_focus("Quick Lookup")

        pelorin = self.launch()
        wait_for_focus("Domain Checker")
        key("ctrl+shift+k")
        wait_for_focus("Quick Lookup")
        type_text("203.0.113.10")
        pelorin.find("Return opens IP Checker  ·")
        key("ctrl+2")
        wait_for_focus("Ping")
        run("Pelorin", "--quick-lookup")
        wait_for_focus("Quick Lookup")
        key("Escape")
        wait_until_closed(pelorin, "Quick Lookup")


if __name__ == "__main__":
    unittest.main()
