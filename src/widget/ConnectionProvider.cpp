/*
 * Turns a lookup of the public address into dated entries for the widget. Both getSnapshot and
 * getTimeline go through fetchEntry, where a failed lookup becomes an entry without details
 * instead of an exception. The timeline adds the time of the next lookup.
 */
#include "widget/ConnectionProvider.h"

#include "platform/Error.h"

namespace pelorin {

namespace {

// A platform Error and an answer whose status is not "success" both come out as nullopt, so
// callers have one failure case to handle.
Task<std::optional<IPDetails>> successfulAnswer(RunToken token)
{
    try {
        IPDetails details = co_await fetchIPDetails(std::nullopt, token);
        co_return details.status == "success" ? std::optional(details) : std::nullopt;
    } catch (const Error&) {
        co_return std::nullopt;
    }
}

// The date is read after the lookup has ended. A stale run gets a null date, so its caller must
// check the token before using the entry, as TimelineRunner does.
Task<ConnectionEntry> fetchEntry(const Clock& clock, RunToken token)
{
    const std::optional<IPDetails> details = co_await successfulAnswer(token);
    co_return ConnectionEntry{token.isStale() ? QDateTime() : clock.now(), details, !details};
}

} // namespace

const ConnectionEntry& ConnectionEntry::placeholder()
{
    static const ConnectionEntry sample{QDateTime::currentDateTime(), IPDetails::demo()};
    return sample;
}

Task<ConnectionEntry> ConnectionProvider::getSnapshot(Context context, RunToken token) const
{
    if (context == Context::preview)
        co_return placeholder();
    co_return co_await fetchEntry(m_clock, token);
}

Task<ConnectionProvider::Timeline> ConnectionProvider::getTimeline(RunToken token) const
{
    const ConnectionEntry entry = co_await fetchEntry(m_clock, token);
    // A live answer lasts 1800 seconds, half an hour; after a failure the next try comes in 600,
    // ten minutes.
    co_return Timeline{entry, entry.date.addSecs(entry.isLive() ? 1800 : 600)};
}

} // namespace pelorin
