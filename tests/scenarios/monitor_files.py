import datetime
import json
import os
import pathlib
import plistlib
import signal
import socket
import stat
import subprocess
import time
import unittest
import uuid

from desktop import CONFIG, DATA, Program, Scenario, _accessibility, run, type_text, wait_for, wait_while_progressing

UNREADABLE_LIST = "Your monitors couldn't be read. The file is kept as “monitors.json.unreadable-"


def group(name):
    return {"color": "blue", "id": str(uuid.uuid4()).upper(), "name": name, "notify": False, "paused": False,
            "webhookURL": ""}


def monitor(group_id, number, domain):
    return {"expectedAddress": "", "expectedStatus": "200-399", "failuresBeforeAlert": 2, "groupID": group_id,
            "id": str(uuid.uuid4()).upper(), "interval": 300, "keyword": "", "kind": "http",
            "name": f"Host {number}", "paused": True, "target": f"https://host-{number}.{domain}", "timeout": 10}


def write_list(groups, monitors):
    DATA.mkdir(parents=True, exist_ok=True)
    (DATA / "monitors.json").write_text(json.dumps({"groups": groups, "monitors": monitors}, indent=4))


def saved_monitors():
    return json.loads((DATA / "monitors.json").read_text())["monitors"]


def text_starting(app, beginning):
    return wait_for(lambda: next((text for text in app.texts() if text.startswith(beginning)), None),
                    lambda: f"a text that begins “{beginning}” among {app.texts()}")


def answers_while(app, element, events, last):
    """Asks the window for the element's name again and again until the last of the events has arrived, as a screen
    reader would, and returns the longest wait for an answer and the number of questions. The import reads, merges and
    saves on the program's workers: it may take as long as it needs on a busy machine, as long as they work."""
    from gi.repository import GLib
    longest, asked = 0, 0

    def ask():
        nonlocal longest, asked
        began = time.monotonic()
        element.clear_cache()
        element.name
        longest, asked = max(longest, time.monotonic() - began), asked + 1
        while GLib.MainContext.default().iteration(False):
            pass
        return any(seen[2] == last for seen in events.seen)

    wait_while_progressing(ask, lambda: f"“{last}” among {events.seen}", lambda: app.thread_seconds("worker"),
                           pause=0.01)
    return longest, asked


def make_socket(path):
    listener = socket.socket(socket.AF_UNIX)
    listener.bind(str(path))
    listener.close()


def make_sparse(path, size=1 << 30):
    with path.open("wb") as file:
        file.truncate(size)


# What may stand where a file is expected, and how its copy shows that it was kept as it was.
DAMAGE = [
    ("a stray comma", lambda path: path.write_text('{"appearance": "dark",}'),
     lambda copy: copy.read_text() == '{"appearance": "dark",}'),
    ("truncated", lambda path: path.write_text('{"appearance": "da'), lambda copy: copy.read_text() == '{"appearance": "da'),
    ("empty", lambda path: path.write_text(""), lambda copy: copy.stat().st_size == 0),
    ("a pipe", os.mkfifo, lambda copy: stat.S_ISFIFO(copy.lstat().st_mode)),
    ("a socket", make_socket, lambda copy: stat.S_ISSOCK(copy.lstat().st_mode)),
    ("a folder", os.mkdir, lambda copy: copy.is_dir()),
    ("1 GiB", make_sparse, lambda copy: copy.stat().st_size == 1 << 30),
]


def kept_copy(notice):
    return notice.split("The file is kept as “")[1].split("”")[0]


# A program held up by a file never ends, or not before it has read all of it; one that is not ends in a second, or in
# a few on a loaded desktop, with the sanitizers' check of the heap at exit.
ENDS_WITHIN = 5


def time_to_end(delay, tool="monitor"):
    """How long Pelorin takes to end on SIGTERM that comes this many seconds after its start."""
    started = subprocess.Popen(["Pelorin", "-startTool", tool], stderr=subprocess.DEVNULL)
    time.sleep(delay)
    signalled = time.monotonic()
    started.send_signal(signal.SIGTERM)
    started.wait(10)
    ended = time.monotonic() - signalled
    print(f"SIGTERM {delay} s after the start: ended after {ended:.2f} s", flush=True)
    return ended


