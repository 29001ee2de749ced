#pragma once

#include "core/IPDetails.h"
#include "platform/Clock.h"

namespace pelorin {

struct ConnectionEntry {
    QDateTime date;
    std::optional<IPDetails> details;
    // True when the entry carries no fresh answer.
    bool isCached = false;

    static const ConnectionEntry& placeholder();

    bool isLive() const { return details && !isCached; }
    bool operator==(const ConnectionEntry&) const = default;
};

// Looks up the public address for the widget, and says when to ask again.
class ConnectionProvider {
public:
    enum class Context { preview, desktop };

    struct Timeline {
        ConnectionEntry entry;
        QDateTime reloadAfter;
    };

    explicit ConnectionProvider(const Clock& clock) : m_clock(clock) {}

    static ConnectionEntry placeholder() { return ConnectionEntry::placeholder(); }
    Task<ConnectionEntry> getSnapshot(Context, RunToken = {}) const;
    Task<Timeline> getTimeline(RunToken = {}) const;

private:
    const Clock& m_clock;
};

} // namespace pelorin
