"""The keyboard alone, with the accessibility bus heard as a screen reader hears it."""

import pathlib
import re
import time
import unittest

from desktop import Program, Scenario, active_title, key, output, run, type_text, wait_for, wait_for_focus, write_settings

PANEL = "Pelorin Panel"
# The first reading that each panel's key focuses, and readings further on, as the demo's figures begin.
PANELS = (
    ("ctrl+1", "Public IP, 104.28.211.7",
     ["Location, San Francisco, United States, through a VPN", "Provider, Cloudflare WARP", "Connection, Wi-Fi, Connected",
      "IPv4 address, 192.168.1.24", "Wi-Fi signal, -51 dBm", "Peak upload, ", "Upload, ", "Download, ",
      "Office VPN, ", "Firefox, upload ", "Pelorin"]),
    ("ctrl+2", "CPU average, 47 °C",
     ["CPU hottest, 51 °C", "SSD, 37 °C", "Fan 1, 2310 rpm", "Total system power, 12.4 W", "Show 14 sensors",
      "Quit Pelorin"]),
    ("ctrl+3", "Memory pressure, Normal, ",
     ["App memory, ", "Cached files, ", "Available, ", "Builder, ", "Swap, 430.1 MB of 2 GB", "Page ins, ", "Page outs, "]),
    ("ctrl+4", "CPU load, ", ["System, ", "User, ", "Idle, ", "Load average, ", "Firefox, ", "Pelorin Settings"]),
)


NOTICE = "object:state-changed:showing"


def notices(events, matching):
    """The notices heard so far whose text the function accepts."""
    from gi.repository import GLib
    while GLib.MainContext.default().iteration(False):
        pass
    return [name for kind, role, name in events.seen if kind == NOTICE and role == "notification" and matching(name)]


def wait_for_notice(events, matching, what):
    return wait_for(lambda: notices(events, matching), lambda: f"a notice {what} among {notices(events, bool)}")


def shown_windows(app):
    return set(output("xdotool", "search", "--onlyvisible", "--pid", str(app.process.pid)).split())


def focus_starting(app, start):
    """Waits for the focus on an element whose name starts so: a reading whose figure may change meanwhile."""
    wait_for(lambda: (app.focused() or ("",))[0].startswith(start),
             lambda: f"the focus on “{start}…”, not on {app.focused()}")


FOCUS_AND_TEXT = ("focus:", "object:state-changed:focused", "object:text-caret-moved",
                  "object:text-selection-changed")


class ScreenReading(Scenario):
    """What the scenarios that listen as a screen reader share."""

    def press_focused(self, app, name):
        """Moves the focus to a button as the Tab key would, and presses it with the space bar."""
        app.find(name, "push button").queryComponent().grabFocus()
        app.wait_for_focus_on(name, "push button")
        key("space")

    def move_focus_to(self, events, name, role, move="Tab"):
        """Presses the key until the focus lands on the element, and returns the events of that last move."""
        for _ in range(30):
            events.clear()
            key(move)
            landed = events.seen[events.first("focus:")]
            if landed[1:] == (role, name):
                return list(zip(events.seen, events.sources))
        raise AssertionError(f"{move} never reached “{name}” ({role})")

    def assert_field_is_announced(self, events, name, description, move="Tab"):
        """The focus comes first, with the field's name, its placeholder as its description, and its role."""
        heard = self.move_focus_to(events, name, "text", move)
        about_field = [(seen[0], source) for seen, source in heard if seen[1:] == ("text", name)]
        self.assertIn(about_field[0][0], ("focus:", "object:state-changed:focused"),
                      f"“{name}”: {[kind for kind, _ in about_field]}")
        self.assertEqual(about_field[0][1].description, description, name)

    def tab_through(self, app, first):
        """The names that Tab reaches in the panel, from its first reading round to it again."""
        events = app.listen("object:state-changed:focused")
        self.addCleanup(events.close)
        label = first.split(",")[0]
        names = []
        for _ in range(60):
            seen = len(events.seen)
            key("Tab")
            events.wait_for_more(seen)
            _, _, name = events.seen[-1]
            if name.startswith(label):
                return names
            names.append(name)
        self.fail(f"Tab never came back to “{first}”: {names}")

    def search(self, app, tool, prompt, text):
        app.click(tool, "list item")
        app.click(prompt, "text")
        app.wait_for_focus_on(prompt, "text")
        key("ctrl+a")
        app.type_into(prompt, text, then="Return")

    def tab_to(self, app, matching, what, role="label"):
        """Presses Tab until the focus is on what the function accepts, as a screen reader user would."""
        return app.press_until("Tab", lambda name, landed: role in (None, landed) and matching(name), what)[0]

    def tab_to_named(self, app, name):
        if (app.focused() or ("",))[0] != name:
            app.press_until("Tab", lambda landed, _: landed == name, f"“{name}”")

    def choose_by_keys(self, app, item):
        """Picks the item of the open menu with Down and Return."""
        if app.focused() != (item, "menu item"):
            app.press_until("Down", lambda name, role: (name, role) == (item, "menu item"), f"“{item}”")
        key("Return")


