"""The speed-test service, as fast as this small server goes. tests/diagnostics/speed_server.sh is the one to measure."""

from services import address, site
from services.web import Response


@site("speed.cloudflare.com")
async def speed(request):
    if request.path == "/cdn-cgi/trace":
        return Response("h=speed.cloudflare.com\ncolo=FRA\nloc=DE\n")
    if request.path == "/__down":
        return Response(bytes(min(int(request.query["bytes"]), 8_000_000)))
    return Response("") if (request.method, request.path) == ("POST", "/__up") else Response("Not found", 404)


address("nginx.test", "203.0.113.20")
