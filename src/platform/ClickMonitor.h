#pragma once

#include <QSocketNotifier>

namespace pelorin {

class X11Connection;

// Reports each press of the left or right button, in whichever program. The click still reaches its target.
class ClickMonitor {
public:
    explicit ClickMonitor(std::function<void()> pressed);
    ~ClickMonitor();

    // Not under Wayland, which keeps other programs' input to itself.
    bool seesEveryClick() const;

private:
    void readEvents();

    std::function<void()> m_pressed;
    std::unique_ptr<X11Connection> m_display;
    QSocketNotifier m_notifier{QSocketNotifier::Read};
};

// Whether windows can be translucent.
bool hasCompositor();

} // namespace pelorin
