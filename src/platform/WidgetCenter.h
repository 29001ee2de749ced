#pragma once

#include <QObject>

// How Pelorin tells its widgets that what they show is out of date.
namespace pelorin::WidgetCenter {

void reloadAllTimelines();
void onReload(QObject* owner, std::function<void()> handler);

} // namespace pelorin::WidgetCenter
