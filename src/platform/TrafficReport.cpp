/*
 * Turns snapshots of the kernel's socket table into comma-separated text, either as bytes moved
 * over about a second or as totals so far. For the rates, two readings are subtracted per inode,
 * sockets that closed in between are added from their last counts, and idle ones are dropped. Both
 * reports then group sockets by owning process and write rows with the same five commas as their
 * header, so a new column must go into the header, the process rows and the socket rows alike.
 */
#include "platform/TrafficReport.h"

#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/NetworkLinks.h"

#include <QMap>
#include <QSet>

#include <thread>

#include <netinet/tcp.h>

#include <unistd.h>

namespace pelorin::TrafficReport {

namespace {

// Any process can choose its name, and that must not make a field, a line or a connection.
QString cleaned(QString name)
{
    for (QChar& character : name) {
        // A surrogate is half of a character beyond the 16-bit range and not printable alone.
        // Blanking it would destroy such characters in names.
        if (character == ',' || character == '<' || !(character.isPrint() || character.isSurrogate()))
            character = ' ';
    }
    return name;
}

struct Process {
    QString label;
    QList<OpenSocket> sockets;

    QString totals(double seconds = 1) const
    {
        double in = 0;
        double out = 0;
        for (const OpenSocket& socket : sockets) {
            in += double(socket.bytesIn);
            out += double(socket.bytesOut);
        }
        // With seconds = 1.5, 3000 bytes become "2000". The format 'f' with no decimals keeps
        // large sums free of exponents.
        return QString::number(in / seconds, 'f', 0) + ',' + QString::number(out / seconds, 'f', 0) + ",\n";
    }
};

// Looks up only the owners that are not known yet.
QList<Process> byProcess(const QList<OpenSocket>& sockets, QHash<quint32, qint32> owners = {})
{
    QList<OpenSocket> unknown;
    for (const OpenSocket& socket : sockets) {
        if (!owners.contains(socket.inode))
            unknown.append(socket);
    }
    // The owners passed in win over a fresh lookup, which could not find the holder of a socket
    // that has closed meanwhile.
    owners.insert(socketOwners(unknown));
    QMap<qint32, QList<OpenSocket>> groups;
    for (const OpenSocket& socket : sockets) {
        // A socket of this user without a known owner is left out. One of another user gets the
        // default value 0 and so joins the group of pid 0.
        if (owners.contains(socket.inode) || socket.user != geteuid())
            groups[owners.value(socket.inode)].append(socket);
    }
    QList<Process> processes;
    for (const auto& [pid, owned] : groups.asKeyValueRange()) {
        // The made-up name ends in a newline as comm does, because the last character is chopped
        // off below. A process that has exited since has no readable name and is skipped with its
        // sockets.
        const auto name = pid == 0 ? "System & other users\n" : readFile(QString("/proc/%1/comm").arg(pid));
        if (name && !name->isEmpty())
            processes.append({cleaned(QString::fromUtf8(name->chopped(1))) + '.' + QString::number(pid), owned});
    }
    return processes;
}

QString endText(const OpenSocket::End& end, char separator)
{
    return (end.address.isEmpty() ? "*" : end.address) + separator + (end.port ? QString::number(end.port) : "*");
}

QString socketLine(const OpenSocket& socket, const QString& interface)
{
    // Indexed by the kernel's TCP state numbers, which start at 1, so the order must stay:
    // TCP_LISTEN is 10 and gives "Listen". A number outside the list gives an empty field.
    static const QStringList states{"",         "Established", "SynSent",   "SynReceived", "FinWait1", "FinWait2",
                                    "TimeWait", "Closed",      "CloseWait", "LastAck",     "Listen",   "Closing"};
    // IPv6 addresses contain colons themselves, so a dot sets off the port.
    const char separator = socket.isV6 ? '.' : ':';
    const QString ends = (socket.isV6 ? "6 " : "4 ") + endText(socket.local, separator) + "<->" +
                         endText(socket.remote, separator) + ',' + interface + ',';
    if (socket.protocol == OpenSocket::Protocol::udp)
        return "udp" + ends + ",,,\n";
    return "tcp" + ends + states.value(socket.state) + ',' + QString::number(socket.bytesIn) + ',' +
           QString::number(socket.bytesOut) + ",\n";
}

} // namespace

std::optional<QString> processes()
{
    // Listening from before the first reading: a connection that closes within the second has moved bytes in it.
    ClosingSockets closing;
    const double start = monotonicSeconds();
    const auto before = openSockets();
    if (!before)
        return std::nullopt;
    // Once a socket is closed, no process holds it any more. Only connections count bytes.
    QList<OpenSocket> connections;
    std::ranges::copy_if(*before, std::back_inserter(connections), [](const OpenSocket& socket) {
        return socket.protocol == OpenSocket::Protocol::tcp && socket.state != TCP_LISTEN;
    });
    // Looked up before the wait, while the processes still hold their sockets.
    const QHash<quint32, qint32> owners = socketOwners(connections);
    // The time spent on the reading and the lookup is part of the second. If they took longer, the
    // wait is negative and ends at once, and the rates are divided by the time that really passed.
    std::this_thread::sleep_for(std::chrono::duration<double>(start + 1 - monotonicSeconds()));
    const double seconds = monotonicSeconds() - start;
    const auto after = openSockets();
    if (!after)
        return std::nullopt;
    return processes(*before, owners, closing.take(), *after, seconds);
}

QString processes(const QList<OpenSocket>& before, const QList<OpenSocket>& after, double seconds)
{
    return processes(before, {}, {}, after, seconds);
}

QString processes(const QList<OpenSocket>& before, const QHash<quint32, qint32>& ownersBefore,
                  const QList<OpenSocket>& closed, const QList<OpenSocket>& after, double seconds)
{
    QHash<quint32, std::pair<quint64, quint64>> earlier;
    QHash<quint64, OpenSocket> byCookie;
    for (const OpenSocket& socket : before) {
        // Inodes link the two readings, while cookies link a closed socket to the first reading.
        earlier.insert(socket.inode, {socket.bytesIn, socket.bytesOut});
        if (socket.cookie)
            byCookie.insert(socket.cookie, socket);
    }
    QSet<quint32> listed;
    for (const OpenSocket& socket : after)
        listed.insert(socket.inode);
    QList<OpenSocket> moved = after;
    for (const OpenSocket& last : closed) {
        // One that opened and closed in between belongs to no process that can still be told, and one that closed
        // just after the second reading is counted there.
        const auto known = byCookie.constFind(last.cookie);
        if (last.cookie == 0 || known == byCookie.cend() || listed.contains(known->inode))
            continue;
        // The copy keeps the inode and user of the first reading, by which the owner and the
        // earlier counts are found. Only the byte counts are replaced by the final ones.
        moved.append(*known);
        moved.last().bytesIn = last.bytesIn;
        moved.last().bytesOut = last.bytesOut;
    }
    QList<OpenSocket> busy;
    for (OpenSocket socket : moved) {
        const auto [in, out] = earlier.value(socket.inode);
        // A socket missing from the first reading has earlier counts of 0, so all its bytes count.
        // The minimum keeps the unsigned difference from wrapping: with 500 earlier and 200 now,
        // as when an inode is reused, the result is 0.
        socket.bytesIn -= std::min(in, socket.bytesIn);
        socket.bytesOut -= std::min(out, socket.bytesOut);
        if (socket.bytesIn || socket.bytesOut)
            busy.append(socket);
    }
    QString text = ",bytes_in,bytes_out,\n";
    for (const Process& process : byProcess(busy, ownersBefore))
        text += process.label + ',' + process.totals(seconds);
    return text;
}

std::optional<QString> connections()
{
    const auto sockets = openSockets();
    if (!sockets)
        return std::nullopt;
    QHash<QString, QString> interfaces;
    const InterfaceAddressTable addresses = interfaceAddresses();
    for (const auto& [name, lists] : addresses.asKeyValueRange()) {
        // An address that several interfaces share is shown with the one inserted last.
        for (const QString& address : lists.ipv4 + lists.ipv6)
            interfaces.insert(address, cleaned(name));
    }
    QString text = ",interface,state,bytes_in,bytes_out,\n";
    for (const Process& process : byProcess(*sockets)) {
        text += process.label + ",,," + process.totals();
        for (const OpenSocket& socket : process.sockets)
            text += socketLine(socket, interfaces.value(socket.local.address));
    }
    return text;
}

} // namespace pelorin::TrafficReport
