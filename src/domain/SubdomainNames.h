#pragma once

#include <QJsonValue>
#include <QStringList>

#include <set>

// Host names out of the answers of the subdomain sources. Safe on any thread.
namespace pelorin {

// Each gives the valid names within the domain, once each and in ascending order.
QStringList parseIssuanceNames(const QJsonValue& json, const QString& domain);
QStringList parseHostSearch(const QString& text, const QString& domain);
QStringList parseLogEntryNames(const QJsonValue& json, const QString& domain);

// The first 40 valid names other than the domain, as the service lists them.
QStringList parseSameIPDomains(const QString& text, const QString& domain);

void addSubdomainCandidate(const QString& rawName, const QString& domain, std::set<QString>& names);
bool isValidHostname(const QString& name);

// The order of display: fewer labels first, then ascending.
bool compareSubdomains(const QString& first, const QString& second);

} // namespace pelorin
