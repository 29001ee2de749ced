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

const std::pair<QString, std::optional<QDateTime> MonitorState::*> statusDates[]{
    {"since", &MonitorState::since},
    {"certExpiry", &MonitorState::certExpiry},
    {"certCheckedAt", &MonitorState::certCheckedAt},
    {"certWarnedFor", &MonitorState::certWarnedFor},
};

template <typename WriteOne>
void writeEach(Writer& writer, const States& states, WriteOne writeOne)
{
    std::vector<Writer::Member> members;
    for (const auto& [id, state] : states.asKeyValueRange())
        members.push_back({writer.string(idText(id)), writeOne(state)});
    writer.finish(writer.dictionary(members));
}

template <typename ReadOne>
States readEach(Reader& reader, States states, ReadOne readOne)
{
    const Reader::Items members = reader.dictionary(reader.root());
    for (quint64 index = 0; index < members.count; ++index) {
        const auto state = states.find(QUuid::fromString(reader.string(reader.element(members, index))));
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
        if (!hasDate || !ok || !std::isfinite(result.ms.value_or(0)))
            throw Reader::Malformed();
        result.ok = *ok;
        return result;
    }

private:
    enum class Field { date, ok, ms, message, unknown };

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
    std::array<std::optional<Reader::Object>, 4> m_keys;
};

} // namespace

void writeHistory(QIODevice& device, const States& states)
{
    Writer writer(device);
    const auto date = writer.string("date"), ok = writer.string("ok"), ms = writer.string("ms"),
               message = writer.string("message");
    writeEach(writer, states, [&](const MonitorState& state) {
        std::vector<Writer::Object> results;
        for (qsizetype index = 0; index < state.history.size(); ++index) {
            const CheckResult result = state.history.at(index);
            Members members{{date, writer.date(result.date)}, {ok, writer.boolean(result.ok)}};
            if (result.ms)
                members.append({ms, writer.real(*result.ms)});
            if (result.message)
                members.append({message, writer.string(*result.message)});
            results.push_back(writer.dictionary(members));
        }
        return writer.array(results);
    });
}

void writeStatus(QIODevice& device, const States& states)
{
    Writer writer(device);
    writeEach(writer, states, [&](MonitorState state) {
        // An outage that waits for the network goes on. The file keeps it as down, which every build reads alike.
        const bool isDown = state.isInOutage();
        if (!isDown)
            state.since.reset();
        Members members{{writer.string("down"), writer.boolean(isDown)},
                        {writer.string("slow"), writer.boolean(state.slow)}};
        for (const auto& [key, field] : statusDates) {
            if (state.*field)
                members.append({writer.string(key), writer.date(*(state.*field))});
        }
        if (isDown && state.downDeliveredTo)
            members.append({writer.string("downDeliveredTo"), writer.string(*state.downDeliveredTo)});
        return writer.dictionary(members);
    });
}

States readHistory(QIODevice& device, States states)
{
    Reader reader(device);
    ResultReader resultReader(reader);
    return readEach(reader, std::move(states), [&](Reader::Object object, MonitorState& state) {
        const Reader::Items results = reader.array(object);
        const quint64 kept = std::min<quint64>(results.count, CheckHistory::capacity);
        for (quint64 index = results.count - kept; index < results.count; ++index)
            state.history.append(resultReader.read(reader.element(results, index)));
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
        if (!values.contains("down") || !values.contains("slow"))
            throw Reader::Malformed();

        state.status = reader.boolean(values["down"]) ? MonitorStatus::down : MonitorStatus::pending;
        state.slow = reader.boolean(values["slow"]);
        for (const auto& [key, field] : statusDates) {
            if (values.contains(key))
                state.*field = reader.date(values[key]);
        }
        if (values.contains("downDeliveredTo"))
            state.downDeliveredTo = reader.string(values["downDeliveredTo"]);
    });
}

} // namespace pelorin::StateFiles
