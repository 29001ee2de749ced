#include "infra-monitor/MonitorList.h"

#include "core/Json.h"
#include "infra-monitor/MonitorTexts.h"

#include <QJsonDocument>
#include <QRegularExpression>

namespace pelorin {

namespace {

const QString exportFormat = "pelorin.monitors";

QUuid decodeID(const QJsonValue& value)
{
    const auto text = decode<QString>(value);
    const QUuid id = QUuid::fromString(text);
    if (idText(id) != text.toUpper())
        throw DecodingError();
    return id;
}

template <typename Case, size_t count>
Case decodeCase(const QJsonValue& value, const std::array<Case, count>& cases)
{
    const auto match = std::ranges::find(cases, decode<QString>(value), [](Case each) { return rawValue(each); });
    if (match == cases.end())
        throw DecodingError();
    return *match;
}

bool isInternetDate(const QString& text)
{
    static const QRegularExpression form(R"(\A\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(Z|[+-]\d\d:?\d\d)\z)");
    return form.match(text).hasMatch() && QDateTime::fromString(text, Qt::ISODate).isValid();
}

MonitorGroup decodeGroup(const QJsonObject& object)
{
    return {.id = decodeID(object["id"]),
            .name = decode<QString>(object["name"]),
            .color = decodeCase(object["color"], allGroupColors),
            .notify = decode<bool>(object["notify"]),
            .webhookURL = decode<QString>(object["webhookURL"]),
            .paused = decode<bool>(object["paused"])};
}

MonitorConfig decodeMonitor(const QJsonObject& object)
{
    return {.id = decodeID(object["id"]),
            .groupID = decodeID(object["groupID"]),
            .name = decode<QString>(object["name"]),
            .kind = decodeCase(object["kind"], allMonitorKinds),
            .target = decode<QString>(object["target"]),
            .interval = decode<qint64>(object["interval"]),
            .timeout = decode<qint64>(object["timeout"]),
            .failuresBeforeAlert = decode<qint64>(object["failuresBeforeAlert"]),
            .expectedStatus = decode<QString>(object["expectedStatus"]),
            .keyword = decode<QString>(object["keyword"]),
            .expectedAddress = decode<QString>(object["expectedAddress"]),
            .paused = decode<bool>(object["paused"]),
            .connectivity = decodeIfPresent<bool>(object["connectivity"]),
            .certWarnDays = decodeIfPresent<qint64>(object["certWarnDays"]),
            .slowMs = decodeIfPresent<qint64>(object["slowMs"]),
            .alertSlow = decodeIfPresent<bool>(object["alertSlow"])};
}

MonitorList decodeList(const QJsonObject& document)
{
    MonitorList list;
    for (const QJsonObject& group : decode<QList<QJsonObject>>(document["groups"]))
        list.groups.append(decodeGroup(group));
    for (const QJsonObject& monitor : decode<QList<QJsonObject>>(document["monitors"]))
        list.monitors.append(decodeMonitor(monitor));
    return list;
}

QJsonObject encode(const MonitorGroup& group)
{
    return {{"color", rawValue(group.color)}, {"id", idText(group.id)}, {"name", group.name},
            {"notify", group.notify},         {"paused", group.paused}, {"webhookURL", group.webhookURL}};
}

QJsonObject encode(const MonitorConfig& monitor)
{
    QJsonObject object{{"expectedAddress", monitor.expectedAddress},
                       {"expectedStatus", monitor.expectedStatus},
                       {"failuresBeforeAlert", monitor.failuresBeforeAlert},
                       {"groupID", idText(monitor.groupID)},
                       {"id", idText(monitor.id)},
                       {"interval", monitor.interval},
                       {"keyword", monitor.keyword},
                       {"kind", rawValue(monitor.kind)},
                       {"name", monitor.name},
                       {"paused", monitor.paused},
                       {"target", monitor.target},
                       {"timeout", monitor.timeout}};
    const auto insertIfPresent = [&](const char* key, const auto& value) {
        if (value)
            object.insert(key, *value);
    };
    insertIfPresent("alertSlow", monitor.alertSlow);
    insertIfPresent("certWarnDays", monitor.certWarnDays);
    insertIfPresent("connectivity", monitor.connectivity);
    insertIfPresent("slowMs", monitor.slowMs);
    return object;
}

QJsonObject encode(const MonitorList& list)
{
    const auto encodeAll = [](const auto& records) {
        QJsonArray array;
        for (const auto& record : records)
            array.append(encode(record));
        return array;
    };
    return {{"groups", encodeAll(list.groups)}, {"monitors", encodeAll(list.monitors)}};
}

} // namespace

MonitorList MonitorList::fromConfigFile(const QByteArray& data)
{
    return decodeList(decode<QJsonObject>(parseJson(data)));
}

MonitorList MonitorList::fromExportFile(const QByteArray& data)
{
    const auto document = decode<QJsonObject>(parseJson(data));
    MonitorList list = decodeList(document);
    if (!jsonAs<qint64>(document["version"]) || !isInternetDate(decode<QString>(document["exportedAt"])))
        throw DecodingError();
    if (decode<QString>(document["format"]) != exportFormat)
        throw Error("This isn't a Pelorin monitor export.");
    return list;
}

namespace {

QByteArray readableFile(const QJsonObject& object)
{
    const QJsonDocument document(object);
    QByteArray file = document.toJson(QJsonDocument::Indented);
    if (!fitsReader(file))
        file = document.toJson(QJsonDocument::Compact);
    return file;
}

} // namespace

QByteArray MonitorList::configFile() const
{
    return readableFile(encode(*this));
}

QByteArray MonitorList::exportFile(const QDateTime& now) const
{
    QJsonObject document = encode(*this);
    document.insert("format", exportFormat);
    document.insert("version", 1);
    document.insert("exportedAt", now.toUTC().toString(Qt::ISODate));
    return readableFile(document);
}

} // namespace pelorin
