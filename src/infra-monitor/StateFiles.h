#pragma once

#include "infra-monitor/MonitorState.h"

#include <QIODevice>
#include <QUuid>

// The two property lists that carry the monitors' states across a restart. Each maps a monitor's id to its part.
namespace pelorin::StateFiles {

using States = QHash<QUuid, MonitorState>;

void writeHistory(QIODevice&, const States&);
// Whether it is down and since when, whether it is slow, and what is known of its certificate.
void writeStatus(QIODevice&, const States&);

// These fill in the given states and ignore other monitors. They throw Error for a damaged file.
States readHistory(QIODevice&, States);
States readStatus(QIODevice&, States);

} // namespace pelorin::StateFiles
