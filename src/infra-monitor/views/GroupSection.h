#pragma once

#include "kit/View.h"

#include <QUuid>

namespace pelorin {

class InfraMonitorView;

// The card of a group, with a row for each of its monitors.
View GroupSection(InfraMonitorView&, const QUuid& groupID);

// The menu of a group's card and of its chip.
MenuItems groupActions(InfraMonitorView&, const QUuid& groupID);

} // namespace pelorin
