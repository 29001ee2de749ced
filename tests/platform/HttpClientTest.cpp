#include "platform/HttpClient.h"
#include "platform/FileDescriptor.h"
#include "support/Support.h"

#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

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

// A listener on this computer whose kernel takes only a few kilobytes of a connection, which it never reads.
class CrampedListener {
public:
    CrampedListener()
    {
        const int smallest = 1;
        sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
        socklen_t size = sizeof address;
        setsockopt(m_socket.get(), SOL_SOCKET, SO_RCVBUF, &smallest, sizeof smallest);
        EXPECT_EQ(bind(m_socket.get(), reinterpret_cast<sockaddr*>(&address), size), 0);
        EXPECT_EQ(listen(m_socket.get(), 1), 0);
        getsockname(m_socket.get(), reinterpret_cast<sockaddr*>(&address), &size);
        url = "http://127.0.0.1:" + QString::number(ntohs(address.sin_port)) + "/";
    }

    QString url;

private:
    FileDescriptor m_socket{socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)};
};

// The server's computer drops every packet of 700 bytes or more that comes to it, for as long as this lives.
class LargePacketsDropped {
public:
    LargePacketsDropped()
    {
        shell("on server sh -c \"nft add table inet large && nft 'add chain inet large input { type filter hook input "
              "priority 0 ; }' && nft add rule inet large input meta length ge 700 drop\"");
    }
    ~LargePacketsDropped() { shell("on server nft delete table inet large"); }
};

TEST(HttpClient, TellsWhetherTheReceiverAcknowledgedTheWholeRequestOfOneThatFailed)
{
    HttpClient client("");
    // As large as a post to a webhook, which the kernel takes whole at once.
    const auto isAcknowledged = [&](const QString& url, qsizetype bodySize = 2000) {
        try {
            wait(client.send({.url = QUrl(url),
                              .method = "POST",
                              .body = QByteArray(bodySize, 'x'),
                              .idleTimeout = 1,
                              .connection = HttpRequest::Connection::fresh}));
        } catch (const TransportError& error) {
            return std::optional(error.isRequestAcknowledged);
        }
        return std::optional<bool>();
    };
    Background http2{"on server " PELORIN_SOURCE_FOLDER "/tests/platform/http2_receiver.sh"};
    ASSERT_TRUE(waitUntil([&] { return http2.process.canReadLine(); })) << http2.process.readAllStandardError().data();
    EXPECT_EQ(wait(client.send({.url = QUrl("https://nginx.test/")})).protocol, "h2");

    // The receiver has it all, and answers only after the time-out.
    EXPECT_EQ(isAcknowledged("http://hooks.test/slow/3"), true);
    EXPECT_EQ(isAcknowledged("https://hooks.test/slow/3"), true);
    EXPECT_EQ(isAcknowledged("https://nginx.test/slow/3"), true);
    // Nobody takes it.
    EXPECT_EQ(isAcknowledged("http://192.0.2.99/"), false);
    EXPECT_EQ(isAcknowledged("http://203.0.113.10:9/"), false);
    // The kernel has taken it all, and its send queue still holds most of it.
    const CrampedListener cramped;
    EXPECT_EQ(isAcknowledged(cramped.url, 100'000), false);
    {
        // The handshake passes, and the request is lost on the way.
        const LargePacketsDropped dropped;
        EXPECT_EQ(isAcknowledged("http://hooks.test/slow/3"), false);
        EXPECT_EQ(isAcknowledged("https://hooks.test/slow/3"), false);
        EXPECT_EQ(isAcknowledged("https://nginx.test/slow/3"), false);
    }
    http2.process.closeWriteChannel();
    EXPECT_TRUE(http2.process.waitForFinished());
}
