"""The automation actions, on their own and in the running copy."""

import configparser
import contextlib
import datetime
import json
import os
import pathlib
import plistlib
import re
import shlex
import signal
import subprocess
import tempfile
import time
import unittest
import uuid

from desktop import CONFIG, DATA, Scenario, run, settings, wait_for

FMT = plistlib.FMT_BINARY
NO_DISPLAY = {name: value for name, value in os.environ.items() if name != "DISPLAY"}
HOSTILE = ["-endpoint.geolocation", "hostile-geolocation.test"]
# What the hostile stand-in says, as the terminal must get it: every line whole, nothing that moves the cursor.
HOSTILE_DETAILS = ("IP: 198.51.100.1\\x1B[2K\n"
                   "Location: Utr\\0echt, \\x1B[2JNether\\x1B]0;owned\\x07lands\n"
                   "Coordinates: 52.5196, 13.4069\n"
                   "Provider: Sandbox\\rTelecom\\nNetwork: AS0 Forged\n"
                   "Network: \\x1B[31mAS64496 Sandbox Telecom\\u202E\n")


def action(*arguments):
    done = subprocess.run(["Pelorin", "action", *arguments], capture_output=True, text=True, env=NO_DISPLAY)
    return done.returncode, done.stdout, done.stderr


def save_monitors_as_down(**paused):
    group = dict(id=str(uuid.uuid4()).upper(), name="Home", color="blue", notify=True, webhookURL="", paused=False)
    monitors = [dict(id=str(uuid.uuid4()).upper(), groupID=group["id"], name=name, kind="ping", target="192.0.2.99",
                     interval=60, timeout=5, failuresBeforeAlert=2, expectedStatus="", keyword="", expectedAddress="",
                     paused=paused[name]) for name in paused]
    states = {monitor["id"]: {"down": True, "slow": False} for monitor in monitors}
    DATA.mkdir(parents=True, exist_ok=True)
    (DATA / "monitors.json").write_text(json.dumps({"groups": [group], "monitors": monitors}))
    (DATA / "monitor-status.plist").write_bytes(plistlib.dumps(states, fmt=plistlib.FMT_BINARY))


def bytes_of(*arguments):
    """Status, standard output and error of an action, as the terminal gets them."""
    done = subprocess.run(["Pelorin", "action", *arguments], capture_output=True, env=NO_DISPLAY)
    return done.returncode, done.stdout, done.stderr


def assert_plain(case, printed):
    for control in b"\x00\x07\x1b\r":
        case.assertNotIn(control, printed)


def desktop_actions():
    """The name and command of each action that the desktop entry offers in the launcher's menu."""
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(os.path.join(os.environ["PELORIN_SOURCE"], "packaging", "org.pelorin.Pelorin.desktop"))
    return [(entry[f"Desktop Action {name}"]["Name"], shlex.split(entry[f"Desktop Action {name}"]["Exec"]))
            for name in entry["Desktop Entry"]["Actions"].strip(";").split(";")]


