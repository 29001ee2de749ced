import contextlib
import datetime
import json
import pathlib
import plistlib
import re
import subprocess
import sys
import time
import unittest
import urllib.request

from desktop import DATA, Program, Scenario, run, wait_for
from monitors import HISTORY, RECENT, STATUS, monitor, write_day_of_history, write_monitors

WEBHOOK = "https://hooks.test/alerts"


def get(url):
    with urllib.request.urlopen(url) as response:
        return response.read()


class AlertsScenario(Scenario):
    """A desktop that shows notifications, a server to watch and a webhook receiver, both as they should be."""

    def setUp(self):
        super().setUp()
        config = pathlib.Path.home() / "dunstrc"
        config.write_text("[global]\nmarkup = full\n")
        self.dunst = subprocess.Popen(["dunst", "-config", config], stderr=subprocess.DEVNULL)
        self.addCleanup(self.dunst.wait)
        self.addCleanup(self.dunst.terminate)
        wait_for(lambda: "true" in run("dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/",
                                       "org.freedesktop.DBus.NameHasOwner", "string:org.freedesktop.Notifications"), "dunst")
        get("http://switch.test/open")
        get("http://switch.test/status/200")
        get(WEBHOOK)
        self.posts = []

    def events(self, count, timeout=30):
        """All webhook events so far, once there are this many."""
        def collect():
            # By its address: on a slow link this program's own resolver gives up before an answer comes.
            request = urllib.request.Request("http://203.0.113.10/alerts", headers={"Host": "hooks.test"})
            self.posts += [json.loads(post["body"]) for post in json.loads(get(request))]
            return len(self.posts) >= count

        wait_for(collect, lambda: f"{count} posts among {self.posts}", timeout)
        return sorted((post["event"], post["monitor"]) for post in self.posts)

    def silence(self, address):
        """The server drops every packet to this address until the test ends or speak() is called."""
        run("on", "server", "sh", "-c", "nft add table inet silence && nft 'add chain inet silence input { type filter "
            f"hook input priority 0 ; }}' && nft add rule inet silence input ip daddr {address} drop")
        self.addCleanup(self.speak)

    @staticmethod
    def speak():
        subprocess.run(["on", "server", "nft", "delete", "table", "inet", "silence"], stderr=subprocess.DEVNULL)

    def notifications(self, count):
        def collect():
            run("dunstctl", "close-all")
            shown = json.loads(run("dunstctl", "history"))["data"][0]
            return len(shown) >= count and sorted((each["summary"]["data"], each["body"]["data"]) for each in shown)

        return wait_for(collect, f"{count} notifications")


