"""The geolocation service. POST /own with JSON changes what it says of the client; hostile-geolocation.test answers
with texts that would clear a terminal, set its title, overwrite a line or end a C string."""

import json

from services import site
from services.web import Response

own = {"status": "success", "query": "198.51.100.1", "continent": "Europe", "country": "Germany", "countryCode": "DE",
       "regionName": "Berlin", "city": "Berlin", "zip": "10178", "lat": 52.5196, "lon": 13.4069,
       "timezone": "Europe/Berlin", "currency": "EUR", "isp": "Sandbox Telecom", "org": "Sandbox Telecom GmbH",
       "as": "AS64496 Sandbox Telecom", "asname": "SANDBOX", "reverse": "", "mobile": False, "proxy": False,
       "hosting": False}
other = {**own, "country": "Netherlands", "countryCode": "NL", "regionName": "North Holland", "city": "Amsterdam",
         "zip": "1012", "lat": 52.3676, "lon": 4.9041, "timezone": "Europe/Amsterdam", "isp": "Example Hosting",
         "org": "Example Hosting B.V.", "as": "AS64500 Example Hosting", "asname": "EXAMPLE", "hosting": True}

hostile = {**own, "query": "198.51.100.1\x1b[2K", "city": "Utr\0echt", "country": "\x1b[2JNether\x1b]0;owned\x07lands",
           "isp": "Sandbox\rTelecom\nNetwork: AS0 Forged", "as": "\x1b[31mAS64496 Sandbox Telecom\u202e"}


@site("hostile-geolocation.test")
async def hostile_geolocation(request):
    return Response(hostile)


@site("ip-api.com")
async def geolocation(request):
    if request.path == "/own":
        own.update(json.loads(request.body))
    asked = request.path.partition("/json/")[2]
    if not asked:
        return Response(own)
    if asked.startswith(("10.", "192.168.", "127.")):
        return Response({"status": "fail", "message": "private range", "query": asked})
    if not all(character.isalnum() or character in ".:-" for character in asked):
        return Response({"status": "fail", "message": "invalid query", "query": asked})
    return Response({**other, "query": asked})
