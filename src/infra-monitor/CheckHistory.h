#pragma once

#include "infra-monitor/CheckResult.h"

#include <QStringList>

namespace pelorin {

// A monitor's newest results, oldest first, in 16 bytes each. Copies share their data until one of them changes.
class CheckHistory {
public:
    static constexpr qsizetype capacity = 2880;

    bool isEmpty() const { return m_entries.isEmpty(); }
    qsizetype size() const { return m_entries.size(); }
    CheckResult at(qsizetype index) const;
    std::optional<CheckResult> newest() const;
    QList<CheckResult> last(qsizetype count) const;
    // The share of results that are ok.
    std::optional<double> uptime() const;
    // How many results were appended over its life, dropped ones too: what was appended since a moment is the
    // difference of two counts.
    quint64 appendedCount() const { return m_appendedCount; }

    // A full history drops its oldest result.
    void append(const CheckResult&);
    void removeBefore(const QDateTime& cutoff);

    bool operator==(const CheckHistory& other) const
    {
        return m_entries == other.m_entries && m_messages == other.m_messages;
    }

private:
    struct Entry {
        double ms;
        qint64 msecsSinceEpoch : 48;
        // Counted from 1; 0 for none.
        quint64 message : 14;
        quint64 hasMs : 1;
        quint64 ok : 1;

        bool operator==(const Entry&) const = default;
    };

    void removeFirst(qsizetype count);
    quint64 numberOf(const QString& message);
    void dropUnusedMessages();

    QList<Entry> m_entries;
    QStringList m_messages;
    quint64 m_appendedCount = 0;
};

} // namespace pelorin
