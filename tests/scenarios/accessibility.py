"""The keyboard alone, with the accessibility bus heard as a screen reader hears it."""

import pathlib
import unittest

from desktop import Scenario, key, output, run, type_text, wait_for, wait_for_focus


def shown_windows(app):
    return set(output("xdotool", "search", "--onlyvisible", "--pid", str(app.process.pid)).split())


class Accessibility(Scenario):
    def press_focused(self, app, name):
        """Moves the focus to a button as the Tab key would, and presses it with the space bar."""
        app.find(name, "push button").queryComponent().grabFocus()
        app.wait_for_focus_on(name, "push button")
        key("space")

    def test_the_sidebar_announces_the_tool_that_it_moves_to(self):
        app = self.launch("-startTool", "whois")
        app.click("WHOIS", "list item")
        events = app.listen("focus:", "object:state-changed:focused")
        self.addCleanup(events.close)
        key("Down")
        wait_for_focus("DNS Lookup")
        events.wait_for("focus", "list item", "DNS Lookup")
        app.wait_for_focus_on("DNS Lookup", "list item")
        key("Home")
        events.wait_for("focus", "list item", "Overview")
        state = app.find("Overview", "list item").getState()
        self.assertTrue(state.contains(app.atspi.STATE_SELECTED) and not state.contains(app.atspi.STATE_CHECKED))

    def test_the_focus_lands_on_the_page_that_opens(self):
        app = self.launch()
        # A quick action of the Overview opens its tool, whose first control takes the focus.
        self.press_focused(app, "Trace route to 8.8.8.8")
        wait_for_focus("Traceroute")
        app.wait_for_focus_on(role="text")
        key("ctrl+period")

        # So does a suggestion of an empty page.
        app.click("Ping", "list item")
        self.press_focused(app, "1.1.1.1")
        app.find("Stop", "push button")
        app.wait_for_focus_on(role="text")
        key("ctrl+period")

        # And the quick lookup, from outside the window.
        run("Pelorin", "--quick-lookup")
        wait_for_focus("Quick Lookup")
        type_text("203.0.113.10\n")
        wait_for_focus("IP Checker")
        app.wait_for_focus_on(role="text")

    def test_ctrl_f_and_the_shortcut_recorder(self):
        app = self.launch("-startTool", "network")
        app.find("Filter by app, address, port or state", "text")
        key("ctrl+f")
        app.wait_for_focus_on("Filter by app, address, port or state", "text")

        key("ctrl+comma")
        events = app.listen("object:property-change:accessible-name")
        self.addCleanup(events.close)
        self.press_focused(app, "Super+Alt+L")
        events.wait_for("object:property-change:accessible-name", "push button", "Press shortcut…")
        key("Escape")

    def test_the_focus_comes_back_from_a_file_dialog_however_it_closes(self):
        file = pathlib.Path.home() / "broken.json"
        file.write_text("{")
        app = self.launch("-startTool", "monitor")
        for closing in ["Escape", "Return"]:
            self.press_focused(app, "Import…")
            app.wait_for_window("Choose a Pelorin monitor export (.json).")
            app.find("Open")
            if closing == "Return":
                # The completer's list is open when Return is pressed.
                before = shown_windows(app)
                type_text(str(file)[:-3])
                wait_for(lambda: len(shown_windows(app) - before) == 1, "the completer's list")
                type_text("son\n")
            else:
                key("Escape")
            app.wait_for_focus_on("Import…", "push button")
        key("Tab")
        app.wait_for_focus_on("Internet", "push button")

        # A click gives a button no focus: the page's first control gets it.
        app.click("Import…", "push button")
        app.wait_for_window("Choose a Pelorin monitor export (.json).")
        key("Escape")
        app.wait_for_focus_on("Import & Export", "push button")


    def test_pictures_and_tables_are_read(self):
        app = self.launch("-startTool", "trace", "-q", "server.test")
        hops = app.find("Hops", "table")
        table = hops.queryTable()
        wait_for(lambda: table.nRows >= 2 and "server.test, 203.0.113.10" in table.getAccessibleAt(table.nRows - 1, 1).name,
                 "the last hop")
        self.assertEqual([table.getColumnDescription(column) for column in range(table.nColumns)],
                         ["#", "Host", "Loss", "Last", "Avg", "Best", "Worst"])
        first = table.getAccessibleAt(0, 1)
        self.assertEqual((first.getRoleName(), table.getAccessibleAt(0, 0).name), ("table cell", "1"))
        key("ctrl+period")

        app.click("Overview", "list item")
        self.assertEqual([role for name, role, _ in app.named() if name in ("Upload", "Download", "Germany", "Map")],
                         ["image", "image", "image", "image"])

    def test_the_connections_table_is_named_and_its_rows_open(self):
        app = self.launch("-demo", "-startTool", "network")
        app.find("Processes & Connections")

        def disclosure(expanded):
            state = app.atspi.STATE_EXPANDED
            return [name for name, _, element in app.named()
                    if element.getState().contains(app.atspi.STATE_EXPANDABLE) and
                    element.getState().contains(state) == expanded]

        wait_for(lambda: disclosure(expanded=False), "a row that opens")
        app.click("Expand All")
        wait_for(lambda: disclosure(expanded=True) and not disclosure(expanded=False), lambda: f"every row open: {disclosure(False)} {disclosure(True)}")


if __name__ == "__main__":
    unittest.main()
