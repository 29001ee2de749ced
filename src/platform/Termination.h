#pragma once

#include <QObject>

namespace pelorin {

// Calls the handler from the event loop on SIGTERM, SIGINT or SIGHUP. Once per process.
void onTerminationSignal(QObject* owner, std::function<void()> handler);

} // namespace pelorin
