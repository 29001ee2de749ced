#include "domain/SubdomainNames.h"

#include "core/Json.h"
#include "core/Strings.h"
#include "domain/ApexDomain.h"

#include <QRegularExpression>

namespace pelorin {

namespace {

QList<QJsonObject> entries(const QJsonValue& json)
{
    return jsonAs<QList<QJsonObject>>(json).value_or(QList<QJsonObject>());
}

QStringList accepted(const QStringList& candidates, const QString& domain)
{
    std::set<QString> names;
    for (const QString& candidate : candidates)
        addSubdomainCandidate(candidate, domain, names);
    return {names.begin(), names.end()};
}

} // namespace

QStringList parseIssuanceNames(const QJsonValue& json, const QString& domain)
{
    QStringList candidates;
    for (const QJsonObject& issuance : entries(json))
        candidates += jsonAs<QStringList>(issuance["dns_names"]).value_or(QStringList());
    return accepted(candidates, domain);
}

QStringList parseHostSearch(const QString& text, const QString& domain)
{
    if (text.contains("api count exceeded", Qt::CaseInsensitive))
        return {};
    QStringList candidates;
    for (const QString& line : nonEmptyLines(text))
        candidates.append(line.split(',', Qt::SkipEmptyParts).value(0));
    return accepted(candidates, domain);
}

QStringList parseLogEntryNames(const QJsonValue& json, const QString& domain)
{
    QStringList candidates;
    for (const QJsonObject& entry : entries(json))
        candidates += nonEmptyLines(entry["name_value"].toString()) + nonEmptyLines(entry["common_name"].toString());
    return accepted(candidates, domain);
}

QStringList parseSameIPDomains(const QString& text, const QString& domain)
{
    constexpr qsizetype mostNames = 40;
    QStringList names;
    for (const QString& line : nonEmptyLines(text)) {
        if (const QString name = trimmedOfSpaces(line).toLower(); isValidHostname(name) && name != domain)
            names.append(name);
        if (names.size() == mostNames)
            break;
    }
    return names;
}

void addSubdomainCandidate(const QString& rawName, const QString& domain, std::set<QString>& names)
{
    QString name = trimmedOfSpaces(rawName).toLower();
    if (name.startsWith("*."))
        name.remove(0, 2);
    if (name.endsWith('.'))
        name.chop(1);
    if (isWithin(name, domain) && isValidHostname(name))
        names.insert(name);
}

bool isValidHostname(const QString& name)
{
    constexpr qsizetype longestName = 253;
    static const QRegularExpression hostnamePattern(
        R"(\A[a-z0-9]([a-z0-9-]*[a-z0-9])?(\.[a-z0-9]([a-z0-9-]*[a-z0-9])?)+\z)");
    return name.size() <= longestName && hostnamePattern.match(name).hasMatch();
}

bool compareSubdomains(const QString& first, const QString& second)
{
    const auto difference = std::ranges::count(first, u'.') - std::ranges::count(second, u'.');
    return difference != 0 ? difference < 0 : first < second;
}

} // namespace pelorin
