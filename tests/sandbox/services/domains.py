"""Domains in every state of health, and the services that know their subdomains."""

import asyncio

from services import SERVER, SERVER6, address, dns, listener, record, site, tls, web
from services.web import Response


def zone(name):
    record(name, "SOA", f"ns1.{name}. hostmaster.{name}. 2026010101 7200 3600 1209600 3600", 3600)
    record(name, "NS", f"ns1.{name}.", 86400)
    record(name, "NS", f"ns2.{name}.", 86400)


# example.com passes every check.
address("example.com", SERVER, SERVER6)
zone("example.com")
record("example.com", "MX", "10 mail.example.com.")
record("example.com", "MX", "20 backup.example.com.")
record("example.com", "TXT", '"site-verification=' + "4f9c1d7be2a85036" * 12 + '"', 0)
record("example.com", "TXT", '"v=spf1 mx -all"')
record("example.com", "CAA", '0 issue "sandbox.test"')
record("_dmarc.example.com", "TXT", '"v=DMARC1; p=Reject; rua=mailto:dmarc@example.com"')
address("mail.example.com", "203.0.113.11")
address("api.eu.example.com", "203.0.113.12")
record("cdn.example.com", "CNAME", "edge.cdn.test.")

tls.dedicated["example.com"] = tls.server_context(*tls.issue("example", ["example.com"]))

released = asyncio.Event()


@site("example.com", "www.example.com", "held.example.com")
async def healthy(request):
    """The front page of held.example.com comes only when /release has been asked for."""
    if not request.secure:
        return Response("", 301, {"Location": f"https://{request.host}/"})
    if request.path == "/release":
        released.set()
        released.clear()
    elif (request.host, request.method) == ("held.example.com", "GET"):
        await released.wait()
    return Response("Welcome", 200, {"Server": "sandbox/1.0", "Strict-Transport-Security": "max-age=31536000"})


# example.net is registered and redirects to HTTPS, which it does not serve.
address("example.net", "203.0.113.11")
zone("example.net")
zone("branch.example.net")
listener("203.0.113.11", 80)(web.serve)
site("example.net")(healthy)

# The name of this one is not on the certificate that the server presents.
address("wrong-host.test", SERVER)

# Answers on the port of HTTPS, but not with TLS.
address("not-tls.test", "203.0.113.13")


@listener("203.0.113.13", 443)
async def not_tls(reader, writer):
    await reader.read(1)
    writer.write(b"HTTP/1.1 400 Bad Request\r\n\r\n")
    writer.close()


# moved.test leads to another server, which has a short-lived certificate of its own and stops at TLS 1.2.
address("elsewhere.test", "203.0.113.12")
elsewhere = tls.server_context(*tls.issue("elsewhere", ["elsewhere.test"], days=5))
elsewhere.maximum_version = elsewhere.minimum_version = tls.ssl.TLSVersion.TLSv1_2


@listener("203.0.113.12", 443, ssl=elsewhere)
async def nothing_here(reader, writer):
    await reader.readline()
    writer.write(Response("", 404, {"Connection": "close"}).encode("GET"))
    writer.close()


@site("moved.test")
async def moved(request):
    return Response("", 302, {"Location": "/on" if request.path == "/" else "https://elsewhere.test/"})


# A change of address that has not reached one resolver yet.
address("changing.test", "203.0.113.21", "203.0.113.20")
dns.outdated["dns.nextdns.io", "changing.test", "A"] = "198.51.100.77"

subdomains = {
    "example.com": ["*.example.com", "WWW.example.com.", "mail.example.com", "api.eu.example.com", "cdn.example.com",
                    "old.example.com"],
    "crowded.test": [f"host-{number}.zone-{number % 7}.crowded.test" for number in range(20_000)],
    "busy.test": [f"host-{number:03}.busy.test" for number in range(200)],
}
for name in subdomains["crowded.test"][::2] + subdomains["busy.test"][::2]:
    record(name, "A", SERVER)


@site("api.certspotter.com")
async def issuances(request):
    return Response([{"dns_names": [name]} for name in subdomains.get(request.query["domain"], [])[:3]])


@site("api.hackertarget.com")
async def passive_dns(request):
    if request.path == "/reverseiplookup/":
        return Response("example.com\nNeighbour.test\nlab.test\n" if request.query["q"] == SERVER else "No records")
    return Response("".join(f"{name},{SERVER}\n" for name in subdomains.get(request.query["q"], [])[1:3]))


@site("crt.sh")
async def log_search(request):
    names = subdomains.get(request.query["q"].removeprefix("%."), [])
    return Response([{"issuer_name": "O=Sandbox Trust, CN=Sandbox Authority", "common_name": name,
                      "name_value": f"{name}\nunrelated.test", "id": number} for number, name in enumerate(names)])
