/*
 * Decides whether a newer build is offered, fetches it, has it proven, and then puts it in place
 * or hands it to the user. A check reads the manifest and, for an offered build, ends in a phase
 * that holds a route. downloadAndInstall follows that route, through update and install for the
 * image or through installPackage for the Debian package. Blocking file work goes to the worker
 * pool, and after such a wait a run looks at its token before it touches phase, m_work or
 * isPresented, which the runs share. Failures of an update travel as exceptions up to update or
 * installPackage, which turn them into a failed phase.
 */
#include "updater/UpdateChecker.h"

#include "core/AppState.h"
#include "core/Fetch.h"
#include "platform/Bundle.h"
#include "platform/CodeSignature.h"
#include "platform/DebianPackage.h"
#include "platform/PackageKit.h"
#include "platform/WorkerPool.h"
#include "updater/Downloader.h"
#include "updater/Installer.h"
#include "updater/PackageTrust.h"
#include "updater/UpdateKey.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

namespace pelorin {

namespace {

// A day, 24 * 60 * 60 seconds. It spaces the automatic checks; one that the user asks for does not
// look at it.
constexpr double secondsBetweenChecks = 86400;

// A failure that says all of what happened, such as an image that is not what was published and has been deleted.
struct Rejection : Error {
    using Error::Error;
};

const QString unverified = "The download couldn't be verified and was deleted.";

// What the check found: the manifest, or the message that says why there is none.
struct Manifest {
    std::optional<UpdateInfo> info;
    QString failure;
};

// A failure comes back as text instead of an exception, so that check sets the final phase in one
// place.
Task<Manifest> fetchManifest(RunToken token)
{
    HttpResponse response;
    try {
        // Asks caches on the way to revalidate, or an old manifest could hide a release that has
        // just been published.
        HttpRequest request{.url = manifestURL(), .headers = {{"Cache-Control", "no-cache"}}, .idleTimeout = 15};
        response = co_await sharedSession().send(std::move(request), token);
    } catch (const Error&) {
        co_return Manifest{.failure = "Couldn't check for updates. Check your connection and try again."};
    }
    // A status other than 200 is an answer that was read, such as a 404 for a release that is not there.
    if (response.status != 200)
        co_return Manifest{
            .failure = QString("Couldn't check for updates: the update server answered HTTP %1.").arg(response.status)};
    try {
        co_return Manifest{.info = UpdateInfo::fromJson(response.body)};
    } catch (const Error&) {
        co_return Manifest{.failure = "Couldn't check for updates: the update server's answer couldn't be read."};
    }
}

// The small file beside a package. Throws Error.
Task<QByteArray> fetchSignature(QUrl url, RunToken token)
{
    const HttpResponse response = co_await sharedSession().send({.url = url, .idleTimeout = 15}, token);
    // Without this, the body of an error page would be taken for the signature, and the user would
    // be told of a failed verification instead of the HTTP status.
    if (response.status != 200)
        throw NetError::http(response.status);
    co_return response.body;
}

// The manifest may leave out the image's checksum. Such an image passes here, and its proof rests
// on Installer::install, which stage calls next.
void verifyChecksum(const QString& image, const QString& published)
{
    if (published.isEmpty())
        return;
    const auto digest = sha256OfFile(image);
    if (!digest)
        throw Error("The file couldn't be read.");
    // The published digest may be in upper case: "AB12…" matches a computed "ab12…".
    if (Downloader::sha256Hex(*digest) != published.toLower()) {
        QFile::remove(image);
        throw Rejection("The download didn't match the published checksum and was deleted.");
    }
}

// False for a genuine image that cannot take the place of this copy.
bool stage(const QString& image, qint64 build, const UpdateChecker::Installation& installation)
{
    // Installer throws a plain enum, not an Error, so it has to be caught here: the handlers in
    // update would let it pass.
    try {
        const auto& bundle = installation.bundle;
        // Without a replaceable bundle there is no staging path. The image is still proven, and
        // the install then ends in Failure::copy, which leads to saving it instead.
        Installer::install(image, bundle ? std::optional(Installer::stagingPath(*bundle)) : std::nullopt,
                           {installation.publicKey, build, installation.build});
        return true;
    } catch (Installer::Failure failure) {
        // Of the failures, copy is the one that comes after the proof, so the image is kept for
        // the user. After the others it is deleted.
        if (failure == Installer::Failure::copy)
            return false;
        QFile::remove(image);
        throw Rejection(unverified);
    }
}

void verifyPackage(const QString& package, const PackageTrust& trust)
{
    // Deletes before it throws, so that a refused package is gone by the time the message says so.
    const auto refuse = [&package](const QString& reason) {
        QFile::remove(package);
        throw Rejection(reason);
    };
    if (!trust.admits(package))
        refuse(unverified);
    // Signed as it was published, a package that a build cut short would fail only in dpkg, after the password.
    if (!DebianPackage::isComplete(package))
        refuse("The package is incomplete or damaged and was deleted.");
}

// A copy replaces itself by moving its folder aside and another in.
bool canReplace(const QString& bundle)
{
    // Renaming a folder changes the entries of its parent, so write access to the bundle alone is
    // not enough.
    return QFileInfo(bundle).isWritable() && QFileInfo(QFileInfo(bundle).path()).isWritable();
}

UpdateChecker::Installation thisInstallation()
{
    UpdateChecker::Installation installation{currentBuild(), Bundle::path(), updateKey()};
    // A copy that cannot be replaced loses its bundle here, which makes route choose saveImage.
    // The test below therefore asks Bundle::path() again: the emptied field would make this copy
    // look like the system's package.
    if (installation.bundle && !canReplace(*installation.bundle))
        installation.bundle.reset();
    // A Pelorin.app folder is never the package's.
    if (!Bundle::path())
        installation.findPackageVersion = [] {
            return DebianPackage::installedVersionOwning("pelorin", Bundle::programPath(Bundle::Program::main));
        };
    return installation;
}

QString downloadsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
}

} // namespace

