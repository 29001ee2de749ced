#pragma once

#include "core/InfoRow.h"
#include "platform/Run.h"
#include "platform/Task.h"

#include <QJsonObject>

namespace pelorin {

// The domain's registration from its registry, else from the public redirector; absent when neither answers.
Task<std::optional<QList<InfoRow>>> rdapLookup(QString domain, RunToken = {});

// The base URL of the RDAP service of a top-level domain.
Task<std::optional<QString>> rdapBase(QString label, RunToken = {});

QList<InfoRow> rdapRows(const QJsonObject& domain);
QString vcardValue(const QJsonObject& entity, const QString& property);

} // namespace pelorin
