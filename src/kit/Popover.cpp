/*
 * Shows a panel with an arrow under an anchor view, as a child that covers the anchor's whole
 * window. The constructor remembers the focus, watches the anchor and the window through event
 * filters, then shows, places and focuses itself. place() runs again when the window is resized or
 * the content asks for a new layout. Each way of closing goes through dismiss(), which gives the
 * focus back before retiring the widget.
 */
#include "kit/Popover.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace pelorin {

namespace {

constexpr int arrowHeight = 9;
constexpr int windowMargin = 12;
constexpr double cornerRadius = 14;

} // namespace

// It covers the whole window, to catch the click that closes it.
Popover::Popover(QWidget* anchor, const QString& name, View content)
    : QWidget(anchor->window()), m_anchor(anchor), m_content(content.widget()), m_earlierFocus(window()->focusWidget())
{
    View(this).accessibilityLabel(name, QAccessible::Dialog);
    m_content->setParent(this);
    anchor->installEventFilter(this);
    window()->installEventFilter(this);
    setFocusPolicy(Qt::ClickFocus);
    show();
    place();
    setFocus();
}

void Popover::dismiss()
{
    // Cleared as it is read, so a second call doesn't move the focus again.
    if (QWidget* earlier = std::exchange(m_earlierFocus, nullptr))
        earlier->setFocus();
    retire(this);
}

void Popover::place()
{
    // The pointer turns null if the anchor is destroyed while the panel is still up.
    if (!m_anchor)
        return;
    setGeometry(window()->rect());
    const QPoint tip = m_anchor->mapTo(window(), QPoint(m_anchor->width() / 2, m_anchor->height() + 3));
    const int wide =
        m_content->sizeHint().expandedTo(m_content->minimumSize()).boundedTo(m_content->maximumSize()).width();
    // Centres the panel on the tip, then keeps it within the margins. In a window 800 wide, a
    // panel of 300 with its tip at 700 would start at 550 and is moved to 488. If it is too wide
    // to fit, the left margin wins.
    const int left = std::max(windowMargin, std::min(tip.x() - wide / 2, width() - windowMargin - wide));
    m_content->setGeometry(left, tip.y() + arrowHeight, wide, m_content->heightForWidth(wide));
    // The arrow stays at the tip even when the panel has been moved sideways.
    m_arrowX = tip.x();
    update();
}

bool Popover::event(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest)
        place();
    return QWidget::event(event);
}

bool Popover::eventFilter(QObject* watched, QEvent* event)
{
    // A spontaneous hide comes from the window system, as when the window is minimised, and leaves
    // the panel open.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    else if (watched == m_anchor && event->type() == QEvent::Hide && !event->spontaneous())
        dismiss();
    return false;
}

void Popover::keyPressEvent(QKeyEvent* event)
{
    // Other keys are accepted and go no further, so they don't reach the window behind.
    if (event->key() == Qt::Key_Escape)
        dismiss();
}

void Popover::mousePressEvent(QMouseEvent* event)
{
    if (!m_content->geometry().contains(event->pos()))
        dismiss();
}

void Popover::paintEvent(QPaintEvent*)
{
    // Half a pixel outwards, so that the one-pixel outline runs just around the content.
    const QRectF body = QRectF(m_content->geometry()).adjusted(-0.5, -0.5, 0.5, 0.5);
    QPainter painter(this);
    preparePainter(painter, *this);
    // Ten faint layers add up to a soft shadow, darkest near the panel at about 0.11. They sit
    // lower than the panel: the widest reaches 12 above it and 26 below.
    for (int spread = 2; spread <= 20; spread += 2) {
        const QRectF shadow = body.adjusted(-spread, 8 - spread, spread, 6 + spread);
        Surface{Tint::black.opacity(0.012), cornerRadius + spread}.paint(painter, shadow);
    }

    QPainterPath outline;
    outline.addRoundedRect(body, cornerRadius, cornerRadius);
    // The arrow's base lies 1 below the panel's top edge, so the two shapes overlap and united()
    // leaves no line between them.
    QPainterPath arrow({m_arrowX - arrowHeight - 2.0, body.top() + 1});
    arrow.lineTo(m_arrowX, body.top() - arrowHeight);
    arrow.lineTo(m_arrowX + arrowHeight + 2.0, body.top() + 1);
    painter.setPen(Tint::primary.opacity(0.18).color());
    painter.setBrush(Tint::card.color());
    painter.drawPath(outline.united(arrow));
}

} // namespace pelorin
