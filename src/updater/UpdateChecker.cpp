#include "updater/UpdateChecker.h"

#include "core/AppState.h"
#include "core/Fetch.h"
#include "platform/Bundle.h"
#include "platform/CodeSignature.h"
#include "platform/WorkerPool.h"
#include "updater/Downloader.h"
#include "updater/Installer.h"
#include "updater/UpdateKey.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace pelorin {

namespace {

constexpr double secondsBetweenChecks = 86400;

// An image that is not what was published. It has been deleted.
struct Rejection : Error {
    using Error::Error;
};

Task<std::optional<UpdateInfo>> fetchManifest(RunToken token)
{
    try {
        HttpRequest request{.url = manifestURL(), .headers = {{"Cache-Control", "no-cache"}}, .idleTimeout = 15};
        const HttpResponse response = co_await sharedSession().send(std::move(request), token);
        if (response.status != 200)
            throw NetError::http(response.status);
        co_return UpdateInfo::fromJson(response.body);
    } catch (const Error&) {
        co_return std::nullopt;
    }
}

void verifyChecksum(const QString& image, const QString& published)
{
    if (published.isEmpty())
        return;
    const auto digest = sha256OfFile(image);
    if (!digest)
        throw Error("The file couldn't be read.");
    if (Downloader::sha256Hex(*digest) != published.toLower()) {
        QFile::remove(image);
        throw Rejection("The download didn't match the published checksum and was deleted.");
    }
}

// False for a genuine image that cannot take the place of this copy.
bool stage(const QString& image, qint64 build, const UpdateChecker::Installation& installation)
{
    try {
        const auto& bundle = installation.bundle;
        Installer::install(image, bundle ? std::optional(Installer::stagingPath(*bundle)) : std::nullopt,
                           {installation.publicKey, build, installation.build});
        return true;
    } catch (Installer::Failure failure) {
        if (failure == Installer::Failure::copy)
            return false;
        QFile::remove(image);
        throw Rejection("The download couldn't be verified and was deleted.");
    }
}

} // namespace

UpdateChecker::UpdateChecker(Installation installation, Clock& clock)
    : m_installation(std::move(installation)), m_clock(clock)
{
}

UpdateChecker& UpdateChecker::shared()
{
    static UpdateChecker checker({currentBuild(), Bundle::path(), updateKey()}, Clock::system());
    return checker;
}

void UpdateChecker::checkIfDue()
{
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
    lastCheck.setValue(secondsSince1970());
    const std::optional<UpdateInfo> info = co_await fetchManifest(token);
    if (token.isStale())
        co_return;

    if (info && isOffered(*info, trigger)) {
        phase = Phase::available(*info);
        isPresented = true;
        co_return;
    }
    phase = info ? Phase{Phase::Kind::upToDate}
                 : Phase::failed("Couldn't check for updates. Check your connection and try again.");
    if (trigger == Trigger::automatic)
        isPresented = false;
}

void UpdateChecker::skip(const UpdateInfo& info)
{
    skippedBuild.setValue(double(info.build));
    isPresented = false;
    phase = Phase{};
}

void UpdateChecker::downloadAndInstall(const UpdateInfo& info)
{
    // A second install would clear the staged bundle just as the first is swapped in.
    if (m_work == Work::installing)
        phase = Phase{Phase::Kind::installing};
    else
        update(info, m_update.start());
}

void UpdateChecker::reportProgress(double fraction)
{
    if (m_work == Work::downloading)
        phase = Phase::downloading(fraction);
}

void UpdateChecker::cleanUpMountedImages()
{
    WorkerPool::shared().post(Installer::cleanUpMountedImages);
}

double UpdateChecker::secondsSince1970() const
{
    return double(m_clock.now().toMSecsSinceEpoch()) / 1000;
}

bool UpdateChecker::isOffered(const UpdateInfo& info, Trigger trigger) const
{
    const bool isSkipped = trigger == Trigger::automatic && double(info.build) == skippedBuild.value();
    return isSystemAtLeast(info.minimumSystemVersion.value_or("")) && info.build > m_installation.build && !isSkipped;
}

Task<> UpdateChecker::update(UpdateInfo info, RunToken token)
{
    m_work = Work::downloading;
    phase = Phase::downloading(0);
    const auto onProgress = [this, token](double fraction) {
        if (!token.isStale())
            reportProgress(fraction);
    };
    QString failure;
    try {
        const QString image =
            co_await Downloader::download(info.downloadURL, Installer::workFolder(), onProgress, token);
        co_await WorkerPool::shared().run([=] { verifyChecksum(image, info.sha256.value_or("")); });
        if (!token.isStale())
            co_await install(image, info, token);
        co_return;
    } catch (const Rejection& rejection) {
        failure = rejection.errorDescription();
    } catch (const Error& error) {
        failure = "Download failed: " + error.errorDescription();
    }
    if (token.isStale())
        co_return;
    m_work = Work::none;
    phase = Phase::failed(failure);
}

Task<> UpdateChecker::install(QString image, UpdateInfo info, RunToken token)
{
    m_work = Work::installing;
    phase = Phase{Phase::Kind::installing};
    const bool isStaged = co_await WorkerPool::shared().run(std::bind_front(stage, image, info.build, m_installation));
    if (token.isStale())
        co_return;
    if (isStaged && Installer::startRelaunch(QCoreApplication::applicationPid(), *m_installation.bundle)) {
        QFile::remove(image);
        quitApplication();
        co_return;
    }

    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    const QString path =
        co_await WorkerPool::shared().run(std::bind_front(Installer::handOver, image, info.downloadURL, downloads));
    if (token.isStale())
        co_return;
    openImage(path);
    m_work = Work::none;
    isPresented = false;
    phase = Phase{};
}

} // namespace pelorin
