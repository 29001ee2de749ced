"""Switches tools in the middle of their work while the link flaps, for PELORIN_MINUTES (10), then quits while a
resolver hangs."""

import itertools
import os
import time

from desktop import Program, report, run

LINKS = ["ping?q=server.test", "trace?q=8.8.8.8", "overview", "ports?q=blackhole.test", "domain?q=example.com", "lan",
         "speed?q=go", "network", "dns?q=records.test", "whois?q=example.com", "monitor", "ip?q=203.0.113.10", "device",
         "trace?q=blackhole.test", "security", "ping?q=name.stuck.test", "location", "socket", "subnet?q=10.0.0.0/8"]
MINUTES = float(os.environ.get("PELORIN_MINUTES", 10))


def count(folder):
    return len(os.listdir(f"/proc/{pelorin.process.pid}/{folder}"))


with Program(accessible=False) as pelorin:
    pelorin.wait_for_window("Overview")
    steps = enumerate(itertools.cycle(LINKS))
    slowest = 0
    for fifth in range(1, 6):
        end = time.monotonic() + MINUTES * 12
        samples = []
        while time.monotonic() < end:
            step, link = next(steps)
            start = time.monotonic()
            run("dbus-send", "--print-reply", "--dest=org.pelorin.Pelorin", "/org/pelorin/Pelorin",
                "org.pelorin.Pelorin.Open", "array:string:pelorin://" + link)
            slowest = max(slowest, time.monotonic() - start)
            if step % 23 in (17, 22):
                run("uplink", "down" if step % 23 == 17 else "up")
            time.sleep([0.05, 0.3, 1, 0.15, 2.5][step % 5])
            samples.append((pelorin.pss_megabytes(), count("task"), count("fd")))
        for what, unit, values in zip(("memory", "threads", "descriptors"), ("MB PSS", "", ""), zip(*samples)):
            report(f"{what}, mean up to minute {MINUTES * fifth / 5:g}", sum(values) / len(values), unit, "level")
    report(f"slowest answer in {step + 1} switches", slowest, "s", "no hang")

    run("uplink", "up")
    run("Pelorin", "pelorin://ping?q=last.stuck.test")
    time.sleep(0.5)
    start = time.monotonic()
    pelorin.quit()
    report("quitting while the resolver hangs", time.monotonic() - start, "s", "1")
