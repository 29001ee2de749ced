import unittest

from desktop import Scenario, key, run, type_text, wait_for


def geolocation_says(status):
    run("curl", "-s", "-d", '{"status": "%s"}' % status, "http://ip-api.com/own")


def wait_for_all(app, texts):
    wait_for(lambda: set(texts) <= set(app.texts()), lambda: f"{texts} among {app.texts()}")


class Overview(Scenario):
    def test_follows_the_connection(self):
        geolocation_says("fail")
        self.addCleanup(geolocation_says, "success")
        self.addCleanup(run, "uplink", "up")
        app = self.launch()
        app.find("Couldn't reach the lookup service")
        geolocation_says("success")
        key("ctrl+r")
        wait_for_all(app, ["198.51.100.1", "Berlin, Germany", "Sandbox Telecom · AS64496 Sandbox Telecom", "Ethernet",
                           "192.168.77.10", "2001:db8:77::10", "Infra Monitor: Set up, Watch your services", "Add Monitor"])
        self.assertNotIn("VPN / Proxy", app.texts())

        run("uplink", "down")
        app.find("You're offline")
        app.wait_until_gone("192.168.77.10")
        run("uplink", "up")
        app.click("198.51.100.1")
        wait_for(lambda: run("sh", "-c", "xclip -o -selection clipboard 2>&1; true") == "198.51.100.1", "the copy")

    def test_demo(self):
        app = self.launch("-demo")
        wait_for_all(app, ["104.28.211.7", "VPN / Proxy", "192.168.1.24", "Local IPv6 (+1)"])
        app.click("Network Monitor")
        app.click("Expand All")
        wait_for_all(app, ["Processes & Connections (4)", "386 KB/s", "TCP imap.example.org:993"])

    def test_search_and_quick_actions_open_their_tools(self):
        app = self.launch()
        app.click("Check a domain or IP")
        type_text(" 203.0.113.10 \n")
        app.wait_for_window("IP Checker")
        app.click("Overview")
        app.click("Ping 1.1.1.1")
        app.wait_for_window("Ping")
        app.find("Stop")


if __name__ == "__main__":
    unittest.main()
