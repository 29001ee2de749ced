"""Walks every page, panel, sheet, menu and settings tab, and the command line, and fails on any shown or spoken text
that names another system's parts, says what is not so here or writes keys with its glyphs. It lists every such text
with where it was found."""

import os
import pathlib
import re
import subprocess
import unittest

from desktop import Scenario, click_item, frame, key, run, type_text, wait_for, wait_for_focus, write_settings

REFUSED = re.compile(r"\bMacs?\b|macOS|\bDock\b|⌘-Tab|Finder|Spotlight|Launchpad|System Settings|Activity Monitor|"
                     r"[Mm]enu [Bb]ar|Low Power Mode|[Ss]tartup disk|Apple Maps|maps\.apple|Left fan|"
                     r"Right fan|Zero KB|\bWired\b|\bChip\b|\d+ × \d+ pt\b|\d°(?!C)|C02DEMO|turned off for Pelorin|"
                     r"System files")
# True only of some computers, or not the words that this one uses: the sandbox has no Wi-Fi and no battery, and its
# update server answers 404, which is read. The bus's own words are for nobody but programs.
UNTRUE = re.compile(r"Wi-Fi is connected|save battery|[Nn]etwork services|IP Checkup|couldn't be read \(HTTP|"
                    r"org\.freedesktop\.|D-Bus")
# A glyph may stand beside its name, as a recorded hot key shows it, never alone.
GLYPHS = {"⌘": "Super", "⌥": "Alt", "⌃": "Ctrl"}
PANEL = "Pelorin Panel"

# The link, the window's title, and a text that shows that the page has done its work.
PAGES = [
    ("overview", "Overview", "Berlin, Germany"),
    ("monitor", "Infra Monitor", "Know the moment something goes down"),
    ("network", "Network Monitor", "Apps & Connections"),
    ("lan", "LAN Devices", "02:00:00:77:00:01"),
    ("speed", "Speed Test", "Sandbox Telecom"),
    ("ip", "IP Checker", "Berlin"),
    ("ip?q=203.0.113.10", "IP Checker", "Example Hosting"),
    ("domain", "Domain Checker", "Check a domain's health"),
    ("domain?q=example.com", "Domain Checker", "Example Registrar, Inc."),
    ("whois", "WHOIS", "Look up a domain"),
    ("whois?q=example.com", "WHOIS", "Example Registrar, Inc."),
    ("dns", "DNS Lookup", "Look up DNS records"),
    ("dns?q=records.test", "DNS Lookup", "v=spf1 -all"),
    ("ping", "Ping", "Ping a host"),
    ("ping?q=server.test", "Ping", "server.test (203.0.113.10)"),
    ("trace", "Traceroute", "Trace the route to a host"),
    ("trace?q=server.test", "Traceroute", "router2.test"),
    ("ports", "Port Scanner", "Find open TCP ports"),
    ("ports?q=server.test", "Port Scanner", "443"),
    ("subnet", "Subnet Calculator", "Usable hosts"),
    ("subnet?q=10.0.0.0/8", "Subnet Calculator", "10.255.255.255"),
    ("socket", "TCP / UDP Client", "Connect"),
    ("device", "About This Computer", "Debian"),
    ("location", "My Location", "Show My Location"),
    ("security", "Security Check", "Firewall"),
]
PANELS = [("Pelorin: upload", "PUBLIC IP"), (r"CPU \d", "HISTORY"), ("Memory ", "PRESSURE"),
          ("CPU temperature", "FANS")]
PROGRAM_ROW = r".+, \d+"  # A program's name and its process number.


def offence(text, said):
    """The refused part of a text, or None. `said` is all that its element says, in which a glyph must be named."""
    if refused := REFUSED.search(text) or UNTRUE.search(text):
        return refused.group()
    return "".join(glyph for glyph, name in GLYPHS.items() if glyph in text and name not in said) or None


def named_like(app, pattern, role=None):
    """The first name that matches, of an element with that role."""
    def found():
        return next((name for name, kind, _ in app.named()
                     if re.fullmatch(pattern, name) and role in (None, kind)), None)

    return wait_for(found, f"a name like {pattern}")


def outputs(*arguments, **options):
    done = subprocess.run(["Pelorin", *arguments], capture_output=True, text=True, **options)
    return done.stdout + done.stderr


