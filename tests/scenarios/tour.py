"""Opens everything that Pelorin has, once. With PELORIN_SHOTS set to a folder, it leaves a picture of each view there."""

import os
import time
import unittest

from desktop import Scenario, click_item, frame, key, run, type_text, wait_for, wait_for_focus, write_settings

# The link, the window's title, and a text that shows that the tool has done its work.
TOOLS = [
    ("overview", "Overview", "Berlin, Germany"),
    ("monitor", "Infra Monitor", "Add Monitor"),
    ("network", "Network Monitor", "Apps & Connections"),
    ("lan", "LAN Devices", "02:00:00:77:00:01"),
    ("speed", "Speed Test", "Sandbox Telecom"),
    ("ip?q=203.0.113.10", "IP Checker", "Example Hosting"),
    ("domain?q=example.com", "Domain Checker", "Example Registrar, Inc."),
    ("whois?q=example.com", "WHOIS", "Example Registrar, Inc."),
    ("dns?q=records.test", "DNS Lookup", "v=spf1 -all"),
    ("ping?q=server.test", "Ping", "server.test (203.0.113.10)"),
    ("trace?q=server.test", "Traceroute", "router2.test"),
    ("ports?q=server.test", "Port Scanner", "443"),
    ("subnet?q=10.0.0.0/8", "Subnet Calculator", "10.255.255.255"),
    ("socket", "TCP / UDP Client", "Connect"),
    ("device", "About This Computer", "Debian"),
    ("location", "My Location", "Show My Location"),
    ("security", "Security Check", "Firewall"),
]
PANELS = [("Pelorin: upload", "PUBLIC IP"), (r"CPU \d", "HISTORY"), ("Memory ", "PRESSURE"), ("CPU temperature", "FANS")]


def keep_picture(name, title):
    if folder := os.environ.get("PELORIN_SHOTS"):
        time.sleep(1)
        run("shot", f"{folder}/{name}.png", title)


def wait_for_text(program, part):
    wait_for(lambda: any(part in text for text in program.texts()), lambda: f"“{part}” among {program.texts()}")


class Tour(Scenario):
    def test_every_view_and_action(self):
        # The sandbox has no thermometer, so the sensors item is off until switched on.
        write_settings(menuBarSensors=True)
        pelorin = self.launch()
        widget = self.launch(program="PelorinWidget")
        widget.find("Berlin, Germany")
        pelorin.wait_for_window("Overview")

        for link, title, text in TOOLS:
            run("Pelorin", "pelorin://" + link)
            wait_for_focus(title)
            wait_for_text(pelorin, text)
            keep_picture(link.partition("?")[0], title)

        for number, (item, text) in enumerate(PANELS):
            click_item(pelorin, item)
            wait_for_focus("Pelorin Panel")
            wait_for_text(pelorin, text)
            keep_picture(f"panel-{number}", "Pelorin Panel")
            key("Escape")
            wait_for(lambda: not frame("Pelorin Panel"), "the panel to close")

        pelorin.click("Menu")
        pelorin.click("Quick Lookup…")
        wait_for_focus("Quick Lookup")
        type_text("example.com")
        pelorin.find("Return opens Domain Checker  ·")
        keep_picture("quick-lookup", "Quick Lookup")
        key("Escape")

        pelorin.click("Settings", "push button")
        wait_for_focus("Settings")
        for tab, text in [("General", "Open at login"), ("Strip", "CPU usage"), ("About", "Website")]:
            pelorin.click(tab, "radio button")
            pelorin.find(text)
            keep_picture("settings-" + tab.lower().replace(" ", "-"), "Settings")
        pelorin.click("Check Now", "push button")
        wait_for_focus("Software Update")
        pelorin.find("OK")
        keep_picture("update", "Software Update")

        self.assertEqual(run("Pelorin", "action", "public-ip"), "198.51.100.1\n")
        self.assertEqual(run("Pelorin", "action", "monitor-status"), "No monitors set up yet.\n")
        self.assertRegex(run("Pelorin", "action", "speed-test"), r"^Download [\d.]+ Mbps, upload [\d.]+ Mbps")


if __name__ == "__main__":
    unittest.main()
