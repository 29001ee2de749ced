"""Webhook receivers, and services to watch that fail on request."""

import asyncio

from services import address, site, sites, tls, web, zone
from services.web import Response

posts = []
# Of each path /flaky/COUNT: how many more posts it refuses.
refusals = {}
shop = {"server": None, "delay": 0, "status": 200}


@site("hooks.test", "ntfy.sh", "hooks.slack.com", "chat.googleapis.com", "discord.com", "discordapp.com")
async def receiver(request):
    """Keeps each post until a GET collects them. /moved/STATUS redirects to /alerts with that status; /flaky/COUNT
    refuses its first COUNT posts with 503, and a GET of it makes it accept them all; /slow/SECONDS keeps a post at once
    and answers it that much later."""
    if request.path.startswith("/moved/"):
        return Response("", int(request.path.split("/")[2]), {"Location": "/alerts"})
    if request.path.startswith("/flaky/"):
        if request.method != "POST":
            refusals[request.path] = 0
            return Response("Accepting")
        left = refusals.setdefault(request.path, int(request.path.split("/")[2]))
        if left > 0:
            refusals[request.path] = left - 1
            return Response("Try later", 503)
    if request.method == "POST":
        posts.append({"host": request.host, "headers": request.headers, "body": request.body.decode()})
        if request.path.startswith("/slow/"):
            await asyncio.sleep(float(request.path.split("/")[2]))
            return Response("", 200)
        return Response("", 204)
    return Response([posts.pop(0) for _ in range(len(posts))])


@site("switch.test")
async def switch(request):
    """/open and /close the server at 203.0.113.20:8080 with its name shop.test, /status/CODE sets what it answers;
    /delay/SECONDS slows expiring.test."""
    action, _, argument = request.path[1:].partition("/")
    if action == "open" and not shop["server"]:
        shop["server"] = await asyncio.start_server(web.serve, "203.0.113.20", 8080)
        address("shop.test", "203.0.113.20")
    if action == "close":
        shop["server"].close()
        shop["server"] = None
        del zone["shop.test"]
    if action == "delay":
        shop["delay"] = float(argument)
    if action == "status":
        shop["status"] = int(argument)
    return Response("Done")


@site("expiring.test")
async def expiring(request):
    await asyncio.sleep(shop["delay"])
    return Response("Open for now")


async def storefront(request):
    return Response("Open", shop["status"])


sites["203.0.113.20"] = storefront
tls.dedicated["expiring.test"] = tls.server_context(*tls.issue("expiring", ["expiring.test"], days=6))


@site("haystack.test")
async def haystack(request):
    """A word after this many bytes."""
    return Response(b"." * int(request.path[1:]) + "GRÜSSE".encode() + b"." * 100_000)