UpdateChecker::UpdateChecker(Installation installation, Clock& clock)
    : m_installation(std::move(installation)), m_clock(clock)
{
}

UpdateChecker& UpdateChecker::shared()
{
    // The build, bundle and key are read once, at the first call. The package version is looked up
    // again by each check.
    static UpdateChecker checker(thisInstallation(), Clock::system());
    return checker;
}

void UpdateChecker::checkIfDue()
{
    // Both times come in seconds. With a last check at 1000000, the next automatic one runs once
    // the clock is past 1086400.
    if (autoCheck.value() && secondsSince1970() - lastCheck.value() > secondsBetweenChecks)
        check(Trigger::automatic);
}

void UpdateChecker::checkForUpdates()
{
    isPresented = true;
    check(Trigger::user);
}

Task<> UpdateChecker::check(Trigger trigger)
{
    const RunToken token = m_checks.token();
    phase = Phase{Phase::Kind::checking};
    // Set before the answer is known, so a check that fails also counts and the next automatic one
    // waits its full day.
    lastCheck.setValue(secondsSince1970());
    // Has to come before isOffered and route, which both read packageVersion. The function is
    // copied, so the worker does not reach into this object.
    if (const auto find = m_installation.findPackageVersion) {
        m_installation.packageVersion = co_await WorkerPool::shared().run(find);
        if (token.isStale())
            co_return;
    }
    const Manifest manifest = co_await fetchManifest(token);
    if (token.isStale())
        co_return;

    if (manifest.info && isOffered(*manifest.info, trigger)) {
        // PackageKit matters to a copy from a package alone, so other copies skip the question and
        // its wait.
        const bool hasPackageKit = m_installation.packageVersion && co_await PackageKit::isAvailable();
        if (token.isStale())
            co_return;
        phase = Phase::available(*manifest.info, route(m_installation, *manifest.info, hasPackageKit));
        isPresented = true;
        co_return;
    }
    // A user's check leaves the window open to tell of either outcome. An automatic one that has
    // nothing to offer stays out of sight.
    phase = manifest.info ? Phase{Phase::Kind::upToDate} : Phase::failed(manifest.failure);
    if (trigger == Trigger::automatic)
        isPresented = false;
}

UpdateChecker::Route UpdateChecker::route(const Installation& installation, const UpdateInfo& info, bool hasPackageKit)
{
    // The package manager comes first: files that dpkg owns must not be swapped by hand. For
    // example, with packageVersion set and no Debian package in the manifest the result is
    // elsewhere, even though the release has an image.
    if (installation.packageVersion) {
        if (!info.debianPackage)
            return Route::elsewhere;
        return hasPackageKit ? Route::installPackage : Route::savePackage;
    }
    return installation.bundle ? Route::replace : Route::saveImage;
}

void UpdateChecker::skip(const UpdateInfo& info)
{
    // The window passes a reference into phase, so the build must be read before phase is reset
    // below.
    skippedBuild.setValue(double(info.build));
    isPresented = false;
    phase = Phase{};
}

