#pragma once

#include "core/NetProbe.h"

namespace pelorin {

// What is known of the owner of a router's address.
struct HopDescription {
    std::optional<QString> name;
    std::optional<QString> network;
    std::optional<QString> flag;

    bool operator==(const HopDescription&) const = default;
};

// One row of a trace. Times are in milliseconds.
struct TraceHop : HopDescription {
    // Counts one probe, answered or not.
    void record(const std::optional<NetProbe::EchoReply>&);
    // Counts a report that came too late for its probe, which was counted as lost, as that probe's answer.
    void recordLate(const NetProbe::EchoReply&);

    std::optional<double> average() const;
    // From 0 to 1.
    double loss() const;
    // The row as it is read out: "Hop 3, router.example (198.51.100.1), Private network: loss 0%, last 1.2 ms, …", with
    // "Host unreachable" after the responder where it said so.
    QString spokenText() const;

    int ttl = 0;
    // The first responder. It stays when others answer later.
    std::optional<QString> address;
    qint64 sent = 0;
    qint64 received = 0;
    std::optional<double> last;
    std::optional<double> best;
    std::optional<double> worst;
    double sum = 0;
    // What the latest reply said in place of passing the probe on: "Host unreachable".
    std::optional<QString> unreachable;

    bool operator==(const TraceHop&) const = default;

private:
    void takeAnswer(const NetProbe::EchoReply&);
};

} // namespace pelorin
