#pragma once

#include "platform/Task.h"

#include <QString>

#include <optional>

namespace pelorin {

// Follows the referrals from IANA to the registry to the registrar. Absent when the registry does not answer.
Task<std::optional<QString>> whoisLookup(QString domain);

std::optional<QString> whoisReferral(const QString& answer);
std::optional<QString> registrarWhoisServer(const QString& answer);
QString trimWhoisBoilerplate(const QString& answer);
bool whoisSaysAvailable(const QString& answer);

} // namespace pelorin
