/*
 * Narrows the process rows to the connections that match the typed text and the listening switch.
 * It works on copies, so the caller's rows stay whole, and a process left without connections is
 * dropped.
 */
#include "network-status/ConnectionFilter.h"

#include "core/Strings.h"

namespace pelorin {

namespace {

bool isListening(const ConnRow& connection)
{
    // No peer counts as listening too, which covers UDP sockets that are merely open.
    return connection.remote.isEmpty() || connection.state == u"Listen";
}

QString searchedText(const ConnRow& connection)
{
    return QStringList{connection.local, connection.remote, connection.remoteHost.value_or(""), connection.state}
        .join(' ')
        .toLower();
}

} // namespace

QList<ConnRow> ConnectionFilter::apply(const QList<ConnRow>& processes) const
{
    const QString query = trimmedOfSpaces(text).toLower();
    QList<ConnRow> kept;
    for (ConnRow process : processes) {
        // A match on the process keeps all its connections, subject to the listening switch: "90"
        // finds process 901 with everything it has open. An empty query is contained in every name
        // and so matches all.
        const bool isNamed = process.name.toLower().contains(query) || QString::number(process.pid).contains(query);
        process.children.removeIf([&](const ConnRow& connection) {
            return (!showsListening && isListening(connection)) ||
                   !(isNamed || searchedText(connection).contains(query));
        });
        if (!process.children.isEmpty())
            kept.append(process);
    }
    // The total is negated to put the largest first while equal totals go by name in ascending
    // order. It is still the total of the whole process, including connections removed above.
    std::ranges::stable_sort(kept, {}, [](const ConnRow& row) { return std::pair(-row.totalBytes(), row.name); });
    return kept;
}

} // namespace pelorin
