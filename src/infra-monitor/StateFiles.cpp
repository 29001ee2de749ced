/*
 * Converts the monitors' states to and from property lists whose root dictionary maps an id to a
 * history array or a status dictionary. Writers collect a monitor's members first, then finish the
 * file with the root. Readers take the states by value, walk the root through readEach, fill in
 * the monitors they find and hand the states back. Malformed input throws midway, so a caller gets
 * either the filled states or none. readHistory has to run before readNewerResults, which compares
 * against the newest result already loaded.
 */
#include "infra-monitor/StateFiles.h"

#include "infra-monitor/MonitorTexts.h"
#include "platform/PropertyListReader.h"
#include "platform/PropertyListWriter.h"

#include <QVarLengthArray>

namespace pelorin::StateFiles {

namespace {

using Reader = PropertyListReader;
using Writer = PropertyListWriter;
using Members = QVarLengthArray<Writer::Member, 6>;

// The same dates in the state and in the file.
struct StatusDate {
    // The key in the file, shared by writeStatus and readStatus: a changed string would leave
    // dates saved under the former one unread.
    QString key;
    std::optional<QDateTime> MonitorState::* field;
    std::optional<QDateTime> SavedStatus::* saved;
};
const StatusDate statusDates[]{
    {"since", &MonitorState::since, &SavedStatus::since},
    {"certExpiry", &MonitorState::certExpiry, &SavedStatus::certExpiry},
    {"certCheckedAt", &MonitorState::certCheckedAt, &SavedStatus::certCheckedAt},
    {"certWarnedFor", &MonitorState::certWarnedFor, &SavedStatus::certWarnedFor},
};

// Takes any list of pairs of id and value; writeOne turns the value into the object stored under
// that id.
template <typename Entries, typename WriteOne>
void writeEach(Writer& writer, const Entries& entries, WriteOne writeOne)
{
    std::vector<Writer::Member> members;
    members.reserve(entries.size());
    for (const auto& entry : entries)
        members.push_back({writer.string(idText(entry.first)), writeOne(entry.second)});
    writer.finish(writer.dictionary(members));
}

template <typename ReadOne>
States readEach(Reader& reader, States states, ReadOne readOne)
{
    const Reader::Items members = reader.dictionary(reader.root());
    for (quint64 index = 0; index < members.count; ++index) {
        // Every file is written with ids alone; one of a monitor since deleted is passed over.
        const QUuid id = QUuid::fromString(reader.string(reader.element(members, index)));
        // A key that doesn't parse condemns the whole file, whereas a valid id without a state is
        // skipped below and its value is not even decoded.
        if (id.isNull())
            throw Reader::Malformed();
        const auto state = states.find(id);
        if (state != states.end())
            readOne(reader.value(members, index), *state);
    }
    return states;
}

// Millions of results share a handful of keys, which are read once.
class ResultReader {
public:
    explicit ResultReader(Reader& reader) : m_reader(reader) {}

    CheckResult read(Reader::Object object)
    {
        CheckResult result;
        bool hasDate = false;
        std::optional<bool> ok;
        const Reader::Items members = m_reader.dictionary(object);
        for (quint64 index = 0; index < members.count; ++index) {
            const Reader::Object value = m_reader.value(members, index);
            switch (fieldOf(m_reader.element(members, index))) {
            case Field::date:
                result.date = m_reader.date(value);
                hasDate = true;
                break;
            case Field::ok: ok = m_reader.boolean(value); break;
            case Field::ms: result.ms = m_reader.number(value); break;
            case Field::message: result.message = m_reader.string(value); break;
            case Field::unknown: break;
            }
        }
        // The date and the outcome are required. A missing response time passes as 0 here and
        // stays empty in the result, but an infinite one or a NaN is rejected.
        if (!hasDate || !ok || !std::isfinite(result.ms.value_or(0)))
            throw Reader::Malformed();
        result.ok = *ok;
        return result;
    }

private:
    // The order must match the names in fieldOf, and unknown must come last: a search that finds
    // nothing ends at index 4, which is its value.
    enum class Field { date, ok, ms, message, unknown };

    // Looks for the key object among those met before and reads its string only if it is new. The
    // first "ms" key is found at index 2 of the names and kept in m_keys[2]; later results that
    // refer to the same object match there without decoding a string. Unknown keys are not kept,
    // so they are read again each time.
    Field fieldOf(Reader::Object key)
    {
        static const std::array<QString, 4> names{"date", "ok", "ms", "message"};
        auto field = std::ranges::find(m_keys, key) - m_keys.begin();
        if (Field(field) == Field::unknown) {
            field = std::ranges::find(names, m_reader.string(key)) - names.begin();
            if (Field(field) != Field::unknown)
                m_keys[field] = key;
        }
        return Field(field);
    }

