#pragma once

#include "platform/Run.h"
#include "platform/Task.h"

#include <QJsonValue>

#include <optional>

namespace pelorin {

// The registrable domain of a host: the zone that the resolver names, else a guess from the host's labels.
Task<QString> apexDomain(QString host, RunToken = {});

std::optional<QString> enclosingZone(const QJsonValue& response, const QString& host);
QString guessApex(const QString& host);

// Whether the name is the domain or lies below it.
bool isWithin(const QString& name, const QString& domain);

} // namespace pelorin
