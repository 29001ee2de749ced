/*
 * Watches the events of the application's windows and works out from all top-level widgets whether
 * the user can see one of them. The filter on the application object notices changes, and the
 * occlusion watcher reports windows that get covered; both lead to the same full recount, so no
 * tally has to be kept in step.
 */
#include "app/WindowVisibility.h"

#include "core/AppState.h"
#include "platform/MainThread.h"

#include <QApplication>
#include <QPlatformSurfaceEvent>
#include <QWidget>
#include <QWindow>

namespace pelorin {

WindowVisibility::WindowVisibility()
{
    qApp->installEventFilter(this);
}

bool WindowVisibility::counts(const QWidget* window) const
{
    // The order matters: windowHandle() is null until the native window exists, and the later
    // conditions use it. Windows up to 40 wide and tooltips are left out.
    return window->isVisible() && !window->isMinimized() && window->windowHandle() &&
           window->windowHandle()->isExposed() && window->width() > 40 && window->windowType() != Qt::ToolTip &&
           !window->property("isStatusBar").toBool() && !m_occlusion.isCovered(window->windowHandle()->winId());
}

void WindowVisibility::update()
{
    AppState::shared().hasVisibleWindow =
        std::ranges::any_of(QApplication::topLevelWidgets(), [this](const QWidget* window) { return counts(window); });
}

bool WindowVisibility::eventFilter(QObject* object, QEvent* event)
{
    // An event passes here for the QWindow and for its widget. Only QWindow objects go on, which
    // the cast below relies on.
    if (!object->isWindowType())
        return false;
    const QEvent::Type type = event->type();
    // The window id is valid once the surface exists, and a surface that is made anew is watched
    // anew. Watching is limited to the xcb platform, where the id is an X11 window.
    if (type == QEvent::PlatformSurface &&
        static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() == QPlatformSurfaceEvent::SurfaceCreated &&
        QGuiApplication::platformName() == "xcb")
        m_occlusion.watch(static_cast<QWindow*>(object)->winId());
    // A filter sees the event before its receiver does. Posting the recount lets the window take
    // on its new state first; counting here would still find the old one.
    if (type == QEvent::Expose || type == QEvent::Hide || type == QEvent::WindowStateChange)
        postToMainThread([this] { update(); });
    return false;
}

} // namespace pelorin
