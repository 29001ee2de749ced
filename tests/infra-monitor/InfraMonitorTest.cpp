/*
 * Runs InfraMonitor and MonitorStore against a temporary folder, a manual clock and scripted
 * sources, so that outages, restarts, full disks and damaged files can be played out in simulated
 * time. A test sets the fixture's fields, saves a monitor and moves the clock; the engine then
 * calls the source lambdas, which read those fields and record checks, probes, posts and alerts
 * for the test to compare. The clock and the recorded values outlive a restart, while the new
 * engine knows only what the folder holds. Some tests leave the engine out and work on the store
 * or on address functions directly.
 */
#include "infra-monitor/InfraMonitor.h"

#include "infra-monitor/MonitorStore.h"
#include "platform/Files.h"
#include "platform/PropertyListWriter.h"
#include "platform/Socket.h"
#include "support/ManualClock.h"
#include "support/Support.h"

#include <QJsonDocument>
#include <QTemporaryDir>

namespace pelorin {
namespace {

using enum MonitorStatus;
using testing::ElementsAre;
using testing::IsEmpty;

// The value is a parameter by copy, so it lives in the coroutine's own frame and does not depend
// on the lambda that made it.
template <typename T>
Task<T> answer(T value)
{
    co_return value;
}

// Keeps a check in flight until the test resolves its own copy of the completion; both copies
// stand for the same result.
template <typename T>
Task<T> later(Completion<T> completion)
{
    co_return co_await completion;
}

// With nothing held the task ends without suspending, so tests that don't care about the path go
// straight on to the verdict.
Task<> settledAfter(std::optional<Completion<bool>> held)
{
    if (held)
        co_await *held;
}

// Stands in for everything the engine would ask of the system. Each source reads a field when it
// is called, not when the engine is built, so a test can change the world between two moves of the
// clock.
class Engine : public testing::Test {
protected:
    // The body runs after all members are initialised, so the engine may already use the folder,
    // the clock and the counters here.
    Engine() { restart(); }

    // Ends the running engine and starts another on the same folder. Nothing is saved first, so a
    // test that wants the latest history on disk calls saveHistory beforehand. Counters, alerts
    // and posts carry on and must be cleared by the test where they matter.
    void restart()
    {
        engine.emplace(
            InfraMonitor::Sources{
                .folder = folder.path(),
                .check =
                    [this](const MonitorConfig& checked) {
                        ++checks;
                        // A scripted entry goes before ms and is used up, even if it is a failure.
                        // With script = {failure} and ms = 10, the first try fails and the second
                        // takes 10 ms.
                        const std::optional<double> time = script.isEmpty() ? ms : script.takeFirst();
                        // A target in failingTargets fails even when ms holds a time, which lets
                        // one monitor fail while its neighbours pass.
                        const bool ok = time.has_value() && !failingTargets.contains(checked.target);
                        const bool isAnswer = failureKind == CheckResult::Failure::answer;
                        CheckResult result{clock.now(), ok, ok ? time : std::nullopt,
                                           ok ? std::nullopt
                                              : std::optional<QString>(isAnswer ? "HTTP 503" : "Timed out"),
                                           failureKind};
                        // Passing checks alone name the server that answered; it is from these
                        // that the engine later gets the servers it hands to the probe.
                        if (ok)
                            result.answeredFrom = answeredFrom;
                        // Held applies to one check: the exchange empties it, so a following check
                        // answers at once. The held check still counts in checks, and the result
                        // built above is dropped in favour of the one the test resolves.
                        return held ? later(*std::exchange(held, std::nullopt)) : answer(result);
                    },
                .probeInternet =
                    [this](const QByteArrayList& servers) {
                        ++probes;
                        probedServers = servers;
                        // The public resolvers and the servers that answered earlier are two
                        // separate ways out. An empty server list can't prove the internet is
                        // there, whatever serversAnswer says.
                        const bool isReachable = hasInternet || (!servers.isEmpty() && serversAnswer);
                        if (!isReachable)
                            return answer(Reachability::unreachable);
                        // Takes the first entry and leaves the rest: {unsteady, steady} answers
                        // unsteady and keeps {steady}. Entries are used only by probes that get
                        // through, so a cut consumes none.
                        if (!nextWays.empty())
                            return answer(std::exchange(nextWays, {nextWays.begin() + 1, nextWays.end()}).front());
                        return answer(isLossy ? Reachability::unsteady : Reachability::steady);
                    },
                .fetchCertificateExpiry =
                    [this](const QUrl&, double) {
                        ++fetches;
                        return answer(expiry);
                    },
                .sendWebhook =
                    [this](const Webhook::Event& event, const QString&) {
                        using enum Webhook::Outcome::Kind;
                        // Recorded before the outcome is chosen, so posts and postDates count
                        // every try, including those refused or left unanswered.
                        posts.append(event.text());
                        postDates.append(event.date);
                        if (webhookFailures > 0) {
                            --webhookFailures;
                            return answer(Webhook::Outcome{refused, "The server answered HTTP 502"});
                        }
                        if (webhookUnanswered > 0) {
                            --webhookUnanswered;
                            return answer(Webhook::Outcome{unanswered, "The request timed out."});
                        }
                        return answer(Webhook::Outcome{});
                    },
                .notificationStatus = [] { return answer(NotificationStatus::authorized); },
                .postNotification = [this](const Notification& shown) { alerts += shown.title + " | " + shown.body; },
                .setBadge = [this](int count) { badge = count; },
                .pathSettled = [this] { return settledAfter(std::exchange(pathHeld, std::nullopt)); },
                .isOnline = [this] { return isOnline.value(); },
                .isSuspended = [this] { return isSuspended.value(); },
                .isLowPowerMode = [this] { return isLowPowerMode.value(); }},
            clock);
        engine->start();
    }

    // Saves the monitor, whose first check follows at once.
    void save()
    {
        // The group goes in before the monitor that names it. Both are upserts by id, so calling
        // this again with a changed api edits the same monitor, and also resumes it if it was
        // paused, since api itself is not.
        MonitorGroup group = engine->groups.value().first();
        group.name = "Lab";
        group.webhookURL = "https://hooks.test";
        engine->upsertGroup(group);
        api.groupID = group.id;
        engine->upsertMonitor(api);
        clock.advance(0);
    }

    // Checks the monitor at once, with this result.
    void checkAtOnce(std::optional<double> responseTime)
    {
        // ms keeps this value afterwards, so retries and scheduled checks that come later see the
        // same result.
        ms = responseTime;
        engine->checkNow(api.id);
        clock.advance(0);
    }

    // Moves one minute on and reports the verdict. With the default interval that is one scheduled
    // check; a test with an interval of 3600 s uses checkNow instead. Calls inside a braced list
    // run from left to right, which the vectors of expected states depend on.
    MonitorStatus next(std::optional<double> responseTime)
    {
        ms = responseTime;
        clock.advance(60);
        return state().status;
    }

    // Another monitor in the group of the first.
    MonitorConfig add(const QString& name)
    {
        // Copies api as it is at this moment, including its thresholds and group, and changes what
        // must differ: the id, the name and the target.
        MonitorConfig other = api;
        other.id = QUuid::createUuid();
        other.name = name;
        other.target = name.toLower() + ".test";
        engine->upsertMonitor(other);
        clock.advance(0);
        return other;
    }

    // Refers to the engine's own state and follows the current engine, so take a copy of it before
    // a restart.
    const MonitorState& state() const { return engine->state(api.id); }
    // A file that can't be read and an empty one both give empty bytes here.
    QByteArray file(const QString& name) const { return readFile(folder.filePath(name)).value_or(""); }
    // Returns the alerts so far and clears them, so that the next expectation sees only new ones.
    QStringList takeAlerts() { return std::exchange(alerts, {}); }

