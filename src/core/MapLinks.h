#pragma once

#include <QUrl>

namespace pelorin {

// A place as the links of maps speak of it, to the last digit that its coordinates have.
struct MapPlace {
    double latitude = 0;
    double longitude = 0;
};

// "geo:48.8584,2.2945", which maps programs take.
QUrl geoURL(MapPlace);
// The place marked on openstreetmap.org, for a browser and for sharing.
QUrl openStreetMapURL(MapPlace);

// Where "Open in …" takes a place: the desktop's maps program for "geo:" links, else OpenStreetMap in the browser.
QString mapsProgramName();
bool canOpenInMaps();
void openInMaps(MapPlace);

} // namespace pelorin
