#include "platform/TrafficReport.h"

#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/NetworkLinks.h"

#include <QMap>

#include <thread>

#include <unistd.h>

namespace pelorin::TrafficReport {

namespace {

// Any process can choose its name, and that must not make a field, a line or a connection.
QString cleaned(QString name)
{
    for (QChar& character : name) {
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
        return QString::number(in / seconds, 'f', 0) + ',' + QString::number(out / seconds, 'f', 0) + ",\n";
    }
};

QList<Process> byProcess(const QList<OpenSocket>& sockets)
{
    const QHash<quint32, qint32> owners = socketOwners(sockets);
    QMap<qint32, QList<OpenSocket>> groups;
    for (const OpenSocket& socket : sockets) {
        if (owners.contains(socket.inode) || socket.user != geteuid())
            groups[owners.value(socket.inode)].append(socket);
    }
    QList<Process> processes;
    for (const auto& [pid, owned] : groups.asKeyValueRange()) {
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
    static const QStringList states{"",         "Established", "SynSent",   "SynReceived", "FinWait1", "FinWait2",
                                    "TimeWait", "Closed",      "CloseWait", "LastAck",     "Listen",   "Closing"};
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
    const double start = monotonicSeconds();
    const auto before = openSockets();
    if (!before)
        return std::nullopt;
    std::this_thread::sleep_for(std::chrono::duration<double>(start + 1 - monotonicSeconds()));
    const double seconds = monotonicSeconds() - start;
    const auto after = openSockets();
    if (!after)
        return std::nullopt;
    return processes(*before, *after, seconds);
}

QString processes(const QList<OpenSocket>& before, const QList<OpenSocket>& after, double seconds)
{
    QHash<quint32, std::pair<quint64, quint64>> earlier;
    for (const OpenSocket& socket : before)
        earlier.insert(socket.inode, {socket.bytesIn, socket.bytesOut});
    QList<OpenSocket> busy;
    for (OpenSocket socket : after) {
        const auto [in, out] = earlier.value(socket.inode);
        socket.bytesIn -= std::min(in, socket.bytesIn);
        socket.bytesOut -= std::min(out, socket.bytesOut);
        if (socket.bytesIn || socket.bytesOut)
            busy.append(socket);
    }
    QString text = ",bytes_in,bytes_out,\n";
    for (const Process& process : byProcess(busy))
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
