#include "kit/Box.h"

#include "kit/Accessibility.h"
#include "kit/Theme.h"

#include <QPainter>
#include <QtEvents>

namespace pelorin {

void Box::setSurface(const Surface& surface)
{
    m_surface = surface;
    update();
}

void Box::paintEvent(QPaintEvent* event)
{
    if (m_surface == Surface())
        return;
    QPainter painter(this);
    painter.setClipRect(event->rect());
    m_surface.paint(painter, rect());
}

Pressable::Pressable()
{
    new StackLayout(this, StackLayout::Kind::overlay);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleRole(this, QAccessible::Button);
}

void Pressable::setSurface(const Surface& surface)
{
    m_surface = surface;
    update();
}

bool Pressable::event(QEvent* event)
{
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        isHovered = event->type() == QEvent::Enter;
        update();
    } else if (event->type() == QEvent::ShortcutOverride && showsFocus() && isReturn(*static_cast<QKeyEvent*>(event))) {
        // Return presses the button that shows the focus, not the default button that answers Return elsewhere.
        event->accept();
        return true;
    } else if (event->type() == QEvent::EnabledChange) {
        isAvailable = isEnabled();
    } else if (event->type() == QEvent::FocusIn) {
        // Focus that comes back, with the window, from a menu or from a dialog that closed, shows as it did before.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && reason != Qt::OtherFocusReason)
            m_isKeyboardFocus = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
    } else if (event->type() == QEvent::FocusOut &&
               static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason) {
        // A click elsewhere ends the keyboard's turn.
        m_isKeyboardFocus = false;
    }
    return QAbstractButton::event(event);
}

// Qt hands the focus of a button that it disables to the next control. A button that is busy for a moment, as Test is
// while it tests, keeps it instead, as it would on being pressed; keys meanwhile go to the controls around it.
bool Pressable::focusNextPrevChild(bool next)
{
    if (hasFocus() && !isEnabled() && !isHidden() && parentWidget() && parentWidget()->isEnabled())
        return true;
    return QAbstractButton::focusNextPrevChild(next);
}

void Pressable::keyPressEvent(QKeyEvent* event)
{
    if (showsFocus() && isReturn(*event))
        click();
    else
        QAbstractButton::keyPressEvent(event);
}

void Pressable::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    preparePainter(painter, *this);
    painter.setClipRect(event->rect());
    m_surface.paint(painter, rect());
    for (int layers = isEnabled() ? isHovered + isDown() : 0; layers > 0; --layers)
        Surface{hoverFill, m_surface.radius}.paint(painter, rect());
    if (showsFocus() && paintsFocusRing)
        paintFocusRing(painter, rect(), std::max(m_surface.radius, 4.0), m_surface.fill);
}

bool isReturn(const QKeyEvent& event)
{
    return (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) &&
           !(event.modifiers() & ~Qt::KeypadModifier);
}

void preparePainter(QPainter& painter, const QWidget& widget)
{
    painter.setRenderHint(QPainter::Antialiasing);
    // Faded to about the tertiary text colour on either ground; a dark ground leaves a faded colour brighter.
    painter.setOpacity(widget.isEnabled() ? 1 : Theme::isDark() ? 0.35 : 0.45);
}

} // namespace pelorin
