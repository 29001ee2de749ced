#pragma once

#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "updater/UpdateInfo.h"

namespace pelorin {

// Finds, downloads and installs newer builds.
class UpdateChecker {
public:
    struct Phase {
        enum class Kind { available, downloading, failed, idle, checking, upToDate, installing };

        Kind kind = Kind::idle;
        UpdateInfo info;
        double fraction = 0;
        QString message;

        static Phase available(UpdateInfo info) { return {.kind = Kind::available, .info = std::move(info)}; }
        static Phase downloading(double fraction) { return {.kind = Kind::downloading, .fraction = fraction}; }
        static Phase failed(QString message) { return {.kind = Kind::failed, .message = std::move(message)}; }

        bool operator==(const Phase&) const = default;
    };

    // The copy of Pelorin that is kept up to date.
    struct Installation {
        qint64 build = 0;
        // Absent when it cannot replace itself.
        std::optional<QString> bundle;
        QByteArray publicKey;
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

    QProperty<Phase> phase;
    QProperty<bool> isPresented;
    static inline const Setting<bool> autoCheck{"autoCheckUpdates", true};
    static inline const Setting<double> lastCheck{"lastUpdateCheck"};
    static inline const Setting<double> skippedBuild{"skippedUpdateBuild"};

    // Shows the user a genuine image that could not be installed. Set from above.
    std::function<void(const QString& path)> openImage = [](const QString&) {};

private:
    enum class Work { none, downloading, installing };

    double secondsSince1970() const;
    bool isOffered(const UpdateInfo&, Trigger) const;
    Task<> update(UpdateInfo, RunToken);
    Task<> install(QString image, UpdateInfo, RunToken);

    Installation m_installation;
    Clock& m_clock;
    Work m_work = Work::none;
    Run m_checks;
    Run m_update;
};

} // namespace pelorin
