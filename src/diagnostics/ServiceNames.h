#pragma once

#include <QMap>
#include <QString>

namespace pelorin {

// The ports that people most often look for.
const QMap<quint16, QString>& serviceNames();

// From that table, else from the system's services database, else "Unknown".
QString serviceName(quint16 port);

} // namespace pelorin
