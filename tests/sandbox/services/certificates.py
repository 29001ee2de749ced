"""Sites whose certificates are wrong in one way each, and one whose name hides a character."""

import concurrent.futures
import datetime

from services import site, tls
from services.web import Response


def old_intermediate():
    """A valid certificate under an intermediate that expired on 3 May 2023."""
    expiry = datetime.datetime(2023, 5, 3, 12, tzinfo=datetime.timezone.utc)
    intermediate, _ = tls.sign("old-mid", "/O=Sandbox Trust/CN=Old Mid", "authority", expiry - datetime.timedelta(365),
                               expiry)
    leaf, key = tls.sign("oldmid", "/CN=oldmid.test", "old-mid", -1, 90, ["oldmid.test"])
    return "oldmid.test", tls.chain("oldmid-chain", leaf, intermediate), key


def stranger_root():
    """Issued by a root that nothing trusts, which the server sends along."""
    root, _ = tls.authority("stranger-root", "/CN=Stranger Root")
    leaf, key = tls.issue("stranger", ["stranger.test"], signer="stranger-root")
    return "stranger.test", tls.chain("stranger-chain", leaf, root), key


def missing_intermediate():
    """Issued by an intermediate that the server leaves out."""
    tls.sign("missing-mid", "/O=Sandbox Trust/CN=Missing Mid", "authority", -1, 3650)
    return "orphan.test", *tls.issue("orphan", ["orphan.test"], signer="missing-mid")


def expired():
    return "expired.test", *tls.sign("expired", "/CN=expired.test", "authority", -120, -30, ["expired.test"])


def not_yet_valid():
    return "future.test", *tls.sign("future", "/CN=future.test", "authority", 30, 120, ["future.test"])


def invisible_character():
    """Trusted, with a zero-width space in its common name."""
    return "invisible.test", *tls.issue("invisible", ["invisible.test"], subject="/CN=pay\u200bpal.com")


async def answer(request):
    return Response("Hello from " + request.host)


# Made side by side, since the sandbox waits for them.
with concurrent.futures.ThreadPoolExecutor() as pool:
    made = [pool.submit(make) for make in (old_intermediate, stranger_root, missing_intermediate, expired,
                                           not_yet_valid, invisible_character)]
for future in made:
    host, certificate, key = future.result()
    tls.dedicated[host] = tls.server_context(certificate, key)
    site(host)(answer)
