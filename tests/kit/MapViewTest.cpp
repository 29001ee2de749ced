/*
 * Checks the map from its arithmetic to the widget: which tiles cover a place, how loaded tiles
 * are cached and asked for again, and how the view pans and zooms. The tests rely on a server that
 * logs the requests it gets, and on settings that swap the tile server for one that answers badly
 * or not at all.
 */
#include "kit/MapView.h"
#include "core/Fetch.h"
#include "core/MapTileCache.h"
#include "kit/Stacks.h"
#include "kit/Theme.h"
#include "platform/Bundle.h"
#include "platform/Files.h"
#include "support/Stage.h"

namespace pelorin {

namespace {

constexpr MapCoordinate berlin{52.5196, 13.4069};
// Shown once tiles have arrived, so the tests use it as the sign that a map has loaded.
const QString attribution = "© OpenStreetMap contributors";

QStringList requestedTiles(const QString& prefix)
{
    // The log is a JSON list of requests, and filter keeps those that contain the text anywhere,
    // not only at the start.
    const QByteArray log = wait(fetchText("http://lab.test/requests/tile.openstreetmap.org")).toUtf8();
    return QJsonDocument::fromJson(log).toVariant().toStringList().filter(prefix);
}

QColor colorAt(QWidget* map, QPoint point)
{
    return map->grab().toImage().pixelColor(point);
}

TEST(MapProjection, FindsTheTilesOfAPlace)
{
    const auto paths = [](MapCoordinate coordinate, double size, int zoom) {
        QRectF region(0, 0, size, size);
        region.moveCenter(mapPosition(coordinate));
        QStringList result;
        for (const MapTile& tile : tilesCovering(region, zoom))
            result.append(tile.path());
        return result;
    };
    EXPECT_EQ(paths(berlin, 1e-9, 12), QStringList{"12/2200/1343"});
    // Zoom 2 has four tiles each way. A region across longitude 180 goes on from column 3 to
    // column 0, and latitudes beyond the map are held to its first or last row.
    EXPECT_EQ(paths({90, 180}, 0.01, 2), (QStringList{"2/3/0", "2/0/0"}));
    EXPECT_EQ(paths({-1e300, -180}, 0.01, 2), (QStringList{"2/3/3", "2/0/3"}));
    EXPECT_EQ(mapZoom(berlin, 1500, 300), 14);
}

TEST(MapTileCache, AsksAgainAfterAWeekAndKeepsTheOldTileWithoutAnAnswer)
{
    // Backdates the cached file, as a tile's age is judged by the file's time: 6 days cause no new
    // request, 8 days do.
    const auto age = [](const QString& name, int days) {
        const QString path = Bundle::cacheFolder() + "/tiles/" + name + ".png";
        shell(QString("touch -d '%1 days ago' %2").arg(days).arg(path));
    };
    const QByteArray picture = wait(loadMapTile({3, 1, 2}));
    ASSERT_FALSE(picture.isEmpty());
    age("tile.openstreetmap.org-3-1-2", 6);
    EXPECT_EQ(wait(loadMapTile({3, 1, 2})), picture);
    EXPECT_EQ(requestedTiles("/3/1/2").size(), 1);
    age("tile.openstreetmap.org-3-1-2", 8);
    EXPECT_EQ(wait(loadMapTile({3, 1, 2})), picture);
    EXPECT_EQ(requestedTiles("/3/1/2").size(), 2);
    EXPECT_TRUE(wait(fetchText("http://tile.openstreetmap.org/agents")).startsWith("[\"Pelorin/"));

    const ScopedSetting server("endpoint.mapTiles", "garbage.test");
    EXPECT_EQ(wait(loadMapTile({3, 1, 2})), "");
    // Cached files carry the server's name, so this one had no old tile until now. With one in
    // place, the unusable answer gives the old picture instead of nothing.
    writeAtomically(Bundle::cacheFolder() + "/tiles/garbage.test-3-1-2.png", picture);
    age("garbage.test-3-1-2", 8);
    EXPECT_EQ(wait(loadMapTile({3, 1, 2})), picture);
}

TEST(MapView, LoadsOnlyWhatItShowsAndFollowsTheAppearance)
{
    const View map = StaticMap(berlin, 1500, 10).size(200, 200);
    Stage stage(Column{map});
    const auto lightness = [&] { return colorAt(map.widget(), {60, 60}).lightness(); };
    ASSERT_TRUE(stage.waitForText(attribution));
    // A view 200 wide and high touches at most two columns and two rows of tiles.
    EXPECT_LE(requestedTiles("/14/").size(), 4);
    EXPECT_GT(lightness(), 150);

    Theme::setAppearance(AppearanceMode::dark);
    EXPECT_TRUE(waitUntil([&] { return lightness() < 110; }));
    Theme::setAppearance(AppearanceMode::system);
}

TEST(MapView, PansAndZoomsEvenWithoutTiles)
{
    const ScopedSetting server("endpoint.mapTiles", "failing.test");
    QProperty<MapCoordinate> place{berlin};
    QWidget* map = MapView(place, {}).size(400, 300).widget();
    Stage stage(Column{map});
    const auto hasPinAt = [&](QPoint point) { return colorAt(map, point) == Tint::accent.color(); };
    EXPECT_TRUE(hasPinAt({200, 150}));

    QTest::mousePress(map, Qt::LeftButton, {}, {100, 100});
    QTest::mouseMove(map, {140, 120});
    QTest::mouseRelease(map, Qt::LeftButton, {}, {140, 120});
    EXPECT_TRUE(hasPinAt({240, 170}));
    // Zooming in doubles the pin's distance from the centre (200, 150): from 40 and 20 to 80 and
    // 40.
    QTest::keyClick(map, Qt::Key_Plus);
    EXPECT_TRUE(hasPinAt({280, 190}));
    // A double click zooms about the pointer: the pin, 20 to its left, ends up 40 to its left, at
    // 260.
    QTest::mouseDClick(map, Qt::LeftButton, {}, {300, 190});
    EXPECT_TRUE(hasPinAt({260, 190}));

    place = MapCoordinate{-33.9, 151.2};
    EXPECT_TRUE(waitUntil([&] { return hasPinAt({200, 150}); }));
    EXPECT_FALSE(stage.shows(attribution));
}

} // namespace

} // namespace pelorin
