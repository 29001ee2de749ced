/*
 * Writes a place as a link and hands it to the desktop. Each call looks up the program for "geo:"
 * anew and falls back to OpenStreetMap in the browser, so the name shown and the program opened
 * agree while that registration stays the same.
 */
#include "core/MapLinks.h"

#include "core/Endpoint.h"
#include "platform/DesktopApplications.h"

#include <QLocale>

namespace pelorin {

namespace {

// The shortest digits that read back as the same double, without an exponent: 0.00001 stays
// "0.00001" and does not become "1e-05".
QString exact(double degrees)
{
    return QString::number(degrees, 'f', QLocale::FloatingPointShortest);
}

} // namespace

QUrl geoURL(MapPlace place)
{
    return QUrl("geo:" + exact(place.latitude) + ',' + exact(place.longitude));
}

QUrl openStreetMapURL(MapPlace place)
{
    const QString latitude = exact(place.latitude), longitude = exact(place.longitude);
    return QUrl("https://" + host(Endpoint::mapLinks) + "/?mlat=" + latitude + "&mlon=" + longitude + "#map=16/" +
                latitude + '/' + longitude);
}

QString mapsProgramName()
{
    const auto program = DesktopApplications::handlerForScheme("geo");
    return program ? program->name : "OpenStreetMap";
}

bool canOpenInMaps()
{
    return DesktopApplications::handlerForScheme("geo") || DesktopApplications::canOpenURL();
}

void openInMaps(MapPlace place)
{
    if (const auto program = DesktopApplications::handlerForScheme("geo"))
        DesktopApplications::openWith(*program, geoURL(place));
    else
        DesktopApplications::openURL(openStreetMapURL(place));
}

} // namespace pelorin
