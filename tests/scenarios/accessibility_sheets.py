"""Sheets, menus, rows and results by the keyboard alone, with the accessibility bus heard as a screen reader hears it.
Apart from the other accessibility scenarios, so that each runs in its own time."""

import re
import unittest

from accessibility import NOTICE, ScreenReading, focus_starting, notices, wait_for_notice
from desktop import Program, key, type_text, wait_for, wait_for_focus


class SheetsAndMenus(ScreenReading):
    def test_return_opens_the_menu_of_a_button_that_a_screen_reader_focused(self):
        for tool, name, first in (("lan", "Wake on LAN", "Wake by MAC Address…"),
                                  ("monitor", "Import & Export", "Import Monitors…")):
            with self.subTest(name), Program("-startTool", tool) as app:
                app.find(name, "push button").queryComponent().grabFocus()
                app.wait_for_focus_on(name, "push button")
                events = app.listen("focus:")
                key("Return")
                events.wait_for("focus:", "menu item", first)
                events.close()
                key("Escape")
                app.wait_for_focus_on(name, "push button")


    def test_results_are_read_out_once_and_politely(self):
        app = self.launch("-socketHost", "server.test", "-socketPort", "7000")
        app.find("Overview", "list item")
        events = app.listen(NOTICE)
        self.addCleanup(events.close)

        # A continuous tool is heard when the host answers and when it stops, not at every echo.
        self.search(app, "Ping", "Host or IP address", "server.test")
        replies = wait_for_notice(events, lambda name: name == "server.test (203.0.113.10) replies.", "of replies")
        # The count goes on while it is read, so the test waits for a number reached rather than for one text.
        wait_for(lambda: any(int(count[1]) >= 4 for text in app.texts()
                             if (count := re.fullmatch(r"(\d+)/\d+ replies", text))),
                 lambda: f"4 replies or more among {app.texts()}")
        key("ctrl+period")
        stopped = wait_for_notice(events, lambda name: name.startswith("Ping of server.test (203.0.113.10) stopped. "),
                                  "of the figures")[0]
        self.assertRegex(stopped, r"\d+ sent, \d+ received, 0% loss\. Average [\d.]+ ms, min / max [\d.]+ / [\d.]+ ms, jitter")
        self.assertEqual(len(notices(events, lambda name: "server.test" in name)), 2, notices(events, bool))
        # A host that stops answering is a change that is told.
        self.search(app, "Ping", "Host or IP address", "blackhole.test")
        wait_for_notice(events, lambda name: name == "No reply from blackhole.test (192.0.2.99).", "of the silence")
        key("ctrl+period")

        self.search(app, "Port Scanner", "Host or IP address", "server.test")
        scanned = wait_for_notice(events, lambda name: "Scan finished" in name, "of the scan")[0]
        self.assertRegex(scanned, r"^server\.test \(203\.0\.113\.10\): Scan finished: \d+ open of 76\. Open: .*80 HTTP")

        self.search(app, "DNS Lookup", "Domain, e.g. example.com", "records.test")
        wait_for_notice(events, lambda name: name == "4 records: A, AAAA, MX, TXT.", "of the records")
        self.search(app, "DNS Lookup", "Domain, e.g. example.com", "nowhere.test")
        wait_for_notice(events, lambda name: name == "No records: nowhere.test has no public DNS records.",
                        "that there are none")

        app.click("TCP / UDP Client", "list item")
        app.click("Connect", "push button")
        wait_for_notice(events, lambda name: name == "Connected.", "of the connection")
        # Each line keeps its own words, also when the next follows at once.
        self.assertEqual(notices(events, lambda name: name.startswith("Connecting to ")),
                         ["Connecting to server.test:7000 over TCP…"])
        app.click("Message", "text")
        app.wait_for_focus_on("Message", "text")
        app.type_into("Message", "close hello", then="Return")
        wait_for_notice(events, lambda name: "Closed by the server." in name, "of the end")
        self.assertTrue(notices(events, lambda name: "Received: hello  (5 B)" in name), notices(events, bool))
        self.assertEqual(notices(events, lambda name: "close hello" in name), [])

        # Wake-on-LAN says that it sent the signal, and a copy is confirmed.
        app.click("LAN Devices", "list item")
        app.click("Wake on LAN")
        app.click("Wake by MAC Address…")
        app.wait_for_focus_on("MAC address", "text")
        app.type_into("MAC address", "3C-22-FB-12-34-56", then="Tab")
        app.wait_for_focus_on("Name", "text")
        app.type_into("Name", "Office", then="Return")
        wait_for_notice(events, lambda name: name == "Wake signal sent to Office", "of the wake signal")
        app.click("02:00:00:77:00:01")
        wait_for_notice(events, lambda name: name == "Copied 02:00:00:77:00:01", "of the copy")
        self.assertEqual(len(notices(events, lambda name: name == "Connected.")), 1, notices(events, bool))

    def test_a_menu_opens_at_its_first_item_whose_keys_are_its_key_binding(self):
        app = self.launch("-startTool", "trace")
        app.click("Traceroute", "list item")
        events = app.listen("focus:")
        self.addCleanup(events.close)
        key("F10")
        events.wait_for("focus:", "menu item", "Trace Again")
        items = {name: element for name, role, element in app.named() if role == "menu item"}
        self.assertEqual(items["Trace Again"].queryAction().getKeyBinding(0), "Ctrl+R")
        self.assertEqual(items["About Pelorin"].queryAction().getKeyBinding(0), "")
        self.assertEqual([name for name in items if "\t" in name or "Ctrl" in name], [])
        key("Escape")

    def test_return_opens_the_row_menu_after_a_sheet_closed_with_return(self):
        app = self.launch("-startTool", "monitor")
        app.find("Know the moment something goes down")
        key("ctrl+n")
        app.wait_for_focus_on("URL", "text")
        # The kinds are one group, named as their row is.
        kind = app.find("Ping", "radio button")
        self.assertEqual((kind.parent.getRoleName(), kind.parent.name), ("panel", "Type"))
        app.type_into("URL", "failing.test", then="Return")
        app.find("Actions for failing.test")
        self.tab_to_named(app, "Actions for failing.test")
        events = app.listen("focus:")
        self.addCleanup(events.close)
        key("Return")
        events.wait_for("focus:", "menu item", "Check Now")
        self.choose_by_keys(app, "Edit…")
        app.find("Save", "push button")
        key("Return")
        app.wait_until_gone("Save")
        app.wait_for_focus_on("Actions for failing.test", "push button")
        events.clear()
        key("Return")
        events.wait_for("focus:", "menu item", "Check Now")
        key("Escape")

    def test_settings_open_at_their_first_control_and_close_on_escape(self):
        app = self.launch("-startTool", "ports")
        ports = app.find("Common ports", "radio button")
        self.assertEqual((ports.parent.getRoleName(), ports.parent.name), ("panel", "Ports"))
        events = app.listen("focus:")
        self.addCleanup(events.close)
        key("ctrl+comma")
        events.wait_for("focus:", "radio button", "General")
        wait_for_focus("Settings")
        appearance = app.find("System", "radio button")
        self.assertEqual((appearance.parent.getRoleName(), appearance.parent.name), ("panel", "Appearance"))
        key("Escape")
        wait_for(lambda: "Settings" not in app.windows(), "the settings to close")
        wait_for_focus("Port Scanner")


    def test_return_presses_the_focused_button_of_a_sheet_and_a_test_is_told(self):
        app = self.launch("-startTool", "monitor")
        app.find("Know the moment something goes down")
        events = app.listen("focus:", NOTICE)
        self.addCleanup(events.close)
        key("ctrl+n")
        app.wait_for_focus_on("URL", "text")
        app.type_into("URL", "server.test")
        self.move_focus_to(events, "Test", "push button")
        for press in ("Return", "space"):
            events.clear()
            key(press)
            wait_for_notice(events, lambda name: re.fullmatch(r"OK · \d+ ms", name), f"of the test after {press}")
            # The button keeps the focus while it tests, and Tab goes on from it.
            app.wait_for_focus_on("Test", "push button")
        self.move_focus_to(events, "Cancel", "push button")
        key("Return")
        app.wait_until_gone("Cancel")
        # Return in a field is the sheet's default action.
        key("ctrl+n")
        app.wait_for_focus_on("URL", "text")
        type_text("other.test")
        wait_for(lambda: app.find("URL", "text").queryText().getText(0, -1) == "other.test", "the typed target")
        key("Return")
        app.find("Actions for other.test", "push button")
        self.assertNotIn("Actions for server.test", app.texts())

    def test_a_rows_actions_are_told_and_a_deleted_rows_focus_goes_to_the_next_row(self):
        app = self.launch("-startTool", "monitor")
        app.find("Know the moment something goes down")
        for target in ("first.test", "second.test"):
            key("ctrl+n")
            app.wait_for_focus_on("URL", "text")
            app.type_into("URL", target, then="Return")
            app.find("Actions for " + target, "push button")
        events = app.listen(NOTICE)
        self.addCleanup(events.close)
        for item, told in (("Pause", "Paused first.test."), ("Delete", "Deleted first.test.")):
            self.tab_to_named(app, "Actions for first.test")
            key("Return")
            self.choose_by_keys(app, item)
            wait_for_notice(events, lambda name: name == told, f"of “{item}”")
        # The row that is left has the focus, and Tab goes on from it.
        focus_starting(app, "second.test, https://second.test: ")
        key("Tab")
        app.wait_for_focus_on("Actions for second.test", "push button")

    def test_wake_on_lan_is_told_once_its_sheet_is_gone_and_a_saved_device_is_read_once(self):
        app = self.launch("-startTool", "lan")
        app.find("Wake on LAN", "push button")
        events = app.listen("focus:", NOTICE)
        self.addCleanup(events.close)
        for closing in ("Cancel", "Return in the field"):
            self.tab_to_named(app, "Wake on LAN")
            key("Return")
            self.choose_by_keys(app, "Wake by MAC Address…")
            app.wait_for_focus_on("MAC address", "text")
            app.type_into("MAC address", "3C-22-FB-12-34-56")
            if closing == "Cancel":
                self.move_focus_to(events, "Cancel", "push button")
                events.clear()
            sent = len(events.seen)
            key("Return")
            app.wait_until_gone("MAC address")
        # Cancel sent nothing; the field's Return sent the signal.
        told = wait_for_notice(events, lambda name: name == "Wake signal sent to 3C-22-FB-12-34-56", "of the signal")
        self.assertEqual(len(told), 1, notices(events, bool))
        # The focus is back before the notice, so that a screen reader does not cut the notice short to read it.
        after = list(enumerate(events.seen))[sent:]
        focus = next(index for index, seen in after if seen == ("focus:", "push button", "Wake on LAN"))
        notice = next(index for index, seen in after if seen[0] == NOTICE)
        self.assertLess(focus, notice, events.seen)

        # The device saved without a name is read by its address alone.
        app.wait_for_focus_on("Wake on LAN", "push button")
        key("Return")
        app.find("3c:22:fb:12:34:56", "menu item")
        self.choose_by_keys(app, "Forget Saved Devices")
        wait_for_notice(events, lambda name: name == "Forgot the saved device.", "of the forgetting")


if __name__ == "__main__":
    unittest.main()
