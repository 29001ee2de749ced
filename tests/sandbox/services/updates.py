"""The update server: /mac/ is the folder $PELORIN_SANDBOX/updates.

With ?cut a file ends half way, with ?held it waits there until the folder has a file named "go", and with ?unsized it
comes without a length.
"""

import asyncio
import os
import pathlib

from services import site
from services.web import Response

FOLDER = pathlib.Path(os.environ["PELORIN_SANDBOX"]) / "updates"


@site("updates.pelorin.example")
async def updates(request):
    path = FOLDER / request.path.removeprefix("/mac/")
    if not request.secure or not path.is_file():
        return Response("Not found", 404)
    body = path.read_bytes()
    half = (len(body) + 1) // 2
    length = "" if "unsized" in request.query else f"Content-Length: {len(body)}\r\n"
    request.writer.write(f"HTTP/1.1 200 OK\r\nConnection: close\r\n{length}\r\n".encode() + body[:half])
    while "held" in request.query and not (FOLDER / "go").exists():
        await asyncio.sleep(0.02)
    if "cut" not in request.query:
        request.writer.write(body[half:])
    await request.writer.drain()
    return None