class MonitorFiles(Scenario):
    def test_a_list_that_is_a_pipe_holds_up_neither_the_start_nor_the_end(self):
        DATA.mkdir(parents=True)
        os.mkfifo(DATA / "monitors.json")
        _accessibility()
        began = time.monotonic()
        app = self.launch("-startTool", "monitor")
        app.wait_for_window("Infra Monitor")
        shown = time.monotonic() - began
        text_starting(app, UNREADABLE_LIST)
        print(f"\nthe page after {shown:.2f} s, its notice read after {time.monotonic() - began:.2f} s", flush=True)
        self.assertLess(shown, 15)
        app.find("Know the moment something goes down")
        self.assertTrue(list(DATA.glob("monitors.json.unreadable-*")))
        app.quit()

        for delay in (0.05, 0.2, 0.5, 1):
            self.assertLess(time_to_end(delay), ENDS_WITHIN)

    def test_damaged_history_is_told_and_kept_as_it_was(self):
        home = group("Home")
        write_list([home], [monitor(home["id"], 1, "lab.test")])
        damaged = b"bplist00" + bytes(range(256)) * 4
        (DATA / "monitor-history.plist").write_bytes(damaged)
        app = self.launch("-startTool", "monitor")
        notice = text_starting(app, "Your monitors' history couldn't be read and starts afresh. The file is kept as “")
        kept = DATA / notice.split("“")[1].split("”")[0]
        self.assertEqual(kept.read_bytes(), damaged)
        app.find("Close", "push button")
        app.quit()
        self.assertTrue((DATA / "monitor-history.plist").read_bytes().startswith(b"bplist00"))
        self.assertNotEqual((DATA / "monitor-history.plist").read_bytes(), damaged)
        self.assertEqual(kept.read_bytes(), damaged)

        app = self.launch("-startTool", "monitor")
        app.find("Host 1")
        self.assertFalse([text for text in app.texts() if "couldn't be read" in text])

    def test_an_export_too_large_to_read_says_so_and_the_error_stays_until_it_is_closed(self):
        huge = pathlib.Path.home() / "huge.json"
        with huge.open("wb") as file:
            file.truncate(65 << 20)
        app = self.launch("-startTool", "monitor")
        app.find("Know the moment something goes down")
        app.click("Import…", "push button")
        app.wait_for_window("Choose a Pelorin monitor export (.json).")
        app.find("Open")
        announced = app.listen("object:state-changed:showing")
        type_text("huge.json\n")
        error = "“huge.json” is too large: 65 MB, more than the 64 MB that can be read."
        announced.wait_for("object:state-changed:showing", "notification", error)
        announced.close()
        time.sleep(6)
        app.find(error)
        app.click("Close", "push button")
        app.wait_until_gone(error)

    def test_a_60_mib_compact_export_is_imported_while_the_window_answers_and_is_there_after_a_restart(self):
        home = group("Home")
        write_list([home], [monitor(home["id"], number, "home.test") for number in range(3)])
        fleet = group("Fleet")
        export = pathlib.Path.home() / "fleet.json"
        monitors = []
        with export.open("w") as file:
            file.write('{"exportedAt":"2026-12-01T10:00:00Z","format":"pelorin.monitors","version":1,"groups":')
            json.dump([fleet], file, separators=(",", ":"))
            file.write(',"monitors":[')
            number = 0
            while file.tell() < 60 << 20:
                file.write(("," if number else "") + json.dumps(monitor(fleet["id"], number, "fleet.test"),
                                                                separators=(",", ":")))
                number += 1
            file.write("]}")
        print(f"\nthe export: {export.stat().st_size / (1 << 20):.1f} MiB, {number} monitors", flush=True)

        app = self.launch("-startTool", "monitor")
        app.find("Host 2")
        app.click("Import & Export")
        app.click("Import Monitors…")
        app.wait_for_window("Choose a Pelorin monitor export (.json).")
        app.find("Open")
        announced = app.listen("object:state-changed:showing")
        asked = app.find("Import & Export")
        began = time.monotonic()
        type_text("fleet.json\n")
        longest, questions = answers_while(app, asked, announced, f"Imported {number} monitors.")
        print(f"imported in {time.monotonic() - began:.1f} s; the longest wait for the window: "
              f"{longest * 1000:.0f} ms among {questions} questions", flush=True)
        self.assertIn(("object:state-changed:showing", "notification", "Importing monitors from “fleet.json”…"),
                      announced.seen)
        announced.close()
        self.assertGreater(questions, 20)
        app.quit()

        self.assertEqual(len(saved_monitors()), number + 3)
        self.assertLessEqual((DATA / "monitors.json").stat().st_size, 64 << 20)
        for delay in (0.1, 0.3, 0.6):
            self.assertLess(time_to_end(delay), ENDS_WITHIN)
        began = time.monotonic()
        app = self.launch("-startTool", "monitor")
        # The list is read at the start, before the window is shown.
        wait_while_progressing(lambda: "Host 2" in app.texts(), "“Host 2”", app.cpu_seconds)
        print(f"started with {number + 3} monitors in {time.monotonic() - began:.1f} s", flush=True)
        self.assertFalse([text for text in app.texts() if "couldn't be read" in text])
        began = time.monotonic()
        app.quit()
        print(f"ended {time.monotonic() - began:.2f} s after SIGTERM", flush=True)
        self.assertEqual(len(saved_monitors()), number + 3)


    def test_the_history_and_status_of_an_unreadable_list_stay_with_it(self):
        home = group("Home")
        watched = monitor(home["id"], 1, "lab.test")
        began = datetime.datetime.utcnow() - datetime.timedelta(minutes=30)
        history = plistlib.dumps({watched["id"]: [{"date": began + datetime.timedelta(minutes=number), "ok": True,
                                                   "ms": 12.5} for number in range(15)]}, fmt=plistlib.FMT_BINARY)
        status = plistlib.dumps({watched["id"]: {"down": False, "slow": False}}, fmt=plistlib.FMT_BINARY)
        for what, make, _ in DAMAGE[:4] + DAMAGE[5:6]:
            with self.subTest(what):
                subprocess.run(["rm", "-rf", DATA], check=True)
                DATA.mkdir(parents=True)
                (DATA / "monitor-history.plist").write_bytes(history)
                (DATA / "monitor-status.plist").write_bytes(status)
                make(DATA / "monitors.json")
                app = self.launch("-startTool", "monitor")
                notice = text_starting(app, UNREADABLE_LIST)
                self.assertIn(", their history and status as “monitor-history.plist.kept-", notice)
                # One edit, and the session ends.
                app.click("Internet")
                app.find("Internet")
                wait_for(lambda: "Internet" in (DATA / "monitors.json").read_text(), "the new list")
                app.quit()
                kept = DATA / notice.split("their history and status as “")[1].split("”")[0]
                self.assertEqual(len(plistlib.loads(kept.read_bytes())[watched["id"]]), 15)
                self.assertEqual(len(list(DATA.glob("monitor-status.plist.kept-*"))), 1)

    def test_damaged_settings_are_kept_aside_and_told_once_in_the_window(self):
        for name in ("defaults.json", "group.pelorin.fullApp.json"):
            for what, make, isKept in DAMAGE:
                with self.subTest(f"{name}: {what}"):
                    subprocess.run(["rm", "-rf", CONFIG], check=True)
                    CONFIG.mkdir(parents=True)
                    make(CONFIG / name)
                    app = self.launch("-startTool", "subnet")
                    notice = text_starting(app, f"Your settings in “{name}” couldn't be read and start afresh.")
                    self.assertTrue(isKept(CONFIG / kept_copy(notice)))
                    app.click("Close", "push button")
                    app.wait_until_gone(notice)
                    app.quit()
                    self.assertTrue(isKept(CONFIG / kept_copy(notice)))
                    app = self.launch("-startTool", "subnet")
                    app.find("Subnet Calculator")
                    self.assertFalse([text for text in app.texts() if "couldn't be read" in text])
                    app.quit()

    def test_settings_damaged_while_pelorin_runs_get_all_it_holds_and_the_copy_is_told(self):
        CONFIG.mkdir(parents=True)
        path = CONFIG / "defaults.json"
        path.write_text('{"appearance": "dark", "menuBarCPU": false}')
        app = Program("-startTool", "subnet")
        self.addCleanup(app.kill)
        app.find("Subnet Calculator")
        path.write_text('{"appearance": "dark",}')
        # Choosing a tool is a setting.
        app.click("Ping")
        notice = text_starting(app, "Your settings in “defaults.json” were damaged while Pelorin ran. All the settings "
                                    "that it holds are saved in their place, and the damaged file is kept as “")
        self.assertEqual((CONFIG / notice.split("kept as “")[1].split("”")[0]).read_text(), '{"appearance": "dark",}')
        app.process.terminate()
        self.assertEqual((app.process.wait(60), app.complaints()), (0, notice + "\n"))
        saved = json.loads(path.read_text())
        self.assertEqual((saved["appearance"], saved["menuBarCPU"], saved["selectedTool"]), ("dark", False, "ping"))

    def test_settings_closed_to_their_owner_are_left_as_they_were(self):
        CONFIG.mkdir(parents=True)
        path = CONFIG / "defaults.json"
        path.write_text('{"appearance": "dark"}')
        path.chmod(0)
        app = self.launch("-startTool", "subnet")
        text_starting(app, "Your settings in “defaults.json” couldn't be read, so changes to them aren't saved. "
                           "“defaults.json” can't be read: Permission denied.")
        # Choosing a tool is a setting.
        app.click("Ping")
        app.wait_for_window("Ping")
        app.quit()
        self.assertEqual(stat.S_IMODE(path.stat().st_mode), 0)
        path.chmod(0o600)
        self.assertEqual(path.read_text(), '{"appearance": "dark"}')
        self.assertEqual(sorted(os.listdir(CONFIG)), ["defaults.json", "group.pelorin.fullApp.json"])

    def test_a_settings_file_of_1_gib_holds_up_neither_the_start_nor_the_end(self):
        app = self.launch("-startTool", "subnet")
        app.find("Subnet Calculator")
        clean = app.pss_megabytes()
        app.quit()
        for name in ("defaults.json", "group.pelorin.fullApp.json"):
            make_sparse(CONFIG / name)
            app = self.launch("-startTool", "subnet")
            text_starting(app, f"Your settings in “{name}” couldn't be read and start afresh.")
            print(f"\n{name} of 1 GiB: {app.pss_megabytes():.0f} MB PSS, without it {clean:.0f} MB", flush=True)
            self.assertLess(app.pss_megabytes(), clean + 100)
            app.quit()
            for delay in (0.05, 0.2, 0.5, 1):
                make_sparse(CONFIG / name)
                self.assertLess(time_to_end(delay, "subnet"), ENDS_WITHIN)

    def test_the_widget_keeps_its_damaged_settings_aside_and_says_so(self):
        config = pathlib.Path.home() / "dunstrc"
        config.write_text("[global]\n")
        dunst = subprocess.Popen(["dunst", "-config", config], stderr=subprocess.DEVNULL)
        self.addCleanup(dunst.wait)
        self.addCleanup(dunst.terminate)
        wait_for(lambda: "true" in run("dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/",
                                       "org.freedesktop.DBus.NameHasOwner", "string:org.freedesktop.Notifications"),
                 "dunst")
        CONFIG.mkdir(parents=True)
        (CONFIG / "widget.json").write_text('{"x": 40, "y": 40,}')
        make_sparse(CONFIG / "group.pelorin.fullApp.json")
        widget = self.launch(program="PelorinWidget")
        widget.find("PUBLIC IP")

        def bodies():
            shown = json.loads(run("dunstctl", "history"))["data"][0]
            return sorted(each["body"]["data"] for each in shown if each["summary"]["data"] == "Pelorin Widget")

        told = wait_for(lambda: len(bodies()) == 2 and bodies(), "two notifications")
        self.assertTrue(told[0].startswith("Your settings in “group.pelorin.fullApp.json” couldn't be read and start "
                                           "afresh. The file is kept as “group.pelorin.fullApp.json.unreadable-"))
        self.assertTrue(told[1].startswith("Your settings in “widget.json” couldn't be read and start afresh. The "
                                           "file is kept as “widget.json.unreadable-"))
        self.assertEqual((CONFIG / kept_copy(told[1])).read_text(), '{"x": 40, "y": 40,}')
        self.assertEqual((CONFIG / kept_copy(told[0])).stat().st_size, 1 << 30)
        widget.quit()


if __name__ == "__main__":
    unittest.main()
