"""What Pelorin reads while nobody can see its window."""

import re
import subprocess
import sys
import time
import unittest

from desktop import Scenario, wait_for, write_settings
from windows import placed_window

HOLD_A_CONNECTION = "import socket, sys; connection = socket.create_connection(('1.1.1.1', 443)); sys.stdin.read()"


class Visibility(Scenario):
    def setUp(self):
        super().setUp()
        write_settings(showInDock=False)
        self.holders = []
        self.addCleanup(self.close_connections)

    def open_connection(self):
        self.holders.append(subprocess.Popen([sys.executable, "-c", HOLD_A_CONNECTION], stdin=subprocess.PIPE))

    def close_connections(self):
        for holder in self.holders:
            holder.stdin.close()
            holder.wait()

    def test_a_covered_window_stops_reading_connections_until_it_is_uncovered(self):
        app = self.launch("-startTool", "network")
        app.wait_for_window("Network Monitor")

        def holders():
            """The rows of the processes that hold connections for this test."""
            return sum(1 for text in app.texts() if re.fullmatch(r"python3[\d.]*, \d+", text))

        self.open_connection()
        wait_for(lambda: holders() == 1, "the first connection")
        with placed_window("Cover", 0, 0, 1440, 960):
            # Time for a reading that began before the cover to end, also on a busy machine.
            time.sleep(3)
            self.open_connection()
            # A page that reads shows a new connection within its pause of a second; a covered one rests.
            time.sleep(4)
            self.assertEqual(holders(), 1)
        started = time.monotonic()
        wait_for(lambda: holders() == 2, "the page to read again")
        # Soon after the cover goes, which on a loaded desktop has taken up to 5 s.
        self.assertLess(time.monotonic() - started, 10)


if __name__ == "__main__":
    unittest.main()
