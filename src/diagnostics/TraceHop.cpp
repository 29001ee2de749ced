/*
 * Keeps the running figures of one hop and words them for reading out. Each probe is recorded
 * once, and a report that arrives late is added afterwards; both share the same bookkeeping, which
 * looks at the last time to tell whether the latest probe was answered.
 */
#include "diagnostics/TraceHop.h"

#include "core/Strings.h"

namespace pelorin {

void TraceHop::record(const std::optional<NetProbe::EchoReply>& reply)
{
    ++sent;
    last.reset();
    if (!reply)
        return;

    // The last time is still empty here, so this reply may set or clear the unreachable text.
    // Storing the time first would block that.
    takeAnswer(*reply);
    last = reply->rtt;
}

// The probe is already in the sent count, so only the received count grows: 3 of 4 answered is a
// loss of 0.25, and a late report brings it to 0.
void TraceHop::recordLate(const NetProbe::EchoReply& report)
{
    takeAnswer(report);
}

void TraceHop::takeAnswer(const NetProbe::EchoReply& reply)
{
    const double rtt = reply.rtt;
    ++received;
    address = address.value_or(reply.from);
    // Unless the latest probe was answered, this is the latest word.
    if (!last)
        unreachable = reply.kind == NetProbe::EchoReply::Kind::unreachable
                          ? std::optional(NetProbe::unreachableText(reply))
                          : std::nullopt;
    best = std::min(best.value_or(rtt), rtt);
    worst = std::max(worst.value_or(rtt), rtt);
    sum += rtt;
}

std::optional<double> TraceHop::average() const
{
    return received > 0 ? std::optional(sum / double(received)) : std::nullopt;
}

double TraceHop::loss() const
{
    return sent > 0 ? double(sent - received) / double(sent) : 0;
}

QString TraceHop::spokenText() const
{
    QString responder = "no reply";
    if (address)
        responder = name ? *name + " (" + *address + ')' : *address;
    if (network)
        responder += ", " + *network;
    if (unreachable)
        responder += ", " + *unreachable;
    QStringList figures{"loss " + fixed(loss() * 100, 0) + '%'};
    for (const auto& [title, time] :
         {std::pair("last", last), {"average", average()}, {"best", best}, {"worst", worst}}) {
        // Figures without a value are skipped, so an unanswered hop reads only its loss.
        if (time)
            figures.append(QString(title) + ' ' + msText(time));
    }
    return "Hop " + QString::number(ttl) + ", " + responder + ": " + figures.join(", ");
}

} // namespace pelorin
