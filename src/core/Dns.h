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

    static DnsRecord fromAnswer(const QJsonObject& answer);
    bool operator==(const DnsRecord&) const = default;
};

QString dnsTypeName(qint64 number);
QList<DnsRecord> parseDoHAnswers(const QJsonValue& response);

// Asks one resolver, whose address ends before the "?", and keeps every record of the answer.
Task<QList<DnsRecord>> askResolver(QString resolver, QString name, QString type, double timeout, RunToken = {});

// The records of one type, or all for "ANY". Throws the fallback resolver's error when both fail.
Task<QList<DnsRecord>> dohQuery(QString name, QString type, RunToken = {});
// The records of the eight common types. Throws NetError when no resolver answers at all.
Task<QList<DnsRecord>> lookupAll(QString name, RunToken = {});
// The first address, or "→ " and the alias's target when there is only that.
Task<std::optional<QString>> firstIPv4(QString host, RunToken = {});

} // namespace pelorin