    static constexpr std::nullopt_t failure = std::nullopt;
    QTemporaryDir folder;
    ManualClock clock;
    // Properties rather than plain flags, so that a binding that reads them hears of a change
    // without the clock moving.
    QProperty<bool> isOnline{true}, isSuspended, isLowPowerMode;
    bool hasInternet = true;
    // Reached, but only after the system asked again.
    bool isLossy = false;
    // What the next probes find, before isLossy has its say.
    std::vector<Reachability> nextWays;
    // Where the public resolvers are blocked, the servers that answered checks may still be reached.
    bool serversAnswer = false;
    QByteArrayList probedServers;
    // Put on each passing check. While it is empty, the probe has no servers to fall back on.
    std::optional<QByteArray> answeredFrom;
    // The response time of checks that the script doesn't cover; empty means that they fail.
    std::optional<double> ms = 10;
    // Response times, or failures, that the next checks give before ms.
    QList<std::optional<double>> script;
    // A silence is tried a second time and weighed against the internet probe. An answer, such as
    // HTTP 503, counts at once, because the service was evidently reached.
    CheckResult::Failure failureKind = CheckResult::Failure::silence;
    // The next posts that are refused, and after them those that are sent but never answered.
    int webhookFailures = 0, webhookUnanswered = 0;
    std::optional<Completion<CheckResult>> held;
    std::optional<Completion<bool>> pathHeld;
    QSet<QString> failingTargets;
    std::optional<QDateTime> expiry;
    // The badge starts at -1, a count the engine has no reason to set, so a 0 in an expectation
    // shows that it was really written.
    int checks = 0, fetches = 0, probes = 0, badge = -1;
    QStringList alerts, posts;
    QList<std::optional<QDateTime>> postDates;
    MonitorConfig api{.name = "API", .target = "a.test"};
    // Declared last and therefore destroyed first, while the folder, the clock and the fields that
    // its sources capture still exist. Members added to the fixture belong above it.
    std::optional<InfraMonitor> engine;
};

// Two failures in a row make an outage by default. The lone first failure is forgiven, the second
// pair raises the alert at the fourth minute, and the fifth adds nothing.
TEST_F(Engine, AlertsOnceForEachChange)
{
    save();
    EXPECT_THAT((std::vector{next(failure), next(10), next(failure), next(failure), next(failure)}),
                ElementsAre(up, up, up, down, down));
    EXPECT_EQ(badge, 1);
    EXPECT_EQ(next(10), up);
    EXPECT_EQ(badge, 0);
    // Seven checks have run, one from save and six from next, and three passed: the first, the
    // second minute and the last. The outage is told as 2m because it counts from the failure that
    // gave the verdict, not from the one before it.
    EXPECT_EQ(state().uptime24h, 3.0 / 7);
    EXPECT_THAT(alerts, ElementsAre("API is down | a.test: Timed out · Lab", "API is back up | Down for 2m · Lab"));
    EXPECT_THAT(posts,
                ElementsAre("🔴 API is down: a.test (Timed out) · Lab", "🟢 API is back up after 2m: a.test · Lab"));
}

TEST_F(Engine, WarnsOnceOfSlownessAndOfEachCertificate)
{
    api.slowMs = 500;
    api.alertSlow = true;
    // The extra hour keeps the rest above 20 whole days while the test spends a few minutes on
    // response times.
    expiry = clock.now().addDays(20).addSecs(3600);
    save();
    // Slowness also needs two readings in a row over 500 ms. The first 600 is undone by 300; then
    // 600 and 700 raise the alert with the value 700, 800 stays quiet, and 300 ends it.
    for (const double time : {600, 300, 600, 700, 800, 300})
        next(time);
    EXPECT_THAT(takeAlerts(), ElementsAre("API is slow | 700 ms (limit 500 ms) · a.test · Lab",
                                          "API is responding normally | 300 ms · a.test · Lab"));
    api.certWarnDays = 30;
    save();
    const QString date = abbreviatedDate(*expiry);
    EXPECT_THAT(takeAlerts(),
                ElementsAre("API: certificate expires in 20 days | a.test · renew before " + date + " · Lab"));
    EXPECT_THAT(posts, ElementsAre("🟠 API is slow: 700 ms, limit 500 ms: a.test · Lab",
                                   "🟢 API is responding normally again: a.test · Lab",
                                   "⚠️ API: SSL certificate expires in 20 days (" + date + "): a.test · Lab"));
    // By now the certificate has been fetched twice, with the same expiry. The warning belongs to
    // that expiry, so it isn't repeated.
    clock.advance(7 * 3600);
    EXPECT_EQ(fetches, 2);
    EXPECT_THAT(alerts, IsEmpty());
    // A different expiry earns a warning of its own. When a fetch sees it within the next six
    // hours, less than one whole day is left, hence "today".
    expiry = clock.now().addDays(1);
    clock.advance(6 * 3600);
    EXPECT_TRUE(alerts.value(0).startsWith("API: certificate expires today"));
}

TEST_F(Engine, OnlyTheInternetCheckFailsWithoutInternet)
{
    hasInternet = false;
    save();
    EXPECT_THAT((std::vector{next(failure), next(failure), next(10)}), ElementsAre(waiting, waiting, up));
    // The result from save and the last one. Failures during the cut leave no trace in the
    // history, so they lower no uptime.
    EXPECT_EQ(state().history.size(), 2);
    EXPECT_THAT(alerts, IsEmpty());
    // A monitor that watches the connection itself must not be excused by the lack of one: its
    // silences count, and the second brings it down.
    api.connectivity = true;
    save();
    EXPECT_THAT((std::vector{next(failure), next(failure)}), ElementsAre(up, down));
}

TEST_F(Engine, AnAnswerCountsAtOnceAndASilenceOnlyOnASecondTry)
{
    api.failuresBeforeAlert = 1;
    // An hour between scheduled checks keeps them out of the counts, so each check here stems from
    // checkNow or from a probe.
    api.interval = 3600;
    save();
    const auto checkNow = [&] {
        checks = probes = 0;
        engine->checkNow(api.id);
        clock.advance(0);
        return state().status;
    };
    // A check that began in a cut times out after it: the probe finds nothing amiss, and the second try passes.
    script = {failure};
    EXPECT_EQ(checkNow(), up);
    EXPECT_EQ(std::pair(checks, probes), std::pair(2, 1));
    // One result for two tries: the silence that the second try disproved is not recorded.
    EXPECT_EQ(state().history.size(), 2);

    // The service's own answer counts even while the internet seems cut off.
    hasInternet = false;
    failureKind = CheckResult::Failure::answer;
    ms = failure;
    EXPECT_EQ(checkNow(), down);
    EXPECT_EQ(std::pair(checks, probes), std::pair(1, 0));
    EXPECT_THAT(takeAlerts(), ElementsAre("API is down | a.test: HTTP 503 · Lab"));
    ms = 10;
    EXPECT_EQ(checkNow(), up);

    // Just after a probe found the internet cut off, a service that stays silent is down after its second try, and a
    // probe after each.
    failureKind = CheckResult::Failure::silence;
    ms = failure;
    EXPECT_EQ(checkNow(), waiting);
    hasInternet = true;
    // Two seconds stay short of the first probe that would follow by itself, five seconds after
    // the check was set aside, so what happens next is due to checkNow alone.
    clock.advance(2);
    EXPECT_EQ(checkNow(), down);
    // Both silences were probed anew. The finding of two seconds ago, that there was no internet,
    // was not used again; it would have kept the monitor waiting.
    EXPECT_EQ(std::pair(checks, probes), std::pair(2, 2));
    EXPECT_THAT(takeAlerts(),
                ElementsAre("API is back up | Down for 0s · Lab", "API is down | a.test: Timed out · Lab"));
}

TEST_F(Engine, ACheckSetAsideRunsAgainOnceAProbeFindsTheInternet)
{
    api.failuresBeforeAlert = 1;
    api.interval = 3600;
    save();
    ms = failure;
    hasInternet = false;
    engine->checkNow(api.id);
    clock.advance(0);
    EXPECT_EQ(state().status, waiting);
    // Probes follow, ever more rarely, until one finds the internet; then the check runs at once.
    checks = probes = 0;
    clock.advance(5 + 10 + 20);
    // Probes come 5, 15 and 35 seconds after the check was set aside, each gap twice the one
    // before. No check runs meanwhile, as it could tell nothing.
    EXPECT_EQ(std::pair(checks, probes), std::pair(0, 3));
    hasInternet = true;
    // The fourth probe falls within 30 seconds, not after 40, so the gaps stop doubling there. The
    // two checks that follow are the two tries of one silence.
    clock.advance(30);
    clock.advance(0);
    EXPECT_EQ(checks, 2);
    EXPECT_EQ(state().status, down);
    EXPECT_THAT(takeAlerts(), ElementsAre("API is down | a.test: Timed out · Lab"));
    // The probes stop with it.
    probes = 0;
    clock.advance(600);
    EXPECT_EQ(probes, 0);
}

TEST_F(Engine, WhereTheProbeIsBlockedTheServersThatAnsweredTellOfTheInternet)
{
    api.failuresBeforeAlert = 1;
    api.interval = 3600;
    answeredFrom = Socket::numericAddress("203.0.113.5", 443);
    save();
    hasInternet = false;
    serversAnswer = true;
    ms = failure;
    engine->checkNow(api.id);
    clock.advance(0);
    // The passing check in save supplied this address. As that server can still be reached, the
    // silence is the service's own and the monitor goes down, although the public resolvers don't
    // answer.
    EXPECT_EQ(probedServers, QByteArrayList{*answeredFrom});
    EXPECT_EQ(state().status, down);

    // Private, shared, loopback, unique local and link-local addresses can answer without any
    // internet, so they prove nothing about it. An IPv4 address mapped into IPv6 is judged by the
    // IPv4 address inside.
    const std::pair<const char*, bool> addresses[]{
        {"203.0.113.5", true}, {"2001:db8::1", true}, {"192.168.1.2", false}, {"100.64.0.1", false},
        {"127.0.0.1", false},  {"fd00::1", false},    {"fe80::1", false},     {"::ffff:10.0.0.1", false}};
    for (const auto& [address, isOnTheInternet] : addresses)
        EXPECT_EQ(Socket::isOnTheInternet(*Socket::numericAddress(address, 443)), isOnTheInternet) << address;
}

TEST_F(Engine, ACheckThatBeganBeforeACutWaitsAndSoDoesOneOfALinkThatGoes)
{
    api.failuresBeforeAlert = 1;
    api.interval = 3600;
    save();

    // A check that begins before a cut and times out in it.
    clock.advance(60);
    held.emplace();
    // Copied before the check starts, because the check source takes the completion out of held.
    const Completion<CheckResult> result = *held;
    const QDateTime began = clock.now();
    engine->checkNow(api.id);
    hasInternet = false;
    clock.advance(2);
    result.resolve({began, false, {}, "Timed out"});
    clock.advance(0);
    EXPECT_EQ(state().status, waiting);
    hasInternet = true;
    // The first probe after five seconds finds the internet and the check is run again; ms is
    // still 10, so it passes.
    clock.advance(5);
    EXPECT_EQ(state().status, up);

    // A link that goes as checks begin fails them before its loss is reported.
    clock.advance(60);
    // Holds the engine at the point where it asks whether the path has settled. The failed result
    // is there by then, but the verdict has to wait, which leaves room for the loss of the link to
    // be reported.
    pathHeld.emplace();
    const Completion<bool> settled = *pathHeld;
    failingTargets.insert("a.test");
    failureKind = CheckResult::Failure::answer;
    engine->checkNow(api.id);
    clock.advance(0);
    isOnline = false;
    settled.resolve(true);
    clock.advance(0);
    // Even a failure that came as an answer is set aside here, since the link was gone by the time
    // the path settled.
    EXPECT_EQ(state().status, waiting);
    EXPECT_THAT(alerts, IsEmpty());

    isOnline = true;
    clock.advance(60);
    EXPECT_EQ(state().status, down);
    EXPECT_THAT(takeAlerts(), ElementsAre("API is down | a.test: HTTP 503 · Lab"));
}

TEST_F(Engine, AFailedPostIsTriedAgainAndAnUpGoesOnlyWhereItsDownArrived)
{
    api.failuresBeforeAlert = 1;
    api.interval = 3600;
    save();
    const QString down = "🔴 API is down: a.test (Timed out) · Lab";
    // Tried five times over four minutes, then given up; the up that waited for it stays unsent.
    webhookFailures = 5;
    checkAtOnce(failure);
    checkAtOnce(10);
    clock.advance(300);
    EXPECT_EQ(posts, QStringList(5, down));
    // A receiver that refused them all gets one try of each post, until it accepts one.
    webhookFailures = 1;
    checkAtOnce(failure);
    clock.advance(300);
    EXPECT_EQ(posts, QStringList(6, down));
    checkAtOnce(10);
    checkAtOnce(failure);
    checkAtOnce(10);
    // After six posts: the recovery of the refused down is left out, the next down is accepted as
    // the seventh, and its recovery follows as the eighth.
    EXPECT_EQ(posts.size(), 8);
    EXPECT_TRUE(posts.last().startsWith("🟢 API is back up")) << posts.last();

    // An up waits for the tries of its down, and follows it.
    posts.clear();
    // The first three tries fall within 80 seconds of the outage, and the fourth, which is
    // accepted, within 90. The recovery at 10 seconds is held back until then but still tells the
    // true length, 10s, not the time of delivery.
    webhookFailures = 3;
    checkAtOnce(failure);
    clock.advance(10);
    checkAtOnce(10);
    clock.advance(70);
    EXPECT_EQ(posts, QStringList(3, down));
    clock.advance(10);
    EXPECT_EQ(posts, QStringList(4, down) << "🟢 API is back up after 10s: a.test · Lab");

    // Down while the group had no webhook, up after one was set.
    posts.clear();
    MonitorGroup lab = engine->groups.value().first();
    // A blank address counts as none. The outage therefore reached nobody, and the recovery is not
    // sent to the webhook set afterwards.
    lab.webhookURL = " ";
    engine->upsertGroup(lab);
    checkAtOnce(failure);
    lab.webhookURL = "https://hooks.test";
    engine->upsertGroup(lab);
    checkAtOnce(10);
    EXPECT_THAT(posts, IsEmpty());

    // Down before a restart, whose alert went out then, or was still being tried.
    for (const bool isDelivered : {true, false}) {
        // One refusal leaves the down undelivered when the engine ends. The new engine then sends
        // neither that down nor its recovery, whereas a delivered one still gets its recovery.
        webhookFailures = isDelivered ? 0 : 1;
        checkAtOnce(failure);
        engine->saveHistory(InfraMonitor::Save::immediately);
        restart();
        posts.clear();
        clock.advance(10);
        checkAtOnce(10);
        EXPECT_EQ(posts.size(), isDelivered ? 1 : 0) << isDelivered;
    }
}

TEST_F(Engine, UnderLastingLossASilenceCountsAfterTwoMinutesAndSaysSo)
{
    api.failuresBeforeAlert = 1;
    api.interval = 30;
    save();
    isLossy = true;
    ms = failure;
    // The first silence comes 30 s on; a burst of loss, or the first two minutes of a long one, raise nothing.
    clock.advance(90);
    // The first silence is at 30 s and the wait lasts 120 s, so the verdict is due at 150 s. This
    // stops at 149 s, one second short of it.
    clock.advance(60 - 1);
    EXPECT_EQ(state().status, waiting);
    EXPECT_THAT(alerts, IsEmpty());
    clock.advance(1);
    EXPECT_EQ(state().status, down);
    EXPECT_THAT(takeAlerts(),
                ElementsAre("API is down | a.test: Timed out while the network was losing packets · Lab"));

    // A probe that gets through between the two tries of the silence that ends the wait does not hide the loss.
    ms = 10;
    clock.advance(30);
    takeAlerts();
    ms = failure;
    clock.advance(30 + 120 - 1);
    EXPECT_EQ(state().status, waiting);
    // One entry for each try of the last silence. The second probe alone would say that the
    // network is fine; the message must still mention the loss.
    nextWays = {Reachability::unsteady, Reachability::steady};
    clock.advance(1);
    EXPECT_TRUE(nextWays.empty());
    EXPECT_THAT(takeAlerts(),
                ElementsAre("API is down | a.test: Timed out while the network was losing packets · Lab"));

    // An answer ends the wait, and a cut in the middle of the next one begins it again.
    ms = 10;
    clock.advance(30);
    EXPECT_EQ(state().status, up);
    takeAlerts();
    ms = failure;
    clock.advance(90);
    hasInternet = false;
    clock.advance(30);
    hasInternet = true;
    // Without the cut the outage would have been called 150 s after the failures were set up. The
    // cut starts the count afresh, so the call comes at 270 s: 90 + 30 + 150.
    clock.advance(30 + 120 - 1);
    EXPECT_EQ(state().status, waiting);
    EXPECT_THAT(alerts, IsEmpty());
    clock.advance(1);
    EXPECT_EQ(state().status, down);
}

TEST_F(Engine, APostSentButNeverAnsweredIsNotSentAgainAndTheUpFollowsIt)
{
    api.failuresBeforeAlert = 1;
    api.interval = 3600;
    save();
    // One for the down and one for its recovery. An unanswered post may well have arrived, so
    // sending it again could tell the receiver twice; for the same reason the recovery is still
    // sent.
    webhookUnanswered = 2;
    checkAtOnce(failure);
    clock.advance(300);
    checkAtOnce(10);
    clock.advance(300);
    EXPECT_THAT(posts,
                ElementsAre("🔴 API is down: a.test (Timed out) · Lab", "🟢 API is back up after 5m: a.test · Lab"));

    // The tries of one event tell when it happened, and a later event its own time.
    posts.clear();
    postDates.clear();
    webhookFailures = 2;
    const QDateTime downAt = clock.now();
    checkAtOnce(failure);
    clock.advance(60);
    checkAtOnce(10);
    EXPECT_EQ(posts.size(), 4);
    // Three tries of the down carry the moment of the outage, so a receiver can order events by
    // date even if they arrive late. The fourth post is the recovery, with its own time.
    EXPECT_THAT(postDates, ElementsAre(downAt, downAt, downAt, clock.now()));
}

TEST_F(Engine, RestsWhileOfflineAfterWakingAndInLowPowerMode)
{
    const auto checksWithin = [&](double seconds) {
        checks = 0;
        clock.advance(seconds);
        return checks;
    };
    save();
    next(failure);
    ms = 10;
    isOnline = false;
    EXPECT_EQ(checksWithin(600), 0);
    EXPECT_EQ(state().status, waiting);
    // The failure before the link went is forgotten. Otherwise one more after the return would
    // already make an outage.
    EXPECT_EQ(state().failures, 0);
    isOnline = true;
    // The first check comes 15 seconds after the link returns, which gives the network time to
    // settle.
    EXPECT_THAT((std::vector{checksWithin(14), checksWithin(1)}), ElementsAre(0, 1));
    isSuspended = true;
    // Lets the engine act on the suspend before the flag is turned back.
    settle();
    isSuspended = false;
    isLowPowerMode = true;
    // The first check comes 25 seconds after wake, and the next one 120 seconds later: low power
    // mode doubles the usual minute between checks.
    EXPECT_THAT((std::vector{checksWithin(24), checksWithin(1), checksWithin(119), checksWithin(1)}),
                ElementsAre(0, 1, 0, 1));
}

TEST_F(Engine, AnOutageLastsThroughAWaitForTheNetwork)
{
    // Leaves the monitor waiting with the link just restored. The check that decides comes 15
    // seconds later, hence the downtime of 15s in these cases.
    const auto reconnect = [&] {
        isOnline = false;
        settle();
        EXPECT_EQ(state().status, waiting);
        isOnline = true;
    };
    const std::pair<std::function<void()>, QString> interruptions[]{
        {reconnect, "after 15s"},
        {[&] {
             hasInternet = false;
             // This takes a minute, and the probe that finds the internet follows five seconds
             // later. The outage lasts 65 s, which is shown as 1m.
             EXPECT_EQ(next(failure), waiting);
             hasInternet = true;
         },
         // Checked again as soon as a probe finds the internet.
         "after 1m"},
        {[&] {
             isOnline = false;
             settle();
             engine->saveHistory(InfraMonitor::Save::immediately);
             restart();
             reconnect();
         },
         "after 15s"},
    };
    for (const auto& [interrupt, downtime] : interruptions) {
        for (const bool recovers : {false, true}) {
            // A new id for each round gives a monitor without history or status, so no round
            // inherits the outage of the one before.
            api.id = QUuid::createUuid();
            ms = 10;
            save();
            next(failure);
            next(failure);
            const std::optional<QDateTime> since = state().since;
            // Drops what the start of the outage raised. From here on, an outage that merely
            // continues must add nothing, and a recovery exactly one alert and one post.
            alerts.clear();
            posts.clear();
            interrupt();
            if (recovers) {
                EXPECT_EQ(next(10), up);
                EXPECT_THAT(posts, ElementsAre("🟢 API is back up " + downtime + ": a.test · Lab"));
            } else {
                EXPECT_EQ(next(failure), down);
                // The same start as before the interruption: the wait neither ended the outage nor
                // began a new one.
                EXPECT_EQ(state().since, since);
                EXPECT_THAT(posts, IsEmpty());
            }
            EXPECT_EQ(alerts.size(), posts.size());
            engine->deleteMonitor(api.id);
        }
    }
}

TEST_F(Engine, WhatFellDueDuringASuspendHappensAtWake)
{
    save();
    next(failure);
    // The network is not back yet at wake, and the probe's answer from before the suspend is old by then.
    hasInternet = false;
    isSuspended = true;
    settle();
    clock.suspend(3600);
    // The history save that fell due in the hour asleep is made up for at wake. The write may
    // still be under way when the clock call returns, so the test waits for the file.
    EXPECT_TRUE(waitUntil([&] { return !file("monitor-history.plist").isEmpty(); }));
    EXPECT_EQ(state().status, waiting);
    // The result from save and the failure before the suspend. The check at wake found no internet
    // and was set aside without a result.
    EXPECT_EQ(state().history.size(), 2);
    EXPECT_THAT(alerts, IsEmpty());
}

TEST_F(Engine, DropsAFailureThatEventsHaveOvertaken)
{
    // Each of these makes the running check obsolete: it was sent to another target, for a paused
    // monitor, before a suspend, or for a monitor that is gone.
    const std::function<void()> events[]{
        [&] { api.target = "b.test", save(); },
        [&] { engine->setPaused(api.id, true); },
        [&] { isSuspended = true, settle(), isSuspended = false; },
        [&] { engine->deleteMonitor(api.id); },
    };
    api.failuresBeforeAlert = 1;
    for (const auto& event : events) {
        save();
        const Completion<CheckResult> result = held.emplace();
        checks = 0;
        engine->checkNow(api.id);
        engine->checkNow(api.id);
        // The second request joins the check already in flight and doesn't start another.
        EXPECT_EQ(checks, 1);
        event();
        settle();
        // The late result holds a date and no success. If it were accepted, the uptime would fall
        // below 1 and, at a threshold of one, an alert would go out.
        result.resolve({clock.now()});
        clock.advance(0);
        EXPECT_EQ(state().uptime24h.value_or(1), 1);
        EXPECT_THAT(alerts, IsEmpty());
    }
    // The late result must not bring the deleted monitor's state back to life.
    EXPECT_FALSE(engine->states.contains(api.id));
}

TEST_F(Engine, AMonitorCheckedByHandWhilePausedStaysQuiet)
{
    api.failuresBeforeAlert = 1;
    save();
    const auto pauseGroup = [this](bool paused) {
        MonitorGroup lab = engine->groups.value().first();
        lab.paused = paused;
        engine->upsertGroup(lab);
    };
    const std::function<void(bool)> pauses[]{[this](bool paused) { engine->setPaused(api.id, paused); }, pauseGroup};
    // A silence with the internet there, a silence without it, and a pass.
    const std::pair<std::optional<double>, bool> readings[]{{failure, true}, {failure, false}, {10, true}};
    for (const auto& pause : pauses) {
        pause(true);
        const qsizetype known = state().history.size();
        for (const auto& [reading, internet] : readings) {
            ms = reading;
            hasInternet = internet;
            engine->checkNow(api.id);
            // Past the cached answer of the internet probe.
            clock.advance(31);
            EXPECT_EQ(state().status, paused);
        }
        // Two of the three readings are recorded; the silence without internet is not, just as for
        // a running monitor.
        EXPECT_EQ(state().history.size(), known + 2);
        EXPECT_EQ(badge, 0);
        pause(false);
        hasInternet = true;
        EXPECT_EQ(next(failure), down);
        EXPECT_EQ(next(10), up);
    }
    const QString down = "API is down | a.test: Timed out · Lab";
    // Within this test, up now names this matcher and hides the status of the same name.
    const auto up = testing::Truly([](const QString& text) { return text.startsWith("API is back up | Down for"); });
    EXPECT_THAT(alerts, ElementsAre(down, up, down, up));
}

TEST_F(Engine, PausesDuplicatesAndDeletes)
{
    save();
    engine->duplicate(api.id);
    const MonitorConfig copy = engine->monitors.value().last();
    EXPECT_EQ(copy.name, "API copy");
    // The comparison looks past spaces around the target, its case and a slash at its end, so the
    // same service isn't taken for a new one.
    EXPECT_TRUE(engine->isMonitored(MonitorKind::http, " A.test/"));
    engine->setPaused(copy.id, true);

    MonitorGroup lab = engine->groups.value().first();
    lab.paused = true;
    engine->upsertGroup(lab);
    EXPECT_EQ(next(10), paused);
    lab.paused = false;
    engine->upsertGroup(lab);
    EXPECT_EQ(next(10), up);
    // Resuming the group leaves a monitor that was paused by itself as it was.
    EXPECT_EQ(engine->state(copy.id).status, paused);

    engine->deleteGroup(lab.id);
    // The last group can't be deleted, so both monitors are still there. Once there is another
    // group, the deletion goes through and takes the group's monitors with it.
    EXPECT_EQ(engine->monitors.value().size(), 2);
    engine->upsertGroup({.name = "Other"});
    engine->deleteGroup(lab.id);
    restart();
    EXPECT_EQ(engine->groups.value().first().name, "Other");
    EXPECT_THAT(engine->monitors.value(), IsEmpty());
}

TEST_F(Engine, NoNumberSpinsTheSchedulerOrOverflows)
{
    ms = failure;
    // All three values must have the same type for the list to be deduced, hence 0LL.
    for (const qint64 number : {std::numeric_limits<qint64>::min(), 0LL, std::numeric_limits<qint64>::max()}) {
        api.interval = api.timeout = number;
        api.slowMs = api.certWarnDays = number;
        api.failuresBeforeAlert = number;
        save();
        // Stored as down, so the restarted engine also has to carry an outage through these
        // extremes.
        engine->states.modify(api.id, [](MonitorState& state) { state.status = down; });
        engine->saveHistory(InfraMonitor::Save::immediately);
        restart();
        checks = 0;
        // For zero and the smallest number, 22 checks are 11 rounds of two tries, at 0, 1, … 10
        // seconds: the pause never falls below one second. For the largest number, the round at
        // the start is the only one.
        clock.advance(10);
        // Each silence is tried twice.
        EXPECT_EQ(checks, number > 0 ? 2 : 22);
        // The limits apply when a number is used. The configuration itself is stored and read back
        // unchanged.
        EXPECT_EQ(engine->monitor(api.id), api);
    }
}

TEST_F(Engine, WhatChangesReachesTheDiskSoonAndOutlastsACrash)
{
    api.failuresBeforeAlert = 1;
    // Reads the disk through a store of its own while the engine runs. With leftAlone it moves
    // nothing, so it can't disturb the engine's files.
    const auto saved = [&] {
        return MonitorStore(folder.path()).loadStates({api}, MonitorStore::Damaged::leftAlone).states[api.id];
    };
    save();
    // The whole history is written after ten minutes, and what came after it within one.
    for (int minute = 0; minute < 12; ++minute)
        next(10);
    next(failure);
    // The status also records which webhook received the down. After a restart this is what
    // decides whether a recovery may be posted there.
    ASSERT_TRUE(waitUntil([&] { return saved().downDeliveredTo == "https://hooks.test"; }));
    EXPECT_EQ(saved().status, down);
    // Before the next check.
    clock.advance(55);
    ASSERT_TRUE(waitUntil([&] { return saved().history.size() == state().history.size(); }));
    EXPECT_TRUE(saved().history == state().history);

    // Without a save at the end, as after a crash: the outage goes on and its end is told, where its down arrived.
    const MonitorState before = state();
    restart();
    EXPECT_TRUE(state().history == before.history);
    posts.clear();
    next(failure);
    EXPECT_EQ(next(10), up);
    ASSERT_EQ(posts.size(), 1);
    EXPECT_TRUE(posts.first().startsWith("🟢 API is back up")) << posts.first().toStdString();
    // The status file tells whether a monitor is down, not that it is up, so a recovered monitor
    // reads as pending.
    ASSERT_TRUE(waitUntil([&] { return saved().status == pending; }));

    engine->saveHistory(InfraMonitor::Save::immediately);
    engine.reset();
    // A restart keeps the results of the last 24 hours. With 30 seconds to go until a full day has
    // passed, just the newest one still qualifies.
    clock.advance(86400 - 30);
    restart();
    EXPECT_EQ(state().history.size(), 1);
}

TEST_F(Engine, RecentResultsAreReadOnceBesideTheWholeHistory)
{
    MonitorStore store(folder.path());
    CheckHistory history;
    // Each date lies as many seconds ahead as results were appended before it, so no two results
    // are alike and a doubled or lost one shows in the comparison.
    const auto appendResults = [&](int count) {
        for (int number = 0; number < count; ++number)
            history.append({clock.now().addSecs(history.appendedCount()), number % 2 == 0, 10.0 + number});
    };
    const auto loaded = [&] { return MonitorStore(folder.path()).loadStates({api}).states[api.id].history; };
    appendResults(3);
    // The saver is made first and run by the second pair of parentheses: the data is captured at
    // the first step and written at the second.
    store.stateSaver({}, {{api.id, history}})();
    appendResults(2);
    store.newResultsSaver({{api.id, history}})();
    EXPECT_TRUE(loaded() == history);
    // A crash between the whole history and the removal of the recent results leaves both.
    const QByteArray recent = file("monitor-new-results.plist");
    appendResults(1);
    store.stateSaver({}, {{api.id, history}})();
    EXPECT_EQ(file("monitor-new-results.plist"), "");
    // The old recent results lie beside a whole history that already contains them. Loading must
    // notice this and not add them twice.
    writeAtomically(folder.filePath("monitor-new-results.plist"), recent);
    EXPECT_TRUE(loaded() == history);

    // What was read at the start counts as written.
    MonitorStore later(folder.path());
    CheckHistory read = later.loadStates({api}).states[api.id].history;
    read.append({clock.now().addDays(1), true, 5.0});
    later.newResultsSaver({{api.id, read}})();
    EXPECT_TRUE(loaded() == read);
    QFile::remove(folder.filePath("monitor-history.plist"));
    // The recent file holds the one result appended after loading. Had the loaded ones not counted
    // as written, they would be here too.
    EXPECT_EQ(loaded().size(), 1);
}

TEST_F(Engine, ImportsMergeAndBadFilesChangeNothing)
{
    save();
    const MonitorGroup lab{.name = "LAB", .paused = true}, home{.name = "Home"};
    // "LAB" joins the existing "Lab" regardless of case, which makes its a.test a duplicate. Home
    // gets the second a.test, the third repeats it, and the last has no group.
    const MonitorList offered{{lab, home},
                              {{.groupID = lab.id, .target = " a.test "},
                               {.groupID = home.id, .target = " a.test ", .interval = -9, .timeout = 120},
                               {.groupID = home.id, .target = "a.test"},
                               {.target = "orphan.test"}}};
    const QByteArray valid = offered.exportFile(clock.now());
    const QByteArray before = engine->exportData();
    const std::pair<const char*, const char*> damage[]{
        {"{", "["},           {"pelorin.monitors", "other"}, {"\"version\"", "\"v\""},     {"Z\"", ".5Z\""},
        {"\"blue", "\"teal"}, {"\"http", "\"icmp"},          {": 120", ": 1e300"},         {": 120", ": \"120\""},
        {": 120", ": 1.5"},   {"\"keyword", "\"word"},       {"\"id\": \"", "\"id\": \"0"}};
    // Each replacement spoils one thing in an otherwise valid file: its syntax, a name, the date,
    // a type, a range or an id. One such value must refuse the whole import.
    for (const auto& [good, bad] : damage)
        EXPECT_THROW(engine->importData(QByteArray(valid).replace(good, bad)), Error) << bad;
    // Nesting this deep must end in an error, not exhaust the stack.
    EXPECT_THROW(engine->importData(QByteArray(100'000, '[')), Error);
    // The clock hasn't moved since the first export, so the date in both is the same and the bytes
    // can be compared.
    EXPECT_EQ(engine->exportData(), before);

    EXPECT_EQ(engine->importData(valid), (InfraMonitor::ImportCounts{1, 3}));
    const MonitorConfig added = engine->monitors.value().last();
    // The target is trimmed, the interval of -9 raised to 30 and the timeout of 120 lowered to 60.
    EXPECT_EQ(std::tuple(added.target, added.interval, added.timeout), std::tuple("a.test", 30, 60));
    // The imported group was paused, but joining it must not pause the monitors already here.
    EXPECT_EQ(next(10), up);
    EXPECT_EQ(engine->state(added.id).status, up);
    EXPECT_EQ(MonitorList::fromExportFile(engine->exportData({{added.groupID}})).monitors, QList{added});
}

TEST_F(Engine, KeepsAnUnreadableListAndWhatItsMonitorsHad)
{
    save();
    for (int count = 0; count < 15; ++count)
        next(count % 3 ? std::optional(20.0) : failure);
    engine->saveHistory(InfraMonitor::Save::immediately);
    const qsizetype results = state().history.size();
    const QByteArray list = file("monitors.json"), history = file("monitor-history.plist"),
                     status = file("monitor-status.plist");
    const std::pair<const char*, std::function<void(const QString&)>> damage[]{
        {"a stray comma", [&](const QString& path) { writeAtomically(path, QByteArray(list).replace("}", "},")); }},
        {"truncated", [&](const QString& path) { writeAtomically(path, list.left(list.size() / 2)); }},
        {"empty", [](const QString& path) { writeAtomically(path, ""); }},
        {"a pipe", [](const QString& path) { ASSERT_EQ(::mkfifo(qPrintable(path), 0600), 0); }},
        {"a folder", [](const QString& path) { ASSERT_TRUE(QDir().mkdir(path)); }},
    };
    for (const auto& [what, make] : damage) {
        QDir(folder.path()).removeRecursively();
        QDir().mkpath(folder.path());
        writeAtomically(folder.filePath("monitor-history.plist"), history);
        writeAtomically(folder.filePath("monitor-status.plist"), status);
        make(folder.filePath("monitors.json"));
        restart();
        const std::optional<QString> problem = engine->storageProblem;
        // Until a list takes its place, nobody may take the empty one for the user's.
        EXPECT_EQ(engine->unreadList(), problem) << what;
        // A later start with the same list makes no more copies.
        restart();
        const QStringList kept =
            QDir(folder.path())
                .entryList({"*.unreadable-*", "*.kept-*"}, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        ASSERT_EQ(kept.size(), 3) << what << kept.join(' ').toStdString();
        EXPECT_EQ(problem, "Your monitors couldn't be read. The file is kept as “" + kept[2] +
                               "”, their history and status as “" + kept[0] + "” and “" + kept[1] + "”.")
            << what;
        // A new group, and the session ends.
        engine->upsertGroup({.name = "Office"});
        // The new group makes the stored list the user's own again, so it no longer counts as
        // unread.
        EXPECT_EQ(engine->unreadList(), std::nullopt) << what;
        engine->saveHistory(InfraMonitor::Save::immediately);
        // Saving the new session must not touch the copies: they are all that is left of the old
        // monitors' results.
        EXPECT_EQ(std::pair(file(kept[0]), file(kept[1])), std::pair(history, status)) << what;
        restart();
        EXPECT_EQ(engine->groups.value().size(), 2) << what;
        EXPECT_EQ(engine->storageProblem.value(), std::nullopt) << what;
    }

    // Put back, the list finds its monitors' history again.
    QFile::remove(folder.filePath("monitors.json"));
    writeAtomically(folder.filePath("monitors.json"), list);
    // The later session has written a history of its own, and QFile::rename doesn't replace an
    // existing file.
    QFile::remove(folder.filePath("monitor-history.plist"));
    QFile::rename(folder.filePath(QDir(folder.path()).entryList({"monitor-history.plist.kept-*"}).first()),
                  folder.filePath("monitor-history.plist"));
    restart();
    EXPECT_EQ(state().history.size(), results);
}

TEST_F(Engine, SetsAsideAListTooLargeToRead)
{
    // Valid JSON whose name alone reaches the limit, so the text around it puts the file over.
    // What is refused is its size, not its form.
    const QByteArray huge = R"({"groups": [{"color": "blue", "id": "6F1C1F4E-2B0A-4C55-9A56-2C1D8B7E3A10", "name": ")" +
                            QByteArray(largestMonitorFile, 'x') +
                            R"(", "notify": true, "paused": false, "webhookURL": ""}], "monitors": []})";
    writeAtomically(folder.filePath("monitors.json"), huge);
    restart();
    EXPECT_EQ(engine->groups.value().first().name, "My Services");
    EXPECT_TRUE(engine->storageProblem.value().value_or("").contains("monitors.json.unreadable-"));
    save();
    // Saving a new list adds no second copy.
    EXPECT_EQ(QDir(folder.path()).entryList({"monitors.json.unreadable-*"}).size(), 1);
}

TEST_F(Engine, AnythingButAPlainFileIsToldLikeADamagedOneWithoutWaiting)
{
    save();
    engine->saveHistory(InfraMonitor::Save::immediately);
    for (const QString name : {"monitors.json", "monitor-history.plist", "monitor-status.plist"}) {
        const QString path = folder.filePath(name);
        const QByteArray before = file(name);
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_EQ(::mkfifo(qPrintable(path), 0600), 0);
        restart();
        EXPECT_TRUE(engine->storageProblem.value().value_or("").contains("“" + name + ".unreadable-")) << name;
        for (const QString& kept : QDir(folder.path()).entryList({name + ".unreadable-*"}, QDir::System))
            QFile::remove(folder.filePath(kept));
        ASSERT_TRUE(QFile::remove(path));
        // Puts the good bytes back before the next name, so that each notice concerns one file.
        writeAtomically(path, before);
    }
    restart();
    EXPECT_EQ(engine->monitor(api.id), api);
    EXPECT_EQ(engine->storageProblem.value(), std::nullopt);
}

TEST_F(Engine, DamagedHistoryIsKeptAsItWasToldOnceAndStartsAfresh)
{
    save();
    next(failure);
    next(failure);
    next(failure);
    ASSERT_EQ(state().status, down);
    engine->saveHistory(InfraMonitor::Save::immediately);
    const QByteArray history = file("monitor-history.plist"), status = file("monitor-status.plist");
    // Turns over one bit, counted from the end of the file: from = 1 is the last byte. A binary
    // property list closes with a trailer that says where its objects lie, so a single wrong bit
    // there can send a reader astray.
    const auto flipped = [](QByteArray bytes, qsizetype from) {
        bytes[bytes.size() - from] = char(bytes[bytes.size() - from] ^ 0x40);
        return bytes;
    };
    const std::pair<const char*, QByteArray> damage[]{
        {"truncated", history.chopped(history.size() / 3)},        {"garbage", QByteArray(4096, '\x9c')},
        {"the size of its offsets flipped", flipped(history, 26)}, {"its first object flipped", flipped(history, 9)},
        {"the place of its offsets flipped", flipped(history, 1)},
    };
    for (const auto& [what, damaged] : damage) {
        QDir(folder.path()).removeRecursively();
        QDir().mkpath(folder.path());
        save();
        writeAtomically(folder.filePath("monitor-history.plist"), damaged);
        writeAtomically(folder.filePath("monitor-status.plist"), status);
        restart();
        const QStringList kept = QDir(folder.path()).entryList({"monitor-history.plist.unreadable-*"});
        ASSERT_EQ(kept.size(), 1) << what;
        EXPECT_EQ(file(kept.first()), damaged) << what;
        EXPECT_EQ(engine->storageProblem.value(),
                  "Your monitors' history couldn't be read and starts afresh. The file is kept as “" + kept.first() +
                      "”.")
            << what;
        EXPECT_TRUE(state().history.isEmpty()) << what;
        // The status lies in a file of its own, so a lost history doesn't turn a known outage into
        // an unknown one.
        EXPECT_EQ(state().status, down) << what;
        engine->saveHistory(InfraMonitor::Save::immediately);
        restart();
        // The fresh files have replaced the damaged one, so the notice isn't repeated, and the
        // copy stays as it was, byte for byte.
        EXPECT_EQ(engine->storageProblem.value(), std::nullopt) << what;
        EXPECT_EQ(file(kept.first()), damaged) << what;
    }
}

TEST_F(Engine, TheNoticeNamesTheDamagedStateFiles)
{
    save();
    engine->saveHistory(InfraMonitor::Save::immediately);
    const QByteArray history = file("monitor-history.plist"), status = file("monitor-status.plist");
    const std::pair<QStringList, QString> cases[]{
        {{"monitor-status.plist"}, "Your monitors' status couldn't be read and starts afresh. The file is kept as “"},
        {{"monitor-history.plist", "monitor-status.plist"},
         "Your monitors' history and status couldn't be read and start afresh. The files are kept as “"},
        {{"monitor-new-results.plist"},
         "Your monitors' recent results couldn't be read and start afresh. The file is kept as “"},
    };
    for (const auto& [damaged, beginning] : cases) {
        writeAtomically(folder.filePath("monitor-history.plist"), history);
        writeAtomically(folder.filePath("monitor-status.plist"), status);
        for (const QString& name : damaged)
            writeAtomically(folder.filePath(name), "bplist00");
        restart();
        EXPECT_TRUE(engine->storageProblem.value().value_or("").startsWith(beginning))
            << engine->storageProblem.value().value_or("").toStdString();
        // Damage to the status or to the recent results must not cost the whole history.
        EXPECT_EQ(state().history.isEmpty(), damaged.contains("monitor-history.plist"));
    }
}

TEST_F(Engine, AStateFileKeyedByAnythingButIdsIsToldAsDamaged)
{
    save();
    engine->saveHistory(InfraMonitor::Save::immediately);
    const std::pair<QString, QString> files[]{{"monitor-history.plist", "history"},
                                              {"monitor-new-results.plist", "recent results"},
                                              {"monitor-status.plist", "status"}};
    for (const auto& [name, content] : files) {
        // The same well-formed content under an id and under a name. The first must load without a
        // notice, which shows that the key is what makes the second count as damaged.
        for (const QString& key : {idText(api.id), QString("API")}) {
            writeAtomically(folder.filePath(name), [&](QIODevice& device) {
                PropertyListWriter writer(device);
                const PropertyListWriter::Member flags[]{{writer.string("down"), writer.boolean(false)},
                                                         {writer.string("slow"), writer.boolean(false)}};
                const PropertyListWriter::Object value =
                    content == "status" ? writer.dictionary(flags) : writer.array({});
                const PropertyListWriter::Member entry{writer.string(key), value};
                writer.finish(writer.dictionary({&entry, 1}));
            });
            restart();
            const QString problem = engine->storageProblem.value().value_or("");
            if (key == "API") {
                const QString starts = content == "recent results" ? "start" : "starts";
                EXPECT_TRUE(problem.startsWith("Your monitors' " + content + " couldn't be read and " + starts +
                                               " afresh. The file is kept as “" + name + ".unreadable-"))
                    << problem.toStdString();
            } else {
                EXPECT_EQ(problem, "") << name.toStdString();
            }
            for (const QString& kept : QDir(folder.path()).entryList({name + ".unreadable-*"}))
                QFile::remove(folder.filePath(kept));
            // Writes valid files again, so that the next round starts without this round's damage.
            engine->saveHistory(InfraMonitor::Save::immediately);
        }
    }
}

TEST_F(Engine, AReaderThatLeavesTheFilesAloneHearsWhyTheStatusIsUnknown)
{
    save();
    next(failure);
    next(failure);
    ASSERT_EQ(state().status, down);
    engine->saveHistory(InfraMonitor::Save::immediately);
    const QByteArray history = file("monitor-history.plist"), status = file("monitor-status.plist");
    const QString statusPath = folder.filePath("monitor-status.plist");
    struct Case {
        const char* what;
        std::function<void()> damage;
        std::optional<QString> statusProblem;
        std::optional<QString> problem;
        MonitorStatus status = pending;
    };
    // A problem with the status is told on its own as well as in the general notice. Damaged
    // recent results appear only in the latter, and the monitor is still known to be down.
    const Case cases[]{
        {"intact", [] {}, std::nullopt, std::nullopt, down},
        {"truncated", [&] { writeAtomically(statusPath, status.first(50)); }, "“monitor-status.plist” is damaged.",
         "Your monitors' status couldn't be read. “monitor-status.plist” is damaged."},
        {"unreadable", [&] { QFile::setPermissions(statusPath, {}); },
         "“monitor-status.plist” couldn't be opened: Permission denied.",
         "Your monitors' status couldn't be read. “monitor-status.plist” couldn't be opened: Permission denied."},
        {"missing beside its history", [&] { QFile::remove(statusPath); },
         "“monitor-status.plist”, saved with their history, is missing.",
         "Your monitors' status couldn't be read. “monitor-status.plist”, saved with their history, is missing."},
        // Not saved yet.
        {"missing with the history",
         [&] {
             QFile::remove(statusPath);
             QFile::remove(folder.filePath("monitor-history.plist"));
         },
         std::nullopt, std::nullopt},
        {"with damaged recent results",
         [&] { writeAtomically(folder.filePath("monitor-new-results.plist"), history.first(50)); }, std::nullopt,
         "Your monitors' recent results couldn't be read. “monitor-new-results.plist” is damaged.", down},
    };
    for (const Case& each : cases) {
        writeAtomically(folder.filePath("monitor-history.plist"), history);
        writeAtomically(statusPath, status);
        QFile::remove(folder.filePath("monitor-new-results.plist"));
        each.damage();
        const QStringList before = QDir(folder.path()).entryList(QDir::Files);
        const MonitorStore::LoadedStates loaded =
            MonitorStore(folder.path()).loadStates({api}, MonitorStore::Damaged::leftAlone);
        EXPECT_EQ(loaded.statusProblem, each.statusProblem) << each.what;
        EXPECT_EQ(loaded.problem, each.problem) << each.what;
        EXPECT_EQ(loaded.states[api.id].status, each.status) << each.what;
        // The same names before and after: with leftAlone, a damaged file is neither moved aside
        // nor replaced.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), before) << each.what;
        // Gives back the access that one case took away, so that it doesn't reach into the next
        // round.
        QFile::setPermissions(statusPath, QFile::ReadOwner | QFile::WriteOwner);
    }
}

TEST_F(Engine, AStatusUnreadAtStartIsUnknownUntilAChecksFindsEachMonitorUpOrDown)
{
    api.failuresBeforeAlert = 4;
    save();
    const MonitorConfig web = add("Web");
    const MonitorConfig paused = add("Paused");
    failingTargets = {"a.test", "web.test"};
    failureKind = CheckResult::Failure::answer;
    // Ten minutes are a bound, so a monitor that never goes down fails the test instead of hanging
    // it.
    for (int minute = 0; minute < 10 && engine->downCount() < 2; ++minute)
        next(failure);
    // ms is empty in the loop above, so this monitor fails as well. Once paused it isn't counted,
    // which leaves two.
    engine->setPaused(paused.id, true);
    ASSERT_EQ(engine->downCount(), 2);
    engine->saveHistory(InfraMonitor::Save::immediately);
    EXPECT_EQ(engine->unknownStatus(), std::nullopt);
    writeAtomically(folder.filePath("monitor-status.plist"), file("monitor-status.plist").first(50));

    restart();
    const auto unknown = [&] {
        QStringList names;
        for (const MonitorConfig& monitor : engine->unknownStatus().value_or(InfraMonitor::UnknownStatus{}).monitors)
            names.append(monitor.name);
        return names;
    };
    ASSERT_TRUE(engine->unknownStatus());
    EXPECT_EQ(engine->unknownStatus()->reason, "“monitor-status.plist” is damaged.");
    EXPECT_THAT(unknown(), ElementsAre("API", "Web"));
    // Failing once more, they could still be down or about to recover: only a verdict makes them known.
    failingTargets = {"web.test"};
    next(10);
    EXPECT_EQ(state().status, up);
    // One failure of the four it takes: neither up nor down yet, so its status remains unknown.
    EXPECT_EQ(engine->state(web.id).status, pending);
    EXPECT_THAT(unknown(), ElementsAre("Web"));
    for (int minute = 0; minute < 10 && engine->downCount() == 0; ++minute)
        next(failure);
    EXPECT_EQ(engine->state(web.id).status, down);
    EXPECT_EQ(engine->unknownStatus(), std::nullopt);
    // Nor is a monitor that is gone.
    engine->saveHistory(InfraMonitor::Save::immediately);
    writeAtomically(folder.filePath("monitor-status.plist"), "bplist00");
    restart();
    EXPECT_THAT(unknown(), ElementsAre("API", "Web"));
    engine->deleteMonitor(web.id);
    EXPECT_THAT(unknown(), ElementsAre("API"));
}

TEST_F(Engine, AnExportThatCouldNotBeImportedIsRefused)
{
    MonitorList list{{{.name = "Fleet"}}};
    list.monitors.append({.groupID = list.groups.first().id, .target = "https://one.test", .paused = true});
    // Sets the keyword in the list itself and returns the file without indentation. Later calls
    // therefore change what the list holds.
    const auto compact = [&](qsizetype keywordSize) {
        list.monitors.first().keyword = QString(keywordSize, 'k');
        return QJsonDocument::fromJson(list.configFile()).toJson(QJsonDocument::Compact);
    };
    // The list fits by a few bytes, and the export's own three fields are more.
    writeAtomically(folder.filePath("monitors.json"), compact(largestMonitorFile - compact(0).size() - 10));
    restart();
    ASSERT_EQ(engine->monitors.value().size(), 1);
    try {
        engine->exportData();
        ADD_FAILURE();
    } catch (const Error& error) {
        EXPECT_EQ(error.errorDescription(),
                  "The export would take more than the 64 MB that an import reads, so it isn't saved.");
    }
    // Called for its effect on the list: the keyword is empty again, and the upsert then makes the
    // export small enough.
    compact(0);
    engine->upsertMonitor(list.monitors.first());
    EXPECT_EQ(MonitorList::fromExportFile(engine->exportData()).monitors, engine->monitors.value());
}

TEST_F(Engine, AnImportOrEditWhoseListCouldNotBeReadBackIsRefused)
{
    // Long texts take the same room in either form of the file.
    const auto exportOf = [this](const QString& target, qsizetype keywordSize) {
        MonitorList list{{{.name = "Fleet"}}};
        list.monitors.append({.groupID = list.groups.first().id,
                              .target = target,
                              .keyword = QString(keywordSize, 'k'),
                              .paused = true});
        const QString path = folder.filePath("export.json");
        writeAtomically(path, list.exportFile(clock.now()));
        return path;
    };
    // A list of 40 MB is accepted, and the restart below shows that it can be read back. A further
    // 30 MB would make 70, over the limit of 64; these megabytes are 2^20 bytes.
    EXPECT_EQ(wait(engine->importFile(exportOf("https://one.test", 40 << 20))), (InfraMonitor::ImportCounts{1, 0}));
    const QByteArray saved = file("monitors.json");
    restart();
    EXPECT_EQ(engine->monitors.value().size(), 1);

    try {
        wait(engine->importFile(exportOf("https://two.test", 30 << 20)));
        ADD_FAILURE();
    } catch (const Error& error) {
        EXPECT_EQ(error.errorDescription(), "Your monitors would take 70 MB, more than the 64 MB that Pelorin reads at "
                                            "start, so these monitors aren't imported.");
    }
    EXPECT_EQ(engine->monitors.value().size(), 1);

    MonitorConfig edited = engine->monitors.value().first();
    edited.name = QString(30 << 20, 'n');
    engine->upsertMonitor(edited);
    // An edit has no caller to throw to, so the refusal shows in storageProblem, and both the
    // monitor in memory and the file stay as they were.
    EXPECT_NE(engine->monitor(edited.id), edited);
    EXPECT_EQ(engine->storageProblem.value(), "Your monitors would take 70 MB, more than the 64 MB that Pelorin reads "
                                              "at start, so this change isn't kept.");
    EXPECT_EQ(file("monitors.json"), saved);

    try {
        // This file is over the limit by itself and is refused when read, before its monitors are
        // added to the present ones.
        wait(engine->importFile(exportOf("https://three.test", 70 << 20)));
        ADD_FAILURE();
    } catch (const Error& error) {
        EXPECT_EQ(error.errorDescription(), "“export.json” is too large: 70 MB, more than the 64 MB that can be read.");
    }
}

TEST_F(Engine, AFullDiskLeavesTheFilesWholeAndIsReported)
{
    // Mounted before anything is saved, so the files under test lie on the small disk.
    shell("on client mount -t tmpfs -o size=64k tmpfs " + folder.path());
    // Runs at every way out of the test, including a failed ASSERT, and before the fixture removes
    // the folder.
    const auto unmount = qScopeGuard([&] { shell("on client umount " + folder.path()); });
    const auto files = [&] {
        return QList{file("monitors.json"), file("monitor-history.plist"), file("monitor-status.plist")};
    };
    api.failuresBeforeAlert = 1;
    save();
    engine->saveHistory(InfraMonitor::Save::immediately);
    const auto before = files();
    // Asks for far more than the disk holds, so that it is filled to the end. The command is bound
    // to fail, and the trailing true hides that.
    shell("head -c 1M /dev/zero >" + folder.filePath("filler") + " 2>/dev/null; true");
    engine->duplicate(api.id);
    EXPECT_EQ(engine->saveHistory(InfraMonitor::Save::immediately),
              "Your monitors' status and history couldn't be saved: the disk is full.");
    EXPECT_EQ(files(), before);
    EXPECT_EQ(engine->storageProblem.value(), "Your monitors couldn't be saved: the disk is full.");
    // A change of state, which is saved at once.
    engine->storageProblem = std::nullopt;
    ms = failure;
    // An answer counts on the first try, so one check gives the verdict without a probe.
    failureKind = CheckResult::Failure::answer;
    engine->checkNow(api.id);
    clock.advance(0);
    ASSERT_EQ(state().status, down);
    // The save runs apart from the check, so its error shows up a little later. The notice was
    // cleared above, which rules out the earlier one.
    EXPECT_TRUE(waitUntil([&] {
        return engine->storageProblem.value() == "Your monitors' status couldn't be saved: the disk is full.";
    }));
    EXPECT_EQ(files(), before);
}

TEST_F(Engine, TheNewestSnapshotWins)
{
    MonitorStore store(folder.path());
    // Made first but run last, as when two writes overtake each other. It must leave the newer
    // status in place.
    const auto older = store.statusSaver({{api.id, {.down = false}}});
    store.stateSaver({{api.id, {.down = true}}}, {})();
    older();
    EXPECT_EQ(store.loadStates({api}).states[api.id].status, down);
}

TEST_F(Engine, ALongHistoryComesBackAsItWas)
{
    MonitorState full;
    QList<CheckResult> results;
    for (int number = 0; number < 20'000; ++number) {
        const QDateTime date = clock.now().addMSecs(number);
        // Dates a millisecond apart, times such as 8 / 3.0 and texts beyond ASCII would each show
        // a loss of precision or encoding.
        results.append(number % 8 ? CheckResult{date, false, {}, "“" + QString::number(number) + "” not found"}
                                  : CheckResult{date, true, number / 3.0});
        full.history.append(results.last());
    }
    MonitorStore store(folder.path());
    store.stateSaver({}, {{api.id, full.history}})();
    // 20,000 results are asked for and the newest 2880 come back, which is as many as are kept.
    EXPECT_TRUE(store.loadStates({api}).states[api.id].history.last(20'000) == results.last(2880));
    // One missing byte is enough to give up the whole file; no remainder of it is passed off as
    // the history.
    writeAtomically(folder.filePath("monitor-history.plist"), file("monitor-history.plist").chopped(1));
    EXPECT_TRUE(store.loadStates({api}).states[api.id].history.isEmpty());
}

} // namespace
} // namespace pelorin
