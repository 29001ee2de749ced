"""Sites and ports that behave, or misbehave, on request."""

import asyncio
import time

from services import SERVER, address, listener, site, tls, web
from services.web import Response

waiting = []


@site("lab.test", "server.test")
async def lab(request):
    action, _, argument = request.path[1:].partition("/")
    if action == "status":
        return Response("", int(argument))
    if action == "delay":
        await asyncio.sleep(float(argument))
    if action == "redirect":
        return Response("", 302, {"Location": request.query["to"]})
    if action == "bytes":
        return Response(b"\xff" * int(argument))
    if action == "echo":
        return Response({"method": request.method, "headers": request.headers, "body": request.body.decode()})
    if action == "requests":
        return Response([target for host, target in web.requests if host == argument])
    if action == "answer":  # These bytes and no more, whatever HTTP asks of an answer.
        request.writer.write(request.query["with"].encode("latin-1"))
        return None
    if action == "truncated":
        request.writer.write(b"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{")
        return None
    if action == "drip":
        request.writer.write(b"HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\n")
        while True:
            request.writer.write(b".")
            await request.writer.drain()
            await asyncio.sleep(0.05)
    if action == "steady":  # This many bytes a second, without end.
        request.writer.write(b"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n")
        due = time.monotonic()
        while True:
            request.writer.write(bytes(int(argument) // 100))
            await request.writer.drain()
            due += 0.01
            await asyncio.sleep(due - time.monotonic())
    if action == "together":  # Nobody is answered until this many requests are open at once.
        waiting.append(turn := asyncio.Event())
        if len(waiting) == int(argument):
            while waiting:
                waiting.pop().set()
        await turn.wait()
    return Response("Hello from the lab")


@site("failing.test")
async def failing(request):
    return Response("", 500)


@site("garbage.test")
async def garbage(request):
    return Response(b'{"Answer": [\xff\x00<html>' + b"[" * 100_000)


@site("hanging.test")
async def hanging(request):
    await asyncio.Event().wait()


address("self-signed.test", "203.0.113.14")
listener("203.0.113.14", 443, ssl=tls.server_context(*tls.issue("self-signed", ["self-signed.test"], self_signed=True)))(
    web.serve)


@listener(SERVER, 7000)
async def scripted(reader, writer):
    """Reads "close TEXT" or "stall TEXT", sends the text, then does as told."""
    ending, _, text = (await reader.readline()).rstrip(b"\r\n").partition(b" ")
    writer.write(text.decode("unicode_escape").encode("latin-1"))
    if ending == b"stall":
        await reader.read()
    writer.close()
