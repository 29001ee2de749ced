/*
 * Serves map tiles from a folder of PNG files and downloads those that are absent or no longer
 * fresh. Disk work runs on the worker pool, and the coroutine awaits each step in turn: read,
 * download, store. Failures of the network or the disk do not reach the caller as an Error; they
 * end in the older picture or an empty one.
 */
#include "core/MapTileCache.h"

#include "core/Endpoint.h"
#include "core/Fetch.h"
#include "core/Strings.h"
#include "platform/Bundle.h"
#include "platform/Files.h"
#include "platform/WorkerPool.h"

#include <QDirIterator>

namespace pelorin {

namespace {

constexpr int freshDays = 7;
constexpr int keptDays = 30;

struct StoredTile {
    QByteArray picture;
    bool isFresh = false;
};

bool isPicture(const QByteArray& data)
{
    // Tests the start of the PNG signature, so an error page sent with a success status is neither
    // shown nor stored. Empty data fails too.
    return data.startsWith("\x89PNG");
}

// The file's modification time stands for the time of the download, as storeTile() writes the file
// anew each time.
bool isYounger(const QFileInfo& file, int days)
{
    return file.lastModified().addDays(days) > QDateTime::currentDateTime();
}

StoredTile readTile(const QString& path)
{
    // A tile takes some kilobytes.
    const QByteArray data = readFile(path, 8 << 20).value_or(QByteArray());
    return isPicture(data) ? StoredTile{data, isYounger(QFileInfo(path), freshDays)} : StoredTile{};
}

void removeOldTiles(const QString& folder)
{
    for (QDirIterator files(folder, {"*.png"}, QDir::Files, QDirIterator::Subdirectories); files.hasNext();) {
        if (const QFileInfo file = files.nextFileInfo(); !isYounger(file, keptDays))
            QFile::remove(file.filePath());
    }
}

void storeTile(const QString& folder, const QString& path, const QByteArray& picture)
{
    // Tidying walks the whole folder, so it runs once per process, before the first tile is
    // stored.
    static std::once_flag tidied;
    std::call_once(tidied, removeOldTiles, folder);
    try {
        // The names of the tiles tell where the user has been.
        if (makePrivateFolder(folder))
            writeAtomically(path, picture);
    } catch (const Error&) {
        // The map works without its cache.
    }
}

Task<QByteArray> download(QUrl url, RunToken token)
{
    // The tile server's policy asks for an agent that tells whom to contact.
    const QString agent = QString("Pelorin/%1 (+https://%2)").arg(Bundle::shortVersion(), host(Endpoint::website));
    HttpRequest request{.url = url,
                        .headers = {{"User-Agent", agent.toUtf8()}},
                        .idleTimeout = 12,
                        .totalTimeout = 30,
                        .maximumBodySize = 2 << 20};
    try {
        const HttpResponse response = co_await sharedSession().send(std::move(request), token);
        co_return response.isSuccess() && isPicture(response.body) ? response.body : QByteArray();
    } catch (const Error&) {
        co_return QByteArray();
    }
}

} // namespace

Task<QByteArray> loadMapTile(MapTile tile, RunToken token)
{
    const QString server = host(Endpoint::mapTiles);
    const QString name = tile.path() + ".png";
    const QString folder = Bundle::cacheFolder() + "/tiles";
    // The slashes become dashes, so all tiles lie in one folder: zoom 3, column 1, row 2 ends in
    // "-3-1-2.png". The server's name in front keeps tiles of different servers apart.
    const QString path = folder + '/' + percentEncoded(server) + '-' + QString(name).replace('/', '-');

    const StoredTile stored = co_await WorkerPool::shared().run([path] { return readTile(path); });
    // A stale run gets whatever the disk had, even an old picture or none, and starts no download.
    if (stored.isFresh || token.isStale())
        co_return stored.picture;
    const QByteArray picture = co_await download(QUrl("https://" + server + '/' + name), token);
    // An old picture is better than a gap in the map, so it stands in when the download fails.
    if (picture.isEmpty())
        co_return stored.picture;
    co_await WorkerPool::shared().run([=] { storeTile(folder, path, picture); });
    co_return picture;
}

} // namespace pelorin
