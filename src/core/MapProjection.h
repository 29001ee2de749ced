#pragma once

#include <QList>
#include <QRectF>

// The Web Mercator projection. At zoom level z the world is a square of 2^z by 2^z tiles.
namespace pelorin {

struct MapCoordinate {
    double latitude = 0;
    double longitude = 0;

    bool operator==(const MapCoordinate&) const = default;
};

struct MapTile {
    static constexpr int side = 256;
    static constexpr int deepestZoom = 19;

    int zoom = 0;
    // Runs on beyond the date line, where the world repeats.
    int column = 0;
    int row = 0;

    // In a world from 0 to 1.
    QRectF bounds() const;
    // "zoom/column/row"
    QString path() const;

    auto operator<=>(const MapTile&) const = default;
};

// The place in a world from 0 to 1, eastward and southward.
QPointF mapPosition(MapCoordinate);
// The zoom level at which that many points come closest to that many metres.
int mapZoom(MapCoordinate, double metres, double points);
QList<MapTile> tilesCovering(const QRectF& region, int zoom);

} // namespace pelorin
