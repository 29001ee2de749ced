/*
 * Loads, tones and paints the map tiles that cover a region. paint() starts a load for each tile
 * that is new or has the wrong tone, draws what it has, and is told through m_arrivals when to run
 * again. load() fetches the data, decodes it on a worker and stores the image in the tile's entry.
 */
#include "kit/MapLayer.h"

#include "core/MapTileCache.h"
#include "kit/Theme.h"
#include "platform/WorkerPool.h"

#include <QBuffer>
#include <QImageReader>

#include <span>

namespace pelorin {

namespace {

// Moves each channel a fifth of the way to grey: pure red, with a grey of 87, becomes 221, 17, 17.
QRgb muted(QRgb pixel)
{
    const auto channel = [gray = qGray(pixel)](int value) { return (4 * value + gray) / 5; };
    return qRgb(channel(qRed(pixel)), channel(qGreen(pixel)), channel(qBlue(pixel)));
}

// Turns the lightness over and keeps the hue, so that water stays blue and names become light.
QRgb darkened(QRgb pixel)
{
    // White ends at the floor, 27, 32, 44, and black at 205, 210, 222.
    const auto channel = [gray = qGray(pixel)](int value, int floor) {
        return std::clamp(floor + (255 - gray) * 7 / 10 + (value - gray) * 11 / 20, 0, 255);
    };
    return qRgb(channel(qRed(pixel), 27), channel(qGreen(pixel), 32), channel(qBlue(pixel), 44));
}

QImage decoded(QByteArray data, QRgb (*tone)(QRgb))
{
    constexpr int largestSide = 4 * MapTile::side;
    QBuffer buffer(&data);
    QImageReader reader(&buffer, "png");
    // The size is read from the header before any pixels are decoded, so an oversized tile costs
    // no memory. A null image tells load() that the tile failed.
    if (data.isEmpty() || reader.size().width() > largestSide || reader.size().height() > largestSide)
        return {};
    QImage image = reader.read().convertToFormat(QImage::Format_RGB32);
    const std::span pixels(reinterpret_cast<QRgb*>(image.bits()), image.sizeInBytes() / sizeof(QRgb));
    std::ranges::transform(pixels, pixels.begin(), tone);
    return image;
}

} // namespace

void MapLayer::paint(QImage& picture, const QRectF& region, int zoom)
{
    m_arrivals.track();
    const QList<MapTile> wanted = tilesCovering(region, zoom);
    bool isWaiting = false;
    for (const MapTile& tile : wanted) {
        Entry& entry = m_entries[tile];
        // A new entry has no tone yet, so it differs from either and is loaded. After a change of
        // appearance the old image stays until the new one arrives.
        if (std::exchange(entry.isDark, Theme::isDark()) != Theme::isDark())
            load(tile, entry);
        isWaiting |= entry.isLoading;
    }
    // Tiles out of use go, except that while any wanted tile is loading, images up to 4 zoom
    // levels away stay if they touch the region. At zoom 10 those are levels 6 to 14.
    std::erase_if(m_entries, [&](const auto& stored) {
        const auto& [tile, entry] = stored;
        const bool standsIn = isWaiting && !entry.image.isNull() && std::abs(tile.zoom - zoom) <= 4;
        return !wanted.contains(tile) && !(standsIn && tile.bounds().intersects(region));
    });

    const double scale = picture.width() / region.width();
    // Neighbouring tiles share a corner and round it to the same pixel, so no seam shows between
    // them.
    const auto pixel = [&](QPointF position) { return QPointF(((position - region.topLeft()) * scale).toPoint()); };
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const bool isCurrent : {false, true}) {
        for (const auto& [tile, entry] : m_entries) {
            if ((tile.zoom == zoom) == isCurrent && !entry.image.isNull())
                painter.drawImage(QRectF(pixel(tile.bounds().topLeft()), pixel(tile.bounds().bottomRight())),
                                  entry.image);
        }
    }
}

void MapLayer::retry()
{
    // Without its entry a tile counts as new, so the repaint that notify() asks for loads it
    // again.
    std::erase_if(m_entries, [](const auto& stored) { return stored.second.image.isNull(); });
    hasFailed = false;
    m_arrivals.notify();
}

// The map leaves entries in place as it grows, so the reference outlasts insertions. The entry can
// still be erased or loaded anew during a wait, so the token is tested after each co_await, before
// the entry is touched.
Task<> MapLayer::load(MapTile tile, Entry& entry)
{
    const RunToken token = entry.run.start();
    const auto tone = *entry.isDark ? darkened : muted;
    entry.isLoading = true;
    const QByteArray data = co_await loadMapTile(tile, token);
    if (token.isStale())
        co_return;
    const QImage image = co_await WorkerPool::shared().run([data, tone] { return decoded(data, tone); });
    if (token.isStale())
        co_return;
    entry.isLoading = false;
    if (!image.isNull()) {
        entry.image = image;
        hasTiles = true;
    }
    // A failed tile counts only while none has ever loaded. Its entry keeps its tone, so paint()
    // does not ask for it again at each repaint.
    hasFailed = !hasTiles;
    m_arrivals.notify();
}

} // namespace pelorin
