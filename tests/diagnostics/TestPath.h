#pragma once

#include "support/FirewallRule.h"
#include "support/ManualClock.h"
#include "support/Support.h"

// The path from the client to the server: ways to disturb it, and a second opinion on it.
namespace pelorin {

// "ADDRESS LOSS%" for each hop, with "???" for the address of a silent one.
inline QStringList hopsSeenByMtr(const QString& host, int rounds)
{
    const QString report = shell(QString("on client mtr --json -n -i 0.1 -G 1 -c %1 %2").arg(rounds).arg(host));
    QStringList hops;
    for (const QJsonValue hop : QJsonDocument::fromJson(report.toUtf8())["report"]["hubs"].toArray())
        hops.append(hop["host"].toString() + ' ' + QString::number(hop["Loss%"].toDouble()) + '%');
    return hops;
}

// Lets a loop that takes one step a second go on until it has taken that many.
[[nodiscard]] inline bool stepUntil(ManualClock& clock, const std::function<qint64()>& steps, qint64 wanted)
{
    for (qint64 next = std::max<qint64>(steps(), 1); waitUntil([&] { return steps() == next; }); ++next) {
        if (next == wanted)
            return true;
        clock.advance(1);
    }
    return false;
}

// The servers of peers.py, for as long as this lives.
class Peers : Background {
public:
    static constexpr char address[] = "203.0.113.20";

    Peers() : Background("on server python3 " PELORIN_SOURCE_FOLDER "/tests/diagnostics/peers.py")
    {
        EXPECT_TRUE(waitUntil([this] { return process.canReadLine(); })) << process.readAllStandardError().data();
    }
    ~Peers()
    {
        process.closeWriteChannel();
        EXPECT_TRUE(process.waitForFinished());
    }
};

} // namespace pelorin
