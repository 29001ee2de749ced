#pragma once

#include "platform/Run.h"
#include "platform/Task.h"

#include <QJsonObject>

#include <optional>

namespace pelorin {

inline const QString globeEmoji = "🌐";

// An answer of the geolocation service.
struct IPDetails {
    std::optional<QString> status, message, query, continent, country, countryCode, regionName, city, district, zip;
    std::optional<double> lat, lon;
    std::optional<QString> timezone, currency, isp, org, as, asname, reverse;
    std::optional<bool> mobile, proxy, hosting;

    // Throws DecodingError.
    static IPDetails fromJson(const QByteArray& data);
    static IPDetails demo();

    QString flag() const;
    QString place() const;
    // "48.8584, 2.2945"
    std::optional<QString> coordinateText() const;
    // "IP: 203.0.113.7", "Location: Paris, France", …: one line of each that the answer has.
    QStringList summaryLines() const;
    QString summaryText() const;

    bool operator==(const IPDetails&) const = default;
};

// The flag emoji of a two-letter country code, else the globe.
QString flagEmoji(const QString& countryCode);

// Without an address, looks up the machine's own public one. A failure status is an answer, not an error.
Task<IPDetails> fetchIPDetails(std::optional<QString> address = std::nullopt, RunToken = {});

} // namespace pelorin
