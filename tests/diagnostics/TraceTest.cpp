/*
 * Traces routes with TraceModel and TracerouteView and compares the hops, losses and messages with
 * those of mtr, traceroute or fixed expectations. A run begins with start, and a ManualClock then
 * holds back each further round until stepUntil advances it by a second, so a test knows how many
 * rounds it is looking at. A FirewallRule disturbs the path for as long as the object lives. The
 * TraceRound tests pass the model a function in place of real probes, which fixes the order and
 * content of the answers.
 */
#include "TestPath.h"
#include "diagnostics/views/TracerouteView.h"
#include "support/Stage.h"

#include <thread>

namespace pelorin {

namespace {

using testing::ElementsAre;
using testing::IsSupersetOf;

struct Trace : testing::Test {
    // The count is matched exactly, so ask for no fewer rounds than are already done: from 3, a
    // call for 2 would step past it without returning true.
    bool traceUntil(int rounds)
    {
        return stepUntil(clock, [this] { return model.rounds.value(); }, rounds);
    }

    QStringList hops() const
    {
        QStringList lines;
        for (const TraceHop& hop : model.hops.value())
            lines.append(hop.address.value_or("???") + ' ' + lossText(hop.loss()));
        return lines;
    }

    // Names arrive apart from the rounds, hence the wait. Hops count from 1 and the list from 0;
    // value() gives a default hop while the list is still too short.
    bool describes(int ttl)
    {
        return waitUntil([&] { return model.hops->value(ttl - 1).name.has_value(); });
    }

