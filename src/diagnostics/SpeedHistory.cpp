#include "diagnostics/SpeedHistory.h"

#include "core/Json.h"
#include "platform/Defaults.h"
#include "platform/PropertyListFormat.h"

#include <QJsonDocument>

namespace pelorin::SpeedHistory {

namespace {

const QString key = "speedTestHistory";
constexpr qsizetype capacity = 50;
constexpr double referenceDate = PropertyListFormat::epochMilliseconds / 1000.0;

Record fromJson(const QJsonObject& object)
{
    const QString id = decode<QString>(object["id"]);
    const QUuid uuid = QUuid::fromString(id);
    const double seconds = decode<double>(object["date"]) + referenceDate;
    if (uuid.toString(QUuid::WithoutBraces) != id.toLower() || std::abs(seconds) > 1e13)
        throw DecodingError();
    return {
        .id = uuid,
        .date = QDateTime::fromMSecsSinceEpoch(qRound64(seconds * 1000)),
        .down = decode<double>(object["down"]),
        .up = decode<double>(object["up"]),
        .latency = decodeIfPresent<double>(object["latency"]),
        .jitter = decodeIfPresent<double>(object["jitter"]),
        .server = decodeIfPresent<QString>(object["server"]),
        .provider = decodeIfPresent<QString>(object["provider"]),
    };
}

QJsonObject toJson(const Record& record)
{
    QJsonObject object{
        {"id", record.id.toString(QUuid::WithoutBraces).toUpper()},
        {"date", double(record.date.toMSecsSinceEpoch()) / 1000 - referenceDate},
        {"down", record.down},
        {"up", record.up},
    };
    const auto insertIfPresent = [&](const QString& name, const auto& value) {
        if (value)
            object.insert(name, *value);
    };
    insertIfPresent("latency", record.latency);
    insertIfPresent("jitter", record.jitter);
    insertIfPresent("server", record.server);
    insertIfPresent("provider", record.provider);
    return object;
}

void store(const QList<Record>& records)
{
    QJsonArray array;
    for (const Record& kept : records.last(std::min(records.size(), capacity)))
        array.append(toJson(kept));
    Defaults::standard().setData(key, QJsonDocument(array).toJson(QJsonDocument::Compact));
}

} // namespace

QList<Record> load()
{
    QList<Record> records;
    try {
        const QByteArray data = Defaults::standard().get<QByteArray>(key).value_or("[]");
        for (const QJsonObject& object : decode<QList<QJsonObject>>(parseJson(data)))
            records.append(fromJson(object));
    } catch (const DecodingError&) {
        return {};
    }
    return records;
}

void add(const Record& record)
{
    // JSON would hold null for such a number, and the whole history would be unreadable.
    if (!std::isfinite(record.down + record.up + record.latency.value_or(0) + record.jitter.value_or(0)))
        return;
    store(load() << record);
}

void remove(const QUuid& id)
{
    QList<Record> records = load();
    if (records.removeIf([&](const Record& record) { return record.id == id; }) == 0)
        return;
    // As it was before the test.
    if (records.isEmpty())
        return clear();
    store(records);
}

void clear()
{
    Defaults::standard().remove(key);
}

} // namespace pelorin::SpeedHistory
