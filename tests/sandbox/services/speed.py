"""The speed-test service, as fast as this small server goes. tests/diagnostics/speed_server.sh is the one to measure."""

import asyncio
import contextlib
import itertools
import socket
import struct

from services import SERVER, address, listener, site, tls, web
from services.web import Response

ZEROS = memoryview(bytes(1 << 20))


async def zeros(writer, size):
    """The whole size asked for, a piece at a time, and then the connection is closed."""
    writer.write(f"HTTP/1.1 200 OK\r\nContent-Length: {size}\r\nConnection: close\r\n\r\n".encode())
    while size > 0:
        piece = ZEROS[: min(size, len(ZEROS))]
        writer.write(piece)
        size -= len(piece)
        await writer.drain()


@site("speed.cloudflare.com")
async def speed(request):
    if request.path == "/cdn-cgi/trace":
        return Response("h=speed.cloudflare.com\ncolo=FRA\nloc=DE\n")
    if request.path == "/__down":
        return await zeros(request.writer, int(request.query["bytes"]))
    return Response("") if (request.method, request.path) == ("POST", "/__up") else Response("Not found", 404)


address("nginx.test", "203.0.113.20")


CUT = tls.server_context(*tls.issue("cut", ["cut.test"]))
address("cut.test", SERVER)


def cut_short(port, direction, ending):
    """cut.test:PORT, whose connections end in one direction before the answer or the upload is whole: with a close
    after 18 of the 50,000,000 bytes asked for, or a megabyte of the upload, or with a reset. The rest is whole."""

    @listener(SERVER, port, ssl=CUT)
    async def serve(reader, writer):
        is_cut = False
        with contextlib.suppress(asyncio.IncompleteReadError, OSError):
            first, *lines = (await reader.readuntil(b"\r\n\r\n")).decode("latin-1").strip().split("\r\n")
            _, target, _ = first.split(" ")
            headers = {name.lower(): value.strip() for name, _, value in (line.partition(":") for line in lines)}
            web.requests.append((f"cut.test:{port}", target))
            path, _, query = target.partition("?")
            is_cut = path == {"download": "/__down", "upload": "/__up"}[direction]
            if is_cut and direction == "download":
                writer.write(b"HTTP/1.1 200 OK\r\nContent-Length: 50000000\r\n\r\nHello from a lab!\n")
                await writer.drain()
            elif is_cut:
                await reader.readexactly(1 << 20)
            elif path == "/__down":
                await zeros(writer, int(query.partition("=")[2]))
            else:
                await reader.readexactly(int(headers.get("content-length", 0)))
                writer.write(b"HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n")
                await writer.drain()
        if is_cut and ending == "reset":
            writer.get_extra_info("socket").setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            writer.transport.abort()
        else:
            writer.close()


for number, (way, end) in enumerate(itertools.product(["download", "upload"], ["close", "reset"])):
    cut_short(8419 + number, way, end)
