"""Stands in for NetworkManager on the sandbox's system bus, with eth0 as a Wi-Fi interface and two VPN profiles."""

import subprocess
import sys

import dbus
import dbusmock

NAME = "org.freedesktop.NetworkManager"
ACTIVATED, WPA2_AND_WPA3 = 100, 0x500

server = subprocess.Popen(["setpriv", "--pdeathsig", "KILL", sys.executable, "-m", "dbusmock", "--system",
                           "--template", "networkmanager"], stdout=subprocess.DEVNULL)
dbusmock.DBusTestCase.wait_for_bus_object(NAME, "/org/freedesktop", system_bus=True)
bus = dbus.SystemBus()
mock = dbus.Interface(bus.get_object(NAME, "/org/freedesktop"), dbusmock.MOCK_IFACE)

device = mock.AddWiFiDevice("radio", "eth0", ACTIVATED)
point = mock.AddAccessPoint(device, "point", "Harbour <b>5</b>", "02:00:00:77:00:01", 2, 5745, 866700, 80, 0x100)
profile = mock.AddWiFiConnection(device, "harbour", "Harbour <b>5</b>", "wpa-psk")
mock.AddActiveConnection([device], profile, point, "harbour", 2)
mock.SetProperty(point, NAME + ".AccessPoint", "RsnFlags", dbus.UInt32(WPA2_AND_WPA3))
radio = dbus.Interface(bus.get_object(NAME, device), dbusmock.MOCK_IFACE)
radio.AddProperties(NAME + ".Device.Wireless", {"ActiveAccessPoint": dbus.ObjectPath(point)})
radio.UpdateProperties(NAME + ".Device.Wireless", {"Bitrate": dbus.UInt32(866700)})

settings = dbus.Interface(bus.get_object(NAME, "/org/freedesktop/NetworkManager/Settings"), NAME + ".Settings")
for name, kind in [("Office", "vpn"), ("Home", "wireguard")]:
    settings.AddConnection({"connection": {"id": name, "type": kind, "interface-name": "wg0"}})

print("ready", flush=True)
server.wait()
