/*
 * Keeps check results as small entries whose messages sit in a side list, and turns them back into
 * CheckResult on reading. Entries refer to messages by number, so renumbering the list has to
 * rewrite the entries too. append() drops the oldest entry when the history is full; its message
 * stays until a new message finds the list grown too long.
 */
#include "infra-monitor/CheckHistory.h"

namespace pelorin {

CheckResult CheckHistory::at(qsizetype index) const
{
    const Entry& entry = m_entries[index];
    // The failure kind and the server are not stored and come back as defaults, so isAnswer() is
    // false for a stored failure.
    return {QDateTime::fromMSecsSinceEpoch(entry.msecsSinceEpoch, Qt::UTC), bool(entry.ok),
            entry.hasMs ? std::optional(entry.ms) : std::nullopt,
            entry.message ? std::optional(m_messages[entry.message - 1]) : std::nullopt};
}

std::optional<CheckResult> CheckHistory::newest() const
{
    return isEmpty() ? std::nullopt : std::optional(at(size() - 1));
}

QList<CheckResult> CheckHistory::last(qsizetype count) const
{
    QList<CheckResult> results;
    for (qsizetype index = std::max<qsizetype>(size() - count, 0); index < size(); ++index)
        results.append(at(index));
    return results;
}

std::optional<double> CheckHistory::uptime() const
{
    if (isEmpty())
        return std::nullopt;
    return double(std::ranges::count_if(m_entries, [](const Entry& entry) { return entry.ok; })) / double(size());
}

void CheckHistory::append(const CheckResult& result)
{
    constexpr qint64 latest = (1LL << 47) - 1;
    constexpr qsizetype growth = 128;
    if (size() == capacity)
        removeFirst(1);
    // Left to itself, the list would double.
    if (size() == m_entries.capacity())
        m_entries.reserve(size() + growth);
    const quint64 message = result.message ? numberOf(*result.message) : 0;
    m_entries.append({result.ms.value_or(0), std::clamp(result.date.toMSecsSinceEpoch(), -latest, latest), message,
                      result.ms.has_value(), result.ok});
    ++m_appendedCount;
}

void CheckHistory::removeBefore(const QDateTime& cutoff)
{
    // The search stops at the first recent entry. With nothing old the list is not touched, so
    // copies go on sharing it.
    const auto isRecent = [limit = cutoff.toMSecsSinceEpoch()](const Entry& entry) {
        return entry.msecsSinceEpoch >= limit;
    };
    if (const qsizetype old = std::find_if(m_entries.cbegin(), m_entries.cend(), isRecent) - m_entries.cbegin())
        removeFirst(old);
}

void CheckHistory::removeFirst(qsizetype count)
{
    // QList::remove() would leave a gap at the front, which appending does not use.
    std::shift_left(m_entries.begin(), m_entries.end(), count);
    m_entries.resize(size() - count);
}

quint64 CheckHistory::numberOf(const QString& message)
{
    // Searching further would make a history in which every message differs slow to load.
    constexpr qsizetype recentMessages = 16;
    const qsizetype from = std::max<qsizetype>(m_messages.size() - recentMessages, 0);
    if (const qsizetype index = m_messages.indexOf(message, from); index >= 0)
        return index + 1;
    // This also keeps numbers within 14 bits: append() leaves at most 2879 entries before it
    // calls, so the list ends at 5759 messages, below 16383.
    if (m_messages.size() > 2 * size())
        dropUnusedMessages();
    m_messages.append(message);
    return m_messages.size();
}

void CheckHistory::dropUnusedMessages()
{
    // The rebuilt list never has more messages than there are entries, so numberOf() does not call
    // back into this method.
    const QStringList messages = std::exchange(m_messages, {});
    for (Entry& entry : m_entries) {
        if (entry.message)
            entry.message = numberOf(messages[entry.message - 1]);
    }
}

} // namespace pelorin