class Actions(Scenario):
    def notifications(self):
        """Title and text of each notification shown so far."""
        run("dunstctl", "close-all")
        shown = json.loads(run("dunstctl", "history"))["data"][0]
        return sorted((each["summary"]["data"], each["body"]["data"]) for each in shown)

    def test_the_launchers_menu_runs_each_action_and_shows_its_answer(self):
        dunst = subprocess.Popen(["dunst"], stderr=subprocess.DEVNULL)
        self.addCleanup(dunst.wait)
        self.addCleanup(dunst.terminate)
        wait_for(lambda: "true" in run("dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/",
                                       "org.freedesktop.DBus.NameHasOwner", "string:org.freedesktop.Notifications"),
                 "dunst")
        save_monitors_as_down(Router=False, Printer=True)
        actions = {name: command for name, command in desktop_actions() if "action" in command}
        self.assertEqual(list(actions), ["Get Public IP", "Run Speed Test", "Check Monitor Status"])
        help_text = run("pelorin", "--help")
        for name, command in actions.items():
            self.assertEqual(command[:2] + command[3:], ["pelorin", "action", "--notify"])
            self.assertRegex(help_text, rf"\n  {command[2]} +{name}\n")

        # The answer reaches the script as before, and the notification shows it, or the error, as plain text.
        answers = [subprocess.run([*command, *extra], capture_output=True, text=True, env=NO_DISPLAY)
                   for command, extra in [(actions["Get Public IP"], []), (actions["Check Monitor Status"], []),
                                          (actions["Get Public IP"], ["-endpoint.geolocation", "nowhere.test"]),
                                          (actions["Get Public IP"], ["--details", *HOSTILE])]]
        self.assertEqual([(each.returncode, each.stdout) for each in answers[:2]],
                         [(0, "198.51.100.1\n"), (0, "1 of 2 down: Router\n")])
        self.assertEqual((answers[2].returncode, answers[2].stdout, answers[2].stderr.count("\n")), (1, "", 1))
        self.assertEqual((answers[3].returncode, answers[3].stdout), (0, HOSTILE_DETAILS))
        self.assertEqual(self.notifications(), sorted([
            ("Get Public IP", "198.51.100.1"), ("Check Monitor Status", "1 of 2 down: Router"),
            ("Get Public IP", answers[2].stderr.strip()), ("Get Public IP", HOSTILE_DETAILS.strip())]))

        # The speed test says at once that it measures, and its answer takes that notification's place.
        log = self.enterContext(tempfile.NamedTemporaryFile("r"))
        watcher = subprocess.Popen(["dbus-monitor", "--session", "type='method_call',member='Notify'",
                                    "type='method_return'"], stdout=open(log.name, "w"))
        self.addCleanup(watcher.wait)
        self.addCleanup(watcher.terminate)
        wait_for(lambda: run("dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/",
                             "org.freedesktop.DBus.GetId") and "method return" in pathlib.Path(log.name).read_text(),
                 "the bus monitor")
        test = subprocess.run(actions["Run Speed Test"], capture_output=True, text=True, env=NO_DISPLAY)
        self.assertEqual(test.returncode, 0, test.stderr)
        calls = wait_for(lambda: re.findall(r'member=Notify\n.*\n\s+uint32 (\d+)\n.*\n\s+string "Run Speed '
                                            r'Test"\n\s+string "([^"]*)"', pathlib.Path(log.name).read_text()),
                         "the notifications")
        self.assertEqual([body for _, body in calls], ["Measuring…", test.stdout.strip()])
        self.assertEqual(calls[0][0], "0")
        self.assertNotEqual(calls[1][0], "0")
        self.assertEqual([each for each in self.notifications() if each[0] == "Run Speed Test"],
                         [("Run Speed Test", test.stdout.strip())])

    def test_public_ip(self):
        self.assertEqual(action("public-ip"), (0, "198.51.100.1\n", ""))
        self.assertIn("\nProvider: Sandbox Telecom\n", action("public-ip", "--details")[1])
        sample = subprocess.run(["Pelorin", "-demo", "action", "public-ip"], capture_output=True, text=True,
                                env=NO_DISPLAY)
        self.assertEqual((sample.returncode, sample.stdout, sample.stderr), (0, "104.28.211.7\n", ""))
        self.assertEqual(action("public-ip", "-demo"), (0, "104.28.211.7\n", ""))
        status, output, error = action("public-ip", "-endpoint.geolocation", "nowhere.test")
        self.assertEqual((status, output, error.count("\n")), (1, "", 1))

        # What the service sends would clear the screen, set the title, overwrite a line and cut the text short.
        for arguments, shown in [(["--details"], HOSTILE_DETAILS), ([], HOSTILE_DETAILS.splitlines()[0][4:] + "\n")]:
            status, printed, told = bytes_of("public-ip", *arguments, *HOSTILE)
            self.assertEqual((status, printed.decode(), told), (0, shown, b""))
            assert_plain(self, printed)

        # Offline, it says so at once rather than after the resolver's time-out.
        run("uplink", "down")
        self.addCleanup(run, "uplink", "up")
        start = time.monotonic()
        self.assertEqual(action("public-ip"), (1, "", "The internet connection appears to be offline.\n"))
        self.assertLess(time.monotonic() - start, 3)

    def test_monitor_status_leaves_the_files_alone(self):
        self.assertEqual(action("monitor-status"), (0, "No monitors set up yet.\n", ""))
        save_monitors_as_down(Printer=True)
        self.assertEqual(action("monitor-status"), (0, "All 1 monitors are up.\n", ""))
        save_monitors_as_down(Router=False, Printer=True, VPN=False)
        before = {path: path.stat().st_mtime_ns for path in DATA.iterdir()}
        self.assertEqual(action("monitor-status"), (0, "2 of 3 down: Router, VPN\n", ""))
        self.assertEqual({path: path.stat().st_mtime_ns for path in DATA.iterdir()}, before)

        (DATA / "monitors.json").write_text('{"groups": [], "monitors": [')
        self.assertEqual(action("monitor-status"),
                         (1, "", "Your monitors couldn't be read. “monitors.json” is damaged.\n"))
        (DATA / "monitors.json").chmod(0)
        self.assertEqual(action("monitor-status"), (1, "", "Your monitors couldn't be read. “monitors.json” couldn't be "
                                                           "opened: Permission denied.\n"))
        self.assertEqual(sorted(DATA.iterdir()), sorted(before))

    def test_monitor_status_tells_what_it_could_not_read(self):
        save_monitors_as_down(m0=False, m1=False)
        self.assertEqual(action("monitor-status"), (0, "2 of 2 down: m0, m1\n", ""))
        saved, history, recent = (DATA / name for name in
                                  ("monitor-status.plist", "monitor-history.plist", "monitor-new-results.plist"))
        intact = saved.read_bytes()
        ids = plistlib.loads(intact).keys()
        result = {"date": datetime.datetime.utcnow(), "ok": False, "message": "Timed out"}
        answer = "2 of 2 down: m0, m1\n"
        cases = [
            ("truncated to 50 bytes", lambda: saved.write_bytes(intact[:50]),
             "Your monitors' status couldn't be read. “monitor-status.plist” is damaged.\n"),
            ("missing beside the history saved with it",
             lambda: (saved.unlink(), history.write_bytes(plistlib.dumps({id: [result] for id in ids}, fmt=FMT))),
             "Your monitors' status couldn't be read. “monitor-status.plist”, saved with their history, is "
             "missing.\n"),
            ("recent results cut short", lambda: recent.write_bytes(intact[:50]),
             answer + "Your monitors' recent results couldn't be read. “monitor-new-results.plist” is damaged.\n"),
            ("recent results under names", lambda: recent.write_bytes(plistlib.dumps({"m0": []}, fmt=FMT)),
             answer + "Your monitors' recent results couldn't be read. “monitor-new-results.plist” is damaged.\n"),
        ]
        for what, damage, told in cases:
            with self.subTest(what):
                saved.write_bytes(intact)
                history.unlink(missing_ok=True)
                recent.unlink(missing_ok=True)
                damage()
                before = {path: path.read_bytes() for path in DATA.iterdir()}
                self.assertEqual(action("monitor-status"), (1, "", told))
                self.assertEqual({path: path.read_bytes() for path in DATA.iterdir()}, before)

        # The names come from a file that an import may have filled.
        recent.unlink()
        save_monitors_as_down(**{"m0\x1b]0;owned\x07\r": False})
        status, printed, told = bytes_of("monitor-status")
        self.assertEqual((status, printed, told), (0, b"1 of 1 down: m0\\x1B]0;owned\\x07\\r\n", b""))

    def test_the_running_copy_tells_a_status_it_could_not_read(self):
        save_monitors_as_down(m0=False, m1=False)
        # Checked hourly and down after ten failures, they stay unknown while the test runs.
        config = json.loads((DATA / "monitors.json").read_text())
        for monitor in config["monitors"]:
            monitor.update(interval=3600, failuresBeforeAlert=10)
        (DATA / "monitors.json").write_text(json.dumps(config))
        saved = DATA / "monitor-status.plist"
        saved.write_bytes(saved.read_bytes()[:50])
        self.launch("-startTool", "subnet", *HOSTILE).find("Speed Test")
        self.assertEqual(action("monitor-status"),
                         (1, "", "Your monitors' status couldn't be read at start. “monitor-status.plist” is damaged. "
                                 "Not checked since: m0, m1.\n"))
        # Its answer crosses the bus whole.
        status, printed, told = bytes_of("public-ip", "--details")
        self.assertEqual((status, printed.decode(), told), (0, HOSTILE_DETAILS, b""))

    def test_the_running_copy_tells_a_list_it_could_not_read(self):
        DATA.mkdir(parents=True)
        (DATA / "monitors.json").write_text('{"groups": [], "monitors": [')
        self.launch("-startTool", "subnet").find("Speed Test")
        status, printed, told = action("monitor-status")
        self.assertEqual((status, printed), (1, ""))
        self.assertRegex(told, r"\AYour monitors couldn't be read\. The file is kept as “monitors\.json\.unreadable-[^”]+”\.\n\Z")

    def test_the_running_copy_answers(self):
        save_monitors_as_down(Router=False)
        app = self.launch("-startTool", "subnet", "-endpoint.speedTest", "cut.test:8421")
        app.find("Speed Test")
        (DATA / "monitors.json").unlink()
        self.assertEqual(action("monitor-status"), (0, "1 of 1 down: Router\n", ""))
        self.assertIn("IP: 198.51.100.1\n", action("public-ip", "--details")[1])
        # It tests against its own server, whose uploads end short, and keeps nothing.
        status, printed, told = action("speed-test")
        self.assertEqual((status, printed), (1, ""))
        self.assertRegex(told, r"\AThe speed test server ended the connection after [\d,]+ of the 8,000,000 bytes of "
                               r"the upload\.\n\Z")
        # A setting for this run can't hold in the running copy, and a test beside it would lose its result.
        refusal = ("pelorin: Pelorin is running and keeps the speed test history, so a test with “{0}” can't run "
                   "beside it: the running copy would write over its result. Quit Pelorin first, or leave out “{0}”.\n")
        self.assertEqual(action("speed-test", "-endpoint.speedTest", "nowhere.test"),
                         (1, "", refusal.format("-endpoint.speedTest")))
        self.assertEqual(action("speed-test", "-demo"), (1, "", refusal.format("-demo")))
        self.assertEqual(action("public-ip", "-demo"), (0, "104.28.211.7\n", ""))
        app.quit()
        self.assertNotIn("speedTestHistory", settings())

    def test_speed_test(self):
        self.assertRegex(action("speed-test")[1], r"\ADownload [\d.]+ Mbps, upload [\d.]+ Mbps, latency \d+ ms\n\Z")
        self.assertIn("speedTestHistory", settings())
        # A server that answers with its greeting where megabytes were asked for gives no result, and none is kept.
        kept = settings()
        short = "The speed test server sent 18 of the 50,000,000 bytes asked for\\.\n"
        cut_upload = r"The speed test server ended the connection after [\d,]+ of the 8,000,000 bytes of the upload\.\n"
        # cut.test ends its connections before they are whole: a close and a reset of the download's, then of the
        # upload's.
        for server, told in [("lab.test", short), ("cut.test:8419", short), ("cut.test:8420", short),
                             ("cut.test:8421", cut_upload), ("cut.test:8422", cut_upload)]:
            status, printed, error = action("speed-test", "-endpoint.speedTest", server)
            self.assertEqual((status, printed), (1, ""), server)
            self.assertRegex(error, rf"\A{told}\Z")
            self.assertEqual(settings(), kept)

    def test_a_speed_test_whose_result_the_full_disk_drops_says_so(self):
        CONFIG.mkdir(parents=True, exist_ok=True)
        run("on", "client", "mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", str(CONFIG))
        self.addCleanup(run, "on", "client", "umount", str(CONFIG))
        with contextlib.suppress(OSError), open(CONFIG / "filler", "wb") as filler:
            filler.write(bytes(1 << 20))
        dropped = (r"\ADownload [\d.]+ Mbps, upload [\d.]+ Mbps, latency \d+ ms\nThis result isn't kept in the history\. "
                   r"Your settings in “defaults\.json” couldn't be saved: the disk is full\.")
        status, printed, told = action("speed-test")
        self.assertEqual((status, printed), (1, ""))
        self.assertRegex(told, dropped)
        self.assertNotIn("speedTestHistory", settings())

        # The running copy takes the result back too, so that its saves keep it out once the disk has room.
        app = self.launch("-startTool", "subnet")
        app.find("Speed Test")
        status, printed, told = action("speed-test")
        self.assertEqual((status, printed), (1, ""))
        self.assertRegex(told, dropped)
        (CONFIG / "filler").unlink()
        app.process.send_signal(signal.SIGTERM)
        self.assertEqual(app.process.wait(60), 0)
        self.assertNotIn("speedTestHistory", settings())
        # The window has told of the full disk, which is no fault of its own.
        self.assertEqual({re.sub("“.*”", "“…”", line) for line in app.complaints().splitlines()},
                         {"Your settings in “…” couldn't be saved: the disk is full. Pelorin tries again at the next "
                          "change and when it quits."})
        app.errors.truncate(0)

    def test_speed_test_where_echoes_are_forbidden(self):
        # A new host permits no ping sockets, and without capabilities there are no raw ones.
        run("on", "client", "sh", "-ec", """
            ip netns add strict
            ip link add eth0 netns strict type veth peer name strict netns router1
            ip -n router1 link set strict master lan up
            ip -n strict address add 192.168.77.50/24 dev eth0
            ip -n strict link set eth0 up
            ip -n strict route add default via 192.168.77.1""")
        self.addCleanup(run, "on", "client", "ip", "netns", "delete", "strict")
        wait_for(lambda: "state UP" in run("on", "router1", "ip", "link", "show", "strict"), "the link")
        answer = run("on", "strict", "setpriv", "--bounding-set=-all", "Pelorin", "action", "speed-test")
        self.assertRegex(answer, r"\ADownload [\d.]+ Mbps, upload [\d.]+ Mbps\n\Z")

    def test_an_interrupt_ends_a_speed_test(self):
        process = subprocess.Popen(["Pelorin", "action", "speed-test"],
                                   preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL))
        wait_for(lambda: run("ss", "-Htn", "state", "established", "dport", "443"), "the download")
        process.send_signal(signal.SIGINT)
        self.assertEqual(process.wait(), -signal.SIGINT)


unittest.main()
