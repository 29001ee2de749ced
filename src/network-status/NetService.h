#pragma once

#include "platform/NetworkConfiguration.h"

namespace pelorin {

struct NetService {
    enum class Kind { wifi, ethernet, bridge, iphone, vpn, modem, other };

    QString serviceID;
    QString name;
    // The name of its interface.
    std::optional<QString> bsdName;
    Kind kind = Kind::other;
    bool connected = false;

    bool isPrimary(const std::optional<QString>& primaryInterface) const
    {
        return bsdName && bsdName == primaryInterface;
    }
    bool operator==(const NetService&) const = default;
};

QString symbol(NetService::Kind);

NetService::Kind classifyService(const QString& type, const QString& name, const std::optional<QString>& bsdName);
bool serviceOrderPrecedes(const NetService&, const NetService&, const QStringList& order);

// The enabled services in their order, none of them connected.
QList<NetService> networkServices(const NetworkConfiguration&);

} // namespace pelorin
