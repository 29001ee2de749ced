"""Stand-ins for the outside services, run on the test network's server.

Each module of this package registers what it serves when it is imported:

    @site("example.com")                    HTTP and HTTPS for a host name, with an address and a trusted certificate
    @listener("203.0.113.11", 43)           a TCP service
    record("example.com", "MX", "10 mx.")   a DNS record, for the resolver and for DNS over HTTPS
"""

import collections
import ipaddress

SERVER = "203.0.113.10"
SERVER6 = "2001:db8:2::10"
WEB_ADDRESSES = [SERVER, SERVER6, "1.1.1.1", "8.8.8.8"]

sites = {}
listeners = []
zone = collections.defaultdict(list)


def record(name, kind, data, ttl=300):
    zone[name].append((kind, data, ttl))


def address(name, *addresses):
    """Gives a name its addresses; the first name of an address is also its reverse name."""
    for text in addresses:
        parsed = ipaddress.ip_address(text)
        record(name, "A" if parsed.version == 4 else "AAAA", text)
        if parsed.reverse_pointer not in zone:
            record(parsed.reverse_pointer, "PTR", name + ".")


def site(*hosts):
    def register(handler):
        for host in hosts:
            sites[host] = handler
            if host not in zone:
                address(host, SERVER)
        return handler

    return register


def listener(host, port, **options):
    def register(handler):
        listeners.append((handler, host, port, options))
        return handler

    return register


address("server.test", SERVER, SERVER6)
address("v6only.test", SERVER6)
address("router1.test", "192.168.77.1")
address("router2.test", "198.51.100.2")
address("blackhole.test", "192.0.2.99")
