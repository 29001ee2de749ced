"""The monitor's webhook posts where the receiver is slow to answer, or its computer loses what is sent to it."""

import datetime
import subprocess
import sys
import time
import unittest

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


if __name__ == "__main__":
    unittest.main()