void UpdateChecker::downloadAndInstall(const UpdateInfo& info)
{
    // The route that the window told of.
    const Phase& current = phase.value();
    // Without an offer in the phase, PackageKit is taken as absent, so a packaged copy saves the
    // package instead of installing it.
    const Route chosen = current.kind == Phase::Kind::available ? current.route : route(m_installation, info, false);
    // A second install would clear the staged bundle just as the first is swapped in.
    if (m_work == Work::installing)
        setProgress(Phase::Kind::installing);
    else if (chosen != Route::elsewhere)
        update(info, chosen, m_update.start());
}

void UpdateChecker::reportProgress(double fraction)
{
    // Progress that arrives late, when installing has begun or the work is over, must not set the
    // window back to downloading.
    if (m_work == Work::downloading)
        setProgress(Phase::Kind::downloading, fraction);
}

void UpdateChecker::setProgress(Phase::Kind kind, double fraction)
{
    // Carries the release over from the old phase, because the texts and buttons of the window
    // read it from there.
    phase = Phase{.kind = kind, .info = phase.value().info, .fraction = fraction, .route = m_route};
}

void UpdateChecker::cleanUpMountedImages()
{
    // Posted to a worker because the file work blocks; nobody waits for its end.
    WorkerPool::shared().post(Installer::cleanUpMountedImages);
}

double UpdateChecker::secondsSince1970() const
{
    return double(m_clock.now().toMSecsSinceEpoch()) / 1000;
}

bool UpdateChecker::isOffered(const UpdateInfo& info, Trigger trigger) const
{
    // A skipped build stays hidden from automatic checks, but is offered again when the user asks.
    const bool isSkipped = trigger == Trigger::automatic && double(info.build) == skippedBuild.value();
    const bool canRun = !info.minimumSystemVersion || isSystemAtLeast(*info.minimumSystemVersion);
    // The package's revision is its build, which may have been upgraded while this copy runs.
    const auto packageBuild = buildNumber(m_installation.packageVersion.value_or("").section('-', -1));
    // With build 50 running and "1.2.0-57" installed by dpkg, the result is 57, so build 57 is not
    // offered again. A missing or unreadable revision counts as 0.
    const qint64 installed = std::max(m_installation.build, packageBuild.value_or(0));
    return canRun && info.build > installed && !isSkipped;
}

// Takes the release by value: the caller's reference may point into phase, which setProgress
// replaces, and the coroutine outlives the call.
Task<> UpdateChecker::update(UpdateInfo info, Route chosen, RunToken token)
{
    m_work = Work::downloading;
    m_route = chosen;
    setProgress(Phase::Kind::downloading);
    if (chosen == Route::installPackage || chosen == Route::savePackage) {
        co_await installPackage(std::move(info), chosen, token);
        co_return;
    }
    const auto onProgress = [this, token](double fraction) {
        if (!token.isStale())
            reportProgress(fraction);
    };
    QString failure;
    try {
        const QString image =
            co_await Downloader::download(info.downloadURL, Installer::workFolder(), ".tar.gz", onProgress, token);
        // The lambda copies what it uses, as it runs on another thread.
        co_await WorkerPool::shared().run([=] { verifyChecksum(image, info.sha256.value_or("")); });
        if (!token.isStale())
            co_await install(image, info, token);
        co_return;
    } catch (const Rejection& rejection) {
        // Rejection derives from Error, so it must be caught first. Its message is complete, while
        // other errors get a prefix that says what was going on.
        failure = rejection.errorDescription();
    } catch (const Error& error) {
        failure = "Download failed: " + error.errorDescription();
    }
    if (token.isStale())
        co_return;
    // Must be reset before the failure is shown: while m_work is installing, downloadAndInstall
    // refuses to start again.
    m_work = Work::none;
    phase = updateFailure(failure);
}

