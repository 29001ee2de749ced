"""Test hosts on the client's subnet. As a program: `python3 -m lan OCTET…` plugs them in."""

import os
import pathlib
import subprocess
import sys
import tempfile

from desktop import run, wait_for

AVAHI = """[server]
host-name={name}
use-ipv6=no
enable-dbus={on_bus}
[wide-area]
enable-wide-area=no
"""


def plug(octet):
    """Makes the host `hostOCTET` with the addresses 192.168.77.OCTET and 02:00:00:77:01:OCTET."""
    name = f"host{octet}"
    run("on", "client", "sh", "-ec", f"""
        [ ! -e /run/netns/{name} ] || exit 0
        ip netns add {name}
        ip -n {name} link add eth0 address 02:00:00:77:01:{octet:02x} type veth peer name {name} netns router1
        ip -n router1 link set {name} master lan up
        ip -n {name} address add 192.168.77.{octet}/24 broadcast + dev eth0
        ip -n {name} link set eth0 up""")
    return name


class Avahi:
    """An avahi-daemon on a host, announcing services given as name=[types]. Only the client's is on the system bus."""

    def __init__(self, host, services={}):
        # In the sandbox's own memory, which nothing outlives, since a test may kill the process that holds this.
        self.folder = tempfile.TemporaryDirectory(dir=os.environ["PELORIN_SANDBOX"])
        folder = pathlib.Path(self.folder.name)
        (folder / "services").mkdir()
        (folder / "avahi-daemon.conf").write_text(AVAHI.format(name=host, on_bus="yes" if host == "client" else "no"))
        for index, (name, types) in enumerate(services.items()):
            listed = "".join(f"<service><type>{kind}</type><port>9000</port></service>" for kind in types)
            (folder / f"services/{index}.service").write_text(f"<service-group><name>{name}</name>{listed}</service-group>")

        # It insists on a user of its own and on its fixed folders, and the machine may have no /etc/avahi.
        log = folder / "log"
        self.process = subprocess.Popen(["on", host, "unshare", "--mount", "sh", "-ec", f"""
            mkdir -p /run/avahi-daemon
            mount -t tmpfs tmpfs /run/avahi-daemon
            cover-etc avahi passwd group
            mkdir /etc/avahi
            mount --bind {folder} /etc/avahi
            echo avahi:x:0:0::/:/bin/false >/etc/passwd
            echo avahi:x:0: >/etc/group
            exec avahi-daemon --no-drop-root --no-chroot --no-rlimits 2>{log}"""])

        def said():
            return log.read_text() if log.exists() else ""

        wait_for(lambda: "startup complete" in said() and said().count("successfully established") == len(services),
                 lambda: "avahi-daemon:\n" + said())

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.process.kill()
        self.process.wait()
        self.folder.cleanup()


if __name__ == "__main__":
    for argument in sys.argv[1:]:
        plug(int(argument))
