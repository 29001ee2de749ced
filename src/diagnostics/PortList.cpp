#include "diagnostics/PortList.h"

#include "core/Strings.h"
#include "diagnostics/ServiceNames.h"

#include <bitset>

namespace pelorin {

namespace {

constexpr int highestPort = 65535;
constexpr size_t enoughPorts = 10'000;

QList<int> numbersOf(const QString& item)
{
    QList<int> numbers;
    for (const QString& piece : item.split('-')) {
        if (const auto number = parseInteger(piece); number && *number <= highestPort)
            numbers.append(int(*number));
    }
    return numbers;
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

QList<quint16> parsePortList(const QString& text)
{
    std::bitset<highestPort + 1> isChosen;
    for (const QString& item : QString(text).replace(',', ' ').split(' ', Qt::SkipEmptyParts)) {
        // "-1" is no port and "1-" half a range.
        const QList<int> numbers = numbersOf(item);
        if (numbers.isEmpty() || numbers.size() > 2 || item.startsWith('-') || item.endsWith('-'))
            continue;
        for (int port = std::max(numbers.first(), 1); port <= numbers.last(); ++port)
            isChosen.set(size_t(port));
        if (isChosen.count() > enoughPorts)
            break;
    }

    QList<quint16> ports;
    for (size_t port = 1; port < isChosen.size(); ++port) {
        if (isChosen[port])
            ports.append(quint16(port));
    }
    return ports;
}

QString portCountText(qsizetype count)
{
    return QString::number(count) + (count == 1 ? " port" : " ports");
}

} // namespace pelorin
