"""The page that tells the open internet from a network's login page."""

from services import site
from services.web import Response


@site("www.apple.com")
async def success(request):
    return Response("<HTML><BODY>Success</BODY></HTML>") if request.path == "/library/test/success.html" else Response("", 404)
