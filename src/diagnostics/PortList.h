#pragma once

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace pelorin {

enum class PortPreset { common, wellKnown, custom };

inline constexpr std::array allPortPresets{PortPreset::common, PortPreset::wellKnown, PortPreset::custom};

QString rawValue(PortPreset);
QString title(PortPreset);
// Any other text stands for the common ports.
PortPreset portPreset(const QString& rawValue);

QList<quint16> portList(PortPreset, const QString& customText);

struct PortListReading {
    QList<quint16> ports;
    // The items that name no port, in the order written.
    QStringList passedOver;
};
// The distinct ports of a text like "22, 80 8000-8100", ascending. An item that makes no sense or goes beyond the ports
// 1 to 65535 as a whole, such as "-1", "1-", "90-80", "abc-80" or "80-65536", is passed over, and reading ends with the
// item that takes the list beyond 10,000 ports.
PortListReading readPortList(const QString& text);
QList<quint16> parsePortList(const QString& text);
// "Passed over “abc-80” and “80-65536”: …", or nothing when every item was taken.
std::optional<QString> passedOverText(const QStringList& items);
// "1 port", "104 ports"
QString portCountText(qsizetype count);

} // namespace pelorin
