"""RDAP and the WHOIS chain: IANA, the .com registry and a registrar."""

import datetime

from services import address, listener, site
from services.web import Response

# Domain: the registrar's WHOIS server, as the registry names it.
registered = {
    "example.com": "http://WHOIS.registrar.test/",
    "terse.com": "whois.registrar.test",
    # Its registrar writes Latin-1, as some older servers do.
    "latin.com": "whois.registrar.test",
    "orphan.com": "nowhere.test",
    "example.net": "",
}


def in_days(days):
    return (datetime.datetime.now(datetime.timezone.utc) + datetime.timedelta(days)).strftime("%Y-%m-%dT%H:%M:%SZ")


def card(**properties):
    return ["vcard", [[name, {}, "text", value] for name, value in properties.items()]]


def registration(domain, handle):
    abuse = {"roles": ["abuse"], "vcardArray": card(email="abuse@registrar.test", tel="tel:+1.5550100")}
    return {
        "ldhName": domain.upper(), "handle": handle, "status": ["client transfer prohibited", "active"],
        "events": [{"eventAction": "registration", "eventDate": "1995-08-14T04:00:00Z"},
                   {"eventAction": "expiration", "eventDate": in_days(400)}],
        "entities": [{"roles": ["registrar"], "vcardArray": card(fn="Example Registrar, Inc."),
                      "publicIds": [{"identifier": "376"}], "entities": [abuse]}],
        "nameservers": [{"ldhName": "NS1." + domain.upper()}, {"ldhName": "NS2." + domain.upper()}],
        "secureDNS": {"delegationSigned": True},
    }


@site("data.iana.org")
async def bootstrap(request):
    return Response({"services": [["broken"], [["empty"], []],
                                  [["com"], ["http://failing.test/", "https://rdap.registry.test/v1"]],
                                  [["net"], ["https://garbage.test/"]]]})


@site("rdap.registry.test", "rdap.org")
async def rdap(request):
    domain = request.path.partition("/domain/")[2].lower()
    if domain not in registered:
        return Response({"errorCode": 404}, 404)
    return Response(registration(domain, "REDIRECTED" if request.host == "rdap.org" else "2336799_DOMAIN_COM"))


def whois(at, *names):
    def register(answer):
        for name in names:
            address(name, at)

        @listener(at, 43)
        async def serve(reader, writer):
            query = (await reader.readline()).decode().strip()
            writer.write(answer(query).replace("\n", "\r\n").encode("latin-1" if query == "latin.com" else "utf-8"))
            writer.close()

    return register


@whois("203.0.113.11", "whois.iana.org")
def iana(query):
    if query.endswith(".dead"):
        return "refer: nowhere.test\n"
    return "% IANA WHOIS server\n\nrefer:\nwhois:        whois.verisign-grs.com\n" if query.endswith(".com") else "%\n"


@whois("203.0.113.12", "whois.verisign-grs.com", "whois.internic.net")
def registry(query):
    domain = query[1:]
    if not query.startswith("=") or domain not in registered:
        return f'No match for "{domain.upper()}".\n>>> Last update of whois database: now <<<\n'
    return (f"   Domain Name: {domain.upper()}\n   Registrar WHOIS Server: {registered[domain]}\n"
            ">>> Last update of whois database: now <<<\nTERMS OF USE: none\n")


@whois("203.0.113.13", "whois.registrar.test")
def registrar(domain):
    if domain == "terse.com":
        return "Too many queries.\n"
    registrant = "\nRegistrant Name: José Müller" if domain == "latin.com" else ""
    return (f"Domain Name: {domain}\nRegistrar: Example Registrar, Inc.\nCreation Date: 1995-08-14T04:00:00Z\n"
            f"Registry Expiry Date: {in_days(400)}{registrant}\nName Server: ns1.{domain}\nName Server: ns2.{domain}\n"
            "DNSSEC: signedDelegation\nFor more information on Whois status codes, ask.\n")
