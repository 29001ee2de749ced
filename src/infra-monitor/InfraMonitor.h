#pragma once

#include "infra-monitor/Check.h"
#include "infra-monitor/MonitorGroup.h"
#include "infra-monitor/MonitorStates.h"
#include "infra-monitor/MonitorTexts.h"
#include "infra-monitor/Webhook.h"
#include "platform/Clock.h"
#include "platform/Completion.h"
#include "platform/Error.h"
#include "platform/Notifications.h"

#include <deque>

namespace pelorin {

struct Alert;
struct MonitorList;
class MonitorStore;

// Keeps the user's monitors, checks each on its schedule and raises the alerts. Main thread only.
class InfraMonitor : public QObject {
public:
    // The world around the engine.
    struct Sources {
        QString folder;
        std::function<Task<CheckResult>(MonitorConfig)> check = &pelorin::check;
        std::function<Task<Reachability>(QByteArrayList servers)> probeInternet = &pelorin::probeInternet;
        std::function<Task<std::optional<QDateTime>>(QUrl, double)> fetchCertificateExpiry =
            &pelorin::fetchCertificateExpiry;
        std::function<Task<Webhook::Outcome>(Webhook::Event, QString url)> sendWebhook = &Webhook::post;
        std::function<Task<NotificationStatus>()> notificationStatus = &NotificationCenter::status;
        std::function<void(Notification)> postNotification = [](const Notification&) {};
        std::function<void(int)> setBadge = [](int) {};
        // Ends once the network path has been read after every change that the system has reported so far.
        std::function<Task<>()> pathSettled = []() -> Task<> { co_return; };
        // These three are observed.
        std::function<bool()> isOnline = [] { return true; };
        std::function<bool()> isSuspended = [] { return false; };
        std::function<bool()> isLowPowerMode = [] { return false; };
    };

    struct ImportCounts {
        int added = 0;
        int skipped = 0;

        bool operator==(const ImportCounts&) const = default;
    };

    explicit InfraMonitor(Sources, Clock& = Clock::system());
    ~InfraMonitor() override;
    static InfraMonitor& shared();

    // Loads the files and begins to check. Later calls are ignored.
    void start();

    // In display order. Changed through the operations below.
    QProperty<QList<MonitorGroup>> groups;
    QProperty<QList<MonitorConfig>> monitors;
    MonitorStates states;
    QProperty<bool> online{true};
    QProperty<std::optional<NotificationStatus>> notificationStatus;
    // A monitor from another page, which the monitor page takes into its editor.
    QProperty<std::optional<MonitorConfig>> draft;
    // Why the list could not be read or saved. It stays until the monitor page, which shows it, clears it.
    QProperty<std::optional<QString>> storageProblem;
    // Set from above.
    std::function<void()> openMonitorPage = [] {};

    // Why the saved status couldn't be read at start, and the active monitors that no check has found up or down
    // since: whether they are down is not known.
    struct UnknownStatus {
        QString reason;
        QList<MonitorConfig> monitors;
    };
    std::optional<UnknownStatus> unknownStatus() const;
    // Why the list couldn't be read at start, until one has been saved in its place: until then the monitors are
    // not known.
    std::optional<QString> unreadList() const;

    // Follows this monitor alone. To count over many, use states.status() and states.uptime24h().
    const MonitorState& state(const QUuid& id) const { return states.value(id); }
    int downCount() const;
    std::optional<MonitorGroup> group(const QUuid& id) const;
    std::optional<MonitorConfig> monitor(const QUuid& id) const;
    bool isMonitored(MonitorKind, const QString& target) const;

    // Fills the draft and opens the monitor page.
    void addToMonitor(MonitorKind, const QString& target, const QString& name);
    void upsertMonitor(MonitorConfig);
    void duplicate(QUuid id);
    void setPaused(QUuid id, bool paused);
    void deleteMonitor(QUuid id);
    void upsertGroup(MonitorGroup);
    // With its monitors. The last group stays.
    void deleteGroup(QUuid id);
    void revealDataInFileManager();

    // The given groups, or all, with their webhook URLs: keep the file to its owner. Throws Error for one that could
    // not be imported, even compact.
    QByteArray exportData(const std::optional<QSet<QUuid>>& groupIDs = std::nullopt) const;
    // Both throw Error, before anything has changed, also for monitors with which the list could not be kept.
    ImportCounts importData(const QByteArray&);
    // Reads, checks and saves on workers, since a large file would hold up the window for seconds.
    Task<ImportCounts> importFile(QString path);

    // Also when paused or offline; not while a check of this monitor runs.
    void checkNow(const QUuid& id);

    void requestNotificationPermission() { refreshNotificationStatus(); }
    Task<> refreshNotificationStatus();

    enum class Save { inBackground, immediately };
    // Writes the history and the status whole, and ends the waits for the saves. Returns why an immediate one failed.
    std::optional<QString> saveHistory(Save);

private:
    static constexpr double distantPast = -1e9;

    bool isActive(const MonitorConfig&) const;
    void setStatus(const QUuid& id, MonitorStatus);
    void unschedule(const QUuid& id);
    void forget(const QUuid& id);
    void askToNotify(const QUuid& groupID);

