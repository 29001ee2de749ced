/*
 * Checks the texts, colours and certificate badge that are derived from a monitor's settings, its
 * state, whether its group is paused, and a given time. The cases are tables of input and expected
 * wording, with small helpers that build check results and histories.
 */
#include "infra-monitor/views/MonitorReading.h"

#include "support/Support.h"

using namespace pelorin;

namespace {

// One moment serves both the data and the readings, so ages come out exact however long the tests
// take.
const QDateTime now = QDateTime::currentDateTimeUtc();

// A result of age 0 still reads "Checked 1s ago", as the first "Up" case below shows.
CheckResult passed(double ms, int secondsAgo = 0)
{
    return {.date = now.addSecs(-secondsAgo), .ok = true, .ms = ms};
}

// The result appended last is the one that is read, whatever its date: a failure dated now,
// followed by a success from 45 s ago, reads "Checked 45s ago".
CheckHistory history(const QList<CheckResult>& results)
{
    CheckHistory all;
    for (const CheckResult& result : results)
        all.append(result);
    return all;
}

} // namespace

TEST(MonitorReading, SaysWhereAMonitorStands)
{
    using enum MonitorStatus;
    // The failure carries 20 ms, yet its response time reads "—", since only a successful check
    // has one to show.
    const CheckResult failed{.date = now, .ok = false, .ms = 20, .message = "HTTP 503"};
    const MonitorState slow{.status = up, .history = history({passed(900, 45)}), .slow = true};
    // A paused group outranks a slow monitor, and a failure before any verdict reads "Retrying…".
    // Times below and above are rounded differently: 8.26 gives 8.3 ms, 123.6 gives 124 ms. 3900 s
    // make 1h 5m.
    const struct {
        MonitorState state;
        bool groupPaused;
        QString expected;
        Tint color;
    } cases[] = {
        {{}, false, "Waiting for first check | Every 1 min | —", Tint::orange},
        {{.checking = true}, false, "Checking… | Every 1 min | —", Tint::orange},
        {{.history = history({failed})}, false, "Retrying… | HTTP 503 | —", Tint::orange},
        {{.status = up, .history = history({passed(8.26)})}, false, "Up | Checked 1s ago | 8.3 ms", Tint::green},
        {{.status = up, .history = history({failed, passed(123.6, 45)}), .since = now.addSecs(-300)},
         false,
         "Up 5m | Checked 45s ago | 124 ms",
         Tint::green},
        {{.status = down, .history = history({failed}), .since = now.addSecs(-3900)},
         false,
         "Down 1h 5m | HTTP 503 | —",
         Tint::red},
        {{.status = waiting}, false, "Waiting for network | Every 1 min | —", Tint::gray},
        {slow, false, "Slow | Over 500 ms limit | 900 ms", Tint::orange},
        {slow, true, "Paused | Checked 45s ago | 900 ms", Tint::gray},
    };
    for (const auto& [state, groupPaused, expected, color] : cases) {
        const MonitorReading reading{{.slowMs = 500}, state, groupPaused, now};
        EXPECT_EQ(reading.statusText() + " | " + reading.detailText() + " | " + reading.responseTimeText(), expected);
        EXPECT_EQ(reading.statusColor(), color) << expected;
    }
}

TEST(MonitorReading, TheCertificateBadgeWarnsFromTheThresholdOn)
{
    // Puts the badge into one string: "!" marks the orange warning, and "none" means that there is
    // no badge.
    const auto badge = [](const MonitorConfig& monitor, int hoursLeft) -> QString {
        const auto shown =
            MonitorReading{monitor, {.certExpiry = now.addSecs(hoursLeft * 3600)}, false, now}.certificateBadge();
        return shown ? shown->text + (shown->tint == Tint::orange ? "!" : "") : "none";
    };
    EXPECT_EQ(badge({.target = "lab.test"}, 15 * 24 + 1), "Cert 15 d");
    // 359 hours are 14 days and 23 hours. Whole days count, so this reads 14 and meets the default
    // threshold of 14, while 361 hours still read 15.
    EXPECT_EQ(badge({.target = "lab.test"}, 15 * 24 - 1), "Cert 14 d!");
    EXPECT_EQ(badge({.target = "lab.test", .certWarnDays = 7}, 15 * 24 - 1), "Cert 14 d");
    EXPECT_EQ(badge({.target = "lab.test"}, -1), "Cert expired!");
    // Even with an hour left there is no badge if the threshold is 0, if the monitor is a
    // connectivity check, or if the target is plain http.
    EXPECT_EQ(badge({.target = "lab.test", .certWarnDays = 0}, 1), "none");
    EXPECT_EQ(badge({.target = "lab.test", .connectivity = true}, 1), "none");
    EXPECT_EQ(badge({.target = "http://lab.test"}, 1), "none");
}
