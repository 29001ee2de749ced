"""The reverse geocoder. It knows an address in Berlin, a village road, and fails at the North Pole."""

from services import site
from services.web import Response

ADDRESSES = {
    ("52.51628", "13.37770"): {"house_number": "1", "road": "Pariser Platz", "suburb": "Mitte", "city": "Berlin",
                               "state": "Berlin", "postcode": "10117", "country": "Germany", "country_code": "de"},
    ("47.50000", "11.00000"): {"road": "Seeweg", "village": "Grainau", "country": "Germany"},
}


@site("nominatim.openstreetmap.org")
async def reverse(request):
    if request.path != "/reverse" or not request.headers.get("user-agent", "").startswith("Pelorin"):
        return Response("Access blocked", 403)
    if request.query["lat"] == "90.00000":
        return Response("", 503)
    address = ADDRESSES.get((request.query["lat"], request.query["lon"]))
    return Response({"address": address} if address else {"error": "Unable to geocode"})
