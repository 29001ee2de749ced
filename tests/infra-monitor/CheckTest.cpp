/*
 * Runs monitor checks against the servers of a simulated network and compares the message a user
 * would read. Some tests change that network through shell commands, such as cutting the link,
 * dropping routes or adding delay; the state outlives a single check, so scope guards put it back
 * however a test ends. The later tests cover what surrounds a check: accepted statuses, the
 * certificate's expiry, the default internet monitor, display texts and webhooks. Webhook posts
 * are read back from the server that received them.
 */
#include "infra-monitor/Check.h"

#include "core/Fetch.h"
#include "core/Json.h"
#include "infra-monitor/MonitorTexts.h"
#include "infra-monitor/Webhook.h"
#include "platform/Socket.h"
#include "support/FakeRoot.h"
#include "support/FirewallRule.h"
#include "support/Support.h"

namespace pelorin {
namespace {

using enum MonitorKind;

TEST(Check, TellsWhatIsWrongWithRealServers)
{
    // The haystack cases mark how much of a body is searched: “grüsse” is seven bytes in UTF-8,
    // and 1999993 + 7 = 2000000 is found while one further on is not. A blank keyword counts as
    // none. A negative timeout still ends in “Timed out”, and the largest one must not overflow. A
    // status line may lack its reason, but not have a negative or oversized number. An IPv6
    // address needs brackets before a port, so “::1:80” is refused; empty brackets pass as a form
    // and fail as a name.
    const std::pair<MonitorConfig, const char*> cases[]{
        {{.target = " lab.test\n"}, "ok"},
        {{.target = "ftp://lab.test"}, "Invalid URL"},
        {{.target = "failing.test"}, "HTTP 500"},
        {{.target = "lab.test/status/404", .expectedStatus = "404"}, "ok"},
        {{.target = "lab.test/redirect?to=/status/503"}, "HTTP 503"},
        {{.target = "lab.test/redirect?to=/", .keyword = " HELLO "}, "ok"},
        {{.target = "lab.test", .keyword = "bye"}, "“bye” not found"},
        {{.target = "haystack.test/16341", .keyword = "grüsse"}, "ok"},
        {{.target = "haystack.test/1999993", .keyword = "grüsse"}, "ok"},
        {{.target = "haystack.test/1999994", .keyword = "grüsse"}, "“grüsse” not found"},
        {{.target = "lab.test/drip", .keyword = " "}, "ok"},
        {{.target = "lab.test/drip", .timeout = 1, .keyword = "end"}, "Timed out"},
        {{.target = "hanging.test", .timeout = -5}, "Timed out"},
        {{.target = "lab.test/truncated", .keyword = "end"}, "Connection lost"},
        {{.target = "self-signed.test"}, "TLS / certificate error"},
        {{.target = "nowhere.test"}, "No such name"},
        {{.target = "stuck.test"}, "Resolver timed out"},
        {{.target = "server.test:9"}, "Connection refused"},
        {{.target = "http://198.18.0.1"}, "Network unreachable"},
        {{.target = "lab.test/answer?with=Hello"}, "The server's answer could not be understood."},
        {{.target = "lab.test/answer?with=HTTP/1.1 -200 OK%0D%0A%0D%0A"},
         "The server's answer could not be understood."},
        {{.target = "lab.test/answer?with=HTTP/1.1 2000000000000000000000 OK%0D%0A%0D%0A"},
         "The server's answer could not be understood."},
        {{.target = "lab.test/answer?with=HTTP/2 -200%0D%0A%0D%0A"}, "The server's answer could not be understood."},
        {{.target = "lab.test/answer?with=HTTP/1.1 204%0D%0A%0D%0A"}, "ok"},
        {{.kind = ping, .target = "v6only.test"}, "ok"},
        {{.kind = ping, .target = "blackhole.test", .timeout = 1}, "No reply"},
        {{.kind = ping, .target = "nowhere.test"}, "No such name"},
        {{.kind = ping, .target = "198.18.0.1", .timeout = 1}, "Net unreachable"},
        {{.kind = tcp, .target = "[2001:db8:2::10]:+443", .timeout = std::numeric_limits<qint64>::max()}, "ok"},
        {{.kind = tcp, .target = "server.test:9"}, "Connection refused"},
        {{.kind = tcp, .target = "blackhole.test:80", .timeout = 1}, "Timed out"},
        {{.kind = tcp, .target = "198.18.0.1:80"}, "Network unreachable"},
        {{.kind = tcp, .target = "stuck.test:80"}, "Resolver timed out"},
        {{.kind = tcp, .target = "::1:80"}, "Use host:port"},
        {{.kind = tcp, .target = "server.test:65536"}, "Use host:port"},
        {{.kind = tcp, .target = "[]:80"}, "No such name"},
        {{.kind = dns, .target = "server.test", .expectedAddress = " 2001:db8:2::10"}, "ok"},
        {{.kind = dns, .target = "lab.test", .expectedAddress = "203.0.113.1"}, "Resolves to 203.0.113.10"},
        {{.kind = dns, .target = "nowhere.test"}, "No such name"},
        {{.kind = dns, .target = "_dmarc.example.com"}, "No records"},
        {{.kind = dns, .target = "stuck.test"}, "Resolver timed out"},
    };
    // The checks are begun before the first is awaited, so the slow cases overlap instead of
    // adding up their timeouts.
    std::vector<Task<CheckResult>> checks;
    for (const auto& [monitor, expected] : cases)
        checks.push_back(check(monitor));
    for (size_t index = 0; const auto& [monitor, expected] : cases) {
        // The tasks stand in the order of the cases, and the index walks along with them. A task
        // is moved out because it is awaited just once.
        const CheckResult result = wait(std::move(checks[index++]));
        EXPECT_EQ(result.message.value_or("ok"), expected) << monitor.target;
        // Ties the time to the outcome: a success needs a positive time, and a failure must have
        // none. An empty optional compares as less than a number, so it counts as “not above
        // zero”.
        EXPECT_EQ(result.ok, result.ms > 0.0) << monitor.target;
    }
}

TEST(Check, APingMonitorThatMayNotOpenAPingSocketSaysHowToAllowThem)
{
    // The pattern matches this test's own name. Where the function returns false the test ends
    // here without an expectation of its own.
    if (!withoutPingSockets("Check.APingMonitor*"))
        return;
    const CheckResult result = wait(check({.kind = ping, .target = "127.0.0.1"}));
    EXPECT_EQ(result.message, QString("Couldn't open ICMP socket. ") + refusedPingAdvice);
    EXPECT_FALSE(result.ok);
}

TEST(Check, PingNamesWhatTheRouterReportedAsPingDoes)
{
    // The last router has no route to the first address, refuses echoes to the second, and finds nobody at the third
    // only after seconds of asking, when the next echo may have been sent.
    const FirewallRule refusing("router2", "forward",
                                "ip daddr 203.0.113.21 icmp type echo-request reject with icmp type admin-prohibited");
    // The three cases cover a missing route, a filter's refusal and an address where nobody
    // answers. The filter's refusal comes from the rule above, which has to stay in place until
    // the loop is over.
    const std::pair<const char*, const char*> cases[]{
        {"198.18.0.1", "Net unreachable"},
        {"203.0.113.21", "Packet filtered"},
        {"203.0.113.99", "Host unreachable"},
    };
    for (const auto& [host, words] : cases) {
        // The system's own ping is asked first, so the expected words are proven to be what the
        // router reported. It exits with an error when no reply comes, which “|| true” hides from
        // the shell helper.
        const QString seen = shell(QString("on client ping -n -c 1 -W 5 %1 || true").arg(host));
        EXPECT_TRUE(seen.contains(words, Qt::CaseInsensitive)) << seen;
        EXPECT_EQ(wait(check({.kind = ping, .target = host})).message, words) << host;
    }
}

TEST(Check, SaysThatTheLinkIsGone)
{
    shell("uplink down");
    // Set up right after the link goes down, so the link returns even when an expectation throws
    // or the test leaves early.
    const auto plugIn = qScopeGuard([] { shell("uplink up"); });
    // The first three targets are numeric, so they reach the network without a name lookup; the
    // last one fails in the lookup itself, with another message.
    const std::pair<MonitorConfig, const char*> cases[]{
        {{.target = "http://203.0.113.10"}, "Network unreachable"},
        {{.kind = ping, .target = "203.0.113.10"}, "Network unreachable"},
        {{.kind = tcp, .target = "203.0.113.10:443"}, "Network unreachable"},
        {{.kind = dns, .target = "lab.test"}, "Resolver failed"},
    };
    for (const auto& [monitor, expected] : cases)
        EXPECT_EQ(wait(check(monitor)).message, expected) << monitor.target;
}

TEST(Check, TheInternetProbeTellsAQuickConnectionFromASlowOneAndAsksTheServersThatAnswered)
{
    // Builds one command that changes the route of both public resolvers on the last router. The
    // shell fills in $resolver, so the same loop can block or open them.
    const auto route = [](const QString& how) {
        return "for resolver in 1.1.1.1 8.8.8.8; do on router2 ip route replace " + how + "; done";
    };
    // A blackhole route drops packets without a word, so the probe sees silence, not a refusal.
    // The open route leads to a server inside the simulated network.
    const QString blocked = route("blackhole $resolver"), open = route("$resolver via 203.0.113.10");
    // Declared after the command it refers to, so it runs while that text still exists.
    const auto reopen = qScopeGuard([&] { shell(open); });
    EXPECT_EQ(wait(probeInternet()), Reachability::steady);
    shell(blocked);
    EXPECT_EQ(wait(probeInternet()), Reachability::unreachable);
    // The two resolvers are still blocked here, so steady can only come from the server passed in.
    EXPECT_EQ(wait(probeInternet({*Socket::numericAddress("203.0.113.10", 443)})), Reachability::steady);
    // Open again before the system asks a second time.
    shell("(sleep 0.4; " + open + ") >/dev/null 2>&1 &");
    // The first request vanishes in the blackhole. The route opens after 0.4 seconds and the
    // system's repeat, about one second after the first on Linux, gets through: connected, but
    // with a loss, hence unsteady.
    EXPECT_EQ(wait(probeInternet()), Reachability::unsteady);

    // On a slow link the system asks again before the first answer can come: that is no loss. A first request that is
    // dropped there is one.
    const auto fast = qScopeGuard([] { shell("delay off"); });
    // Both delays are longer than the system's first wait, so a repeat goes out although nothing
    // was lost. Judging by the time taken or by the repeat alone would wrongly say unsteady.
    for (const char* seconds : {"1.2", "3"}) {
        shell(QString("delay ") + seconds);
        EXPECT_EQ(wait(probeInternet()), Reachability::steady) << seconds;
    }
    shell("delay 1.2");
    shell(blocked);
    // Runs in the background with its output closed off, so the shell returns at once and the
    // probe starts while the route is still blocked.
    shell("(sleep 1; " + open + ") >/dev/null 2>&1 &");
    EXPECT_EQ(wait(probeInternet()), Reachability::unsteady);
}

TEST(Check, PingTakesAnAnswerThatComesAfterTheNextEcho)
{
    const auto fast = qScopeGuard([] { shell("delay off"); });
    // With 3.5 seconds of delay, further echoes are on their way before the first answer arrives,
    // and the timeout of 10 leaves room for it.
    shell("delay 3.5");
    const CheckResult result = wait(check({.kind = ping, .target = "203.0.113.10", .timeout = 10}));
    EXPECT_TRUE(result.ok) << result.message.value_or("").toStdString();
    // The time must be counted from the echo that the answer belongs to. Measured from a later
    // echo it would come out below 3500 milliseconds.
    EXPECT_GT(result.ms.value_or(0), 3500);
}

TEST(Check, TargetsThatHangHoldNobodyUp)
{
    // All hundred are begun before any is awaited, so their requests are open together and none
    // depends on an earlier one being finished.
    std::vector<Task<CheckResult>> checks;
    for (int count = 0; count < 100; ++count)
        checks.push_back(check({.target = "http://lab.test/together/100", .timeout = 30}));
    for (auto& each : checks)
        EXPECT_TRUE(wait(std::move(each)).ok);
}

TEST(Check, AcceptsTheListedStatuses)
{
    // List, a status it accepts and one it refuses. A list with no entries falls back to 200-399.
    // A range that runs backwards or has three parts accepts its first number but not the other
    // one tried. A stray hyphen before 404 is ignored, and a word that is no number does not bring
    // the default back, as 200 is refused there.
    const std::tuple<const char*, int, int> cases[]{{" , ,", 399, 400},      {"200-299, 301", 301, 302},
                                                    {"299-200", 299, 200},   {"200-250-300", 200, 250},
                                                    {"abc, -404", 404, 200}, {"+200 - 204", 204, 205}};
    for (const auto& [list, accepted, refused] : cases)
        EXPECT_TRUE(statusMatches(accepted, list) && !statusMatches(refused, list)) << list;
}

TEST(Check, ReadsTheExpiryOfAnUntrustedCertificate)
{
    // An expiry that could not be read is an empty optional, which compares as less than any date,
    // so this also fails when nothing was fetched.
    EXPECT_GT(wait(fetchCertificateExpiry(QUrl("https://self-signed.test"), 10)), QDateTime::currentDateTime());
    // A refused connection gives no date and must not throw.
    EXPECT_FALSE(wait(fetchCertificateExpiry(QUrl("https://server.test:9"), 10)));
}

TEST(Check, ChecksOfOneServerAtOnceShareTheHandshakeForItsCertificate)
{
    // Says "connection" for each one that it accepts, before the handshake that a fetch waits for.
    Background server(R"(on server python3 -uc "
import os, socket, ssl
folder = os.environ['PELORIN_SANDBOX'] + '/tls/'
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(folder + 'self-signed.pem', folder + 'self-signed.key')
listener = socket.create_server(('203.0.113.21', 4443))
print('ready')
while True:
    connection, _ = listener.accept()
    print('connection')
    try:
        context.wrap_socket(connection, server_side=True).close()
    except OSError:
        pass
")");
    // The server prints “ready” once it listens; connecting before that would be refused. Reading
    // the line also takes it out of the output, so only connections remain to be counted at the
    // end.
    ASSERT_TRUE(waitUntil([&] { return server.process.canReadLine(); }));
    EXPECT_EQ(server.process.readLine(), "ready\n");
    const QUrl url("https://203.0.113.21:4443");
    // Six fetches are under way before the first is awaited, which is what gives them a handshake
    // to share.
    std::vector<Task<std::optional<QDateTime>>> fetches;
    for (int count = 0; count < 6; ++count)
        fetches.push_back(fetchCertificateExpiry(url, 10));
    for (auto& fetch : fetches)
        EXPECT_GT(wait(std::move(fetch)), QDateTime::currentDateTime());
    // A seventh fetch comes after the others are done and must be served from the kept result. The
    // single line in the output below covers all seven.
    EXPECT_GT(wait(fetchCertificateExpiry(url, 10)), QDateTime::currentDateTime());
    EXPECT_EQ(server.process.readAll(), "connection\n");
}

// NetworkManager.conf, then the snippets by name: a later value wins, and one in /etc hides one of its name elsewhere.
TEST(InternetCheck, WatchesThePageThatNetworkManagerChecks)
{
    using Table = FakeRoot::Table;
    const Table debian{{"usr/lib/NetworkManager/conf.d/20-connectivity-debian.conf",
                        "[connectivity]\nuri=http://connectivity-check.debian.net/\n"}};
    // Files, then the page, keyword and statuses expected. Without a usable setting the built-in
    // page is watched. In the third case the file in /etc hides its namesake, and its uri does not
    // count because it stands under another section. In the fourth the later snippet wins, and its
    // empty response means that no body is expected: no keyword, and status 204. Switching the
    // check off also leads back to the built-in page.
    const std::tuple<Table, QString, QString, QString> cases[] = {
        {{}, "https://www.apple.com/library/test/success.html", "Success", "200-399"},
        {debian, "http://connectivity-check.debian.net/", "NetworkManager is online", "200-399"},
        {debian + Table{{"etc/NetworkManager/conf.d/20-connectivity-debian.conf", "[main]\nuri=elsewhere\n"}},
         "https://www.apple.com/library/test/success.html", "Success", "200-399"},
        {{{"etc/NetworkManager/NetworkManager.conf", "[connectivity]\nuri=http://a.test/\nresponse=OK\n"},
          {"etc/NetworkManager/conf.d/90-ubuntu.conf",
           "# Ubuntu's\n[connectivity]\nuri = http://b.test/\nresponse=\n"}},
         "http://b.test/",
         "",
         "204"},
        {debian + Table{{"etc/NetworkManager/conf.d/no.conf", "[connectivity]\nenabled=false\n"}},
         "https://www.apple.com/library/test/success.html", "Success", "200-399"},
    };
    const QUuid group = QUuid::createUuid();
    for (const auto& [files, target, keyword, statuses] : cases) {
        // Has to live until connectivityCheck has read the files below its path.
        const FakeRoot root(files);
        const MonitorConfig monitor = internetCheck(group, connectivityCheck(root.path()));
        EXPECT_EQ(std::tuple(monitor.target, monitor.keyword, monitor.expectedStatus),
                  std::tuple(target, keyword, statuses));
        EXPECT_TRUE(monitor.isInternetCheck());
        EXPECT_EQ(monitor.groupID, group);
    }
}

TEST(MonitorTexts, NameAndMeasure)
{
    // A blank name gives way to host and path, without scheme, port, query or a bare slash. The
    // unit is chosen before rounding, so 999.6 reads “1000 ms”. Uptime of 0.99949 must not look
    // perfect, while 0.9995 rounds to 100%. Intervals keep one unit, cut off: 3599 seconds are 59
    // min. Durations keep up to two and drop a zero: 90000 seconds are 1d 1h. Several results are
    // joined in one string to keep the cases short.
    const std::pair<QString, const char*> cases[]{
        {MonitorConfig{.name = "  ", .target = "https://a.test:81/b%20c?x=1"}.displayName(), "a.test/b%20c"},
        {MonitorConfig{.target = "https://a.test/"}.displayName(), "a.test"},
        {MonitorConfig{.target = "a.test/health"}.displayName(), "a.test/health"},
        {formatResponseTime(999.6) + ' ' + formatResponseTime(1000), "1000 ms 1.0 s"},
        {uptimeText(0.99949) + uptimeText(0.9995) + uptimeText(0.989), "99.95%100%98.9%"},
        {intervalText(59) + intervalText(3599) + intervalText(5400), "59 s59 min1 h"},
        {durationText(125) + durationText(3600) + durationText(3725) + durationText(90000), "2m1h1h 2m1d 1h"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(text, expected);
    // An address needs a host, and a scheme found further along, in the query, does not count as
    // its own.
    for (const char* target : {"https://", "a.test/?next=https://x", "a b"})
        EXPECT_FALSE(normalizedURL(target)) << target;
}

TEST(Webhook, SpeaksEachReceiversFormat)
{
    // Sends the event and reads back what arrived, as type, priority, tags and body joined by
    // bars; a missing header leaves its place empty. Reading from hooks.test also empties its
    // record, so the first entry is the one just sent. The time of sending varies and is replaced
    // by NOW.
    const auto post = [](const Webhook::Event& event, const QString& url) {
        EXPECT_EQ(wait(Webhook::send(event, url)), std::nullopt) << url;
        const QJsonValue received = parseJson(wait(fetchData("http://hooks.test", "*/*")))[0];
        const QJsonValue headers = received["headers"];
        EXPECT_EQ(headers["user-agent"].toString(), userAgent());
        return QStringList{headers["content-type"].toString(), headers["priority"].toString(),
                           headers["tags"].toString(), received["body"].toString()}
            .join('|')
            .replace(QRegularExpression(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)"), "NOW");
    };
    const Webhook::Event down{true, "API", "HTTP(S)", "a/b", "Lab", "Timed out"};
    const Webhook::Event up{false, "API", "Ping", "a", "Lab", std::nullopt, 125};
    // Only the warning is set, so the text must come from it alone, without a target or group.
    const Webhook::Event slow{.warning = {{"slow", "Slow"}}};

    // Spaces around the address are ignored. Inside the simulated network ntfy.sh leads to the
    // same receiver, so the post can be read back.
    EXPECT_EQ(post(down, " https://ntfy.sh/topic "),
              "text/plain; charset=utf-8|high|red_circle|🔴 API is down: a/b (Timed out) · Lab");
    // A server under another name is recognized as ntfy by its path.
    EXPECT_EQ(post(slow, "http://hooks.test/ntfy/topic"), "text/plain; charset=utf-8|default|warning|Slow");
    EXPECT_EQ(post(Webhook::Event::test("Lab"), "https://ntfy.sh/topic"),
              "text/plain; charset=utf-8|default|green_circle|✅ Pelorin test alert for “Lab”: webhooks are working.");
    // Both services take a single text field. The capitals show that the host is compared without
    // regard to case.
    for (const char* url : {"https://HOOKS.SLACK.COM/services/x", "https://chat.googleapis.com/v1"})
        EXPECT_EQ(post(up, url), R"(application/json|||{"text":"🟢 API is back up after 2m: a · Lab"})");
    for (const char* url : {"https://discord.com/api", "https://discordapp.com/api"})
        EXPECT_EQ(post(slow, url), R"(application/json|||{"content":"Slow","username":"Pelorin"})");
    // An address of no known service gets the details as separate fields beside the finished text.
    // The keys are in alphabetical order and slashes are escaped.
    EXPECT_EQ(post(down, "https://hooks.test/x"),
              R"(application/json|||{"event":"down","group":"Lab","message":"Timed out","monitor":"API",)"
              R"("source":"Pelorin","target":"a\/b","text":"🔴 API is down: a\/b (Timed out) · Lab",)"
              R"x("timestamp":"NOW","type":"HTTP(S)"})x");
    // The recovery carries its length in exact seconds, while the text rounds 125 seconds down to
    // 2m.
    EXPECT_TRUE(post(up, "https://hooks.test/x").contains(R"({"downtime_seconds":125,"event":"up",)"));

    // Redirects that keep the post are followed; the others would turn it into a GET without its body.
    for (const char* status : {"307", "308"})
        EXPECT_TRUE(post(up, "https://hooks.test/moved/" + QString(status)).contains(R"("event":"up")")) << status;
    for (const char* status : {"301", "302", "303"}) {
        EXPECT_EQ(wait(Webhook::send(up, "https://hooks.test/moved/" + QString(status))),
                  "The server answered HTTP " + QString(status));
        // An empty record shows that nothing was delivered in any form, not even a GET to the
        // address that the redirect named.
        EXPECT_EQ(wait(fetchData("http://hooks.test", "*/*")), "[]") << status;
    }
    // Each try of an event tells when it happened.
    Webhook::Event dated = up;
    // A fixed date far from the time of sending tells the two apart: a timestamp made at sending
    // would fail the expectation below.
    dated.date = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC);
    EXPECT_EQ(wait(Webhook::send(dated, "https://hooks.test/x")), std::nullopt);
    EXPECT_TRUE(wait(fetchData("http://hooks.test", "*/*")).contains("2026-01-02T03:04:05Z"));

    // The scheme is required here, whereas a monitor's target may be a bare host.
    EXPECT_EQ(wait(Webhook::send(up, "hooks.test")), "Invalid webhook URL");
    EXPECT_EQ(wait(Webhook::send(up, "https://failing.test")), "The server answered HTTP 500");
    EXPECT_EQ(wait(Webhook::send(up, "https://server.test:9")), "Could not connect to the server.");
}

} // namespace
} // namespace pelorin
