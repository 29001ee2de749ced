#pragma once

#include "platform/Completion.h"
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

    // Ends once the path has been read after every change that the kernel has reported so far, also those that the
    // event loop has not yet delivered.
    Task<> settled();

private:
    // True when there were any.
    bool takeNotices();
    void update();

    FileDescriptor m_notices;
    QTimer m_settling;
    std::optional<NetworkPath> m_path;
    std::function<void(const NetworkPath&)> m_handler;
    std::vector<Completion<bool>> m_awaitingReading;
};

} // namespace pelorin