    Reader& m_reader;
    // Indexed by Field. A slot is empty until its key has been met, and an empty one equals no
    // key.
    std::array<std::optional<Reader::Object>, 4> m_keys;
};

} // namespace

SavedStatus savedStatus(const MonitorState& state)
{
    // An outage that waits for the network goes on. The file keeps it as down, which every build reads alike.
    const bool isDown = state.isInOutage();
    SavedStatus saved{.down = isDown, .slow = state.slow};
    for (const StatusDate& date : statusDates)
        saved.*date.saved = state.*date.field;
    // The loop above has copied the start date whatever the status, so it is dropped again for a
    // monitor that is not down. Where the alert arrived is likewise kept for an outage alone.
    if (isDown)
        saved.downDeliveredTo = state.downDeliveredTo;
    else
        saved.since.reset();
    return saved;
}

void writeHistory(QIODevice& device, const Histories& histories)
{
    Writer writer(device);
    // The keys are written once and their objects reused in each result's dictionary, which is
    // what lets ResultReader recognise them without reading them again.
    const auto date = writer.string("date"), ok = writer.string("ok"), ms = writer.string("ms"),
               message = writer.string("message");
    std::vector<Writer::Member> members;
    members.reserve(histories.size());
    for (const Results& results : histories) {
        std::vector<Writer::Object> written;
        // With first at 3 and five results, those at 3 and 4 are written. A negative first starts
        // at 0, and one past the end yields an empty array under the id.
        for (qsizetype index = std::max<qsizetype>(results.first, 0); index < results.history.size(); ++index) {
            const CheckResult result = results.history.at(index);
            Members fields{{date, writer.date(result.date)}, {ok, writer.boolean(result.ok)}};
            if (result.ms)
                fields.append({ms, writer.real(*result.ms)});
            if (result.message)
                fields.append({message, writer.string(*result.message)});
            written.push_back(writer.dictionary(fields));
        }
        members.push_back({writer.string(idText(results.id)), writer.array(written)});
    }
    writer.finish(writer.dictionary(members));
}

void writeStatus(QIODevice& device, const Statuses& statuses)
{
    Writer writer(device);
    const auto down = writer.string("down"), slow = writer.string("slow"),
               downDeliveredTo = writer.string("downDeliveredTo");
    // Runs parallel to statusDates: the index of a date there is the index of its key here.
    std::vector<Writer::Object> dateKeys;
    for (const StatusDate& date : statusDates)
        dateKeys.push_back(writer.string(date.key));
    writeEach(writer, statuses, [&](const SavedStatus& saved) {
        Members members{{down, writer.boolean(saved.down)}, {slow, writer.boolean(saved.slow)}};
        for (qsizetype index = 0; index < std::ssize(statusDates); ++index) {
            if (const std::optional<QDateTime>& value = saved.*statusDates[index].saved)
                members.append({dateKeys[index], writer.date(*value)});
        }
        if (saved.downDeliveredTo)
            members.append({downDeliveredTo, writer.string(*saved.downDeliveredTo)});
        return writer.dictionary(members);
    });
}

States readHistory(QIODevice& device, States states)
{
    Reader reader(device);
    ResultReader resultReader(reader);
    return readEach(reader, std::move(states), [&](Reader::Object object, MonitorState& state) {
        const Reader::Items results = reader.array(object);
        // Keeps the tail, which holds the newest results as they are appended in order. If the
        // capacity were 100, a file of 130 would be read from index 30. The minimum also keeps the
        // unsigned subtraction below from wrapping when there are fewer.
        const quint64 kept = std::min<quint64>(results.count, CheckHistory::capacity);
        for (quint64 index = results.count - kept; index < results.count; ++index)
            state.history.append(resultReader.read(reader.element(results, index)));
    });
}

// A clock that was set back meanwhile would make some of them look older, and those are lost: the file holds no more
// than the results of some minutes.
States readNewerResults(QIODevice& device, States states)
{
    Reader reader(device);
    ResultReader resultReader(reader);
    return readEach(reader, std::move(states), [&](Reader::Object object, MonitorState& state) {
        // Taken once, before anything is appended, so the file's results are measured against the
        // loaded history and not against each other. One with the very same date counts as already
        // held; without a history all are taken.
        const std::optional<CheckResult> newest = state.history.newest();
        const Reader::Items results = reader.array(object);
        for (quint64 index = 0; index < results.count; ++index) {
            const CheckResult result = resultReader.read(reader.element(results, index));
            if (!newest || result.date > newest->date)
                state.history.append(result);
        }
    });
}

States readStatus(QIODevice& device, States states)
{
    Reader reader(device);
    return readEach(reader, std::move(states), [&](Reader::Object object, MonitorState& state) {
        QHash<QString, Reader::Object> values;
        const Reader::Items members = reader.dictionary(object);
        for (quint64 index = 0; index < members.count; ++index)
            values.insert(reader.string(reader.element(members, index)), reader.value(members, index));
        // These two are always written, so their absence means damage. The other members are
        // optional, and a missing one leaves the state's field as it was.
        if (!values.contains("down") || !values.contains("slow"))
            throw Reader::Malformed();

        // The file tells down from not down and no more, so a monitor that was not down starts as
        // pending, not as up.
        state.status = reader.boolean(values["down"]) ? MonitorStatus::down : MonitorStatus::pending;
        state.slow = reader.boolean(values["slow"]);
        for (const StatusDate& date : statusDates) {
            if (values.contains(date.key))
                state.*date.field = reader.date(values[date.key]);
        }
        if (values.contains("downDeliveredTo"))
            state.downDeliveredTo = reader.string(values["downDeliveredTo"]);
    });
}

} // namespace pelorin::StateFiles
