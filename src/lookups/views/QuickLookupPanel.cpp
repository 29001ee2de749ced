#include "lookups/views/QuickLookupPanel.h"

#include "kit/Button.h"
#include "lookups/views/QuickLookupView.h"

#include <QApplication>
#include <QScreen>

namespace pelorin {

QuickLookupPanel::QuickLookupPanel() : RoundedWindow(Qt::Tool, 18), m_view(new QuickLookupView([this] { hide(); }))
{
    setWindowTitle("Quick Lookup");
    setContent(m_view);
    addShortcut(this, cancelAction, [this] { hide(); });
    // Wide enough for the six tools of a host name, each with its key.
    fitToContent(760);
}

QuickLookupPanel& QuickLookupPanel::shared()
{
    static auto* panel = new QuickLookupPanel;
    return *panel;
}

void QuickLookupPanel::show()
{
    m_view->reset();
    const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    const QRect area = (screen ? screen : QGuiApplication::primaryScreen())->availableGeometry();
    move(area.x() + (area.width() - width()) / 2, area.y() + qRound(0.28 * area.height()) - QuickLookupView::barHeight);
    bringForward();
}

void QuickLookupPanel::toggle()
{
    isVisible() ? hide() : show();
}

bool QuickLookupPanel::event(QEvent* event)
{
    if (event->type() == QEvent::WindowDeactivate && !QApplication::activePopupWidget())
        hide();
    return RoundedWindow::event(event);
}

} // namespace pelorin
