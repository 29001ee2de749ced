#pragma once

#include <QUrl>

#include <optional>

// The file work of an update. All of it blocks.
namespace pelorin::Installer {

// Only after `copy` is the image known to be genuine.
enum class Failure { mount, notFound, untrusted, copy };

// The private folder of downloaded and attached images.
QString workFolder();
QString stagingPath(const QString& bundle);

// What a bundle must be to replace the running one.
struct Trust {
    // The key that it is signed with.
    QByteArray publicKey;
    // The build that was published, which must be newer than the one that runs.
    qint64 build = 0;
    qint64 runningBuild = 0;
};

// Proves the image's bundle and leaves a proven copy of it at the staging path; without one, that fails with `copy`.
// Throws Failure.
void install(const QString& image, const std::optional<QString>& staging, const Trust&);

// Unpacks the image into a new folder of the work folder.
std::optional<QString> attach(const QString& image);
void detach(const QString& mountPoint);

// Starts the script that waits for the process to end, swaps the staged bundle in and opens what is then in place.
[[nodiscard]] bool startRelaunch(qint64 process, const QString& bundle);

// Moves the image or package into the folder under a plain, free name after the URL's, and returns its new path. Throws
// Error.
QString handOver(const QString& image, const QUrl& source, const QString& folder);

// Removes what an interrupted update has left in the work folder.
void cleanUpMountedImages();

} // namespace pelorin::Installer
