#pragma once

#include "platform/FileDescriptor.h"

#include <QProperty>
#include <QStringList>
#include <QTimer>

namespace pelorin {

struct NetworkPath {
    // Those that lead to the internet, the one for IPv4 first.
    QStringList interfaces;

    static NetworkPath current();
    bool isSatisfied() const { return !interfaces.isEmpty(); }
    bool operator==(const NetworkPath&) const = default;
};

// Tells whether there is a way to the internet. The kernel reports changes, so nothing is polled.
class PathMonitor : public QObject {
public:
    // The handler runs from the event loop: for the first reading, and then whenever the path has changed.
    void start(std::function<void(const NetworkPath&)> handler = {});

    // True until the first reading.
    QProperty<bool> isSatisfied{true};

private:
    void takeNotices();
    void update();

    FileDescriptor m_notices;
    QTimer m_settling;
    std::optional<NetworkPath> m_path;
    std::function<void(const NetworkPath&)> m_handler;
};

} // namespace pelorin
