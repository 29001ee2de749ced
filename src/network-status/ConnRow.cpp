/*
 * Turns a comma-separated connection report into process rows with their connections as children,
 * and converts endpoints to and from "host:port". In the report a process line comes before the
 * lines of its connections, so parseConnectionLines() holds one open process and files it when the
 * next begins. Endpoints are normalized while parsing, and remoteDisplay() and endpointHost() rely
 * on that form.
 */
#include "network-status/ConnRow.h"

#include "network-status/ProcessTraffic.h"
#include "platform/RunningApplication.h"

namespace pelorin {

namespace {

using Fields = QList<QStringView>;

// A process may be called "tcpdump".
bool isConnection(QStringView label)
{
    return (label.startsWith(u"tcp") || label.startsWith(u"udp")) &&
           (label.contains(u"<->") || !parseProcessLabel(label));
}

std::optional<ConnRow> parseConnection(const Fields& fields, qint32 pid)
{
    const QStringView label = fields[0];
    const qsizetype blank = label.indexOf(' ');
    const Fields ends = label.sliced(blank + 1).split(u"<->");
    // Without a blank, the slice above starts at 0 and takes the whole label, so it is harmless to
    // test for it only here.
    if (blank < 0 || ends.size() != 2)
        return std::nullopt;
    const IPVersion version = label.first(blank).endsWith('6') ? IPVersion::v6 : IPVersion::v4;
    const auto local = normalizeEndpoint(ends[0], version);
    const auto remote = normalizeEndpoint(ends[1], version);
    if (!local && !remote)
        return std::nullopt;
    const bool isTCP = label.startsWith(u"tcp");
    // Process and label together keep the id the same from one report to the next for as long as
    // the connection lasts.
    return ConnRow{
        .id = QString::number(pid) + '|' + label.toString(),
        .pid = pid,
        .name = isTCP ? QStringLiteral("TCP") : QStringLiteral("UDP"),
        .local = local.value_or("*"),
        .remote = remote.value_or(""),
        .interface = fields[1].toString(),
        .state = fields[2].isEmpty() && !isTCP ? "Open" : fields[2].toString(),
        .bytesIn = parseByteCount(fields[3]).value_or(0),
        .bytesOut = parseByteCount(fields[4]).value_or(0),
    };
}

// A file may be named with any character but the slash. Its spaces are part of its name.
QString printable(QString name)
{
    // Characters outside the basic plane, such as emoji, are stored as two surrogates that are not
    // printable one by one. They are spared here, while a line break becomes a space.
    std::ranges::replace_if(
        name, [](QChar character) { return !character.isPrint() && !character.isSurrogate(); }, ' ');
    return name;
}

std::optional<ConnRow> parseProcess(const Fields& fields)
{
    const auto label = parseProcessLabel(fields[0]);
    if (!label)
        return std::nullopt;
    // The name comes from the best source there is: the application, then the last part of the
    // executable's path, then the report's own label.
    const auto path = processPath(label->pid);
    const auto application = path ? applicationAt(*path) : std::nullopt;
    return ConnRow{
        .id = 'p' + QString::number(label->pid),
        .pid = label->pid,
        .isProcess = true,
        .name = application ? application->name
                : path      ? printable(path->section('/', -1))
                            : label->name,
        .path = path,
        .bytesIn = parseByteCount(fields[3]).value_or(0),
        .bytesOut = parseByteCount(fields[4]).value_or(0),
    };
}

void sortByTransfer(QList<ConnRow>& rows)
{
    std::ranges::stable_sort(rows, std::greater(), &ConnRow::totalBytes);
}

} // namespace

bool ConnRow::operator==(const ConnRow&) const = default;

QString ConnRow::remoteDisplay() const
{
    if (remote.isEmpty())
        return local;
    // The port is the last part even for IPv6: "[2001:db8::24]:443" gives "443". With a known host
    // this shows "cdn.example.com:443".
    const QString port = remote.section(':', -1, -1, QString::SectionSkipEmpty);
    return remoteHost && !port.isEmpty() ? *remoteHost + ':' + port : remote;
}

QList<ConnRow> parseConnectionLines(const QString& text)
{
    QList<ConnRow> rows;
    std::optional<ConnRow> process;
    const auto flushProcessRow = [&] {
        if (!process || process->children.isEmpty())
            return;
        sortByTransfer(process->children);
        rows.append(*process);
    };
    // The first line holds the column titles.
    for (const QStringView line : QStringView(text).split('\n', Qt::SkipEmptyParts).mid(1)) {
        const Fields fields = line.split(',');
        if (fields.size() < 5)
            continue;
        if (!isConnection(fields[0])) {
            flushProcessRow();
            // When the label can't be parsed this leaves no open process, so the connections that
            // follow are dropped and not credited to the process before.
            process = parseProcess(fields);
        } else if (const auto connection = process ? parseConnection(fields, process->pid) : std::nullopt) {
            process->children.append(*connection);
        }
    }
    // The last process has no successor to file it.
    flushProcessRow();
    sortByTransfer(rows);
    return rows;
}

std::optional<QString> normalizeEndpoint(QStringView endpoint, IPVersion version)
{
    const qsizetype separator = endpoint.lastIndexOf(version == IPVersion::v6 ? '.' : ':');
    if (separator < 0)
        return std::nullopt;
    const QString host = endpoint.first(separator).toString();
    const QString port = endpoint.sliced(separator + 1).toString();
    if (host == "*" && port == "*")
        return std::nullopt;
    return (host.contains(':') ? '[' + host + ']' : host) + ':' + port;
}

QString endpointHost(const QString& endpoint)
{
    // Without a colon the index is -1, which is raised to 0 and yields an empty host.
    QString host = endpoint.first(std::max<qsizetype>(endpoint.lastIndexOf(':'), 0));
    if (host.startsWith('['))
        host = host.mid(1, host.size() - 2);
    return host == "*" ? QString() : host;
}

} // namespace pelorin
