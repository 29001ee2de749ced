/*
 * Converts a MonitorList to and from its two JSON documents, the config file and the export, which
 * share their groups and monitors. Reading goes from parsed JSON through decodeList() to one
 * decoder for each record, and a DecodingError from any of them abandons the whole list. Writing
 * goes through readableFile(), which calls document() once for the compact form and again for the
 * indented form if that may fit. A new field has to be added to both the decoder and the write()
 * of its record.
 */
#include "infra-monitor/MonitorList.h"

#include "core/Json.h"
#include "core/JsonWriter.h"
#include "infra-monitor/MonitorTexts.h"

#include <QJsonDocument>
#include <QRegularExpression>

#include <ranges>

namespace pelorin {

using namespace Qt::StringLiterals;

namespace {

// Written into each export and compared on import, so changing it makes existing exports
// unreadable.
const QString exportFormat = "pelorin.monitors";

// Only the form that idText() writes, in either case.
QUuid decodeID(const QJsonValue& value)
{
    const auto text = decode<QString>(value);
    constexpr qsizetype length = 36;
    const auto isInPlace = [&](qsizetype index) {
        const bool isDash = index == 8 || index == 13 || index == 18 || index == 23;
        const char16_t unit = text[index].unicode();
        return isDash ? unit == '-'
                      : (unit >= '0' && unit <= '9') || (unit >= 'a' && unit <= 'f') || (unit >= 'A' && unit <= 'F');
    };
    // The size is tested first because isInPlace() indexes the text up to 35. The strict form
    // matters since QUuid::fromString() also takes braces, and gives a null identifier for bad
    // text instead of failing.
    if (text.size() != length || !std::ranges::all_of(std::views::iota(0, length), isInPlace))
        throw DecodingError();
    return QUuid::fromString(text);
}

// Finds the case whose rawValue() equals the text exactly, so "ping" decodes and "Ping" throws. A
// case left out of the array would be written but could not be read back.
template <typename Case, size_t count>
Case decodeCase(const QJsonValue& value, const std::array<Case, count>& cases)
{
    const auto match = std::ranges::find(cases, decode<QString>(value), [](Case each) { return rawValue(each); });
    if (match == cases.end())
        throw DecodingError();
    return *match;
}

// The pattern fixes the shape, with a time zone as "Z", "+01:00" or "+0100", and Qt then checks
// the calendar: "2024-02-30T10:00:00Z" has the right shape but is no date.
bool isInternetDate(const QString& text)
{
    static const QRegularExpression form(R"(\A\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(Z|[+-]\d\d:?\d\d)\z)");
    return form.match(text).hasMatch() && QDateTime::fromString(text, Qt::ISODate).isValid();
}

MonitorGroup decodeGroup(const QJsonObject& object)
{
    return {.id = decodeID(object["id"_L1]),
            .name = decode<QString>(object["name"_L1]),
            .color = decodeCase(object["color"_L1], allGroupColors),
            .notify = decode<bool>(object["notify"_L1]),
            .webhookURL = decode<QString>(object["webhookURL"_L1]),
            .paused = decode<bool>(object["paused"_L1])};
}

MonitorConfig decodeMonitor(const QJsonObject& object)
{
    return {.id = decodeID(object["id"_L1]),
            .groupID = decodeID(object["groupID"_L1]),
            .name = decode<QString>(object["name"_L1]),
            .kind = decodeCase(object["kind"_L1], allMonitorKinds),
            .target = decode<QString>(object["target"_L1]),
            .interval = decode<qint64>(object["interval"_L1]),
            .timeout = decode<qint64>(object["timeout"_L1]),
            .failuresBeforeAlert = decode<qint64>(object["failuresBeforeAlert"_L1]),
            .expectedStatus = decode<QString>(object["expectedStatus"_L1]),
            .keyword = decode<QString>(object["keyword"_L1]),
            .expectedAddress = decode<QString>(object["expectedAddress"_L1]),
            .paused = decode<bool>(object["paused"_L1]),
            .connectivity = decodeIfPresent<bool>(object["connectivity"_L1]),
            .certWarnDays = decodeIfPresent<qint64>(object["certWarnDays"_L1]),
            .slowMs = decodeIfPresent<qint64>(object["slowMs"_L1]),
            .alertSlow = decodeIfPresent<bool>(object["alertSlow"_L1])};
}

// Keeps the order of the arrays, which is the display order. Other members of the document are not
// looked at, so an export can be read as a config file too.
MonitorList decodeList(const QJsonObject& document)
{
    MonitorList list;
    for (const QJsonObject& group : decode<QList<QJsonObject>>(document["groups"]))
        list.groups.append(decodeGroup(group));
    for (const QJsonObject& monitor : decode<QList<QJsonObject>>(document["monitors"]))
        list.monitors.append(decodeMonitor(monitor));
    return list;
}

// The keys of each object in ascending order, as a JSON object of Qt's would have them.
void write(JsonWriter& json, const MonitorGroup& group)
{
    json.beginObject();
    json.member("color", rawValue(group.color));
    json.member("id", idText(group.id));
    json.member("name", group.name);
    json.member("notify", group.notify);
    json.member("paused", group.paused);
    json.member("webhookURL", group.webhookURL);
    json.endObject();
}

void write(JsonWriter& json, const MonitorConfig& monitor)
{
    // An unset optional leaves out its key, which decodeIfPresent() reads back as unset. Defaults
    // such as 14 warning days are therefore not frozen into the file.
    const auto memberIfPresent = [&](const char* key, const auto& value) {
        if (value)
            json.member(key, *value);
    };
    json.beginObject();
    memberIfPresent("alertSlow", monitor.alertSlow);
    memberIfPresent("certWarnDays", monitor.certWarnDays);
    memberIfPresent("connectivity", monitor.connectivity);
    json.member("expectedAddress", monitor.expectedAddress);
    json.member("expectedStatus", monitor.expectedStatus);
    json.member("failuresBeforeAlert", monitor.failuresBeforeAlert);
    json.member("groupID", idText(monitor.groupID));
    json.member("id", idText(monitor.id));
    json.member("interval", monitor.interval);
    json.member("keyword", monitor.keyword);
    json.member("kind", rawValue(monitor.kind));
    json.member("name", monitor.name);
    json.member("paused", monitor.paused);
    memberIfPresent("slowMs", monitor.slowMs);
    json.member("target", monitor.target);
    json.member("timeout", monitor.timeout);
    json.endObject();
}

// The type of the record picks the write() above. An empty list still writes its key, with an
// empty array.
template <typename Record>
void writeAll(JsonWriter& json, const char* key, const QList<Record>& records)
{
    json.key(key);
    json.beginArray();
    for (const Record& record : records)
        write(json, record);
    json.endArray();
}

struct ExportFields {
    QDateTime exportedAt;
};

QByteArray document(const MonitorList& list, const std::optional<ExportFields>& exported, JsonWriter::Form form,
                    qsizetype expectedSize)
{
    JsonWriter json(form, expectedSize);
    json.beginObject();
    if (exported) {
        // In UTC, Qt ends the text with "Z". A local time would be written without its offset, and
        // isInternetDate() would refuse it on import.
        json.member("exportedAt", exported->exportedAt.toUTC().toString(Qt::ISODate));
        json.member("format", exportFormat);
    }
    writeAll(json, "groups", list.groups);
    writeAll(json, "monitors", list.monitors);
    // Apart from the other export fields because keys go out in ascending order, and "version"
    // comes after "monitors".
    if (exported)
        json.member("version", 1);
    json.endObject();
    return json.take();
}

// Indented for people who open it, where that form fits.
QByteArray readableFile(const MonitorList& list, const std::optional<ExportFields>& exported)
{
    // The compact form comes first: its size feeds the estimate, and it is the result when the
    // indented form is too large.
    QByteArray file = document(list, exported, JsonWriter::Form::compact, 0);
    // At least what the indented form adds to each monitor's required members: a line of its own, indented three
    // levels deep, with a space after the colon. Where even that is too much, the indented form is not written.
    constexpr qsizetype requiredMembers = 12, addedToEach = 3 * 4 + 2;
    // Each monitor adds at least 12 * 14 = 168 bytes, so 100,000 monitors add 16,800,000. The 12
    // counts the unconditional members in write() for a monitor and has to follow changes there.
    const qsizetype indentedSize = file.size() + list.monitors.size() * requiredMembers * addedToEach;
    if (indentedSize <= largestMonitorFile) {
        QByteArray indented = document(list, exported, JsonWriter::Form::indented, indentedSize);
        // The estimate leaves out groups, optional members and brackets, so the real size can
        // still exceed the limit.
        if (fitsReader(indented))
            return indented;
    }
    return file;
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
    // Tested last, so this message appears only for a document whose lists, version and date all
    // decode. Others end in a DecodingError.
    if (decode<QString>(document["format"]) != exportFormat)
        throw Error("This isn't a Pelorin monitor export.");
    return list;
}

QByteArray MonitorList::configFile() const
{
    return readableFile(*this, std::nullopt);
}

QByteArray MonitorList::exportFile(const QDateTime& now) const
{
    return readableFile(*this, ExportFields{now});
}

} // namespace pelorin
