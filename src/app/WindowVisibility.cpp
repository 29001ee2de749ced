#include "app/WindowVisibility.h"

#include "core/AppState.h"
#include "platform/MainThread.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace pelorin {

namespace {

bool counts(const QWidget* window)
{
    return window->isVisible() && !window->isMinimized() && window->windowHandle() &&
           window->windowHandle()->isExposed() && window->width() > 40 && window->windowType() != Qt::ToolTip &&
           !window->property("isStatusBar").toBool();
}

} // namespace

WindowVisibility::WindowVisibility()
{
    qApp->installEventFilter(this);
}

bool WindowVisibility::eventFilter(QObject* object, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (object->isWindowType() && (type == QEvent::Expose || type == QEvent::Hide || type == QEvent::WindowStateChange))
        postToMainThread(
            [] { AppState::shared().hasVisibleWindow = std::ranges::any_of(QApplication::topLevelWidgets(), counts); });
    return false;
}

} // namespace pelorin
