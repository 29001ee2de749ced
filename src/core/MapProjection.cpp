/*
 * Projects coordinates onto a world that runs from 0 to 1 each way and cuts it into tiles. Rows
 * stop at the world's edges, while columns run on past them and wrap only in path().
 */
#include "core/MapProjection.h"

#include <QtMath>

namespace pelorin {

namespace {

double limited(double degrees, double limit)
{
    return std::isfinite(degrees) ? std::clamp(degrees, -limit, limit) : 0;
}

double latitudeRadians(MapCoordinate coordinate)
{
    // Here asinh(tan(latitude)) comes to pi, which puts y at 0. Nearer the poles y would leave the
    // square.
    constexpr double edgeOfTheMap = 85.05112878;
    return qDegreesToRadians(limited(coordinate.latitude, edgeOfTheMap));
}

} // namespace

QRectF MapTile::bounds() const
{
    const double size = std::ldexp(1, -zoom);
    return {column * size, row * size, size, size};
}

// Masking wraps a column into the world: at zoom 2, -1 & 3 gives 3 and 4 & 3 gives 0.
QString MapTile::path() const
{
    return QString("%1/%2/%3").arg(zoom).arg(column & ((1 << zoom) - 1)).arg(row);
}

QPointF mapPosition(MapCoordinate coordinate)
{
    return {0.5 + limited(coordinate.longitude, 180) / 360,
            0.5 - std::asinh(std::tan(latitudeRadians(coordinate))) / (2 * M_PI)};
}

int mapZoom(MapCoordinate coordinate, double metres, double points)
{
    constexpr double equator = 40'075'017;
    // The number of tiles around this parallel at the wanted scale: 1024 points for 40,075,017
    // metres at the equator make 4 tiles, so zoom 2.
    const double tiles = equator * std::cos(latitudeRadians(coordinate)) / metres * points / MapTile::side;
    return qRound(std::clamp<double>(std::log2(tiles), 0, MapTile::deepestZoom));
}

QList<MapTile> tilesCovering(const QRectF& region, int zoom)
{
    const int count = 1 << zoom;
    QList<MapTile> tiles;
    for (int row = std::max(0, qFloor(region.top() * count)); row < std::min(region.bottom(), 1.0) * count; ++row) {
        for (int column = qFloor(region.left() * count); column < region.right() * count; ++column)
            tiles.append({zoom, column, row});
    }
    return tiles;
}

} // namespace pelorin
