#pragma once

#include "core/MapProjection.h"
#include "platform/Observed.h"
#include "platform/Run.h"
#include "platform/Task.h"

#include <QImage>

#include <map>

namespace pelorin {

// The tiles of one map, toned for the appearance. Only those that are painted are loaded and kept.
class MapLayer {
public:
    // Paints a region of the world over the whole picture. Tiles of the earlier zoom level stand in for those on their
    // way. Whoever tracks this is told when more have arrived.
    void paint(QImage& picture, const QRectF& region, int zoom);
    // Gives the tiles that could not be loaded another chance.
    void retry();

    QProperty<bool> hasTiles;
    // No tile has been loaded and the last try failed: the map is a blank ground.
    QProperty<bool> hasFailed;

private:
    struct Entry {
        QImage image;
        std::optional<bool> isDark;
        bool isLoading = false;
        Run run;
    };

    Task<> load(MapTile, Entry&);

    std::map<MapTile, Entry> m_entries;
    Revision m_arrivals;
};

} // namespace pelorin
