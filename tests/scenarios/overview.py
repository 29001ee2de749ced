import subprocess
import unittest

from desktop import Scenario, click_item, key, run, type_text, wait_for, write_settings

# Holds a tap device open, so that it has a carrier, as a VPN's program does.
TAP_HOLDER = ("import fcntl, os, signal, struct; fcntl.ioctl(os.open('/dev/net/tun', os.O_RDWR), 0x400454ca, "
              "struct.pack('16sH', b'tap7', 0x1002)); print(flush=True); signal.pause()")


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
        app.find("Not connected")
        run("uplink", "up")
        app.click("198.51.100.1")
        wait_for(lambda: run("sh", "-c", "xclip -o -selection clipboard 2>&1; true") == "198.51.100.1", "the copy")

    def test_a_tap_tunnel_is_the_vpn_everywhere(self):
        write_settings(showInDock=True)
        run("on", "client", "ip", "tuntap", "add", "tap7", "mode", "tap")
        self.addCleanup(run, "on", "client", "ip", "link", "delete", "tap7")
        holder = subprocess.Popen(["on", "client", "python3", "-c", TAP_HOLDER], stdout=subprocess.PIPE)
        self.addCleanup(holder.wait)
        self.addCleanup(holder.terminate)
        holder.stdout.readline()
        run("on", "client", "sh", "-c", "ip link set tap7 up && ip route add 0.0.0.0/1 dev tap7")
        app = self.launch()
        # The card of this computer, the drop-down's title and the traffic of the Network Monitor.
        wait_for(lambda: "Connection" in app.texts() and "VPN" in app.texts(), lambda: f"VPN among {app.texts()}")
        self.assertNotIn("Ethernet", app.texts())
        click_item(app, "Pelorin: upload")
        wait_for(lambda: app.texts().count("VPN") >= 2, lambda: f"the drop-down's VPN among {app.texts()}")
        key("Escape")
        app.click("Network Monitor")
        app.find("Live Traffic · VPN")
        self.assertNotIn("Ethernet", app.texts())

    def test_a_map_without_tiles_says_why(self):
        app = self.launch("-endpoint.mapTiles", "nowhere.test")
        app.find("The map couldn't be loaded")
        app.find("© OpenStreetMap contributors")
        run("Pelorin", "pelorin://ip?q=203.0.113.10")
        app.wait_for_window("IP Checker")
        wait_for(lambda: app.texts().count("The map couldn't be loaded") == 1, "the map of the address")
        self.addCleanup(run, "uplink", "up")
        run("uplink", "down")
        app.find("Map unavailable offline")
        app.find("© OpenStreetMap contributors")

    def test_demo(self):
        app = self.launch("-demo")
        wait_for_all(app, ["104.28.211.7", "VPN / Proxy", "192.168.1.24", "Local IPv6 (+1)"])
        app.click("Network Monitor")
        app.click("Expand All")
        wait_for_all(app, ["Processes & Connections (4)", "31.2 KB/s", "TCP imap.example.org:993"])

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
