#pragma once

#include "platform/X11Connection.h"

#include <QSocketNotifier>

namespace pelorin {

// A key combination that reaches Pelorin whichever program has the focus, for as long as this lives. One that another
// program holds does nothing.
class KeyGrab {
public:
    KeyGrab(quint8 nativeCode, Qt::KeyboardModifiers, std::function<void()> pressed);
    ~KeyGrab();

private:
    void readEvents();

    X11Connection m_display;
    QSocketNotifier m_notifier{QSocketNotifier::Read};
    std::function<void()> m_pressed;
    xcb_timestamp_t m_lastRelease = 0;
};

} // namespace pelorin
