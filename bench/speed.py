"""The speed test against nginx, on shaped links and on the bare one."""

import pathlib
import subprocess

from desktop import report, run, write_settings

SERVER = pathlib.Path(__file__).resolve().parent.parent / "tests/diagnostics/speed_server.sh"
# The shaper counts whole Ethernet frames, of which this much is payload.
PAYLOAD_SHARE = 1448 / 1514


def measure():
    words = run("Pelorin", "action", "speed-test").split()
    return {"download": float(words[1]), "upload": float(words[4])}


def shape(*rule):
    for router, link in (("router1", "wan"), ("router2", "inner")):
        run("on", router, "tc", "qdisc", "replace", "dev", link, "root", *rule)


write_settings(**{"endpoint.speedTest": "nginx.test"})
with subprocess.Popen(["on", "server", SERVER], stdin=subprocess.PIPE, stdout=subprocess.PIPE) as nginx:
    nginx.stdout.readline()
    report("download, unshaped", measure()["download"] / 1000, "Gbit/s", "at least 4")
    for megabits in (5, 100, 1000):
        shape("tbf", "rate", f"{megabits}mbit", "burst", str(max(16_000, megabits * 1000)), "latency", "50ms")
        for direction, speed in measure().items():
            share = 100 * speed / (megabits * PAYLOAD_SHARE)
            report(f"{direction} at {megabits} Mbit/s, of what the link carries", share, "%", "95 to 105")
