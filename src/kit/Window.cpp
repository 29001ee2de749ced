#include "kit/Window.h"

#include "platform/X11Connection.h"

#include <QEvent>
#include <QGuiApplication>

namespace pelorin {

namespace {

void collectInLayoutOrder(QWidget* widget, QList<QWidget*>& order)
{
    if (widget->focusPolicy() & Qt::TabFocus && !widget->focusProxy())
        order.append(widget);
    QList<QWidget*> children = widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    if (const QLayout* layout = widget->layout())
        std::ranges::stable_sort(children, {}, [layout](const QWidget* child) { return uint(layout->indexOf(child)); });
    for (QWidget* child : children) {
        if (child->isVisible() && !child->isWindow())
            collectInLayoutOrder(child, order);
    }
}

} // namespace

void preferX11()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

Window::Window(Qt::WindowFlags flags) : Box(StackLayout::Kind::overlay)
{
    setWindowFlags(flags);
    setSurface({Tint::ground});
    stack().setAlign(Align::fill);
    stack().setSizeConstraint(QLayout::SetNoConstraint);
    // Otherwise the first control would get the focus, and its ring, when the window opens.
    setFocusPolicy(Qt::ClickFocus);
    setFocus();
}

void Window::setContent(View content)
{
    stack().append(content.widget());
}

void Window::fitToContent(int width)
{
    m_fitsContent = true;
    setFixedSize(width, heightForWidth(width));
}

void Window::bringForward()
{
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    m_wantsFocus = true;
    update();
}

bool Window::event(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest && m_fitsContent)
        fitToContent(width());
    // Only a window that is on screen can be given the focus.
    if (event->type() == QEvent::Paint && std::exchange(m_wantsFocus, false) &&
        QGuiApplication::platformName() == "xcb")
        activateX11Window(winId());
    return Box::event(event);
}

// Qt's own order is that of creation, which puts whatever appears later at the end.
bool Window::focusNextPrevChild(bool next)
{
    QList<QWidget*> order{this};
    collectInLayoutOrder(this, order);
    for (qsizetype index = 2; index < order.size(); ++index)
        setTabOrder(order[index - 1], order[index]);
    return Box::focusNextPrevChild(next);
}

} // namespace pelorin