    // Declared before the model, which is constructed from it, and so destroyed after it.
    ManualClock clock;
    TraceModel model{clock};
};

} // namespace

TEST_F(Trace, SeesTheHopsThatMtrSees)
{
    for (const QString host : {"203.0.113.10", "v6only.test", "router1.test"}) {
        const QStringList expected = hopsSeenByMtr(host, 2);
        model.start(host);
        ASSERT_TRUE(traceUntil(2));
        EXPECT_EQ(hops(), expected);
        EXPECT_EQ(model.statusText(),
                  QString::number(expected.size()) + (expected.size() == 1 ? " hop" : " hops") + " · round 2");
    }
}

TEST_F(Trace, SeesASilentRouterAsMtrDoes)
{
    // The router still forwards probes and only its own reports are dropped, so hop 2 is silent
    // while hop 3 answers.
    const FirewallRule silent("router2", "output", "icmp type time-exceeded drop");
    model.start("server.test");
    ASSERT_TRUE(traceUntil(2));
    EXPECT_THAT(hops(), ElementsAre("192.168.77.1 0%", "??? 100%", "203.0.113.10 0%"));
    EXPECT_EQ(hops(), hopsSeenByMtr("203.0.113.10", 2));
}

TEST_F(Trace, SeesLossAsMtrDoesAndNamesADestinationThatMovesUp)
{
    // Probes for hop 3 reach the first router with their TTL still at 3. The counter starts at 0,
    // so the first of them is dropped and the destination first shows up at hop 4. Any five in a
    // row lose exactly one, which makes 20% both for the trace and for mtr after it.
    const FirewallRule lossy("router1", "prerouting", "ip ttl 3 icmp type echo-request numgen inc mod 5 == 0 drop");
    model.start("server.test");
    // The name has to be there while the destination is still hop 4, so that the check below shows
    // it moving along to hop 3.
    ASSERT_TRUE(describes(4));

    ASSERT_TRUE(traceUntil(5));
    EXPECT_THAT(hops(), ElementsAre("192.168.77.1 0%", "198.51.100.2 0%", "203.0.113.10 20%"));
    EXPECT_EQ(model.hops->last().name, "server.test");
    EXPECT_EQ(hops(), hopsSeenByMtr("203.0.113.10", 5));
}

TEST_F(Trace, EndsAtAnUnreachableReportButNotAtSilence)
{
    {
        // A plain reject answers with "port unreachable". The enclosing block lifts the rule
        // before the next trace.
        const FirewallRule refusing("router2", "prerouting", "icmp type echo-request reject");
        model.start("server.test");
        ASSERT_TRUE(traceUntil(1));
        EXPECT_EQ(model.statusText(), "Port unreachable at hop 2 · round 1");
        EXPECT_FALSE(model.reached);
    }
    // Nobody holds this address, which the last router finds only after seconds of asking, so that the report on a
    // probe may come too late for it.
    const QString traceroute = shell("on client traceroute -I -n -q 1 -w 5 203.0.113.99").trimmed();
    // Confirms first that the network itself behaves as the test needs: the last line must be a
    // host-unreachable report (!H) from the second router, at hop 3.
    EXPECT_THAT(traceroute.section('\n', -1).simplified().toStdString(),
                testing::MatchesRegex(R"(3 198\.51\.100\.2 [0-9.]+ ms !H)"));
    model.start("203.0.113.99");
    // Goes round by round and stops at the first report, because it may belong to a probe of an
    // earlier round.
    for (int round = 1; round <= 6 && !model.unreachableReport(); ++round)
        ASSERT_TRUE(traceUntil(round));
    EXPECT_EQ(model.unreachableReport(), "Host unreachable at hop 3");
    // Every probe is answered, as traceroute sees, although the answer may come after the next round has begun.
    ASSERT_TRUE(traceUntil(int(model.rounds) + 4));
    // A copy, so that the figures below belong to one moment.
    const TraceHop last = model.hops->last();
    // The newest probe may still be waiting for its report, hence the allowance of one.
    EXPECT_GE(last.received, last.sent - 1) << last.spokenText().toStdString();
    EXPECT_GT(last.worst.value_or(0), 2000);
    EXPECT_EQ(hops().mid(0, 2), QStringList({"192.168.77.1 0%", "198.51.100.2 0%"}));
    // The second router appears twice: at hop 2 for the expired probe and at hop 3 for the host it
    // can't find.
    EXPECT_EQ(model.hops->last().address, "198.51.100.2");
    EXPECT_FALSE(model.reached);
    EXPECT_TRUE(model.statusText().startsWith("Host unreachable at hop 3 · round "))
        << model.statusText().toStdString();

    model.start("blackhole.test");
    // More than one round was done before, so reaching round 1 also shows that start sets the
    // count back.
    ASSERT_TRUE(traceUntil(1));
    EXPECT_EQ(model.hops->size(), 30);
    EXPECT_EQ(model.statusText(), "Destination not reached yet · round 1");
}

TEST_F(Trace, LooksUpAPublicAddressUntilItHasAnAnswer)
{
    // Stops after one round and only then waits for the names, so lookups have to go on after
    // stop. Hop 1 has a private address and reads the same whether or not the geolocation service
    // works.
    const auto destination = [this] {
        model.start("self-signed.test");
        EXPECT_TRUE(traceUntil(1));
        model.stop();
        EXPECT_TRUE(describes(1) && describes(3));
        EXPECT_EQ(HopDescription(model.hops->value(0)), (HopDescription{"router1.test", "Private network"}));
        return HopDescription(model.hops->value(2));
    };
    const auto withoutService = [&] {
        const ScopedSetting failing("endpoint.geolocation", "failing.test");
        // The result is computed before the setting is restored, so the whole trace runs with the
        // failing service.
        return destination();
    };
    const HopDescription known{"self-signed.test", "AS64500 Example Hosting", "🇳🇱"};
    // The order matters. The first run finds no answer and must not remember that failure, the
    // second gets the answer, and the third still has it although the service fails again.
    EXPECT_EQ(withoutService(), HopDescription{"self-signed.test"});
    EXPECT_EQ(destination(), known);
    EXPECT_EQ(withoutService(), known);
}

TEST_F(Trace, EarlierRunsLeaveTheCurrentOneAlone)
{
    // An optional, so that this model can be destroyed in the middle of its run.
    std::optional<TraceModel> left(std::in_place);
    for (TraceModel* each : {&model, &*left}) {
        each->start("blackhole.test");
        // Both runs must have resolved their target, so that they are past the lookup when they
        // are cut off.
        ASSERT_TRUE(waitUntil([&] { return each->target.value().has_value(); }));
    }
    left.reset();
    // Replaced at once by the next start, so the failure to find this name must not show up in the
    // run that follows.
    model.start("missing.test");
    model.start("router1.test");

    // This one's first round ends after those that are still out.
    TraceModel witness;
    witness.start("blackhole.test");
    ASSERT_TRUE(waitUntil([&] { return witness.rounds > 0; }));

    EXPECT_THAT(hops(), ElementsAre("192.168.77.1 0%"));
    EXPECT_EQ(model.statusText(), "1 hop · round 1");
    EXPECT_TRUE(model.running);
}

TEST(TraceRound, FailsOnlyOnceAllItsProbesAreBack)
{
    // The first hop gets no socket; the others wait until they are let go.
    struct Probes {
        // Atomic, because the probes run on other threads. The probe function holds the shared
        // pointer by value, which keeps both fields alive for as long as it exists.
        std::atomic<int> out = 0;
        std::atomic<bool> released = false;
    };
    const auto probes = std::make_shared<Probes>();
    const QString failure = "Couldn't open an ICMP socket (Too many open files).";
    ManualClock clock;
    TraceModel model(clock, [=](TraceModel::HopSocket&, const NetProbe::Target&, quint16, int ttl) {
        if (ttl == 1)
            throw NetProbe::ProbeError::socket(failure);
        ++probes->out;
        while (!probes->released)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        --probes->out;
        return TraceModel::HopAnswer{NetProbe::EchoReply{NetProbe::EchoReply::Kind::echo, "203.0.113.10", 1}};
    });
    model.start("203.0.113.10");
    // Hop 1 has failed by throwing, yet all the other probes must still go out.
    ASSERT_TRUE(waitUntil([&] { return probes->out == TraceModel::maxHops - 1; }));
    // Waits half a second for something that must not happen: the run may not end while probes are
    // blocked.
    EXPECT_FALSE(waitUntil([&] { return !model.running; }, 0.5));
    EXPECT_EQ(model.error.value(), std::nullopt);

    probes->released = true;
    ASSERT_TRUE(waitUntil([&] { return !model.running; }));
    // Each probe counts itself out before it returns, so zero here means that none was left behind
    // when the run ended.
    EXPECT_EQ(probes->out, 0);
    EXPECT_EQ(model.error.value(), failure);
    // The other probes did bring echoes, but a failed round leaves no hops and isn't counted.
    EXPECT_THAT(model.hops.value(), testing::IsEmpty());
    EXPECT_EQ(model.rounds, 0);
}

TEST(TraceRound, CountsAReportThatCameTooLateForItsProbeAsItsAnswerOnce)
{
    // The first router answers at once. The second reports on each probe only while the next one is out, and some of
    // its reports come twice; the first router's report on an answered probe comes again as well.
    using Kind = NetProbe::EchoReply::Kind;
    ManualClock clock;
    TraceModel model(clock, [](TraceModel::HopSocket&, const NetProbe::Target&, quint16 sequence, int ttl) {
        // Successive probes of the same hop are 64 apart, so this is the one from the round
        // before: 66 gives 2. In the first round the cast wraps, 1 - 64 becoming 65473, a number
        // no probe here has had.
        const auto earlier = quint16(sequence - 64);
        if (ttl == 1)
            return TraceModel::HopAnswer{NetProbe::EchoReply{Kind::timeExceeded, "192.168.77.1", 1},
                                         {{earlier, {Kind::timeExceeded, "192.168.77.1", 1}}}};
        if (sequence < 64)
            return TraceModel::HopAnswer{};
        // Code 1 is what makes this "Host unreachable".
        const NetProbe::LateReport report{earlier, {Kind::unreachable, "198.51.100.2", 2500, 1}};
        return TraceModel::HopAnswer{std::nullopt, {report, report}};
    });
    model.start("203.0.113.10");
    ASSERT_TRUE(stepUntil(clock, [&] { return model.rounds.value(); }, 3));
    ASSERT_EQ(model.hops->size(), 2);
    const TraceHop first = model.hops->first(), second = model.hops->last();
    EXPECT_EQ(std::pair(first.sent, first.received), std::pair(3LL, 3LL));
    // Three probes went out, and rounds 2 and 3 each brought the report on the one before.
    // Counting the repeats would give 4.
    EXPECT_EQ(std::pair(second.sent, second.received), std::pair(3LL, 2LL));
    // The newest probe has no answer yet, while the late ones still count towards the worst
    // figure.
    EXPECT_EQ(second.last, std::nullopt);
    EXPECT_EQ(second.worst, 2500);
    EXPECT_EQ(second.address, "198.51.100.2");
    EXPECT_EQ(model.statusText(), "Host unreachable at hop 2 · round 3");
    EXPECT_FALSE(model.reached);
}

TEST(TraceHop, KeepsItsFirstResponderAndTheFiguresOfAll)
{
    using Kind = NetProbe::EchoReply::Kind;
    TraceHop hop;
    hop.record({{Kind::timeExceeded, "10.0.0.1", 8}});
    hop.record({{Kind::unreachable, "10.0.0.2", 2, 1}});
    hop.record(std::nullopt);
    EXPECT_EQ(hop.address, "10.0.0.1");
    // The times 8 and 2 average 5. The lost probe clears only the last time and leaves the other
    // figures alone.
    EXPECT_THAT((std::array{hop.last, hop.best, hop.average(), hop.worst}), ElementsAre(std::nullopt, 2, 5, 8));
    // Silence doesn't withdraw an unreachable report, but the time-exceeded answer recorded next
    // does.
    EXPECT_EQ(hop.unreachable, "Host unreachable");
    hop.record({{Kind::timeExceeded, "10.0.0.1", 8}});
    EXPECT_EQ(hop.unreachable, std::nullopt);
}

TEST(EchoReply, NamesAnUnreachableReportAsPingDoes)
{
    using Kind = NetProbe::EchoReply::Kind;
    // The sender's address decides the family, and with it the meaning of a code: 0 is "Net
    // unreachable" from IPv4 and "No route" from IPv6. A code without a name of its own, like 99,
    // gets the general text.
    const std::tuple<QString, int, QString> cases[] = {
        {"198.51.100.2", 0, "Net unreachable"},
        {"198.51.100.2", 1, "Host unreachable"},
        {"198.51.100.2", 3, "Port unreachable"},
        {"198.51.100.2", 13, "Packet filtered"},
        {"198.51.100.2", 99, "Destination unreachable"},
        {"2001:db8::1", 0, "No route"},
        {"2001:db8::1", 1, "Administratively prohibited"},
        {"2001:db8::1", 3, "Address unreachable"},
    };
    for (const auto& [from, code, text] : cases)
        EXPECT_EQ(NetProbe::unreachableText({Kind::unreachable, from, 0, code}), text) << from << ' ' << code;
}

TEST(TracerouteView, ShowsProgressAndThenTheHops)
{
    const FirewallRule silent("router2", "output", "icmp type time-exceeded drop");
    ManualClock clock;
    Stage stage(new TracerouteView("hang.stuck.test", clock));
    // The view starts on its initial host by itself, without a key press.
    EXPECT_TRUE(stage.shows("Tracing hang.stuck.test…"));

    // A new host can be submitted while the first is still being traced, and takes its place.
    stage.type("Host or IP address", "server.test");
    stage.press(Qt::Key_Return);
    ASSERT_TRUE(stage.waitForText("AS64500 Example Hosting"));
    ASSERT_TRUE(stage.waitForText("Private network"));
    // The silent hop counts too, hence 3.
    EXPECT_EQ(stage.notice(), "Reached server.test (203.0.113.10) in 3 hops.");
    EXPECT_THAT(stage.texts(), IsSupersetOf<QString>({"server.test (203.0.113.10)", "3 hops · round 1", "router1.test",
                                                      "192.168.77.1", "No reply", "100%"}));
    // Each hop is reached by Tab and read with its figures.
    EXPECT_TRUE(stage.shows("Hop 2, no reply: loss 100%"));
    // Only the start is compared, since the times that follow vary.
    EXPECT_TRUE(std::ranges::any_of(stage.texts(), [](const QString& text) {
        return text.startsWith("Hop 1, router1.test (192.168.77.1), Private network: loss 0%, last ");
    }));
    // The clock hasn't moved, so exactly one round is done.
    stage.press(Qt::Key_Period, Qt::ControlModifier);
    EXPECT_EQ(stage.notice(), "Trace to server.test (203.0.113.10) stopped after 1 round: 3 hops.");
}

TEST(TracerouteView, MarksTheHopThatSaysTheDestinationIsUnreachable)
{
    ManualClock clock;
    Stage stage(new TracerouteView("203.0.113.99", clock));
    // Reads the round from the status text, whose marker is 9 characters long. Before there is one
    // it gives 0, which stepUntil raises to 1.
    const auto roundsShown = [&] {
        for (const QString& text : stage.texts()) {
            if (const qsizetype at = text.indexOf(" · round "); at >= 0)
                return text.mid(at + 9).toLongLong();
        }
        return qint64(0);
    };
    for (int round = 1; round <= 6 && !stage.shows("Host unreachable"); ++round)
        ASSERT_TRUE(stepUntil(clock, roundsShown, round));
    EXPECT_TRUE(stage.shows("Host unreachable"));
    EXPECT_TRUE(stage.shows("Host unreachable at hop 3 · round " + QString::number(roundsShown())));
    EXPECT_EQ(stage.notice(), "Can't reach 203.0.113.99: Host unreachable at hop 3 (198.51.100.2).");
    // Looks through the list of notices rather than the latest one, so an earlier false success
    // would show as well.
    EXPECT_TRUE(std::ranges::none_of(stage.notices(), [](const QString& text) { return text.startsWith("Reached"); }));
    EXPECT_TRUE(std::ranges::any_of(stage.texts(), [](const QString& text) {
        return text.startsWith("Hop 3, ") && text.contains(", Host unreachable: loss ");
    }));
    stage.press(Qt::Key_Period, Qt::ControlModifier);
    EXPECT_TRUE(stage.notice().endsWith(": Host unreachable at hop 3.")) << stage.notice().toStdString();
}

} // namespace pelorin
