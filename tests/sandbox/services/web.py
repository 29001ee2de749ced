"""A small HTTP/1.1 server. A handler takes a Request and returns a Response, or None to hang up."""

import asyncio
import contextlib
import dataclasses
import http.client
import json
import urllib.parse

from services import sites

requests = []


@dataclasses.dataclass
class Request:
    method: str
    target: str
    headers: dict
    body: bytes
    writer: asyncio.StreamWriter

    def __post_init__(self):
        path, _, query = self.target.partition("?")
        self.path = urllib.parse.unquote(path)
        self.query = dict(urllib.parse.parse_qsl(query, keep_blank_values=True))
        self.host = self.headers.get("host", "").split(":")[0]
        self.secure = self.writer.get_extra_info("sslcontext") is not None


@dataclasses.dataclass
class Response:
    """The body is bytes, text, or anything else that is sent as JSON."""

    body: object = b""
    status: int = 200
    headers: dict = dataclasses.field(default_factory=dict)

    def encode(self, method):
        body = self.body if isinstance(self.body, (bytes, str)) else json.dumps(self.body)
        body = body.encode() if isinstance(body, str) else body
        lines = [f"HTTP/1.1 {self.status} {http.client.responses.get(self.status, 'Status')}"]
        lines += [f"{name}: {value}" for name, value in {"Content-Length": len(body), **self.headers}.items()]
        return "\r\n".join(lines + ["", ""]).encode() + (b"" if method == "HEAD" else body)


async def serve(reader, writer):
    with contextlib.closing(writer), contextlib.suppress(asyncio.IncompleteReadError, OSError):
        while True:
            first, *lines = (await reader.readuntil(b"\r\n\r\n")).decode("latin-1").strip().split("\r\n")
            method, target, _ = first.split(" ")
            headers = {name.lower(): value.strip() for name, _, value in (line.partition(":") for line in lines)}
            body = await reader.readexactly(int(headers.get("content-length", 0)))
            request = Request(method, target, headers, body, writer)
            requests.append((request.host, target))
            handler = sites.get(request.host)
            response = await handler(request) if handler else Response("No such site", 404)
            if response is None:
                return
            writer.write(response.encode(method))
            await writer.drain()
            if headers.get("connection", "").lower() == "close":
                return
