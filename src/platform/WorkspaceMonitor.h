#pragma once

#include <QSocketNotifier>

#include <functional>
#include <memory>
#include <optional>

namespace pelorin {

class X11Connection;

// Reports each change of the current workspace, as the window manager publishes it. Nothing where there is no X
// server.
class WorkspaceMonitor {
public:
    explicit WorkspaceMonitor(std::function<void()> changed);
    ~WorkspaceMonitor();

private:
    void readEvents();
    std::optional<uint32_t> current() const;

    std::function<void()> m_changed;
    std::unique_ptr<X11Connection> m_display;
    uint32_t m_property = 0;
    std::optional<uint32_t> m_workspace;
    QSocketNotifier m_notifier{QSocketNotifier::Read};
};

} // namespace pelorin
