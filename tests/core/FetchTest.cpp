/*
 * Sends real requests to the test network's servers and checks the decoded answer, or the text of
 * the error as a user would read it. Failures are expected to arrive through the task, where
 * errorOf() picks them up. The tests of IPDetails also look at the shared defaults, where the
 * answer about the machine's own address is stored.
 */
#include "core/Fetch.h"
#include "core/IPDetails.h"
#include "core/Json.h"
#include "core/SharedSuite.h"
#include "support/Support.h"

using namespace pelorin;

TEST(Fetch, SendsItsHeadersOverTlsAndFollowsRedirects)
{
    // The request starts on plain HTTP and is sent on to HTTPS, where the server echoes the
    // headers it got, so this also shows that the Accept header survives the redirect.
    const QJsonValue echo = parseJson(wait(fetchData("http://lab.test/redirect?to=https://lab.test/echo", "a/b")));
    EXPECT_EQ(echo["headers"]["accept"].toString(), "a/b");
    EXPECT_THAT(echo["headers"]["user-agent"].toString().toStdString(),
                testing::MatchesRegex(R"(Pelorin/1\.[0-9.]+ \(Linux\))"));
    // 299 still counts as success, while 300 fails in the next test.
    EXPECT_EQ(wait(fetchData("https://lab.test/status/299", "*/*")), "");
    // Bytes that aren't valid UTF-8 are replaced one by one instead of failing the request.
    EXPECT_EQ(wait(fetchText("https://lab.test/bytes/2")), QString(2, QChar::ReplacementCharacter));
}

TEST(Fetch, FailsWithTheRightText)
{
    // The scheme is checked for redirect targets as well as for the first address. The addresses
    // with "answer" make the server send the given text as its reply, where %0D%0A%0D%0A ends the
    // header. A negative status, one too large for an integer and one below 100 must each be
    // refused, not taken as a number.
    const std::pair<const char*, const char*> cases[] = {
        {"", "Invalid address"},
        {"https://lab.test/status/300", "HTTP 300"},
        {"https://lab.test/status/404", "HTTP 404"},
        {"https://nowhere.test/", "A server with that name could not be found."},
        {"http://lab.test:9/", "Could not connect to the server."},
        {"https://self-signed.test/", "The certificate for this server is invalid."},
        {"https://lab.test/truncated", "The network connection was lost."},
        {"file:///etc/passwd", "The address is not supported."},
        {"https://lab.test/redirect?to=file:///etc/passwd", "The address is not supported."},
        {"https://lab.test/answer?with=Hello", "The server's answer could not be understood."},
        {"https://lab.test/redirect?to=/answer?with=Hello", "The server's answer could not be understood."},
        {"http://lab.test/answer?with=HTTP/1.1 -200 OK%0D%0A%0D%0A", "The server's answer could not be understood."},
        {"http://lab.test/answer?with=HTTP/1.1 2000000000000000000000 OK%0D%0A%0D%0A",
         "The server's answer could not be understood."},
        {"http://lab.test/answer?with=HTTP/2 -200%0D%0A%0D%0A", "The server's answer could not be understood."},
        {"http://lab.test/answer?with=HTTP/1.1 099 Low%0D%0A%0D%0A", "The server's answer could not be understood."},
    };
    for (const auto& [url, text] : cases)
        EXPECT_EQ(errorOf(fetchText(url)), text) << url;
    // None of the three hosts answers, and the one limit of 0.3 seconds has to end each with the
    // same text.
    for (const char* url : {"https://hanging.test/", "https://name.stuck.test/", "http://blackhole.test/"})
        EXPECT_EQ(errorOf(fetchText(url, 0.3)), "The request timed out.") << url;
}