class Words(Scenario):
    def setUp(self):
        super().setUp()
        # The sandbox has no thermometer, so the sensors item is off until switched on.
        write_settings(menuBarSensors=True)
        self.offences = {}

    def tearDown(self):
        def where(places):
            return ", ".join(places[:3]) + (f" and {len(places) - 3} more" if len(places) > 3 else "")

        listing = "\n".join(f"  “{text}” ({refused}), {role}, in {where(places)}"
                            for (text, role, refused), places in self.offences.items())
        if self.offences:
            self.fail(f"{len(self.offences)} texts that are not true here:\n{listing}")

    def judge(self, where, role, text, said=None):
        if refused := offence(text, said if said is not None else text):
            places = self.offences.setdefault((text, role, refused), [])
            if where not in places:
                places.append(where)

    def look(self, app, where, *expected, least=10):
        """Reads all that the program shows and says, once the expected texts are among it."""
        def read():
            found = []
            for element in app.elements():
                try:
                    name, description, role = element.name or "", element.description or "", element.getRoleName()
                    content = element.queryText().getText(0, -1) if role == "text" else ""
                except Exception:  # It went away while it was being read.
                    continue
                found.append((role, name, description, content))
            return found

        def paired(found):
            """Each text with what names its glyphs: what is shown beside it, or, for a tooltip, itself."""
            return [(role, text, said) for role, name, description, content in found
                    for text, said in ((name, name + " " + content), (description, description),
                                       (content, name + " " + content)) if text]

        def complete():
            found = paired(read())
            return found if all(any(part in text for _, text, _ in found) for part in expected) else None

        texts = wait_for(complete, lambda: f"{expected} in {where}, among {[text for _, text, _ in paired(read())]}")
        self.assertGreaterEqual(len(texts), least, f"too little to read in {where}: {texts}")
        for role, text, said in texts:
            self.judge(where, role, text, said)
        for title in app.windows():
            self.judge(where, "window title", title)
        return [text for _, text, _ in texts]

    def menu(self, app, where, opener, *expected, least=2):
        """Opens a menu, reads it, and closes it."""
        opener()
        self.look(app, where, *expected, least=least)
        key("Escape")
        wait_for(lambda: all(role != "menu item" for _, role, _ in app.named()), f"the menu of {where} to close")

    def test_the_command_line_and_the_desktop_entries(self):
        quiet = {name: value for name, value in os.environ.items() if name != "DISPLAY"}
        said = {
            "--help": outputs("--help"),
            "--version": outputs("--version"),
            "action public-ip": outputs("action", "public-ip", env=quiet),
            "action public-ip --details": outputs("action", "public-ip", "--details", env=quiet),
            "action speed-test": outputs("action", "speed-test", env=quiet),
            "action monitor-status": outputs("action", "monitor-status", env=quiet),
            "action without a name": outputs("action", env=quiet),
        }
        self.assertIn("-startTool", said["--help"])
        self.assertIn("Provider: Sandbox Telecom", said["action public-ip --details"])
        packaging = pathlib.Path(os.environ["PELORIN_SOURCE"]) / "packaging"
        entries = sorted(packaging.rglob("*.desktop"))
        self.assertTrue(entries)
        for entry in entries:
            said[entry.name] = "\n".join(line for line in entry.read_text().splitlines()
                                         if re.match(r"(Name|GenericName|Comment|Keywords)(\[.*\])?=", line))
        # What software centres show of the package.
        for metadata in sorted(packaging.rglob("*.metainfo.xml*")):
            said[metadata.name] = re.sub(r"<[^>]*>", "", metadata.read_text())
        for where, text in said.items():
            self.assertTrue(text, f"nothing from {where}")
            for line in text.splitlines():
                self.judge(where, "output", line)

    def test_every_page_sheet_and_menu(self):
        app = self.launch()
        app.wait_for_window("Overview")
        for link, title, text in PAGES:
            run("Pelorin", "pelorin://" + link)
            wait_for_focus(title)
            self.look(app, "the page " + link, title, text)

        self.menu(app, "the menu (F10)", lambda: key("F10"), "Quick Lookup…", "Quit Pelorin")
        run("Pelorin", "pelorin://overview")
        wait_for_focus("Overview")
        self.menu(app, "the connection card's menu", lambda: app.click("198.51.100.1", button=3), "Copy")
        self.menu(app, "a row's menu", lambda: app.click("192.168.77.10", button=3), "Copy")

        run("Pelorin", "pelorin://network")
        wait_for_focus("Network Monitor")
        app.click("Expand All")
        self.menu(app, "a program's menu", lambda: app.click(named_like(app, PROGRAM_ROW), button=3),
                  "Copy Process Name")
        app.click("Interfaces", "radio button")
        self.look(app, "the network monitor's interfaces", "eth0")

        run("Pelorin", "pelorin://ip?q=203.0.113.10")
        app.find("Example Hosting")
        self.menu(app, "the map's menu", lambda: app.click("Map", button=3), "Copy")

        run("Pelorin", "pelorin://dns?q=example.com")
        self.menu(app, "a record's menu", lambda: app.click("v=spf1 mx -all", button=3), "Copy Values")
        app.click("Propagation")
        self.look(app, "the propagation view", "All resolvers agree")
        self.menu(app, "a resolver's menu", lambda: app.click("Cloudflare", button=3), "Copy")

        run("Pelorin", "pelorin://speed")
        wait_for_focus("Speed Test")
        app.click("History")
        self.look(app, "the speed history", "History")

        run("Pelorin", "pelorin://location")
        app.click("Show My Location", "push button")
        self.look(app, "the location after asking", "My Location", least=5)

        run("Pelorin", "pelorin://lan")
        app.find("02:00:00:77:00:01")
        self.menu(app, "a device's menu", lambda: app.click("192.168.77.1", button=3), "Add to Infra Monitor…")
        self.menu(app, "the wake menu", lambda: app.click("Wake on LAN"), "Wake by MAC Address…")
        app.click("Wake on LAN")
        app.click("Wake by MAC Address…")
        self.look(app, "the wake sheet", "MAC address")
        key("Escape")

        run("Pelorin", "pelorin://monitor")
        app.find("Know the moment something goes down")
        app.click("Internet", "push button")
        app.find("1 of 1 up")
        self.look(app, "the monitor list", "1 of 1 up")
        self.menu(app, "the transfer menu", lambda: app.click("Import & Export"), "Import Monitors…")
        self.menu(app, "a monitor's menu", lambda: app.click("Internet", "label", button=3), "Edit…")
        app.click("Add Monitor", "push button")
        self.look(app, "the monitor editor", "New Monitor", "URL")
        for kind, field in [("Ping", "Host"), ("TCP Port", "Host and port"), ("DNS", "Host")]:
            app.click(kind, "radio button")
            self.look(app, f"the monitor editor for {kind}", field)
        key("Escape")
        app.wait_until_gone("New Monitor")
        app.click("New Group", "push button")
        self.look(app, "the group editor", "Cancel")
        key("Escape")
        app.click("Import & Export")
        app.click("Export All Monitors…")
        app.wait_for_window("Webhook URLs are included, so keep this file private.")
        self.look(app, "the export panel", "Save")
        key("Escape")

        self.addCleanup(run, "uplink", "up")
        run("uplink", "down")
        self.look(app, "the monitor list offline", "offline")
        run("Pelorin", "pelorin://overview")
        self.look(app, "the overview offline", "You're offline")
        run("Pelorin", "pelorin://ping?q=server.test")
        self.look(app, "the ping page offline", "You're offline")

    def test_the_sample_computer(self):
        app = self.launch("-demo")
        self.look(app, "the overview with sample data", "104.28.211.7", "VPN / Proxy")
        run("Pelorin", "pelorin://network")
        app.click("Expand All")
        self.look(app, "the network monitor with sample data", "TCP imap.example.org:993")
        self.menu(app, "a sample program's menu", lambda: app.click(named_like(app, PROGRAM_ROW), button=3),
                  "Copy Process Name")
        app.click(named_like(app, ".*Interfaces", "radio button"), "radio button")
        self.look(app, "the sample interfaces", "Office VPN")
        for link, title, text in [("device", "About This Computer", "Memory"), ("location", "My Location", "Map"),
                                  ("security", "Security Check", "Firewall"), ("lan", "LAN Devices", "Wake on LAN")]:
            run("Pelorin", "pelorin://" + link)
            wait_for_focus(title)
            self.look(app, "the sample page " + link, title, text)
        click_item(app, "Pelorin: upload")
        wait_for_focus(PANEL)
        self.look(app, "the sample network panel", "PUBLIC IP", "104.28.211.7")

    def test_panels_quick_lookup_settings_and_the_widget(self):
        widget = self.launch(program="PelorinWidget")
        self.look(widget, "the widget", "Berlin, Germany", least=3)
        self.menu(widget, "the widget's menu", lambda: widget.click("Berlin, Germany", button=3), "Remove Widget")
        app = self.launch()
        wait_for_focus("Overview")
        for item, text in PANELS:
            click_item(app, item)
            wait_for_focus(PANEL)
            self.look(app, f"the panel of “{item}”", text)
            if text == "PUBLIC IP":
                self.menu(app, "the address's menu", lambda: app.click("Map", button=3), "Copy")
            if frame(PANEL):
                key("Escape")
            wait_for(lambda: not frame(PANEL), "the panel to close")

        app.click("Menu")
        app.click("Quick Lookup…")
        wait_for_focus("Quick Lookup")
        self.look(app, "the quick lookup", "Quick Lookup", least=3)
        type_text("example.com")
        self.look(app, "the quick lookup with a domain", "Domain Checker  ·")
        key("Escape")

        key("ctrl+comma")
        wait_for_focus("Settings")
        self.look(app, "the settings' General tab", "Open at login")
        app.click("Open the window at launch", "check box")
        self.look(app, "the General tab without the window at launch", "Pelorin starts in the strip alone")
        app.click(named_like(app, r".*(⌘|Super)\S*L", "push button"), "push button")
        app.find("Press shortcut…")
        key("ctrl+shift+k")
        app.wait_until_gone("Press shortcut…")
        self.look(app, "the hot-key recorder with a new shortcut", "Shortcut")
        app.click("Strip", "radio button")
        for item in ("Network", "CPU usage", "Memory usage", "Temperature and sensors"):
            app.click(item, "check box")
        self.look(app, "the settings' Strip tab with every item off", "Quit Pelorin", "Open it again")
        app.click("About", "radio button")
        self.look(app, "the settings' About tab", "Website")
        app.click("Check Now", "push button")
        wait_for_focus("Software Update")
        self.look(app, "the update window", "OK", least=3)


if __name__ == "__main__":
    unittest.main()
