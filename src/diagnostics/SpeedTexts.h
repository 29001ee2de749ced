#pragma once

#include "core/IPDetails.h"
#include "diagnostics/SpeedHistory.h"

// What the speed test says about its results and about the two ends of the connection.
namespace pelorin {

std::optional<QString> dataCenterCity(const QString& code);

// Without its company form: "Acme Broadband Co., Ltd." becomes "Acme Broadband".
QString cleanProviderName(QString name);
// The country's flag emoji, none where the country is unknown.
std::optional<QString> providerFlag(const IPDetails&);
// Where the address is: the city alone where it is its own country.
QString providerPlace(const IPDetails&);

struct ConnectionUse {
    QString title;
    QString symbol;
    bool passes = false;

    QString help() const;
    bool operator==(const ConnectionUse&) const = default;
};

// What a connection with these figures is good for, and what not.
QList<ConnectionUse> connectionUses(const SpeedHistory::Record&);

// The newest download against the usual one.
std::optional<QString> trendText(const QList<SpeedHistory::Record>&);

} // namespace pelorin
