#include "platform/HttpClient.h"
#include "support/Support.h"

#include <thread>

using namespace pelorin;

namespace {

using ThreadOf = std::shared_ptr<std::atomic<std::thread::id>>;

// A fresh GET that notes the thread on which its answer arrives.
Task<HttpResponse> sendFresh(HttpClient& client, const QString& url, const ThreadOf& thread, RunToken token = {})
{
    return client.send({.url = QUrl(url),
                        .connection = HttpRequest::Connection::fresh,
                        .inspect =
                            [thread](const HttpResponse&) {
                                thread->store(std::this_thread::get_id());
                                return HttpRequest::Flow::proceed;
                            }},
                       std::move(token));
}

} // namespace

TEST(HttpClient, GivesAFreshConnectionAThreadWithoutATransferWhereThereIsOne)
{
    // A handshake on a thread that is busy with another transfer would wait for it, and its time would grow.
    HttpClient client("", 2);
    pelorin::Run run;
    const ThreadOf dripping = std::make_shared<std::atomic<std::thread::id>>();
    const ThreadOf quick = std::make_shared<std::atomic<std::thread::id>>();
    const ThreadOf later = std::make_shared<std::atomic<std::thread::id>>();
    auto endless = sendFresh(client, "http://lab.test/drip", dripping, run.start());
    ASSERT_TRUE(waitUntil([&] { return dripping->load() != std::thread::id(); }));
    EXPECT_EQ(wait(sendFresh(client, "http://lab.test/", quick)).status, 200);
    EXPECT_NE(quick->load(), dripping->load());
    auto second = sendFresh(client, "http://lab.test/drip", later, run.token());
    ASSERT_TRUE(waitUntil([&] { return later->load() != std::thread::id(); }));
    EXPECT_NE(later->load(), dripping->load());
    run.stop();
    EXPECT_EQ(errorOf(std::move(endless)), "The request was cancelled.");
    EXPECT_EQ(errorOf(std::move(second)), "The request was cancelled.");
}

TEST(HttpClient, KeepsItsConnectionsFromTheProgramsThatItStarts)
{
    HttpClient client("");
    pelorin::Run run;
    const ThreadOf thread = std::make_shared<std::atomic<std::thread::id>>();
    auto endless = sendFresh(client, "http://lab.test/drip", thread, run.start());
    ASSERT_TRUE(waitUntil([&] { return thread->load() != std::thread::id(); }));
    // ss names every process that holds a socket of the connection, itself too when it has inherited one.
    const QString holders = shell("ss -tnpH dst 203.0.113.10:80");
    EXPECT_TRUE(holders.contains("ESTAB")) << holders;
    EXPECT_FALSE(holders.contains("\"ss\"")) << holders;
    run.stop();
    EXPECT_EQ(errorOf(std::move(endless)), "The request was cancelled.");
}

TEST(HttpClient, TellsWhetherARequestThatFailedHadBeenSentWhole)
{
    HttpClient client("");
    const auto wasSent = [&](const QString& url) {
        try {
            wait(client.send({.url = QUrl(url), .method = "POST", .body = QByteArray(100'000, 'x'), .idleTimeout = 1}));
        } catch (const TransportError& error) {
            return std::optional(error.isRequestSent);
        }
        return std::optional<bool>();
    };
    // The receiver has it all, and answers only after the time-out.
    EXPECT_EQ(wasSent("http://hooks.test/slow/3"), true);
    // Nobody takes it.
    EXPECT_EQ(wasSent("http://192.0.2.99/"), false);
    EXPECT_EQ(wasSent("http://203.0.113.10:9/"), false);
}
