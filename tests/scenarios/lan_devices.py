import subprocess
import unittest

from desktop import Program, Scenario, key, run, type_text
from lan import Avahi, plug

# Prints the port and the bytes of every datagram but those of the sweep.
SLEEPER = """
import select, socket
sockets = [socket.socket(type=socket.SOCK_DGRAM) for _ in range(2)]
for listening, port in zip(sockets, (9, 7)):
    listening.bind(("", port))
print("ready")
while readable := select.select(sockets, [], [], 30)[0]:
    if len(data := readable[0].recv(999)) > 1:
        print(readable[0].getsockname()[1], data.hex())
"""


class LanDevices(Scenario):
    def expect_magic_packets(self, sleeper, mac):
        packet = "ff" * 6 + mac * 16
        received = sorted(sleeper.stdout.readline().strip() for _ in range(4))
        self.assertEqual(received, [f"7 {packet}"] * 2 + [f"9 {packet}"] * 2)

    def test_lists_hosts_and_the_services_they_announce(self):
        announced = {"Living Room": ["_airplay._tcp", "_raop._tcp"], "attic": ["_ipp._tcp", "_printer._tcp", "_ftp._tcp"]}
        plug(21)
        with Avahi("client"), Avahi(plug(20), announced):
            app = self.launch("-startTool", "lan")
            for text in ["Devices on 192.168.77.0/24 (4)", "AirPlay · AirPlay audio", "Printer"]:
                app.find(text)
        shown = app.texts()
        for ip, mac, note in [("1", "00:01", "Likely router"), ("10", "00:10", "This computer"), ("20", "01:14", ""),
                              ("21", "01:15", "")]:
            row = shown.index("192.168.77." + ip)
            cells = ["02:00:00:77:" + mac, "eth0"] + ([note] if note else [])
            self.assertEqual(shown[row + 1 : row + 1 + len(cells)], cells)
        self.assertEqual(shown.count("This computer"), 1)
        self.assertLess(shown.index("Living Room"), shown.index("attic"))

        app.click("02:00:00:77:01:14")
        app.click("192.168.77.21", button=3)
        app.click("Add to Infra Monitor…")
        app.click("Add", "push button")
        app.find("Monitors")
        app.find("192.168.77.21")
        self.assertEqual(run("xclip", "-o", "-selection", "clipboard"), "02:00:00:77:01:14")

    def test_wakes_a_host_and_remembers_it(self):
        sleeper = self.enterContext(subprocess.Popen(["on", plug(20), "python3", "-uc", SLEEPER], text=True,
                                                     stdout=subprocess.PIPE))
        self.addCleanup(sleeper.kill)
        sleeper.stdout.readline()

        with Program("-startTool", "lan") as app:
            app.click("192.168.77.20", button=3)
            app.click("Wake (Wake-on-LAN)")
            self.expect_magic_packets(sleeper, "020000770114")

            app.click("Wake on LAN")
            app.click("Wake by MAC Address…")
            app.find("MAC address")
            type_text("3C-22-FB-12-34\n-56\tOffice\n")
            self.expect_magic_packets(sleeper, "3c22fb123456")

        app = self.launch("-startTool", "lan")
        app.click("Wake on LAN")
        app.find("192.168.77.20  02:00:00:77:01:14")
        app.click("Office  3c:22:fb:12:34:56")
        self.expect_magic_packets(sleeper, "3c22fb123456")
        app.click("Wake on LAN")
        app.click("Forget Saved Devices")
        app.click("Wake on LAN")
        app.find("Wake by MAC Address…")
        self.assertNotIn("Forget Saved Devices", app.texts())
        key("Escape")

    def test_the_demo_shows_its_sample_network_without_a_packet_to_the_real_one(self):
        plug(21)
        # What an earlier sweep found is forgotten, so that only one of this run could bring the host back.
        run("on", "client", "ip", "neigh", "flush", "all")
        app = self.launch("-demo", "-startTool", "lan")
        app.find("Devices on 192.168.1.0/24 (6)")
        shown = app.texts()
        for ip, note in [("1", "Likely router"), ("24", "This computer")]:
            row = shown.index("192.168.1." + ip)
            self.assertEqual(shown[row + 2 : row + 4], ["wlp0s20f3", note])
        app.find("Living Room TV")
        self.assertNotIn("192.168.77.21", run("ip", "neigh"), "A sweep of the real subnet found the host.")


if __name__ == "__main__":
    unittest.main()
