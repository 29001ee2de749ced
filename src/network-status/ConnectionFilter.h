#pragma once

#include "network-status/ConnRow.h"

namespace pelorin {

struct ConnectionFilter {
    // As typed.
    QString text;
    bool showsListening = false;

    // The processes that have a connection left, the largest transfer first.
    QList<ConnRow> apply(const QList<ConnRow>& processes) const;
};

} // namespace pelorin
