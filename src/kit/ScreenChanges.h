#pragma once

#include <QObject>

#include <functional>

class QScreen;

namespace pelorin {

// Tells, on the next turn of the event loop and once for a burst of changes, that the screens have changed: one came or
// went, another became the primary one, or one changed its size or place. With `Area::available`, also when the part of
// a screen that the desktop's panels leave free changed.
class ScreenChanges : public QObject {
public:
    enum class Area { whole, available };

    ScreenChanges(Area, std::function<void()> changed);

private:
    void follow(const QScreen*);
    void tellLater();

    Area m_area;
    std::function<void()> m_changed;
    bool m_isPending = false;
};

} // namespace pelorin