// Nothing reaches PackageKit or the Downloads folder before the package has proven to be the newer release.
Task<> UpdateChecker::installPackage(UpdateInfo info, Route chosen, RunToken token)
{
    // Needs a release with a Debian package, which route ensures before it returns either package
    // route.
    const UpdateInfo::DebianPackage source = *info.debianPackage;
    const auto onProgress = [this, token](double fraction) {
        if (!token.isStale())
            reportProgress(fraction);
    };
    QString failure;
    QString package;
    try {
        // The small file comes first, so a release without its signature fails before the large
        // download.
        const QByteArray signature = co_await fetchSignature(source.signatureURL, token);
        package = co_await Downloader::download(source.downloadURL, Installer::workFolder(), ".deb", onProgress, token);
        const PackageTrust trust{source.sha256, signature, m_installation.publicKey, info.build,
                                 m_installation.packageVersion.value_or("")};
        co_await WorkerPool::shared().run([=] { verifyPackage(package, trust); });
        if (token.isStale())
            co_return;
        // Set before the next wait, so that late progress is dropped and another press of the
        // button cannot start a second install.
        m_work = Work::installing;
        setProgress(Phase::Kind::installing);
        if (chosen == Route::savePackage) {
            const Saved saved = co_await saveToDownloads(package, source.downloadURL, token);
            if (token.isStale())
                co_return;
            m_work = Work::none;
            phase = Phase{.kind = Phase::Kind::saved,
                          .info = info,
                          .message = saved.path,
                          .route = chosen,
                          .isShown = saved.isShown};
            co_return;
        }
        co_await PackageKit::installFiles({package}, token);
        // Comes before the token is looked at, so the installed package does not stay behind when
        // the run has become stale.
        QFile::remove(package);
        if (token.isStale())
            co_return;
        // The next check offers nothing older than what is now installed.
        m_installation.build = std::max(m_installation.build, info.build);
        m_work = Work::none;
        phase = Phase{.kind = Phase::Kind::installed, .info = info, .route = chosen};
        co_return;
    } catch (const Rejection& rejection) {
        failure = rejection.errorDescription();
    } catch (const Error& error) {
        // m_work tells how far the run came: once it is installing on this route, the download was
        // verified and the error came from the system's installer.
        const bool isInstalling = m_work == Work::installing && chosen == Route::installPackage;
        failure = (isInstalling ? "The system's installer didn't install it: " : "Download failed: ") +
                  error.errorDescription();
    }
    // The name is empty until the download has returned. After a refusal the file is already gone,
    // and removing it again does nothing.
    if (!package.isEmpty())
        QFile::remove(package);
    if (token.isStale())
        co_return;
    m_work = Work::none;
    phase = updateFailure(failure);
}

// A genuine file that cannot be saved is not kept in the cache either, where nobody would find it.
Task<UpdateChecker::Saved> UpdateChecker::saveToDownloads(QString file, QUrl source, RunToken token)
{
    const QString path = co_await WorkerPool::shared().run([=] {
        try {
            return Installer::handOver(file, source, downloadsFolder());
        } catch (const Error& error) {
            // A Rejection is used so that the callers show this text as it is, without "Download
            // failed: " in front.
            QFile::remove(file);
            throw Rejection("Couldn't save the update: " + error.errorDescription() + " The download was deleted.");
        }
    });
    if (token.isStale())
        co_return Saved{path};
    const bool isShown = co_await openImage(path);
    co_return Saved{path, isShown};
}

UpdateChecker::Phase UpdateChecker::updateFailure(QString message) const
{
    // The step and route let the window choose between "couldn't be saved" and "couldn't be
    // installed".
    Phase failed = Phase::failed(std::move(message), Phase::Step::update);
    failed.route = m_route;
    return failed;
}

Task<> UpdateChecker::install(QString image, UpdateInfo info, RunToken token)
{
    m_work = Work::installing;
    setProgress(Phase::Kind::installing);
    // Binds copies, m_installation among them, so the worker shares no state with this object.
    const bool isStaged = co_await WorkerPool::shared().run(std::bind_front(stage, image, info.build, m_installation));
    if (token.isStale())
        co_return;
    // A staged copy implies a bundle, since stage answers false without one; the order of the
    // condition guards the dereference. The image is deleted only after the script has started,
    // because it is still needed for Downloads if that fails.
    if (isStaged && Installer::startRelaunch(QCoreApplication::applicationPid(), *m_installation.bundle)) {
        QFile::remove(image);
        quitApplication();
        co_return;
    }

    // Reached when the copy could not be staged and also when the script did not start. In both
    // cases the image has been proven.
    const Saved saved = co_await saveToDownloads(image, info.downloadURL, token);
    if (token.isStale())
        co_return;
    m_work = Work::none;
    if (saved.isShown) {
        isPresented = false;
        phase = Phase{};
        co_return;
    }
    // Where no file manager shows it, the window tells where it went, also after it was closed meanwhile.
    phase = Phase{.kind = Phase::Kind::saved, .info = info, .message = saved.path, .route = m_route};
    isPresented = true;
}

} // namespace pelorin
