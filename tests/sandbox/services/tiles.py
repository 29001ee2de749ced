"""The map's tile server. It makes up a countryside that runs on from tile to tile. GET /agents lists who has asked."""

import asyncio
import functools
import math
import re
import struct
import zlib

from services import site
from services.web import Response

LAND, WATER, FOREST, MEADOW, TOWN, STREET, ROAD, MOTORWAY = range(8)
PALETTE = bytes.fromhex("f2efe9 aad3df add19e cdebb0 e0dfdf ffffff fcd6a4 e892a2")
agents = set()


def wave(position, *lengths):
    return sum(math.sin(position / length + length) * length for length in lengths) / sum(lengths)


def profile(position):
    """What the landscape needs of one coordinate, so that a pixel takes only a few products."""
    return (wave(position, 61, 23, 7), wave(position, 47, 17, 5), wave(position, 37, 13, 4), wave(position, 83, 29),
            position)


def ground(across, down):
    (a, b, c, d, x), (e, f, g, h, y) = across, down
    height, growth = a * f + b * e + d * g / 2, c * e - a * g + b * h
    if height < -0.55:
        return WATER
    if (y + x * 0.35 + d * 45) % 290 < 2.6:
        return MOTORWAY
    if (x - y * 0.3 + h * 30) % 130 < 2.2 or (y - x * 0.55 + a * 14) % 170 < 2.2:
        return ROAD
    if (x + y * 0.5 + d * 60 + e * 30) % 410 < 3:
        return WATER
    if growth < -0.2:
        return STREET if (x + y * 0.2 + f * 5) % 13 < 1.2 or (y - x * 0.2 + b * 5) % 11 < 1.2 else TOWN
    return FOREST if growth > 0.5 else MEADOW if growth > 0.3 else LAND


@functools.lru_cache(maxsize=256)
def picture(column, row):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    columns, rows = ([profile(start * 256 + offset) for offset in range(256)] for start in (column, row))
    pixels = b"".join(b"\0" + bytes(ground(across, down) for across in columns) for down in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 256, 256, 8, 3, 0, 0, 0))
            + chunk(b"PLTE", PALETTE) + chunk(b"IDAT", zlib.compress(pixels)) + chunk(b"IEND", b""))


@site("tile.openstreetmap.org")
async def tiles(request):
    if request.path == "/agents":
        return Response(sorted(agents))
    agents.add(request.headers.get("user-agent", ""))
    match = re.fullmatch(r"/(1?\d)/(\d+)/(\d+)\.png", request.path)
    if not match or max(int(match[2]), int(match[3])) >= 2 ** int(match[1]):
        return Response("No such tile", 404)
    return Response(await asyncio.to_thread(picture, int(match[2]), int(match[3])), 200, {"Content-Type": "image/png"})
