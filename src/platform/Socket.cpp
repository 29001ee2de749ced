/*
 * Looks up names and services, opens connections within a deadline and tells the state of those
 * that stand. An address travels as a byte array that holds a complete sockaddr, whose family
 * decides how the rest is read. Connecting has three steps: beginConnect() starts without
 * blocking, poll() waits until the socket is writable, and connectionError() tells how it ended.
 * connect() does this for one address, connectToAny() for several in turn, and Attempts for
 * several at once. Deadlines are moments on the clock of monotonicSeconds(), not durations.
 */
#include "platform/Socket.h"

#include "platform/Clock.h"

#include <QUrl>
#include <QtEndian>

#include <cstring>

#include <arpa/inet.h>
#include <linux/sockios.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>

namespace pelorin::Socket {

// The pointer is good only while the array lives unchanged. The array must not be empty, as
// family() reads its first bytes unchecked.
const sockaddr* raw(const QByteArray& address)
{
    return reinterpret_cast<const sockaddr*>(address.constData());
}

int family(const QByteArray& address)
{
    return raw(address)->sa_family;
}

QByteArray withPort(QByteArray address, quint16 port)
{
    // The port lies at the same offset in sockaddr_in and sockaddr_in6, so one write serves both
    // families. The caller's array stays as it was, because the parameter is a copy.
    qToBigEndian(port, address.data() + offsetof(sockaddr_in, sin_port));
    return address;
}

std::optional<QByteArray> numericAddress(const QString& text, quint16 port)
{
    // Characters outside Latin-1 become question marks, which neither parser accepts, so such text
    // ends as no address.
    const QByteArray numeric = text.toLatin1();
    sockaddr_in v4{.sin_family = AF_INET, .sin_port = qToBigEndian(port)};
    if (inet_pton(AF_INET, numeric.constData(), &v4.sin_addr) == 1)
        return QByteArray(reinterpret_cast<const char*>(&v4), sizeof v4);
    sockaddr_in6 v6{.sin6_family = AF_INET6, .sin6_port = qToBigEndian(port)};
    if (inet_pton(AF_INET6, numeric.constData(), &v6.sin6_addr) == 1)
        return QByteArray(reinterpret_cast<const char*>(&v6), sizeof v6);
    return std::nullopt;
}

bool isOnTheInternet(const QByteArray& address)
{
    if (family(address) == AF_INET6 && address.size() >= qsizetype(sizeof(sockaddr_in6))) {
        const in6_addr& v6 = reinterpret_cast<const sockaddr_in6*>(address.constData())->sin6_addr;
        if (!IN6_IS_ADDR_V4MAPPED(&v6)) {
            // Only the global unicast block, without its unique-local and link-local parts.
            return (v6.s6_addr[0] & 0xe0) == 0x20;
        }
        // The last four bytes carry an IPv4 address. It is judged again as AF_INET, so the
        // recursion ends after one step.
        sockaddr_in mapped{.sin_family = AF_INET};
        std::memcpy(&mapped.sin_addr, v6.s6_addr + 12, 4);
        return isOnTheInternet(QByteArray(reinterpret_cast<const char*>(&mapped), sizeof mapped));
    }
    if (family(address) != AF_INET || address.size() < qsizetype(sizeof(sockaddr_in)))
        return false;
    const quint32 v4 = qFromBigEndian(reinterpret_cast<const sockaddr_in*>(address.constData())->sin_addr.s_addr);
    const std::pair<quint32, int> local[]{
        {0x00000000, 8},  {0x0a000000, 8},  {0x64400000, 10}, {0x7f000000, 8},
        {0xa9fe0000, 16}, {0xac100000, 12}, {0xc0a80000, 16}, {0xe0000000, 3},
    };
    return std::ranges::none_of(local, [v4](const auto& network) {
        // Only the leading bits count. For 0xac100000 with 12 bits both sides are shifted by 20:
        // 0xac1f0001 gives 0xac1 and matches, 0xac200001 gives 0xac2 and does not. A length of 0
        // must not be added to the table, as a shift by 32 is undefined.
        return (v4 >> (32 - network.second)) == (network.first >> (32 - network.second));
    });
}

namespace {

LookupFailure lookupFailure(int error, double seconds)
{
    // The resolver gives up at once when it cannot send or when the server answers that it failed, and only after its
    // time-out when no answer comes; the shortest time-out that it can be given is a second.
    constexpr double shortestTimeout = 1;
    switch (error) {
    case EAI_NONAME: return LookupFailure::noSuchName;
    case EAI_NODATA:
    case EAI_ADDRFAMILY: return LookupFailure::noRecords;
    // One code stands for both cases, so the time decides: after 0.02 seconds the resolver failed,
    // after 5 seconds it timed out.
    case EAI_AGAIN: return seconds >= shortestTimeout ? LookupFailure::timedOut : LookupFailure::resolverFailed;
    default: return LookupFailure::resolverFailed;
    }
}

} // namespace

Lookup lookUp(const QString& host)
{
    const bool isAscii = std::ranges::all_of(host, [](QChar character) { return character.unicode() < 0x80; });
    const QByteArray name = isAscii ? host.toLatin1() : QUrl::toAce(host);
    // getaddrinfo() would stop at a zero character and look up only the part before it. The name
    // is also empty when toAce() could not convert it.
    if (name.isEmpty() || name.contains('\0'))
        return {.failure = LookupFailure::noSuchName};
    // Naming one socket type keeps the list from repeating each address for every type.
    const addrinfo hints{.ai_family = AF_UNSPEC, .ai_socktype = SOCK_DGRAM};
    addrinfo* list = nullptr;
    const double start = monotonicSeconds();
    if (const int error = getaddrinfo(name.constData(), nullptr, &hints, &list); error != 0)
        return {.failure = lookupFailure(error, monotonicSeconds() - start)};

    Lookup lookup;
    for (const addrinfo* entry = list; entry; entry = entry->ai_next) {
        if (entry->ai_family == AF_INET || entry->ai_family == AF_INET6)
            lookup.addresses.append(QByteArray(reinterpret_cast<const char*>(entry->ai_addr), entry->ai_addrlen));
    }
    freeaddrinfo(list);
    // A look-up can succeed and still yield neither IPv4 nor IPv6 addresses; callers then see a
    // failure and not just an empty list.
    if (lookup.addresses.isEmpty())
        lookup.failure = LookupFailure::noRecords;
    return lookup;
}

QByteArrayList resolve(const QString& host)
{
    return lookUp(host).addresses;
}

std::optional<QString> name(const QByteArray& address, int flags)
{
    char text[NI_MAXHOST];
    // With NI_NUMERICHOST this only formats the address; without it the resolver may be asked,
    // which can block.
    if (getnameinfo(raw(address), socklen_t(address.size()), text, sizeof text, nullptr, 0, flags) != 0)
        return std::nullopt;
    return QString::fromUtf8(text);
}

std::optional<QString> serviceName(quint16 port)
{
    // getservbyport() would read the whole database again for every port.
    static const QHash<quint16, QString> names = [] {
        QHash<quint16, QString> result;
        setservent(0);
        while (const servent* entry = getservent()) {
            // The entry holds the port in network byte order in an int, so it is narrowed before
            // the bytes are swapped.
            const quint16 number = ntohs(quint16(entry->s_port));
            // The first name listed for a port wins over later ones.
            if (qstrcmp(entry->s_proto, "tcp") == 0 && !result.contains(number))
                result.insert(number, QString::fromUtf8(entry->s_name));
        }
        endservent();
        return result;
    }();
    return names.contains(port) ? std::optional(names[port]) : std::nullopt;
}

bool wait(const FileDescriptor& socket, short events, double deadline)
{
    pollfd entry{.fd = socket.get(), .events = events};
    while (true) {
        // The time left is worked out anew after each interruption, so signals cannot stretch the
        // wait. A deadline that has passed gives 0, and poll() then looks just once. The upper
        // bound, 86,400,000 in milliseconds, still fits an int.
        const double left = std::clamp(deadline - monotonicSeconds(), 0.0, 86400.0);
        // Rounding up keeps a remaining 0.4 ms from becoming 0 and ending the wait early.
        const int ready = poll(&entry, 1, int(std::ceil(left * 1000)));
        // Errors and hang-ups count as ready too, so true does not yet mean that a connection
        // succeeded.
        if (ready >= 0 || errno != EINTR)
            return ready > 0;
    }
}

Connection beginConnect(const QByteArray& address, int type)
{
    FileDescriptor socket(::socket(family(address), type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!socket.isOpen())
        return {.error = errno};
    // EINPROGRESS is the normal course for a non-blocking socket. A result without an error
    // therefore means that the attempt has started, not that it is connected.
    if (::connect(socket.get(), raw(address), socklen_t(address.size())) != 0 && errno != EINPROGRESS)
        return {.error = errno};
    return {std::move(socket)};
}

int connectionError(const FileDescriptor& socket)
{
    int error = 0;
    socklen_t size = sizeof error;
    // Reading SO_ERROR also clears it, so a second call would report success. It must come after
    // the socket was reported ready; before that, 0 only means that nothing has failed yet.
    getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, &error, &size);
    // When nobody listens on a local port, the kernel may pick that same port as the source, and
    // TCP then connects the socket to itself. This counts as refused.
    return error == 0 && isConnectedToItself(socket) ? ECONNREFUSED : error;
}

QByteArray peerAddress(const FileDescriptor& socket)
{
    sockaddr_storage peer{};
    socklen_t size = sizeof peer;
    if (getpeername(socket.get(), reinterpret_cast<sockaddr*>(&peer), &size) != 0)
        return {};
    return QByteArray(reinterpret_cast<const char*>(&peer), qsizetype(size));
}

Connection connect(const QByteArray& address, double deadline)
{
    Connection connection = beginConnect(address);
    if (connection.error != 0)
        return connection;
    const int error = wait(connection.socket, POLLOUT, deadline) ? connectionError(connection.socket) : ETIMEDOUT;
    return error == 0 ? std::move(connection) : Connection{.error = error};
}

Connection connectToAny(const QByteArrayList& addresses, quint16 port, double deadline)
{
    // This error stays when there are no addresses. Otherwise the caller gets the error of the
    // last one tried.
    Connection connection{.error = EHOSTUNREACH};
    for (qsizetype index = 0; index < addresses.size() && connection.error != 0; ++index) {
        const double now = monotonicSeconds();
        // Time that one address leaves unused goes to the rest. With 9 seconds for three addresses
        // the first may take 3; if it is refused at once, the second may take 4.5.
        const double share = (deadline - now) / double(addresses.size() - index);
        connection = connect(withPort(addresses[index], port), now + share);
    }
    return connection;
}

namespace {

// Attempts under way at once, each with its entry for poll().
struct Attempts {
    explicit Attempts(const QByteArrayList& addresses) : start(monotonicSeconds())
    {
        for (const QByteArray& address : addresses) {
            connections.push_back({beginConnect(address)});
            const Connection& connection = connections.back().connection;
            // An attempt that failed at once gets an entry too, so that both lists share their
            // indexes. poll() skips a negative descriptor and clears its events, which makes -1
            // the mark of an attempt that has ended.
            entries.push_back({.fd = connection.error == 0 ? connection.socket.get() : -1, .events = POLLOUT});
        }
    }

