#pragma once

#include <QList>
#include <QString>

#include <array>

namespace pelorin {

enum class PortPreset { common, wellKnown, custom };

inline constexpr std::array allPortPresets{PortPreset::common, PortPreset::wellKnown, PortPreset::custom};

QString rawValue(PortPreset);
QString title(PortPreset);
// Any other text stands for the common ports.
PortPreset portPreset(const QString& rawValue);

QList<quint16> portList(PortPreset, const QString& customText);
// The distinct ports of a text like "22, 80 8000-8100", ascending. What makes no sense, such as "-1" or "1-", is passed
// over, and reading ends with the item that takes the list beyond 10,000 ports.
QList<quint16> parsePortList(const QString& text);
// "1 port", "104 ports"
QString portCountText(qsizetype count);

} // namespace pelorin
