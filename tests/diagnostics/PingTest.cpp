#include "TestPath.h"
#include "core/AppState.h"
#include "diagnostics/views/PingView.h"
#include "support/Stage.h"

#include <QElapsedTimer>

namespace pelorin {

namespace {

using testing::IsSupersetOf;

PingStatistics after(const QList<std::optional<double>>& echoes)
{
    PingStatistics statistics;
    for (const auto& rtt : echoes)
        statistics.record(rtt);
    return statistics;
}

struct Ping : testing::Test {
    bool pingUntil(int echoes)
    {
        return stepUntil(clock, [this] { return model->statistics->sent; }, echoes);
    }

    ManualClock clock;
    std::optional<PingModel> model{std::in_place, clock};
};

} // namespace

TEST(PingStatistics, JitterSpansALostEcho)
{
    EXPECT_EQ(after({}).loss(), 0);
    EXPECT_EQ(after({10}).jitter(), std::nullopt);
    EXPECT_EQ(after({10, std::nullopt}).last, std::nullopt);

    const PingStatistics statistics = after({14.5, std::nullopt, 10.5});
    EXPECT_EQ(statistics.jitter(), 4);
    EXPECT_EQ(statistics.avgRTT(), 12.5);
    EXPECT_EQ(statistics.loss(), 1.0 / 3);
    EXPECT_EQ(statistics.rangeText(), "10 / 14 ms");
}

TEST(PingStatistics, GivesMinAndMaxTheAveragesPrecision)
{
    EXPECT_EQ(after({0.21, 0.18, 0.34}).rangeText(), "0.2 / 0.3 ms");
    EXPECT_EQ(after({9.2, 9.9}).rangeText(), "9.2 / 9.9 ms");
    EXPECT_EQ(after({9.2, 12.4}).rangeText(), "9 / 12 ms");
    EXPECT_EQ(after({std::nullopt}).rangeText(), "—");
}

TEST(PingStatistics, HoldsARouterReportUntilAnEchoIsAnswered)
{
    const std::optional<double> lost;
    PingStatistics statistics = after({5, lost, lost});
    statistics.recordReport(2, "Host unreachable", "198.51.100.2");
    statistics.recordReport(1, "Net unreachable", "198.51.100.2");
    ASSERT_TRUE(statistics.currentReport());
    EXPECT_EQ(statistics.currentReport()->text, "Host unreachable");
    EXPECT_EQ(statistics.summaryText(), "3 sent, 1 received, 2 errors, 67% loss. Average 5.0 ms, min / max 5.0 / 5.0 "
                                        "ms, jitter —.");
    for (int echo = 0; echo < 3; ++echo)
        statistics.record(lost);
    EXPECT_TRUE(statistics.currentReport()) << "a report may come seconds late";
    statistics.record(lost);
    EXPECT_FALSE(statistics.currentReport()) << "nor does silence stand for a report forever";

    statistics.recordReport(7, "Host unreachable", "198.51.100.2");
    statistics.record(4);
    EXPECT_FALSE(statistics.currentReport());
    statistics.recordReport(8, "Host unreachable", "198.51.100.2");
    EXPECT_FALSE(statistics.currentReport()) << "the last echo was answered since";

    PingStatistics wrapped = after(QList<std::optional<double>>(65537, lost));
    wrapped.recordReport(0, "Host unreachable", "198.51.100.2");
    wrapped.recordReport(1, "Port unreachable", "198.51.100.2");
    EXPECT_EQ(wrapped.lastReport->id, 65537);
    EXPECT_EQ(wrapped.currentReport()->text, "Port unreachable");
}

TEST(PingStatistics, AnswersUntilThreeEchoesInARowAreLostAndSumsUpInASentence)
{
    const std::optional<double> lost;
    const QList<std::pair<QList<std::optional<double>>, std::optional<bool>>> cases{
        {{}, std::nullopt},
        {{lost}, false},
        {{10, lost, lost}, true},
        {{10, lost, lost, lost}, false},
        {{lost, lost, lost, 5}, true},
    };
    for (const auto& [echoes, answering] : cases)
        EXPECT_EQ(after(echoes).isAnswering(), answering) << echoes.size();
    EXPECT_EQ(after({10, lost, 20}).summaryText(),
              "3 sent, 2 received, 33% loss. Average 15 ms, min / max 10 / 20 ms, jitter 10 ms.");
    EXPECT_EQ(after({lost}).summaryText(), "1 sent, 0 received, 100% loss.");
}

TEST(LatencyChart, GrowsAndThenSlidesWithTheNewestEchoes)
{
    const struct {
        int echoes;
        std::optional<double> rtt;
        double left, right, top;
        int points, rules;
    } cases[] = {
        {0, 1, 1, 60, 11.5, 0, 0},    {3, std::nullopt, 1, 60, 11.5, 0, 3}, {30, 4, 1, 60, 10, 30, 1},
        {90, 100, 1, 90, 115, 90, 1}, {200, 4, 81, 200, 10, 120, 1},
    };
    for (const auto& [echoes, rtt, left, right, top, points, rules] : cases) {
        SCOPED_TRACE(echoes);
        const ChartData chart = latencyChart(after(QList<std::optional<double>>(echoes, rtt)));
        EXPECT_EQ(std::pair(chart.x.lower, chart.x.upper), std::pair(left, right));
        EXPECT_DOUBLE_EQ(chart.y.upper, top);
        EXPECT_EQ(chart.series[0].points.size(), points);
        EXPECT_EQ(chart.rules.size(), rules);
    }
}

TEST_F(Ping, SeesTheLossThatMtrSees)
{
    // Only our echoes and mtr's probes of the third hop are counted, which makes the share exact.
    const FirewallRule lossy("router1", "prerouting",
                             "ip ttl { 3, 64 } icmp type echo-request numgen inc mod 5 == 0 drop");
    EXPECT_EQ(hopsSeenByMtr("203.0.113.10", 10).value(2), "203.0.113.10 20%");

    model->start("server.test");
    ASSERT_TRUE(pingUntil(10));
    EXPECT_EQ(model->statistics->loss(), 0.2);
}

TEST_F(Ping, OnlyAnEchoReplyCounts)
{
    for (const auto& [host, replies] : {std::pair{" v6only.test\t", 2}, {"[2001:db8:2::10]", 2}, {"192.0.2.1", 0}}) {
        model->start(host);
        ASSERT_TRUE(pingUntil(2));
        EXPECT_EQ(model->statistics->received, replies) << host;
    }
}

TEST_F(Ping, SaysWhatPingSaysOfAnAddressThatNobodyHolds)
{
    // The last router reports each echo once it has asked for the address in vain, seconds later.
    const QString ping = shell("ping -n -c 2 203.0.113.99 || true");
    EXPECT_THAT(ping.toStdString(), testing::HasSubstr("From 198.51.100.2 icmp_seq=1 Destination Host Unreachable"));

    model->start("203.0.113.99");
    ASSERT_TRUE(pingUntil(2));
    for (int echoes = 3; echoes <= 8 && !model->statistics->currentReport(); ++echoes)
        ASSERT_TRUE(pingUntil(echoes));
    const auto report = model->statistics->currentReport();
    ASSERT_TRUE(report);
    EXPECT_EQ(report->text, "Host unreachable");
    EXPECT_EQ(report->from, "198.51.100.2");
    EXPECT_EQ(model->statistics->received, 0);
    EXPECT_GT(model->statistics->errors, 0);
}

TEST_F(Ping, EarlierRunsLeaveTheCurrentOneAlone)
{
    model->start("blackhole.test");
    ASSERT_TRUE(waitUntil([&] { return model->target.value().has_value(); }));
    model->start("missing.test");
    model->start("router1.test");
    model->start("server.test");

    // This one's echo is lost later than the one that is still out, and it is left in the middle of the next.
    std::optional<PingModel> witness(std::in_place);
    witness->start("blackhole.test");
    ASSERT_TRUE(waitUntil([&] { return witness->statistics->sent > 0; }));
    witness.reset();

    ASSERT_TRUE(pingUntil(3));
    EXPECT_EQ(model->target.value()->host, "server.test");
    EXPECT_EQ(model->statistics->received, 3);
    EXPECT_EQ(model->error.value(), std::nullopt);
    EXPECT_TRUE(model->running);

    model->start(" ");
    clock.advance(5);
    EXPECT_EQ(model->statistics->sent, 3);
    EXPECT_FALSE(model->running);
}

TEST(PingView, FailsRetriesAndKeepsItsFiguresAfterStop)
{
    ManualClock clock;
    auto* page = new PingView(std::nullopt, clock);
    Stage stage(page);
    EXPECT_TRUE(stage.shows("Ping a host"));

    stage.type("Host or IP address", "missing.test");
    stage.press(Qt::Key_Return);
    ASSERT_TRUE(stage.waitForText("Couldn't resolve “missing.test”."));
    EXPECT_EQ(stage.notice(), "Can't ping: Couldn't resolve “missing.test”.");

    stage.type("Host or IP address", "server.test");
    stage.click("Try Again");
    ASSERT_TRUE(stage.waitForText("1/1 replies"));
    EXPECT_EQ(stage.notice(), "server.test (203.0.113.10) replies.");
    stage.press(Qt::Key_Period, Qt::ControlModifier);
    EXPECT_THAT(stage.texts(), IsSupersetOf<QString>({"server.test (203.0.113.10)", "1/1 replies", "0%", "Start"}));
    EXPECT_TRUE(stage.notice().startsWith("Ping of server.test (203.0.113.10) stopped. 1 sent, 1 received, 0% loss. "
                                          "Average "))
        << stage.notice().toStdString();

    stage.type("Host or IP address", "hang.stuck.test");
    page->pageRefresh->action();
    EXPECT_THAT(stage.texts(), IsSupersetOf<QString>({"Resolving…", "0/0 replies", "—", "Stop"}));

    stage.close();
    stage.show();
    EXPECT_TRUE(stage.waitForText("Start"));
}

TEST(PingView, SaysHostUnreachableWhereARouterSaysSo)
{
    ManualClock clock;
    Stage stage(new PingView("203.0.113.99", clock));
    const auto sent = [&] {
        for (const QString& text : stage.texts()) {
            if (text.endsWith(" replies"))
                return text.section('/', 1).section(' ', 0, 0).toLongLong();
        }
        return qint64(0);
    };
    // The router answers seconds late, later still on a busy machine: echo after echo until it has.
    QElapsedTimer waited;
    waited.start();
    for (int echoes = 1; waited.elapsed() < 60'000 && !stage.shows("Host unreachable"); ++echoes)
        ASSERT_TRUE(stepUntil(clock, sent, echoes));
    EXPECT_TRUE(stage.shows("Host unreachable"));
    EXPECT_EQ(stage.notice(), "No reply from 203.0.113.99: Host unreachable, reported by 198.51.100.2.");
}

TEST(PingView, SaysWhyPingSocketsAreRefusedAlsoWithoutAConnection)
{
    if (!withoutPingSockets("PingView.SaysWhy*"))
        return;
    // Only the loopback link is there, and no window can be raised without a display.
    AppState::shared().isOnline = false;
    ManualClock clock;
    const std::pair<const char*, QString> cases[] = {
        {"localhost", QString("Couldn't open an ICMP socket (Permission denied). ") + refusedPingAdvice},
        {"missing.test", "You're offline"},
    };
    for (const auto& [host, shown] : cases) {
        Window window;
        window.setContent(new PingView(QString(host), clock));
        window.show();
        EXPECT_TRUE(waitUntil([&] { return shownTexts(&window).contains(shown); }))
            << host << ": " << shownTexts(&window).join(" | ").toStdString();
    }
    AppState::shared().isOnline = true;
}

} // namespace pelorin
