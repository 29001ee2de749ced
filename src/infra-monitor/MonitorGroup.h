/*
 * Defines a group of monitors and the colors it can have, with the text that stands for each color
 * in the JSON documents.
 */
#pragma once

#include <QString>
#include <QUuid>

#include <array>

namespace pelorin {

enum class GroupColor { blue, indigo, purple, pink, red, orange, yellow, green, gray };

inline constexpr std::array allGroupColors{GroupColor::blue,   GroupColor::indigo, GroupColor::purple,
                                           GroupColor::pink,   GroupColor::red,    GroupColor::orange,
                                           GroupColor::yellow, GroupColor::green,  GroupColor::gray};

inline QString rawValue(GroupColor color)
{
    // The enum value is the index, so the names must keep the enum's order: purple is 2 and gives
    // "purple". Decoding compares saved text with these names, so files that hold an old name fail
    // once it is changed.
    return std::array{"blue", "indigo", "purple", "pink", "red", "orange", "yellow", "green", "gray"}[size_t(color)];
}

// Monitors that are paused and alerted about together.
struct MonitorGroup {
    QUuid id = QUuid::createUuid();
    QString name;
    GroupColor color = GroupColor::blue;
    bool notify = true;
    QString webhookURL;
    bool paused = false;

    bool operator==(const MonitorGroup&) const = default;
};

} // namespace pelorin
