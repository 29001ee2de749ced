/*
 * Takes an update from a downloaded image to its place. install() unpacks the image with attach(),
 * checks the bundle and copies it to the staging path; startRelaunch() then leaves the exchange to
 * a shell script that outlives this process. handOver() is the other way out: it moves the image
 * into a folder under a readable name.
 */
#include "updater/Installer.h"

#include "platform/Archive.h"
#include "platform/Bundle.h"
#include "platform/CodeSignature.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "updater/UpdateInfo.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <filesystem>

namespace pelorin::Installer {

namespace {

// The process, the bundle, the staged bundle, and where the old one waits until the new one is in its place.
constexpr char relaunchScript[] = R"(
while kill -0 "$1" 2>/dev/null; do sleep 0.2; done
sync -f "$3"
if rm -rf "$4" && mv -T "$2" "$4"; then
    if mv -T "$3" "$2"; then rm -rf "$4"; else mv -T "$4" "$2"; fi
fi
exec "$2/bin/Pelorin"
)";

std::filesystem::path native(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

void remove(const QString& path)
{
    // The error code keeps this from throwing, and a path that doesn't exist is no error.
    std::error_code ignored;
    std::filesystem::remove_all(native(path), ignored);
}

bool copy(const QString& source, const QString& target)
{
    std::error_code error;
    std::filesystem::copy(native(source), native(target), std::filesystem::copy_options::recursive, error);
    return !error;
}

QString beside(const QString& bundle, const QString& name)
{
    // Staged and old bundle lie in the same folder as the bundle itself, so that the script's
    // moves are renames within one file system rather than copies.
    return QFileInfo(bundle).path() + '/' + name;
}

// A genuine bundle of an older build is refused too, or an old signed image could be passed off as the latest.
bool isTrusted(const QString& bundle, const Trust& trust)
{
    // The signature comes first, so that the build number below is read only from a bundle that
    // passed.
    if (!isSignedBundle(bundle, Bundle::identifier, trust.publicKey))
        return false;
    const QJsonObject information = QJsonDocument::fromJson(readFile(bundle + "/Info.json").value_or("")).object();
    const auto build = buildNumber(information["CFBundleVersion"].toString());
    // With 42 expected and 41 running, only 42 passes: 41 and 43 are both refused.
    return build == trust.build && *build > trust.runningBuild;
}

} // namespace

QString workFolder()
{
    return Bundle::cacheFolder() + "/update";
}

QString stagingPath(const QString& bundle)
{
    return beside(bundle, ".Pelorin update.app");
}

void install(const QString& image, const std::optional<QString>& staging, const Trust& trust)
{
    const auto mount = attach(image);
    if (!mount)
        throw Failure::mount;
    const auto detaching = qScopeGuard([&] { detach(*mount); });

    const QString app = *mount + '/' + Bundle::folderName;
    if (!QFileInfo::exists(app))
        throw Failure::notFound;
    // The image may end up in the user's hands, and the signature covers nothing beside the bundle.
    const bool isAlone = QDir(*mount).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size() == 1;
    if (!isAlone || !isTrusted(app, trust))
        throw Failure::untrusted;

    // Checked only after the image, so a bad image is reported as untrusted even when there is no
    // place for staging.
    if (!staging)
        throw Failure::copy;
    // A leftover must go first: copying into an existing folder would mix two bundles or fail on
    // files already there.
    remove(*staging);
    // The copy is checked in its own right, as it is what the script will put in place. A partial
    // or differing one is deleted.
    if (!copy(app, *staging) || !isTrusted(*staging, trust)) {
        remove(*staging);
        throw Failure::copy;
    }
}

std::optional<QString> attach(const QString& image)
{
    makePrivateFolder(workFolder());
    QTemporaryDir mount(workFolder() + "/image-XXXXXX");
    if (!mount.isValid() || !unpackArchive(image, mount.path()))
        return std::nullopt;
    // Until here a failure deletes the folder by itself. From now on it is the caller's, who must
    // pass it to detach().
    mount.setAutoRemove(false);
    return mount.path();
}

void detach(const QString& mountPoint)
{
    remove(mountPoint);
}

bool startRelaunch(qint64 process, const QString& bundle)
{
    // After the script, sh takes the next argument as $0, so the process is $1, the bundle $2, the
    // staged one $3 and the previous one $4. If the new bundle can't be moved in, the script moves
    // the old one back.
    const QStringList arguments{"-c",
                                relaunchScript,
                                "sh",
                                QString::number(process),
                                bundle,
                                stagingPath(bundle),
                                beside(bundle, ".Pelorin previous.app")};
    // The present working folder may lie in the bundle that is about to go.
    if (QProcess::startDetached("/bin/sh", arguments, QDir::rootPath()))
        return true;
    // No script will fetch the staged bundle now, so it would be left lying about.
    remove(stagingPath(bundle));
    return false;
}

QString handOver(const QString& image, const QUrl& source, const QString& folder)
{
    // The ending decides which program opens the file.
    static const QRegularExpression plainName(R"(\A(\w[\w.+ -]{0,99})(\.tar\.gz|\.tgz|\.tar|\.deb)\z)");
    // "tool-1.2.tar.gz" splits into "tool-1.2" and ".tar.gz". A name that doesn't fit, such as one
    // with a leading dot, is replaced by "Pelorin" with an ending chosen by the image's own.
    const QRegularExpressionMatch name = plainName.match(source.fileName());
    const QString stem = folder + '/' + (name.hasMatch() ? name.captured(1) : "Pelorin");
    const QString ending = name.hasMatch() ? name.captured(2) : image.endsWith(".deb") ? ".deb" : ".tar.gz";

    QString destination = stem + ending;
    // exists() follows links and is false for a dangling one, hence the second test. If
    // "Pelorin.deb" is taken, "Pelorin 2.deb" comes next.
    for (int number = 2; QFileInfo::exists(destination) || QFileInfo(destination).isSymLink(); ++number)
        destination = stem + ' ' + QString::number(number) + ending;
    if (!QDir().mkpath(folder)) {
        const bool isThere = QFileInfo(folder).exists() || QFileInfo(folder).isSymLink();
        throw Error("“" + folder + (isThere ? "” isn't a folder." : "” couldn't be made."));
    }
    // QFile::rename() overwrites nothing, and falls back on copying and deleting when the folder
    // is on another file system.
    if (QFile file(image); !file.rename(destination))
        throw Error(file.errorString().endsWith('.') ? file.errorString() : file.errorString() + '.');
    return destination;
}

void cleanUpMountedImages()
{
    // Takes every unpacked image with it, so none may be in use.
    remove(workFolder());
}

} // namespace pelorin::Installer
