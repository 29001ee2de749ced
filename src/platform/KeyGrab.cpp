/*
 * Grabs a key combination on the root window over an X connection of its own. A socket notifier
 * wakes readEvents(), which hands each real press to the main thread. Without a display the object
 * does nothing.
 */
#include "platform/KeyGrab.h"

#include "platform/MainThread.h"

namespace pelorin {

KeyGrab::KeyGrab(quint8 nativeCode, Qt::KeyboardModifiers modifiers, std::function<void()> pressed)
    : m_pressed(std::move(pressed))
{
    if (!m_display.get())
        return;
    const int mask = (modifiers & Qt::ShiftModifier ? XCB_MOD_MASK_SHIFT : 0) |
                     (modifiers & Qt::ControlModifier ? XCB_MOD_MASK_CONTROL : 0) |
                     (modifiers & Qt::AltModifier ? XCB_MOD_MASK_1 : 0) |
                     (modifiers & Qt::MetaModifier ? XCB_MOD_MASK_4 : 0);
    constexpr int capsLock = XCB_MOD_MASK_LOCK;
    constexpr int numLock = XCB_MOD_MASK_2;
    // X compares modifiers exactly, so a grab without the locks would fail while Caps Lock or Num
    // Lock is on. Each combination of the two gets its own grab.
    for (const int locks : {0, capsLock, numLock, capsLock | numLock})
        xcb_grab_key(m_display.get(), 0, m_display.root(), uint16_t(mask | locks), nativeCode, XCB_GRAB_MODE_ASYNC,
                     XCB_GRAB_MODE_ASYNC);
    // xcb buffers requests; unsent grabs would have no effect.
    xcb_flush(m_display.get());

    m_notifier.setSocket(xcb_get_file_descriptor(m_display.get()));
    m_notifier.setEnabled(true);
    QObject::connect(&m_notifier, &QSocketNotifier::activated, &m_notifier, [this] { readEvents(); });
}

KeyGrab::~KeyGrab()
{
    if (!m_display.get())
        return;
    // The combination must be free by the time it is grabbed again.
    xcb_ungrab_key(m_display.get(), XCB_GRAB_ANY, m_display.root(), XCB_MOD_MASK_ANY);
    m_display.synchronize();
}

// Empties the whole queue, since xcb may take several events from the socket at once and the
// notifier would not fire again for those left. A release and a press both at 5000 are a repeat; a
// press at 5200 counts. Errors, such as that of a refused grab, have type 0 and are just freed.
void KeyGrab::readEvents()
{
    while (xcb_generic_event_t* event = m_display.get() ? xcb_poll_for_event(m_display.get()) : nullptr) {
        const xcb_timestamp_t time = reinterpret_cast<const xcb_key_press_event_t*>(event)->time;
        // A held key repeats as a release and a press at the same moment.
        if (event->response_type == XCB_KEY_RELEASE)
            m_lastRelease = time;
        else if (event->response_type == XCB_KEY_PRESS && time != m_lastRelease)
            postToMainThread(m_pressed);
        std::free(event);
    }
    // A closed socket stays readable and would wake the notifier without end.
    m_notifier.setEnabled(m_display.get());
}

} // namespace pelorin
