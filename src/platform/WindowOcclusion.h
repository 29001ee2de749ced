#pragma once

#include <QSet>
#include <QSocketNotifier>

#include <functional>
#include <memory>

namespace pelorin {

class X11Connection;

// Tells which windows of this program other windows cover wholly. The X server tells only where no compositor draws
// the windows off the screen; there, and without X11, no window counts as covered.
class WindowOcclusion {
public:
    explicit WindowOcclusion(std::function<void()> changed);
    ~WindowOcclusion();

    // Follows a window from now on. Best done before it is first shown, since the server reports changes alone.
    void watch(quintptr window);
    bool isCovered(quintptr window) const { return m_covered.contains(window); }

private:
    void readEvents();

    std::function<void()> m_changed;
    std::unique_ptr<X11Connection> m_display;
    QSocketNotifier m_notifier{QSocketNotifier::Read};
    QSet<quintptr> m_watched;
    QSet<quintptr> m_covered;
};

} // namespace pelorin