TEST(Fetch, EndsTransfersThatDripGrowOrAreNoLongerWanted)
{
    // Data keeps arriving here, so a limit on silence would not end the transfer; the limit on the
    // total time does.
    EXPECT_EQ(errorOf(sharedSession().send({.url = QUrl("http://lab.test/drip"), .totalTimeout = 0.4})),
              "The request timed out.");
    // An answer above the limit fails as a whole; it isn't cut to the first 1000 bytes.
    EXPECT_EQ(errorOf(sharedSession().send({.url = QUrl("http://lab.test/bytes/100000"), .maximumBodySize = 1000})),
              "The server's answer is too large.");
    pelorin::Run run;
    auto hanging = fetchText("https://hanging.test/", 60, run.start());
    // A second request is carried through first, to give the hanging one time to get under way.
    // Its own limit is 60 seconds, so an early end can come just from the stop.
    wait(fetchText("https://lab.test/"));
    run.stop();
    EXPECT_EQ(errorOf(std::move(hanging)), "The request was cancelled.");
}

TEST(Fetch, AHundredRequestsToOneHostAreUnderWayAtOnce)
{
    // The server answers none of them before the last has come, so a call that blocked would never return.
    std::vector<Task<QString>> requests;
    for (int count = 0; count < 100; ++count)
        requests.push_back(fetchText("https://lab.test/together/100"));
    // Waiting starts after the last request is made. Waiting in the loop above would leave the
    // server with a single request and hold up the test.
    for (auto& request : requests)
        EXPECT_EQ(wait(std::move(request)), "Hello from the lab");
}

TEST(IPDetails, StoresOnlyTheOwnAnswerAndKeepsOutsideTextInItsPlace)
{
    EXPECT_EQ(wait(fetchIPDetails("2001:db8::1")).query, "2001:db8::1");
    // The text comes back whole, so its slash, question mark, ampersand and hash were escaped and
    // could not end the path or add parameters.
    const IPDetails hostile = wait(fetchIPDetails("a/b?fields=x&y#z"));
    EXPECT_EQ(hostile.query, "a/b?fields=x&y#z");
    EXPECT_EQ(hostile.status, "fail");
    // This has to come before the lookup without an address below, which does store its answer.
    EXPECT_FALSE(appGroupDefaults().contains("last_ip_details"));
    EXPECT_TRUE(wait(fetchText("http://lab.test/requests/ip-api.com")).contains("/json/2001:db8::1?fields=status,"));

    const IPDetails own = wait(fetchIPDetails());
    EXPECT_EQ(own.place(), "Berlin, Germany");
    EXPECT_EQ(own.flag(), "🇩🇪");
    // If nothing had been stored, the empty text would make fromJson() throw, as the next test
    // shows.
    EXPECT_EQ(IPDetails::fromJson(appGroupDefaults().get<QByteArray>("last_ip_details").value_or("")), own);
}

TEST(IPDetails, DecodesStrictlyAndSummarises)
{
    // A member of the wrong type fails the whole answer, as does a body that is empty, cut off or
    // not an object.
    for (const char* body : {"", "[]", "{\"lat\":\"1\"}", "{\"proxy\":1}", "{\"query\":"})
        EXPECT_THROW(IPDetails::fromJson(body), DecodingError) << body;
    // Null, absent and unknown members are accepted. A country code that isn't two letters long
    // gives the globe, a latitude without a longitude gives no coordinates, and an empty provider
    // still gets its line.
    const IPDetails sparse =
        IPDetails::fromJson(R"({"city":null,"countryCode":"USA","lat":1,"isp":"","org":"x","z":0})");
    EXPECT_EQ(sparse.flag(), globeEmoji);
    EXPECT_EQ(sparse.summaryText(), "Provider: ");
    EXPECT_EQ(IPDetails::demo().summaryText(),
              "IP: 104.28.211.7\nLocation: San Francisco, United States\nCoordinates: 37.7749, -122.4194\n"
              "Provider: Cloudflare WARP\nNetwork: AS13335 Cloudflare, Inc.\nVPN / Proxy: yes");
}