    struct Merge;
    // Changes nothing, and so runs on any thread.
    static Merge merged(const MonitorList& local, const MonitorList& file);
    ImportCounts apply(const Merge&);

    void load();
    // Of the current lists: the file that keepableFile() made of them, or a new one.
    void saveConfig(std::optional<QByteArray> file = std::nullopt);
    Task<> saveConfigInBackground(QByteArray file);
    // The file of this list, unless it could not be read back: then the change that makes it is dropped, and the
    // user told.
    std::optional<QByteArray> keepableFile(const MonitorList&);
    // After a new result: the newest results within a minute, the whole history within ten.
    void scheduleHistorySave();
    void saveNewResults();
    // At once, but one save at a time: changes made while one is under way go with the next.
    void scheduleStatusSave();
    Task<> saveStatus();
    void takeSnapshot(StateFiles::Statuses*, StateFiles::Histories*) const;
    enum class Job { part, whole };
    Task<> writeInBackground(std::function<void()> job, Job);

    void handlePathUpdate(bool isSatisfied);
    void handleWake();
    void resetFailures();
    void makeDueSoon(const QUuid& id, double latest);
    void scheduleAll(double delay);
    void restartLoop();
    Task<> schedulerLoop(RunToken);
    void startDueChecks();

    Task<> runCheck(MonitorConfig);
    // What becomes of a check's result.
    // A silence that outlasted a long loss of packets counts as well, and says so.
    enum class Verdict { counts, countsDespiteLoss, tryAgain, setAside };
    enum class Attempt { first, second };
    Task<Verdict> judge(CheckResult, MonitorConfig, double checkBegan, Attempt, RunToken);
    Task<Reachability> internetReachable(double checkBegan);
    Task<> refreshInternetState();
    void noteAnswer(const CheckResult&);
    void setAside(const QUuid& id);
    Task<> watchForInternet(RunToken);
    void checkSetAsideAgain();
    void record(const CheckResult&, const MonitorConfig&);
    void detectSlowness(MonitorState&, const CheckResult&, const MonitorConfig&);
    Task<> refreshCertificate(MonitorConfig, RunToken);
    void evaluateCertificate(const QUuid& id);
    void applySettings(const MonitorConfig&);
    void raise(const Alert&, const MonitorConfig&);
    Task<> deliverWebhooks(QUuid id);
    struct Post;
    // Whether the receiver accepted it, or may have, at one of its tries.
    Task<bool> tryToPost(Post, RunToken);
    void noteDownDelivery(const QUuid& id, const QString& url);

    Sources m_sources;
    Clock& m_clock;
    std::unique_ptr<MonitorStore> m_store;
    bool m_isStarted = false;

    // Times are the clock's bootTime(), which goes on while the machine is suspended.
    QHash<QUuid, double> m_nextDue;
    double m_resumeAt = distantPast;
    // How often the machine has lost its network or slept.
    int m_interruptions = 0;
    struct InternetProbe {
        double startedAt;
        Reachability way;
    };
    std::optional<InternetProbe> m_lastProbe;
    // When the last probe began that found the internet cut off or unsteady, and cut off alone.
    double m_internetLostAt = distantPast;
    double m_internetCutAt = distantPast;
    // Since when each monitor's silences have waited for a way that kept losing packets.
    QHash<QUuid, double> m_waitingOnLossSince;
    bool m_isProbing = false;
    // Servers on the internet that answered checks lately, newest first: where a network lets no probe through to the
    // public resolvers, an answer from these says as much.
    QByteArrayList m_answeringServers;
    // Active monitors whose failure waits for the internet to be found reachable, and then to be checked again.
    QSet<QUuid> m_setAside;
    bool m_isWatchingInternet = false;
    struct ProbeWait {
        double checkBegan;
        Completion<Reachability> answer;
    };
    std::vector<ProbeWait> m_awaitingProbe;
    struct Post {
        Webhook::Event event;
        QString url;
    };
    // Each monitor's alerts on their way to its group's webhook, the one being delivered first.
    std::map<QUuid, std::deque<Post>> m_outboxes;
    // Webhooks that let every try of their last post fail.
    QSet<QString> m_failingReceivers;
    // Where each monitor's last down alert of this run arrived: empty when nowhere.
    std::map<QUuid, QString> m_downArrivedAt;
    std::optional<QString> m_unreadListReason;
    // Why the saved status couldn't be read at start, and the monitors that it leaves without a known status.
    QString m_unreadStatusReason;
    QSet<QUuid> m_unknownStatus;

    // Removing a monitor's run drops the result of its check.
    std::map<QUuid, Run> m_inFlight;
    std::optional<Run> m_pendingSave;
    std::optional<Run> m_pendingNewResults;
    std::optional<Run> m_pendingStatus;
    bool m_isWritingStatus = false;
    bool m_isStatusStale = false;
    // Why state files could not be written since they were last written whole: the user has been told.
    QSet<QString> m_stateSaveProblems;
    Run m_scheduler;
    Run m_lifetime;
};

} // namespace pelorin