class Accessibility(ScreenReading):
    def test_a_field_says_its_name_placeholder_and_role_as_it_takes_the_focus(self):
        app = self.launch("-startTool", "ping")
        events = app.listen(*FOCUS_AND_TEXT)
        self.addCleanup(events.close)
        pages = [
            ("Ping", [("Host or IP address", "Host or IP address")]),
            ("Traceroute", [("Host or IP address", "Host or IP address")]),
            ("Port Scanner", [("Host or IP address", "Host or IP address")]),
            ("DNS Lookup", [("Domain, e.g. example.com", "Domain, e.g. example.com")]),
            ("WHOIS", [("Domain, e.g. example.com", "Domain, e.g. example.com")]),
            ("Domain Checker", [("Domain, e.g. example.com", "Domain, e.g. example.com")]),
            ("IP Checker", [("IP address or domain (empty = you)", "IP address or domain (empty = you)")]),
            ("Network Monitor", [("Filter by app, address, port or state", "Filter by app, address, port or state")]),
            ("TCP / UDP Client", [("Host", "Host"), ("Port", "Port"), ("Message", "Message")]),
        ]
        for page, fields in pages:
            app.click(page, "list item")
            app.wait_for_focus_on(page, "list item")
            for name, description in fields:
                self.assert_field_is_announced(events, name, description)
        # Back out of a field as well.
        self.assert_field_is_announced(events, "Port", "Port", move="shift+Tab")

        app.click("Infra Monitor", "list item")
        key("ctrl+n")
        app.wait_for_focus_on("URL", "text")
        self.assert_field_is_announced(events, "Name", "Optional")
        self.assert_field_is_announced(events, "Page must contain", "Optional text")
        self.assert_field_is_announced(events, "Expected status", "200-399", move="shift+Tab")
        key("Escape")

        app.click("LAN Devices", "list item")
        app.click("Wake on LAN")
        app.click("Wake by MAC Address…")
        app.wait_for_focus_on("MAC address", "text")
        self.assert_field_is_announced(events, "Name", "Optional, e.g. Office PC")
        key("Escape")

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
        app.wait_for_focus_on(role="text")
        app.type_into(app.focused()[0], "203.0.113.10", then="Return")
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
        # Return opens its menu, as Space does.
        events = app.listen("focus:")
        self.addCleanup(events.close)
        key("Return")
        events.wait_for("focus:", "menu item", "Import Monitors…")
        key("Escape")

    def test_each_panel_opens_by_key_and_reads_out_its_figures(self):
        app = self.launch("-demo")
        wait_for_focus("Overview")
        app.find("Ping 1.1.1.1", "push button").queryComponent().grabFocus()
        app.wait_for_focus_on("Ping 1.1.1.1", "push button")
        for keys, first, further in PANELS:
            key(keys)
            wait_for_focus(PANEL)
            focus_starting(app, first)
            names = self.tab_through(app, first)
            for reading in further:
                self.assertTrue(any(name.startswith(reading) for name in names), f"{reading} among {names}")
            self.assertNotIn("", names)
            # The arrow keys go from reading to reading, as Tab does. A live figure may have changed since Tab passed.
            key("Down")
            focus_starting(app, names[0].split(",")[0] + ("," if "," in names[0] else ""))
            key("Up")
            focus_starting(app, first)
            key("Escape")
            wait_for_focus("Overview")
            app.wait_for_focus_on("Ping 1.1.1.1", "push button")

    def test_the_window_menu_and_the_command_line_open_the_panels(self):
        write_settings(menuBarSensors=False)
        app = self.launch("-demo")
        wait_for_focus("Overview")
        app.find("Ping 1.1.1.1", "push button").queryComponent().grabFocus()
        app.wait_for_focus_on("Ping 1.1.1.1", "push button")
        key("F10")
        sensors = app.find("Sensors Panel", "menu item")
        self.assertFalse(sensors.getState().contains(app.atspi.STATE_ENABLED))
        app.click("Memory Panel", "menu item")
        wait_for_focus(PANEL)
        focus_starting(app, "Memory pressure, Normal, ")
        # A panel's key in another panel moves to that one; the key of an item that is off says so.
        key("ctrl+4")
        focus_starting(app, "CPU load, ")
        key("Escape")
        wait_for_focus("Overview")
        key("ctrl+2")
        app.find("The sensors item is switched off in Settings")
        self.assertEqual(active_title(), "Overview")

        # Outside Pelorin, as a key that the desktop binds: a second time closes the panel.
        run("Pelorin", "--cpu-panel")
        wait_for_focus(PANEL)
        focus_starting(app, "CPU load, ")
        run("Pelorin", "--cpu-panel")
        wait_for(lambda: active_title() != PANEL, "the panel to close")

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

    def test_every_table_answers_for_any_cell_inside_and_outside_it(self):
        """A screen reader may ask of any cell. One that is not there spans one row and column and is not selected, or
        the question gets an error; Pelorin answers the next question either way."""
        from gi.repository import GLib
        tables = [(("-startTool", "trace", "-q", "server.test"), "Hops", "table", 3),
                  (("-demo", "-startTool", "network"), "Processes & Connections", "tree", 2),
                  (("-startTool", "dns", "-q", "records.test"), "Records", "tree", 4)]
        for arguments, name, role, least in tables:
            with self.subTest(name), Program(*arguments) as app:
                table = app.find(name, role).queryTable()
                wait_for(lambda: table.nRows >= least, f"{least} rows in “{name}”")
                rows, columns = table.nRows, table.nColumns

                def ask(call, *place):
                    try:
                        answer = getattr(table, call)(*place)
                    except GLib.Error:
                        answer = "error"
                    self.assertIsNone(app.process.poll(), f"Pelorin ended on {call}{place} of “{name}”")
                    return answer

                far = rows + columns + 100
                for row, column in [(0, 0), (rows - 1, columns - 1), (rows, 0), (0, columns), (-1, 0), (0, -1),
                                    (far, far)]:
                    place = (row, column)
                    for call, expected in (("getRowExtentAt", 1), ("getColumnExtentAt", 1), ("isSelected", False)):
                        self.assertIn(ask(call, *place), (expected, "error"), f"{call}{place} of “{name}”")
                    cell = ask("getAccessibleAt", *place)
                    ask("getIndexAt", *place)
                    if 0 <= row < rows and 0 <= column < columns:
                        self.assertNotIn(cell, (None, "error"), f"the cell {place} of “{name}”")
                    elif min(place) < 0 or row == far:
                        self.assertIn(cell, (None, "error"), f"the cell {place} of “{name}”")
                for index in (0, rows * columns - 1, rows * columns, (rows + 1) * columns, -1):
                    for call in ("getRowAtIndex", "getColumnAtIndex", "getRowColumnExtentsAtIndex"):
                        ask(call, index)
                for column in (0, columns - 1, columns, -1):
                    for call in ("getColumnHeader", "getColumnDescription", "isColumnSelected"):
                        ask(call, column)
                self.assertEqual(ask("getColumnDescription", 0), table.getColumnHeader(0).name)
                for row in (0, rows - 1, rows, -1):
                    for call in ("getRowHeader", "getRowDescription", "isRowSelected"):
                        ask(call, row)

    def test_the_connections_table_is_named_and_its_rows_open(self):
        app = self.launch("-demo", "-startTool", "network")
        app.find("Processes & Connections")

        def disclosure(expanded):
            state = app.atspi.STATE_EXPANDED
            return [name for name, _, element in app.named()
                    if element.getState().contains(app.atspi.STATE_EXPANDABLE) and
                    element.getState().contains(state) == expanded]

        wait_for(lambda: disclosure(expanded=False), "a row that opens")
        # The keys of a tree: Right opens a row and says so, Left on a row inside goes to the row that it is in.
        process = disclosure(expanded=False)[0]
        app.click(process)
        app.wait_for_focus_on(process, "table cell")
        events = app.listen("object:state-changed:expanded", "focus:")
        self.addCleanup(events.close)
        key("Right")
        events.wait_for("object:state-changed:expanded", "table cell", process)
        key("Down")
        wait_for(lambda: app.focused() and app.focused()[0] != process, "the focus on the row inside")
        events.clear()
        key("Left")
        events.wait_for("focus:", "table cell", process)
        key("Left")
        wait_for(lambda: process in disclosure(expanded=False), f"“{process}” closed again")

        app.click("Expand All")
        wait_for(lambda: disclosure(expanded=True) and not disclosure(expanded=False), lambda: f"every row open: {disclosure(False)} {disclosure(True)}")

    def test_what_matters_is_reached_by_tab(self):
        app = self.launch("-startTool", "domain", "-q", "example.com")
        app.find("Score 100, grade A", "label")
        app.click("Domain, e.g. example.com", "text")
        self.tab_to(app, lambda name: name == "Score 100, grade A", "the score")
        key("Tab")
        app.wait_for_focus_on("HTTPS with a valid certificate, passed", "label")
        checks = [name for name, role, _ in app.named() if role == "label" and name.endswith(", passed")]
        self.assertEqual(len(checks), 9, checks)

        app.click("Security Check", "list item")
        verdict = r"(Some protections are off|This computer is well protected), \d of 5 protections on"
        self.tab_to(app, lambda name: re.fullmatch(verdict, name), "the headline")
        self.tab_to(app, lambda name: re.fullmatch(r"Secure Boot, (Off\. .+|.+, (On|Off|Undetermined))", name), "a protection",
                    role=None)

        self.search(app, "Traceroute", "Host or IP address", "server.test")
        wait_for(lambda: [name for name in app.texts() if name.startswith("Hop 3, server.test")], "the last hop")
        hop = self.tab_to(app, lambda name: name.startswith("Hop 1, "), "the first hop")
        self.assertRegex(hop, r"^Hop 1, router1\.test \(192\.168\.77\.1\), Private network: loss 0%, last [\d.]+ ms")
        key("ctrl+period")

        self.search(app, "Port Scanner", "Host or IP address", "server.test")
        # The port of a row, which copies its number, speaks for the row.
        rows = wait_for(lambda: [role for name, role, _ in app.named() if name.startswith("Port 80, HTTP, open, ")],
                        "the row of port 80")
        self.assertEqual(rows, ["push button"])

        # A monitor's row is read with its state and what went wrong.
        app.click("Infra Monitor", "list item")
        app.find("Know the moment something goes down")
        key("ctrl+n")
        app.wait_for_focus_on("URL", "text")
        app.type_into("URL", "failing.test", then="Return")
        app.find("HTTP 500")
        row = self.tab_to(app, lambda name: name.startswith("failing.test, https://failing.test: "), "the monitor's row")
        self.assertRegex(row, r"^failing\.test, https://failing\.test: (Retrying…|Down \w+), HTTP 500")

    def test_a_field_answers_for_every_piece_of_its_text_also_at_its_end(self):
        from gi.repository import Atspi, GLib
        app = self.launch("-startTool", "ping")
        app.click("Host or IP address", "text")
        app.wait_for_focus_on("Host or IP address", "text")
        field = app.find("Host or IP address", "text")
        boundaries = {"character": [Atspi.TextBoundaryType.CHAR],
                      "word": [Atspi.TextBoundaryType.WORD_START, Atspi.TextBoundaryType.WORD_END],
                      "sentence": [Atspi.TextBoundaryType.SENTENCE_START, Atspi.TextBoundaryType.SENTENCE_END],
                      "line": [Atspi.TextBoundaryType.LINE_START, Atspi.TextBoundaryType.LINE_END]}
        # (text, offset, boundary): what a screen reader gets at, before and after that offset. A hung answer ends the
        # call at the bus's time-out.
        cases = [
            ("192.168.77.24", 13, "word", [("24", 11, 13), (".", 10, 11), ("", 13, 13)]),
            ("192.168.77.24", 13, "character", [("", 13, 13), ("4", 12, 13), ("", 13, 13)]),
            ("192.168.77.24", 3, "word", [(".", 3, 4), ("192", 0, 3), ("168", 4, 7)]),
            ("192.168.77.24", 13, "sentence", [("192.168.77.24", 0, 13), ("", 0, 0), ("", 13, 13)]),
            ("192.168.77.24", 13, "line", [("192.168.77.24", 0, 13), ("", 0, 0), ("", 13, 13)]),
            ("abc.def", 7, "word", [("def", 4, 7), (".", 3, 4), ("", 7, 7)]),
            ("", 0, "word", [("", 0, 0)] * 3),
            ("", 0, "line", [("", 0, 0)] * 3),
        ]
        for text, offset, kind, expected in cases:
            key("ctrl+a")
            if text:
                type_text(text)
            else:
                key("BackSpace")
            wait_for(lambda: field.queryText().characterCount == len(text), f"“{text}” in the field")
            for boundary in boundaries[kind]:
                answers = []
                for ask in (Atspi.Text.get_text_at_offset, Atspi.Text.get_text_before_offset,
                            Atspi.Text.get_text_after_offset):
                    started = time.monotonic()
                    try:
                        piece = ask(field, offset, boundary)
                    except GLib.Error as error:
                        self.fail(f"{ask.__name__} of “{text}” at {offset} by {boundary.value_nick}: {error.message}, "
                                  f"after {time.monotonic() - started:.1f} s")
                    answers.append((piece.content, piece.start_offset, piece.end_offset))
                self.assertEqual(answers, expected, f"the {kind} of “{text}” at {offset} ({boundary.value_nick})")
        # Still answering the keyboard.
        key("Tab")
        app.wait_for_focus_on("Start", "push button")

    def test_a_choice_a_field_and_a_table_say_what_they_are(self):
        app = self.launch("-startTool", "ports")

        def labels(element):
            found = []
            for child in element:
                found += ([child] if child.getRoleName() == "label" else []) + labels(child)
            return found

        # The texts inside a choice are its label, so that a reader does not read them as the group's own.
        for choice in app.find("Common ports", "radio button").parent:
            for label in labels(choice):
                targets = [(relation.getRelationType(), relation.getTarget(0).name)
                           for relation in label.getRelationSet()]
                self.assertIn((app.atspi.RELATION_LABEL_FOR, choice.name), targets, label.name)
        app.click("Custom", "radio button")
        self.assertEqual(app.find("Custom ports", "text").description, "22, 80, 443, 8000-8100")
        app.click("Subnet Calculator", "list item")
        self.assertEqual(app.find("Address or network", "text").description, "192.168.1.10/24 or 2001:db8::/48")

        # A table reached by Tab tells its current row after itself, the first time and the next.
        self.search(app, "DNS Lookup", "Domain, e.g. example.com", "records.test")
        app.find("A", "table cell")
        events = app.listen("focus:")
        self.addCleanup(events.close)
        app.click("Domain, e.g. example.com", "text")
        app.wait_for_focus_on("Domain, e.g. example.com", "text")
        tree = ("focus:", "tree", "Records")

        def row_after_tree():
            events.first("focus:")
            trees = [index for index, seen in enumerate(events.seen) if seen == tree]
            return trees and ("focus:", "table cell", "A") in events.seen[trees[-1]:]

        for visit in range(2):
            if visit:
                key("shift+Tab")
            for _ in range(30):
                events.clear()
                key("Tab")
                events.first("focus:")
                time.sleep(0.3)
                if tree in events.seen:
                    break
            wait_for(row_after_tree, lambda: f"the row after the tree among {events.seen}")

    def test_a_control_that_renames_itself_is_heard_with_its_new_name(self):
        from gi.repository import GLib
        app = self.launch("-demo")
        wait_for_focus("Overview")
        app.find("Ping 1.1.1.1", "push button").queryComponent().grabFocus()
        app.wait_for_focus_on("Ping 1.1.1.1", "push button")
        key("ctrl+2")
        wait_for_focus(PANEL)
        renamed = []

        def note(event):
            renamed.append(event.any_data if isinstance(event.any_data, str) else repr(event.any_data))

        app.atspi.Registry.registerEventListener(note, "object:property-change:accessible-name")
        self.addCleanup(app.atspi.Registry.deregisterEventListener, note, "object:property-change:accessible-name")
        self.tab_to_named(app, "Show 14 sensors")
        key("space")

        def heard():
            while GLib.MainContext.default().iteration(False):
                pass
            return "Hide 14 sensors" in renamed

        wait_for(heard, lambda: f"the new name among the last ones heard, {renamed[-5:]}")
        key("Escape")


if __name__ == "__main__":
    unittest.main()
