"""The zone, served as plain DNS for the system's resolver and as JSON over HTTPS."""

import asyncio
import ipaddress
import struct

from services import address, record, site, zone
from services.web import Response

TYPES = {"A": 1, "NS": 2, "CNAME": 5, "SOA": 6, "PTR": 12, "MX": 15, "TXT": 16, "AAAA": 28, "SRV": 33, "DS": 43,
         "DNSKEY": 48, "CAA": 257}
RESOLVERS = {"dns.google": "8.8.8.8", "cloudflare-dns.com": "1.1.1.1", "dns.nextdns.io": "203.0.113.10",
             "dns.adguard-dns.com": "203.0.113.10"}

# (resolver, name, type): what that resolver says in place of the zone.
outdated = {}


def hostile(name, wanted):
    """Answers over HTTPS, made when asked: more records than a page can show, and one record of a megabyte."""
    if name == "many.records.test" and wanted in ("A", "ANY"):
        return [(name, "A", str(ipaddress.ip_address(0x0A000000 + n)), 60) for n in range(200_000)]
    if name == "long.records.test" and wanted in ("TXT", "ANY"):
        return [(name, "TXT", '"' + "x" * 1_000_000 + '"', 60)]
    return []


def answers(name, wanted):
    """(owner, type, data, ttl) for a question, aliases followed."""
    found = []
    for kind, data, ttl in zone.get(name.lower().rstrip("."), []):
        if kind == wanted or wanted == "ANY":
            found.append((name, kind, data, ttl))
        elif kind == "CNAME":
            found += [(name, kind, data, ttl), *answers(data.rstrip("."), wanted)]
    return found


def wire_name(name):
    return b"".join(bytes([len(label)]) + label.encode() for label in name.rstrip(".").split(".")) + b"\0"


class Resolver(asyncio.DatagramProtocol):
    """Answers A, AAAA and PTR questions. Names under stuck.test get no answer at all."""

    def connection_made(self, transport):
        self.transport = transport

    def datagram_received(self, packet, sender):
        labels, at = [], 12
        while packet[at]:
            labels.append(packet[at + 1:at + 1 + packet[at]].decode("latin-1"))
            at += packet[at] + 1
        name = ".".join(labels).lower()
        if name.endswith("stuck.test"):
            return
        wanted = {1: "A", 12: "PTR", 28: "AAAA"}.get(struct.unpack_from("!H", packet, at + 1)[0])
        found = answers(name, wanted)
        reply = packet[:2] + struct.pack("!5H", 0x8180 if name in zone else 0x8183, 1, len(found), 0, 0)
        reply += packet[12:at + 5]
        for owner, kind, data, ttl in found:
            body = ipaddress.ip_address(data).packed if kind in ("A", "AAAA") else wire_name(data)
            reply += wire_name(owner) + struct.pack("!HHIH", TYPES[kind], 1, ttl, len(body)) + body
        self.transport.sendto(reply, sender)


for host, at in RESOLVERS.items():
    address(host, at)


@site(*RESOLVERS)
async def over_https(request):
    name = request.query.get("name", "")
    wanted = request.query.get("type", "A")
    old = outdated.get((request.host, name, wanted))
    found = [{"name": owner + ".", "type": TYPES[kind], "TTL": ttl, "data": data}
             for owner, kind, data, ttl in ([(name, wanted, old, 42)] if old else
                                            hostile(name.lower(), wanted) or answers(name, wanted))]
    return Response({"Status": 0 if name.lower() in zone else 3, **({"Answer": found} if found else {})})


address("records.test", "203.0.113.10", "2001:db8:2::10")
record("records.test", "MX", "10 mail.records.test.")
record("records.test", "TXT", '"v=spf1 " "-all"')
# Reads "nullive" where a right-to-left override is drawn as it comes.
record("hostile.records.test", "TXT", '"nul\u202eevil\u202c"')
record("alias.records.test", "CNAME", "records.test.")
record("dangling.records.test", "CNAME", "gone.records.test.")
