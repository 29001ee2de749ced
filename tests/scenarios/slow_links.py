"""The monitor's alerts where the way to the internet is slow or lossy."""

import datetime
import os
import sys
import time
import unittest
import unittest.mock

from desktop import run
from monitor_alerts import WEBHOOK, AlertsScenario
from monitors import monitor, write_monitors


class SlowLinks(AlertsScenario):
    def test_on_a_slow_link_a_silent_server_is_told_of_and_those_that_answer_raise_nothing(self):
        """Every round trip takes 1.2 s, and then 3 s, longer: a port, a site and a host that fall silent are told of
        within two intervals and the probe's own time, and those that answer raise nothing before, during or after."""
        interval = 30
        settings = {"interval": interval, "timeout": 10, "failuresBeforeAlert": 1}
        # The site's name is looked up first, which takes a round trip more.
        healthy = [monitor("Port", "tcp", "203.0.113.12:443", **settings),
                   monitor("Site", "http", "http://lab.test", **settings | {"timeout": 15}),
                   monitor("Ping", "ping", "203.0.113.10", **settings)]
        silent = [monitor("Shop", "tcp", "203.0.113.20:8080", **settings),
                  monitor("Store", "http", "http://203.0.113.20:8080", **settings),
                  monitor("Host", "ping", "203.0.113.20", **settings)]
        everything = healthy + silent
        write_monitors(everything, WEBHOOK)
        # The sandbox's resolver gives up after 2 s, where the system's own default waits 5 s: Pelorin's waits longer.
        self.enterContext(unittest.mock.patch.dict(os.environ, {"RES_OPTIONS": "timeout:8 attempts:1"}))
        self.addCleanup(run, "delay", "off")
        for seconds in ("1.2", "3"):
            run("delay", seconds)
            self.posts = []
            with self.launch("-startTool", "monitor") as app:
                app.find(f"{len(everything)} of {len(everything)} up", timeout=60)
                # Long enough for probes of several checks each.
                time.sleep(2 * interval)
                app.find(f"{len(everything)} of {len(everything)} up")
                self.silence("203.0.113.20")
                silenced = datetime.datetime.now(datetime.timezone.utc)
                # The probe: one connection, then three at once.
                probe = 2 * float(seconds)
                # The posts take four round trips more.
                self.assertEqual(self.events(3, timeout=2 * interval + 2 * probe + 8 * float(seconds) + 10),
                                 [("down", "Host"), ("down", "Shop"), ("down", "Store")])
                # Each post tells when its alert was raised, to the second.
                told = sorted((datetime.datetime.fromisoformat(post["timestamp"]) - silenced).total_seconds()
                              for post in self.posts)
                seconds_told = ", ".join(f"{each:.0f}" for each in told)
                print(f"with {seconds} s of delay, the silent monitors told of after {seconds_told} s", file=sys.stderr)
                self.assertLess(told[-1], 2 * interval + probe + 1)
                self.speak()
                self.assertEqual(self.events(6, timeout=interval + 20),
                                 [(event, name) for event in ("down", "up") for name in ("Host", "Shop", "Store")])
                app.find(f"{len(everything)} of {len(everything)} up")
                time.sleep(interval)
                self.assertEqual(len(self.events(6)), 6)

    def test_under_lasting_loss_a_silent_server_is_told_of_after_a_while_and_says_so(self):
        """Half the packets are dropped behind the router for minutes, and a server is silent all the while: it is told
        of after two minutes, with the loss named; those that answer now and then raise nothing."""
        settings = {"interval": 10, "timeout": 10, "failuresBeforeAlert": 1}
        healthy = [monitor("Port", "tcp", "203.0.113.12:443", **settings),
                   monitor("Ping", "ping", "203.0.113.11", **settings)]
        write_monitors(healthy + [monitor("Shop", "tcp", "203.0.113.20:8080", **settings)], WEBHOOK)
        app = self.launch("-startTool", "monitor")
        app.find("3 of 3 up")
        # Not the way to the resolver and the receiver, which this test asks too.
        loss = ["nft add table inet loss", "nft 'add chain inet loss forward { type filter hook forward priority 0 ; }'",
                "nft add rule inet loss forward ip saddr != 203.0.113.10 ip daddr != 203.0.113.10 numgen random mod 2 0 "
                "drop"]
        run("on", "router1", "sh", "-c", " && ".join(loss))
        self.addCleanup(run, "on", "router1", "nft", "delete", "table", "inet", "loss")
        self.silence("203.0.113.20")
        silenced = time.monotonic()
        app.find("Waiting for network", timeout=60)
        self.assertEqual(self.events(1, timeout=180), [("down", "Shop")])
        told = time.monotonic() - silenced
        print(f"under 50 % loss, the silent server told of after {told:.1f} s", file=sys.stderr)
        self.assertGreater(told, 120)
        self.assertIn("while the network was losing packets", self.posts[0]["message"])
        time.sleep(20)
        self.assertEqual(self.events(1), [("down", "Shop")])


if __name__ == "__main__":
    unittest.main()
