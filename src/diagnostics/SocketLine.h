#pragma once

#include <QDateTime>
#include <QUuid>

#include <optional>

namespace pelorin {

enum class ByteFormat { text, hex };

// One line of the TCP/UDP client's log.
struct SocketLine {
    enum class Kind { sent, received, info, error };

    // "Hi⏎  (4 B)" or "48 69 0D 0A" for a line with bytes, else its text.
    QString displayText(ByteFormat) const;

    // Lines never change.
    bool operator==(const SocketLine& other) const { return id == other.id; }

    QUuid id;
    QDateTime time;
    Kind kind = Kind::info;
    std::optional<QByteArray> data;
    QString text;
};

} // namespace pelorin
