"""The diagnostics tools in the real window."""

import unittest

from desktop import Scenario, key, run, type_text, wait_for


def connects_to(address):
    return run("ss", "-Htn", "dst", address)


class Diagnostics(Scenario):
    def submit(self, text):
        key("ctrl+f")
        type_text(text)
        key("Return")

    def test_pages_are_restarted_and_left_while_their_probes_are_out(self):
        app = self.launch("-startTool", "ping", "-q", "server.test")
        app.find("server.test (203.0.113.10)")
        self.submit("blackhole.test")
        app.find("100%")

        app.click("Traceroute")
        app.find("Trace the route to a host")
        app.click("8.8.8.8")
        app.find("AS64500 Example Hosting")
        self.submit("blackhole.test")
        app.find("No reply")

        app.click("Port Scanner")
        app.click("1 – 1024")
        self.submit("blackhole.test")
        wait_for(lambda: connects_to("192.0.2.99"), "the scan to begin")

        app.click("Subnet Calculator")
        app.find("192.168.77.0/24")
        wait_for(lambda: not connects_to("192.0.2.99"), "the scan to end", timeout=10)

    def test_leaving_the_client_closes_its_session(self):
        app = self.launch("-startTool", "socket", "-socketHost", "server.test", "-socketPort", "7000")
        app.click("Connect")
        app.find("Connected.")
        app.click("Message")
        type_text("stall <b>hello</b>")
        key("Return")
        app.find("<b>hello</b>  (12 B)")

        app.click("Ping")
        wait_for(lambda: not run("ss", "-Htn", "state", "established", "dport", "7000"), "the session to end")
        app.click("TCP / UDP Client")
        app.find("No session yet")


if __name__ == "__main__":
    unittest.main()
