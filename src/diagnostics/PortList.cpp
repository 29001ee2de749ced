#include "diagnostics/PortList.h"

#include "core/Strings.h"
#include "diagnostics/ServiceNames.h"

#include <bitset>

namespace pelorin {

namespace {

constexpr int highestPort = 65535;
constexpr size_t enoughPorts = 10'000;

// The first and last port of an item, when every piece of it is a port number and it ends where it should.
std::optional<std::pair<int, int>> rangeOf(const QString& item)
{
    // "-1" is no port and "1-" half a range.
    if (item.startsWith('-') || item.endsWith('-'))
        return std::nullopt;
    QList<int> numbers;
    for (const QString& piece : item.split('-', Qt::SkipEmptyParts)) {
        const auto number = parseInteger(piece);
        if (!number || *number > highestPort)
            return std::nullopt;
        numbers.append(int(*number));
    }
    if (numbers.isEmpty() || numbers.size() > 2)
        return std::nullopt;
    const std::pair range(std::max(numbers.first(), 1), numbers.last());
    return range.first <= range.second ? std::optional(range) : std::nullopt;
}

} // namespace

QString rawValue(PortPreset preset)
{
    return std::array{"common", "wellKnown", "custom"}[size_t(preset)];
}

QString title(PortPreset preset)
{
    return std::array{"Common ports", "1 – 1024", "Custom"}[size_t(preset)];
}

PortPreset portPreset(const QString& text)
{
    for (const PortPreset preset : allPortPresets) {
        if (rawValue(preset) == text)
            return preset;
    }
    return PortPreset::common;
}

QList<quint16> portList(PortPreset preset, const QString& customText)
{
    switch (preset) {
    case PortPreset::common: return serviceNames().keys();
    case PortPreset::wellKnown: return parsePortList("1-1024");
    case PortPreset::custom: return parsePortList(customText);
    }
    Q_UNREACHABLE();
}

PortListReading readPortList(const QString& text)
{
    PortListReading reading;
    std::bitset<highestPort + 1> isChosen;
    for (const QString& item : QString(text).replace(',', ' ').split(' ', Qt::SkipEmptyParts)) {
        const auto range = rangeOf(item);
        if (!range) {
            reading.passedOver.append(item);
            continue;
        }
        for (int port = range->first; port <= range->second; ++port)
            isChosen.set(size_t(port));
        if (isChosen.count() > enoughPorts)
            break;
    }

    for (size_t port = 1; port < isChosen.size(); ++port) {
        if (isChosen[port])
            reading.ports.append(quint16(port));
    }
    return reading;
}

QList<quint16> parsePortList(const QString& text)
{
    return readPortList(text).ports;
}

std::optional<QString> passedOverText(const QStringList& items)
{
    if (items.isEmpty())
        return std::nullopt;
    QStringList quoted;
    for (const QString& item : items)
        quoted.append("“" + item + "”");
    const QString last = quoted.takeLast();
    const QString list = quoted.isEmpty() ? last : quoted.join(", ") + " and " + last;
    return "Passed over " + list + ": a port is a number from 1 to 65535, and a range two of them, the lower first.";
}

QString portCountText(qsizetype count)
{
    return QString::number(count) + (count == 1 ? " port" : " ports");
}

} // namespace pelorin