class MonitorAlerts(AlertsScenario):

    def test_a_cut_upstream_or_a_dropped_link_raises_nothing_more(self):
        """With one monitor down, the internet goes for 20 s behind the router, and later the link drops as a batch of
        checks begins: no alert of any kind for the others, and none more for the one that is down."""
        kinds = [("Port", "tcp", "203.0.113.12:443"), ("Site", "http", "https://lab.test"), ("Name", "dns", "lab.test"),
                 ("Ping", "ping", "203.0.113.10")]
        # One interval for all keeps them in one batch; F = 1 makes each failure that counts an alert.
        settings = {"interval": 3, "timeout": 2, "failuresBeforeAlert": 1}
        healthy = [monitor(f"{name} {copy}", kind, target, **settings) for copy in range(5) for name, kind, target in kinds]
        write_monitors(healthy + [monitor("Shop", "tcp", "203.0.113.20:8080", **settings)], WEBHOOK)
        get("http://switch.test/close")
        app = self.launch("-startTool", "monitor")
        self.assertEqual(self.events(1), [("down", "Shop")])
        all_up = f" · {len(healthy)} up"
        app.find(all_up)

        run("on", "router1", "sysctl", "-qw", "net.ipv4.ip_forward=0")
        try:
            time.sleep(20)
        finally:
            run("on", "router1", "sysctl", "-qw", "net.ipv4.ip_forward=1")
        app.find(all_up, timeout=90)
        # Past the time in which failures after a cut wait, and the checks after it.
        time.sleep(40)
        app.find("1 down")

        # The link drops as soon as the next batch has begun its first connection.
        unplug = subprocess.Popen(["on", "client", "sh", "-c", "read line && ip link set eth0 down"],
                                  stdin=subprocess.PIPE, text=True)
        connections = self.connections_to("0C7100CB:01BB")
        wait_for(lambda: self.connections_to("0C7100CB:01BB") - connections, "a batch of checks", pause=0.0005)
        unplug.communicate("\n")
        try:
            app.find("Waiting for network")
        finally:
            run("uplink", "up")
        app.find(all_up, timeout=90)
        time.sleep(40)
        app.find("1 down")
        self.maxDiff = None
        self.assertEqual((self.events(1), [title for title, _ in self.notifications(1)]),
                         ([("down", "Shop")], ["Shop is down"]))

    def test_a_short_cut_raises_nothing_and_an_outage_just_after_it_is_told_at_once(self):
        """The internet goes for 6 s behind the router, and 8 s after it comes back a server stops: no alert for the
        healthy monitors, and the stopped server's within a few seconds."""
        kinds = [("Port", "tcp", "203.0.113.12:443"), ("Site", "http", "https://lab.test"), ("Name", "dns", "lab.test"),
                 ("Ping", "ping", "203.0.113.10")]
        settings = {"interval": 3, "timeout": 2, "failuresBeforeAlert": 1}
        healthy = [monitor(f"{name} {copy}", kind, target, **settings) for copy in range(2) for name, kind, target in kinds]
        stopping = [monitor("Shop", "tcp", "203.0.113.20:8080", **settings),
                    monitor("Store", "http", "http://203.0.113.20:8080", **settings)]
        write_monitors(healthy + stopping, WEBHOOK)
        app = self.launch("-startTool", "monitor")
        everything = len(healthy) + len(stopping)
        app.find(f"{everything} of {everything} up")

        run("on", "router1", "sysctl", "-qw", "net.ipv4.ip_forward=0")
        try:
            time.sleep(6)
        finally:
            run("on", "router1", "sysctl", "-qw", "net.ipv4.ip_forward=1")
        time.sleep(8)
        get("http://switch.test/close")
        stopped = time.monotonic()
        self.assertEqual(self.events(2), [("down", "Shop"), ("down", "Store")])
        told = time.monotonic() - stopped
        print(f"told {told:.1f} s after the server stopped", file=sys.stderr)
        self.assertLess(told, 3 + 4)
        # Past the checks that the cut delayed.
        time.sleep(15)
        app.find(f" · {len(healthy)} up")
        self.assertEqual(self.events(2), [("down", "Shop"), ("down", "Store")])

    def test_after_a_burst_of_loss_a_site_that_fails_is_told_of_at_its_next_check(self):
        """Half the packets are dropped behind the router for 10 s, and just after it a site answers 503: its alert
        comes within a few seconds, and the healthy monitors raise nothing."""
        kinds = [("Port", "tcp", "203.0.113.12:443"), ("Site", "http", "https://lab.test"), ("Ping", "ping", "203.0.113.10")]
        settings = {"interval": 3, "timeout": 2, "failuresBeforeAlert": 1}
        healthy = [monitor(f"{name} {copy}", kind, target, **settings) for copy in range(2) for name, kind, target in kinds]
        write_monitors(healthy + [monitor("Store", "http", "http://203.0.113.20:8080", **settings)], WEBHOOK)
        app = self.launch("-startTool", "monitor")
        everything = len(healthy) + 1
        app.find(f"{everything} of {everything} up")

        loss = ["nft add table inet loss", "nft 'add chain inet loss forward { type filter hook forward priority 0 ; }'",
                "nft add rule inet loss forward numgen random mod 2 0 drop"]
        run("on", "router1", "sh", "-c", " && ".join(loss))
        try:
            time.sleep(10)
        finally:
            run("on", "router1", "nft", "delete", "table", "inet", "loss")
        get("http://switch.test/status/503")
        failed = time.monotonic()
        self.assertEqual(self.events(1), [("down", "Store")])
        told = time.monotonic() - failed
        print(f"told {told:.1f} s after the site failed", file=sys.stderr)
        self.assertLess(told, 3 + 4)
        time.sleep(15)
        app.find(f" · {len(healthy)} up")
        self.assertEqual(self.events(1), [("down", "Store")])

    def test_a_refused_post_is_tried_again_and_an_up_follows_only_a_down_that_arrived(self):
        """A receiver refuses two posts: the down arrives later, and the up after it. Another refuses every post until
        Pelorin has quit: after the restart, the end of the outage is not posted either."""
        settings = {"interval": 3, "timeout": 2, "failuresBeforeAlert": 1}
        get("http://switch.test/close")
        write_monitors([monitor("Shop", "tcp", "203.0.113.20:8080", **settings)], "https://hooks.test/flaky/2")
        with self.launch("-startTool", "monitor"):
            began = time.monotonic()
            self.assertEqual(self.events(1), [("down", "Shop")])
            print(f"the down arrived {time.monotonic() - began:.1f} s after the start", file=sys.stderr)
            get("http://switch.test/open")
            self.assertEqual(self.events(2), [("down", "Shop"), ("up", "Shop")])
            self.assertEqual([post["event"] for post in self.posts], ["down", "up"])

        get("http://switch.test/close")
        self.posts = []
        write_monitors([monitor("Shop", "tcp", "203.0.113.20:8080", **settings)], "https://hooks.test/flaky/1000")
        with self.launch("-startTool", "monitor") as app:
            app.find("1 down")
            time.sleep(6)
        get("https://hooks.test/flaky/1000")
        get("http://switch.test/open")
        self.launch("-startTool", "monitor").find("1 of 1 up")
        time.sleep(5)
        self.assertEqual(self.events(0), [])
        # The desktop hears of both ends, each time.
        self.assertEqual([title for title, _ in self.notifications(4)], ["Shop is back up"] * 2 + ["Shop is down"] * 2)

    def test_where_the_probe_is_blocked_the_servers_that_answer_vouch_for_the_internet(self):
        """A network drops everything to the public resolvers: a server that stops answering is still told of."""
        for resolver in ("1.1.1.1", "8.8.8.8"):
            run("on", "router2", "ip", "route", "replace", "blackhole", resolver)
            self.addCleanup(run, "on", "router2", "ip", "route", "replace", resolver, "via", "203.0.113.10")
        settings = {"interval": 3, "timeout": 2, "failuresBeforeAlert": 1}
        write_monitors([monitor("Site", "http", "https://lab.test", **settings),
                        monitor("Hole", "tcp", "192.0.2.99:80", **settings)], WEBHOOK)
        began = time.monotonic()
        app = self.launch("-startTool", "monitor")
        self.assertEqual(self.events(1), [("down", "Hole")])
        print(f"told {time.monotonic() - began:.1f} s after the start", file=sys.stderr)
        app.find(" · 1 up")

    @staticmethod
    def connections_to(peer):
        """The local ports of this computer's TCP connections to an address and port in /proc's hexadecimal form."""
        lines = pathlib.Path("/proc/net/tcp").read_text().splitlines()[1:]
        return {fields[1] for fields in map(str.split, lines) if fields[2] == peer}

    def test_each_kind_goes_down_and_comes_back_with_one_alert_each(self):
        write_monitors([monitor("DNS", "dns", "shop.test"), monitor("Ping", "ping", "203.0.113.21", timeout=1),
                        monitor("Port", "tcp", "203.0.113.20:8080"), monitor("Site", "http", "http://203.0.113.20:8080")],
                       WEBHOOK)
        names = ["DNS", "Ping", "Port", "Site"]
        app = self.launch("-startTool", "monitor")
        app.find("4 of 4 up")

        get("http://switch.test/close")
        run("on", "server", "ip", "address", "del", "203.0.113.21/24", "dev", "eth0")
        self.assertEqual(self.events(4), [("down", name) for name in names])
        self.assertEqual(self.notifications(4), [
            ("DNS is down", "shop.test: No such name · Lab"), ("Ping is down", "203.0.113.21: No reply · Lab"),
            ("Port is down", "203.0.113.20:8080: Connection refused · Lab"),
            ("Site is down", "http://203.0.113.20:8080: Connection refused · Lab")])

        get("http://switch.test/open")
        run("on", "server", "ip", "address", "add", "203.0.113.21/24", "dev", "eth0")
        app.find("4 of 4 up")
        self.assertEqual(self.events(8), [(event, name) for event in ("down", "up") for name in names])
        self.assertEqual([title for title, _ in self.notifications(8)],
                         [f"{name} is {news}" for name in names for news in ("back up", "down")])

    def test_a_notification_is_plain_text_and_opens_the_page_and_the_launcher_counts(self):
        badges = self.enterContext(subprocess.Popen(["dbus-monitor", "interface=com.canonical.Unity.LauncherEntry"],
                                                    stdout=subprocess.PIPE, text=True))
        self.addCleanup(badges.terminate)
        badges.stdout.readline()
        write_monitors([monitor("Site", "http", "lab.test", keyword="<b>&")])
        app = self.launch("-startTool", "ping")
        app.wait_for_window("Ping")
        wait_for(lambda: run("dunstctl", "count", "displayed").strip() == "1", "the notification")
        run("dunstctl", "action", "0")
        app.wait_for_window("Infra Monitor")
        self.assertEqual(self.notifications(1), [("Site is down", "lab.test: “&lt;b&gt;&amp;” not found · Lab")])
        self.assertTrue(any(re.search(r"int64 1$", line) for line in badges.stdout))

    def test_without_internet_monitors_wait_and_nothing_is_raised(self):
        write_monitors([monitor("Site", "http", "http://203.0.113.20:8080", timeout=1, failuresBeforeAlert=1)], WEBHOOK)
        app = self.launch("-startTool", "monitor")
        app.find("1 of 1 up")
        for cut, mend in [(["on", "router1", "sysctl", "-w", "net.ipv4.ip_forward=0"],
                           ["on", "router1", "sysctl", "-w", "net.ipv4.ip_forward=1"]),
                          (["uplink", "down"], ["uplink", "up"])]:
            run(*cut)
            try:
                app.find("Waiting for network")
            finally:
                run(*mend)
            app.find("1 of 1 up")
        self.assertEqual(self.events(0), [])
        self.assertEqual([run("dunstctl", "count", where).strip() for where in ("displayed", "history")], ["0", "0"])

    def test_an_outage_that_outlasts_the_network_is_told_of_once_and_its_end_too(self):
        write_monitors([monitor("Port", "tcp", "203.0.113.20:8080", timeout=1, failuresBeforeAlert=1)], WEBHOOK)
        get("http://switch.test/close")
        app = self.launch("-startTool", "monitor")
        self.assertEqual(self.events(1), [("down", "Port")])
        run("uplink", "down")
        try:
            app.find("Waiting for network")
        finally:
            run("uplink", "up")
        app.find("1 down")
        get("http://switch.test/open")
        app.find("1 of 1 up")
        self.assertEqual(self.events(2), [("down", "Port"), ("up", "Port")])
        self.assertGreaterEqual(self.posts[-1]["downtime_seconds"], 15)
        self.assertEqual(len(self.notifications(2)), 2)

    def test_warnings_fire_once_and_states_survive_a_restart(self):
        shop = monitor("Shop", "tcp", "203.0.113.20:8080")
        site = monitor("Site", "http", "expiring.test", slowMs=1000, alertSlow=True)
        write_monitors([shop, site], WEBHOOK)
        get("http://switch.test/close")
        get("http://switch.test/delay/1.1")
        raised = [("certificate", "Site"), ("down", "Shop"), ("slow", "Site")]
        with Program(accessible=False):
            self.assertEqual(self.events(3), raised)

        status, history = plistlib.loads(STATUS.read_bytes()), plistlib.loads(HISTORY.read_bytes())
        self.assertEqual(status[shop["id"]], {"down": True, "slow": False, "since": history[shop["id"]][1]["date"],
                                              "downDeliveredTo": WEBHOOK})
        self.assertEqual(sorted(status[site["id"]]), ["certCheckedAt", "certExpiry", "certWarnedFor", "down", "slow"])
        self.assertEqual((status[site["id"]]["certExpiry"] - datetime.datetime.utcnow()).days, 5)
        self.assertEqual(history[shop["id"]][0] | {"date": 0}, {"date": 0, "ok": False, "message": "Connection refused"})
        self.assertGreater(history[site["id"]][0]["ms"], 1000)
        self.assertEqual([path.stat().st_mode & 0o777 for path in (DATA, DATA / "monitors.json", STATUS, HISTORY)],
                         [0o700, 0o600, 0o600, 0o600])

        self.launch("-startTool", "monitor").find("1 down")
        get("http://switch.test/open")
        get("http://switch.test/delay/0")
        self.assertEqual(self.events(5), raised + [("slow_recovered", "Site"), ("up", "Shop")])
        self.assertEqual(len(self.notifications(5)), 5)

    def test_after_a_kill_a_delivered_down_is_not_sent_again_and_the_results_before_it_stay(self):
        shop = monitor("Shop", "tcp", "203.0.113.20:8080", timeout=1, failuresBeforeAlert=1)
        write_monitors([shop], WEBHOOK)
        get("http://switch.test/close")

        def saved(path):
            with contextlib.suppress(FileNotFoundError):
                return plistlib.loads(path.read_bytes()).get(shop["id"])

        app = Program(accessible=False)
        self.addCleanup(app.kill)
        self.assertEqual(self.events(1), [("down", "Shop")])
        wait_for(lambda: (saved(STATUS) or {}).get("downDeliveredTo") == WEBHOOK, "the delivery in the status file")
        # Within a minute of the first result.
        wait_for(lambda: len((saved(HISTORY) or []) + (saved(RECENT) or [])) >= 3, "results on the disk", timeout=90)
        app.kill()
        kept = [result["date"] for result in (saved(HISTORY) or []) + (saved(RECENT) or [])]

        with Program(accessible=False):
            # Some checks that fail, each of which would raise the down again had it been forgotten.
            time.sleep(4)
            get("http://switch.test/open")
            self.assertEqual(self.events(2), [("down", "Shop"), ("up", "Shop")])
        self.assertLessEqual(set(kept), {result["date"] for result in saved(HISTORY)})

    def test_a_kill_during_a_save_leaves_the_previous_file(self):
        monitors = [monitor(str(number), "ping", "server.test", paused=True) for number in range(200)]
        write_monitors(monitors)
        write_day_of_history(monitors)
        before = HISTORY.read_bytes()
        app = Program("-startTool", "monitor")
        self.addCleanup(app.kill)
        app.find("200")

        def is_writing():
            with contextlib.suppress(OSError):
                return any(file.readlink().parent == DATA and file.stat().st_size > 1 << 20
                           for file in pathlib.Path(f"/proc/{app.process.pid}/fd").iterdir())

        app.process.terminate()
        wait_for(is_writing, "the save", pause=0.001)
        app.kill()
        self.assertEqual(HISTORY.read_bytes(), before)


if __name__ == "__main__":
    unittest.main()
