"""The speed-test service, as fast as this small server goes. tests/diagnostics/speed_server.sh is the one to measure."""

from services import address, site
from services.web import Response

ZEROS = memoryview(bytes(1 << 20))


async def zeros(request, size):
    """The whole size asked for, a piece at a time, and then the connection is closed."""
    request.writer.write(f"HTTP/1.1 200 OK\r\nContent-Length: {size}\r\nConnection: close\r\n\r\n".encode())
    while size > 0:
        piece = ZEROS[: min(size, len(ZEROS))]
        request.writer.write(piece)
        size -= len(piece)
        await request.writer.drain()


@site("speed.cloudflare.com")
async def speed(request):
    if request.path == "/cdn-cgi/trace":
        return Response("h=speed.cloudflare.com\ncolo=FRA\nloc=DE\n")
    if request.path == "/__down":
        return await zeros(request, int(request.query["bytes"]))
    return Response("") if (request.method, request.path) == ("POST", "/__up") else Response("Not found", 404)


address("nginx.test", "203.0.113.20")