    // Waits for the next attempts to end; false when the deadline passes first or poll() fails.
    bool wait(double deadline)
    {
        while (true) {
            const double left = std::clamp(deadline - monotonicSeconds(), 0.0, 86400.0);
            const int ready = poll(entries.data(), nfds_t(entries.size()), int(std::ceil(left * 1000)));
            if (ready < 0 && errno == EINTR)
                continue;
            // Kept apart so that callers can tell a failed poll() from a passed deadline, as both
            // return false.
            if (ready < 0)
                pollError = errno;
            return ready > 0;
        }
    }

    // Ends the attempt and tells its error, 0 when connected.
    int settle(std::size_t index)
    {
        Connection& connection = connections[index].connection;
        // Asked just once for each attempt, because asking clears the socket's error.
        connection.error = connectionError(connection.socket);
        connections[index].seconds = monotonicSeconds() - start;
        entries[index].fd = -1;
        if (connection.error != 0)
            connection.socket = {};
        return connection.error;
    }

    bool isUnderWay() const
    {
        return std::ranges::any_of(entries, [](const pollfd& entry) { return entry.fd >= 0; });
    }

    double start;
    std::vector<TimedConnection> connections;
    std::vector<pollfd> entries;
    int pollError = 0;
};

} // namespace

Connection connectToFirst(const QByteArrayList& addresses, double deadline)
{
    Attempts attempts(addresses);
    int error = EHOSTUNREACH;
    // Should every attempt have failed at the start, the loop below never runs, and the last of
    // these errors is the result.
    for (const TimedConnection& attempt : attempts.connections) {
        if (attempt.connection.error != 0)
            error = attempt.connection.error;
    }
    while (attempts.isUnderWay()) {
        if (!attempts.wait(deadline))
            return {.error = attempts.pollError != 0 ? attempts.pollError : ETIMEDOUT};
        // Runs from the last index down to 0. If attempts 0 and 2 become ready in the same round,
        // 2 is settled first and is returned if it is connected.
        for (std::size_t index = attempts.entries.size(); index-- > 0;) {
            if (attempts.entries[index].fd < 0 || attempts.entries[index].revents == 0)
                continue;
            error = attempts.settle(index);
            if (error == 0)
                return std::move(attempts.connections[index].connection);
        }
    }
    return {.error = error};
}

std::vector<TimedConnection> connectToAll(const QByteArrayList& addresses, double deadline)
{
    Attempts attempts(addresses);
    // The loop also ends with attempts still open, when the deadline passes or poll() fails; those
    // are dealt with below.
    while (attempts.isUnderWay() && attempts.wait(deadline)) {
        for (std::size_t index = 0; index < attempts.entries.size(); ++index) {
            if (attempts.entries[index].fd >= 0 && attempts.entries[index].revents != 0)
                attempts.settle(index);
        }
    }
    for (std::size_t index = 0; index < attempts.entries.size(); ++index) {
        // Replaces the whole element, so the unfinished socket is not handed to the caller. The
        // result keeps one element for each address, in the order given.
        if (attempts.entries[index].fd >= 0)
            attempts.connections[index] = {{.error = attempts.pollError != 0 ? attempts.pollError : ETIMEDOUT}};
    }
    return std::move(attempts.connections);
}

bool wasAnsweredAtFirst(const FileDescriptor& socket, double secondsToConnect)
{
    tcp_info info{};
    socklen_t size = sizeof info;
    if (!socket.isOpen() || getsockopt(socket.get(), IPPROTO_TCP, TCP_INFO, &info, &size) != 0)
        return false;
    if (info.tcpi_total_retrans == 0 && info.tcpi_retransmits == 0)
        return true;
    // On a link slower than the kernel's first wait of a second, it sends the request again although the first is on
    // its way. It measures the round trip from the request that the answer's time stamp echoes: about the whole time to
    // connect when the first was answered, a second less when only the second was. Without time stamps it takes no
    // measure after a request sent again, and cannot tell.
    constexpr double firstRetry = 1;
    const double roundTrip = double(info.tcpi_rtt) / 1e6;
    // The round trip was converted from microseconds. After 1.3 seconds of connecting, a round
    // trip of 1.25 leaves 0.05, so the first request was answered; one of 0.3 leaves 1.0, so it
    // was not. A round trip of 0 means no measure and gives false.
    return roundTrip > 0 && secondsToConnect - roundTrip < firstRetry / 2;
}

bool isConnectedToItself(const FileDescriptor& socket)
{
    sockaddr_storage local{};
    sockaddr_storage peer{};
    socklen_t localSize = sizeof local;
    socklen_t peerSize = sizeof peer;
    // Both structures start zeroed, so bytes that the kernel leaves alone compare as equal. On a
    // socket without a peer getpeername() fails, and the answer is false.
    return getsockname(socket.get(), reinterpret_cast<sockaddr*>(&local), &localSize) == 0 &&
           getpeername(socket.get(), reinterpret_cast<sockaddr*>(&peer), &peerSize) == 0 &&
           std::memcmp(&local, &peer, localSize) == 0;
}

bool isConnection(int socket, quint16 localPort, const QString& peer, quint16 peerPort)
{
    sockaddr_storage local{};
    sockaddr_storage remote{};
    socklen_t localSize = sizeof local;
    socklen_t remoteSize = sizeof remote;
    if (getsockname(socket, reinterpret_cast<sockaddr*>(&local), &localSize) != 0 ||
        getpeername(socket, reinterpret_cast<sockaddr*>(&remote), &remoteSize) != 0 ||
        (remote.ss_family != AF_INET && remote.ss_family != AF_INET6))
        return false;
    const auto portOf = [](const sockaddr_storage& address) {
        // As in withPort(), the offset of the port is the same for both families.
        return qFromBigEndian<quint16>(reinterpret_cast<const char*>(&address) + offsetof(sockaddr_in, sin_port));
    };
    const QByteArray remoteAddress(reinterpret_cast<const char*>(&remote), qsizetype(remoteSize));
    // The ports are compared first, since that is cheaper than formatting the address. The peer's
    // text must be spelled as getnameinfo() writes it, because the comparison is one of text.
    return portOf(local) == localPort && portOf(remote) == peerPort && name(remoteAddress, NI_NUMERICHOST) == peer;
}

bool isAllWrittenAcknowledged(int socket)
{
    tcp_info info{};
    socklen_t size = sizeof info;
    int queued = 0;
    if (getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &size) != 0 || ioctl(socket, SIOCOUTQ, &queued) != 0)
        return false;
    // The peer may have closed its end after it took everything; Pelorin has not closed its own.
    const bool stands = info.tcpi_state == TCP_ESTABLISHED || info.tcpi_state == TCP_CLOSE_WAIT;
    // An empty queue is not enough: a socket that is still connecting has nothing queued either,
    // hence the test of the state.
    return stands && queued == 0 && info.tcpi_unacked == 0;
}

std::optional<double> secondsSincePeerHeard(int socket)
{
    tcp_info info{};
    socklen_t size = sizeof info;
    // Before the peer has answered the first request there is no moment to count from.
    if (getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &size) != 0 || info.tcpi_state == TCP_SYN_SENT)
        return std::nullopt;
    // The smaller of the two is the more recent sign of life, in milliseconds: data 5000 ago and
    // an acknowledgement 200 ago give 0.2 seconds.
    return double(std::min(info.tcpi_last_data_recv, info.tcpi_last_ack_recv)) / 1000;
}

} // namespace pelorin::Socket
