#include "diagnostics/TraceHop.h"

namespace pelorin {

void TraceHop::record(const std::optional<NetProbe::EchoReply>& reply)
{
    ++sent;
    last.reset();
    if (!reply)
        return;

    const double rtt = reply->rtt;
    ++received;
    address = address.value_or(reply->from);
    last = rtt;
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

} // namespace pelorin
