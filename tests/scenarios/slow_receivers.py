"""The monitor's webhook posts where the receiver is slow to answer, or its computer loses what is sent to it."""

import datetime
import os
import subprocess
import sys
import time
import unittest
import unittest.mock
import urllib.request

from desktop import run
from monitor_alerts import WEBHOOK, AlertsScenario, get
from monitors import monitor, write_monitors


class SlowReceivers(AlertsScenario):
    def test_a_receiver_that_gets_no_large_packet_for_a_minute_gets_the_down_once_and_the_up_after_it(self):
        """The receiver's computer drops every packet of 700 bytes or more for a minute, which lets the handshake pass
        and loses each post, while a monitor goes down: the down arrives after the minute, telling when it happened,
        and the up after it."""
        settings = {"interval": 3, "timeout": 2, "failuresBeforeAlert": 1}
        # A name that makes each post larger than the packets that pass.
        name = ("The shop in the old town by the bridge, whose owner wants to hear of each outage at once, by day and by "
                "night, wherever she is")
        write_monitors([monitor(name, "tcp", "203.0.113.20:8080", **settings)], WEBHOOK)
        with self.launch("-startTool", "monitor") as app:
            app.find("1 of 1 up")
            drop = ["nft add table inet large", "nft 'add chain inet large input { type filter hook input priority 0 ; }'",
                    "nft add rule inet large input ip daddr 203.0.113.10 meta length ge 700 counter drop"]
            run("on", "server", "sh", "-c", " && ".join(drop))
            self.addCleanup(subprocess.run, ["on", "server", "nft", "delete", "table", "inet", "large"],
                            stderr=subprocess.DEVNULL)
            dropping = time.monotonic()
            get("http://switch.test/close")
            closed = datetime.datetime.now(datetime.timezone.utc)
            app.find("1 down")
            time.sleep(60 - (time.monotonic() - dropping))
            self.assertEqual(self.events(0), [])
            dropped = run("on", "server", "nft", "list", "table", "inet", "large")
            run("on", "server", "nft", "delete", "table", "inet", "large")
            ended = time.monotonic()
            self.assertNotRegex(dropped, r"packets 0 ")
            self.assertEqual(self.events(1, timeout=200), [("down", name)])
            print(f"the down arrived {time.monotonic() - ended:.1f} s after the drop ended", file=sys.stderr)
            told = datetime.datetime.fromisoformat(self.posts[0]["timestamp"]) - closed
            self.assertLess(abs(told.total_seconds()), 3 + 2 + 2)
            get("http://switch.test/open")
            app.find("1 of 1 up")
            self.assertEqual(self.events(2), [("down", name), ("up", name)])
            # Past the time in which a second try of either would have come.
            time.sleep(25)
            self.assertEqual([post["event"] for post in self.posts], ["down", "up"])

    def test_a_receiver_that_answers_late_gets_the_down_once_and_the_up_after_it(self):
        """The receiver takes each post at once and answers only after 20 s, when Pelorin has stopped waiting."""
        settings = {"interval": 3, "timeout": 2, "failuresBeforeAlert": 1}
        write_monitors([monitor("Shop", "tcp", "203.0.113.20:8080", **settings)], "https://hooks.test/slow/20")
        get("http://switch.test/close")
        with self.launch("-startTool", "monitor") as app:
            self.assertEqual(self.events(1), [("down", "Shop")])
            get("http://switch.test/open")
            app.find("1 of 1 up")
            self.assertEqual(self.events(2, timeout=60), [("down", "Shop"), ("up", "Shop")])
            # Past the time in which a second try of either would have come.
            time.sleep(45)
            self.assertEqual([post["event"] for post in self.posts], ["down", "up"])
            down, up = (datetime.datetime.fromisoformat(post["timestamp"]) for post in self.posts)
            self.assertGreater(up, down)

    def test_on_a_slow_link_that_loses_packets_the_receiver_gets_the_down_once_and_the_up_once(self):
        """Every round trip takes 2.5 s longer and one packet in ten is lost on the way, also to the receiver, while a
        server stops and starts again: the receiver gets the down and then the up, once each, telling when each
        happened."""
        interval = 10
        settings = {"interval": interval, "timeout": 10, "failuresBeforeAlert": 1}
        write_monitors([monitor("Shop", "tcp", "203.0.113.20:8080", **settings)], WEBHOOK)
        # The sandbox's resolver gives up after 2 s, sooner than an answer can come.
        self.enterContext(unittest.mock.patch.dict(os.environ, {"RES_OPTIONS": "timeout:8 attempts:1"}))
        self.addCleanup(run, "delay", "off")
        run("delay", "2.5")
        loss = ["nft add table inet loss", "nft 'add chain inet loss forward { type filter hook forward priority 0 ; }'",
                "nft add rule inet loss forward numgen random mod 10 0 drop"]
        run("on", "router1", "sh", "-c", " && ".join(loss))
        self.addCleanup(run, "on", "router1", "nft", "delete", "table", "inet", "loss")

        def switch(action):
            # By its address, as this program's own resolver would give up.
            get(urllib.request.Request(f"http://203.0.113.10/{action}", headers={"Host": "switch.test"}))
            return datetime.datetime.now(datetime.timezone.utc)

        with self.launch("-startTool", "monitor") as app:
            app.find("1 of 1 up", timeout=60)
            closed = switch("close")
            app.find("1 down", timeout=60)
            self.assertEqual(self.events(1, timeout=150), [("down", "Shop")])
            opened = switch("open")
            app.find("1 of 1 up", timeout=60)
            self.assertEqual(self.events(2, timeout=150), [("down", "Shop"), ("up", "Shop")])
            arrived = datetime.datetime.now(datetime.timezone.utc)
            # Past the time in which a second try of either would have come.
            time.sleep(45)
            self.assertEqual([post["event"] for post in self.posts], ["down", "up"])
            down, up = (datetime.datetime.fromisoformat(post["timestamp"]) for post in self.posts)
            # Raised by the first check after each change, however late the post arrived.
            for change, told in ((closed, down), (opened, up)):
                self.assertLess(abs((told - change).total_seconds()), interval + 10 + 2)
            print(f"the down told {(down - closed).total_seconds():.0f} s after the server stopped, the up "
                  f"{(up - opened).total_seconds():.0f} s after it started; both arrived within "
                  f"{(arrived - closed).total_seconds():.0f} s", file=sys.stderr)


if __name__ == "__main__":
    unittest.main()
