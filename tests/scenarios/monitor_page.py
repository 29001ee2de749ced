import json
import pathlib
import unittest

from desktop import DATA, Scenario, key, type_text, wait_for


def saved(what):
    path = DATA / "monitors.json"
    return json.loads(path.read_text())[what] if path.exists() else []


class MonitorPage(Scenario):
    def setUp(self):
        super().setUp()
        self.app = self.launch("-startTool", "monitor")
        self.app.find("Know the moment something goes down")

    def fill_in(self, field, text):
        self.app.find(field, "text")
        type_text(text)
        self.app.wait_until_gone("Cancel")

    def test_a_monitor_of_each_kind_made_in_the_editor_goes_up(self):
        self.app.click("Website", "push button")
        self.fill_in("URL", "lab.test\tSite\n")
        for kind, field, target in [("Ping", "Host", "server.test"), ("TCP Port", "Host and port", "server.test:443"),
                                    ("DNS", "Host", "lab.test")]:
            self.app.click("Add Monitor", "push button")
            self.app.click(kind, "radio button")
            self.app.click(field, "text")
            self.fill_in(field, target + "\n")
        self.app.find("4 of 4 up")
        self.app.find("All up")
        self.assertEqual([(monitor["kind"], monitor["target"], monitor["name"]) for monitor in saved("monitors")],
                         [("http", "https://lab.test", "Site"), ("ping", "server.test", ""),
                          ("tcp", "server.test:443", ""), ("dns", "lab.test", "")])

    def test_the_keyboard_alone_takes_a_monitor_down_and_deletes_it(self):
        key("ctrl+n")
        self.app.find("URL", "text")
        type_text("failing.test")
        key(*["Tab"] * 7, "space")
        self.app.find("On the first failed check")
        # The menu opens at the current choice, after 2 failed checks.
        key("Up", "Return")
        self.app.wait_until_gone("After 5 failed checks in a row")
        # Return on the focused picker would open it again: Add is pressed where it is.
        wait_for(lambda: key("Tab") or self.app.focused() == ("Add", "push button"), "the focus on Add", pause=0.2)
        key("Return")
        self.app.find("HTTP 500")
        self.app.find("1 down")

        actions = self.app.find("Actions for failing.test")
        wait_for(lambda: key("Tab") or actions.clear_cache() or actions.getState().contains(self.app.atspi.STATE_FOCUSED),
                 "the focus to reach the row", pause=0.2)
        key("space")
        self.app.find("Delete")
        key("Up", "Return")
        self.app.find("Know the moment something goes down")

    def test_an_export_comes_back_through_the_import_panel(self):
        file = pathlib.Path.home() / "mine.json"
        self.app.click("Internet", "push button")
        self.app.find("1 of 1 up")
        self.app.click("Import & Export")
        self.app.click("Export All Monitors…")
        self.app.wait_for_window("Webhook URLs are included, so keep this file private.")
        self.app.find("Save")
        type_text("mine\n")
        self.app.find("Exported 1 monitor to “mine.json”.")
        self.assertEqual(file.stat().st_mode & 0o777, 0o600)

        self.app.click("Internet", "label", button=3)
        self.app.click("Delete")
        self.app.click("Import…", "push button")
        self.app.wait_for_window("Choose a Pelorin monitor export (.json).")
        self.app.find("Open")
        type_text("mine.json\n")
        self.app.find("Imported 1 monitor.")
        self.app.find("1 of 1 up")


if __name__ == "__main__":
    unittest.main()
