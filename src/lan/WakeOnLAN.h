#pragma once

#include <QStringList>

#include <optional>

namespace pelorin::WakeOnLAN {

struct Device {
    // "3c:22:fb:12:34:56"
    QString mac;
    QString name;

    bool operator==(const Device&) const = default;
};

// The six bytes of a text with exactly twelve hexadecimal digits, whatever stands between them.
std::optional<QByteArray> parseMAC(const QString& text);
QStringList broadcastAddresses();
// Broadcasts the magic packet. Returns the text of a failure.
std::optional<QString> send(const QString& mac);

// Newest first. Reading it is observed.
QList<Device> savedDevices();
void remember(const QString& mac, const QString& name);
void forgetSaved();

} // namespace pelorin::WakeOnLAN
