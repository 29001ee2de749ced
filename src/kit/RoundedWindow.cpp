/*
 * Gives a frameless window rounded corners and a thin rim, in one of two ways chosen at
 * construction. With a compositor the window is translucent, and the rim widget, lying over the
 * content, erases the corners as it paints. Without one, each resize cuts the window to a mask of
 * the same outline.
 */
#include "kit/RoundedWindow.h"

#include "kit/Canvas.h"
#include "platform/ClickMonitor.h"
#include "platform/DockWindow.h"

#include <QBitmap>

namespace pelorin {

RoundedWindow::RoundedWindow(Qt::WindowType type, double radius, int overhang)
    : Window(type | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_radius(radius),
      m_overhang(overhang),
      m_rim(Canvas{[this](QPainter& painter, const QRectF&) { paintRim(painter); }}.widget())
{
    setAttribute(Qt::WA_TranslucentBackground, hasCompositor());
    setAttribute(Qt::WA_QuitOnClose, false);
    m_rim->setParent(this);
    // The rim covers the whole window and would otherwise take the clicks meant for the content.
    m_rim->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void RoundedWindow::resizeEvent(QResizeEvent*)
{
    m_rim->setGeometry(rect());
    // Content added after the rim would lie above it and hide it.
    m_rim->raise();
    if (testAttribute(Qt::WA_TranslucentBackground))
        return;
    QImage shape(size(), QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    QPainter painter(&shape);
    Surface{Tint::black, m_radius}.paint(painter, outline());
    painter.end();
    // A mask pixel is either in or out, so these corners have no smooth edge.
    setMask(QBitmap::fromImage(shape.createAlphaMask()));
}

// Qt sends this before it maps the window, and merges the states that it finds with its own.
void RoundedWindow::showEvent(QShowEvent* event)
{
    // The native window must exist by now, and winId() creates it if needed.
    if (!event->spontaneous() && QGuiApplication::platformName() == "xcb")
        keepOffTaskbar(winId());
    Window::showEvent(event);
}

// The rim lies over the content, which may fill the corners.
void RoundedWindow::paintRim(QPainter& painter) const
{
    Surface{Tint::clear, m_radius, Tint::primary.opacity(0.22)}.paint(painter, outline());
    if (!testAttribute(Qt::WA_TranslucentBackground))
        return;
    QPainterPath corners;
    // The path's odd-even filling leaves out where the two shapes overlap, so just the corners
    // remain and DestinationOut clears them. With an overhang as large as the radius, the upper
    // corners fall above the window and its top stays square.
    corners.addRect(outline());
    corners.addRoundedRect(outline(), m_radius, m_radius);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    painter.fillPath(corners, Qt::black);
}

} // namespace pelorin
