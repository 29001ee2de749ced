#pragma once

#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "updater/UpdateInfo.h"

namespace pelorin {

// Finds, downloads and installs newer builds.
class UpdateChecker {
public:
    // What an update does to this copy, which the window tells before it starts.
    enum class Route {
        // The Pelorin.app folder is replaced, and the new build opens.
        replace,
        // The copy cannot replace itself: the verified image goes to Downloads.
        saveImage,
        // The system's package manager installed this copy: the verified Debian package goes to PackageKit.
        installPackage,
        // As installPackage, on a system without PackageKit: the package goes to Downloads, for apt.
        savePackage,
        // The system's package manager installed this copy, and the release has no package for it.
        elsewhere,
    };

    struct Phase {
        enum class Kind { available, downloading, failed, idle, checking, upToDate, installing, saved, installed };
        // A failure of the check, or of an update that the user chose to install.
        enum class Step { check, update };

        Kind kind = Kind::idle;
        UpdateInfo info;
        double fraction = 0;
        QString message;
        Route route = Route::replace;
        Step step = Step::check;
        // Whether a file manager was asked to show what was saved, whose path the message holds.
        bool isShown = false;

        static Phase available(UpdateInfo info, Route route)
        {
            return {.kind = Kind::available, .info = std::move(info), .route = route};
        }
        static Phase failed(QString message, Step step = Step::check)
        {
            return {.kind = Kind::failed, .message = std::move(message), .step = step};
        }

        bool operator==(const Phase&) const = default;
    };

    // The copy of Pelorin that is kept up to date.
    struct Installation {
        qint64 build = 0;
        // The Pelorin.app folder; absent when there is none or it cannot be replaced.
        std::optional<QString> bundle;
        QByteArray publicKey;
        // The version that dpkg installed, when the copy is the system's package.
        std::optional<QString> packageVersion;
        // Asks dpkg for that version, which blocks: each check runs it on a worker, so that an upgrade made meanwhile
        // counts.
        std::function<std::optional<QString>()> findPackageVersion;
    };

    enum class Trigger { automatic, user };

    UpdateChecker(Installation, Clock&);
    static UpdateChecker& shared();

    void checkIfDue();
    void checkForUpdates();
    Task<> check(Trigger);
    void skip(const UpdateInfo&);
    void downloadAndInstall(const UpdateInfo&);
    void reportProgress(double fraction);
    static void cleanUpMountedImages();

    static Route route(const Installation&, const UpdateInfo&, bool hasPackageKit);

    QProperty<Phase> phase;
    QProperty<bool> isPresented;
    static inline const Setting<bool> autoCheck{"autoCheckUpdates", true};
    static inline const Setting<double> lastCheck{"lastUpdateCheck"};
    static inline const Setting<double> skippedBuild{"skippedUpdateBuild"};

    // Shows the user a genuine image or package that could not be installed, and answers whether a file manager could
    // be asked to. Set from above.
    std::function<Task<bool>(QString path)> openImage = [](QString) -> Task<bool> { co_return false; };

private:
    enum class Work { none, downloading, installing };

    double secondsSince1970() const;
    bool isOffered(const UpdateInfo&, Trigger) const;
    void setProgress(Phase::Kind, double fraction = 0);
    Task<> update(UpdateInfo, Route, RunToken);
    Task<> install(QString image, UpdateInfo, RunToken);
    Task<> installPackage(UpdateInfo, Route, RunToken);
    struct Saved {
        QString path;
        bool isShown = false;
    };
    Task<Saved> saveToDownloads(QString file, QUrl source, RunToken);
    // A failure of the update, under the route that it took.
    Phase updateFailure(QString message) const;

    Installation m_installation;
    Clock& m_clock;
    Work m_work = Work::none;
    Route m_route = Route::replace;
    Run m_checks;
    Run m_update;
};

} // namespace pelorin
