#pragma once

#include "platform/Run.h"
#include "platform/Task.h"

#include <QJsonObject>
#include <QUuid>

#include <optional>

namespace pelorin {

struct DnsRecord {
    QUuid id = QUuid::createUuid();
    QString type;
    QString name;
    qint64 ttl = 0;
    QString data;
    // What was cut off the end of the data.
    qsizetype leftOutCharacters = 0;

    // The name and the data as they can be shown: what could hide or reorder characters is escaped, and data beyond
    // longestDnsText is cut off with a note of how much.
    static DnsRecord fromAnswer(const QJsonObject& answer);
    bool operator==(const DnsRecord&) const = default;
};

// An answer holds a few records, and some thousand characters at most: what a server sends beyond that is left out of
// what is kept and shown.
inline constexpr qsizetype mostDnsRecords = 1000;
inline constexpr qsizetype longestDnsText = 2000;

// The records kept of an answer, or of several, and how many more there were.
struct DnsAnswer {
    QList<DnsRecord> records;
    qsizetype leftOut = 0;

    bool operator==(const DnsAnswer&) const = default;
};

QString dnsTypeName(qint64 number);
DnsAnswer parseDoHAnswers(const QJsonValue& response);

// Asks one resolver, whose address ends before the "?", and keeps every record of the answer up to mostDnsRecords.
Task<DnsAnswer> askResolver(QString resolver, QString name, QString type, double timeout, RunToken = {});

// The records of one type, or all for "ANY". Throws the fallback resolver's error when both fail.
Task<QList<DnsRecord>> dohQuery(QString name, QString type, RunToken = {});
// The records of the eight common types, up to mostDnsRecords in all. Throws NetError when no resolver answers at all.
Task<DnsAnswer> lookupAll(QString name, RunToken = {});
// The first address, or "→ " and the alias's target when there is only that.
Task<std::optional<QString>> firstIPv4(QString host, RunToken = {});

} // namespace pelorin
