#include "lookups/views/QuickLookupPanel.h"

#include "kit/Button.h"
#include "lookups/views/QuickLookupView.h"
#include "platform/X11Connection.h"

#include <QApplication>
#include <QScreen>

namespace pelorin {

namespace {

// Whether the window manager still names this window the active one, although the focus left it.
bool stillNamedActive(const QWidget& window)
{
    return QGuiApplication::platformName() == "xcb" && activeX11Window() == window.internalWinId();
}

} // namespace

QuickLookupPanel::QuickLookupPanel()
    : RoundedWindow(Qt::Tool, 18),
      m_view(new QuickLookupView([this] { hide(); })),
      m_screens(ScreenChanges::Area::available, [this] {
          if (isVisible())
              place(QGuiApplication::screenAt(geometry().center()));
      })
{
    setWindowTitle("Quick Lookup");
    setContent(m_view);
    addShortcut(this, cancelAction, [this] { hide(); });
    // Wide enough for the six tools of a host name, each with its key.
    fitToContent(760);
    constexpr int settling = 300;
    m_focusCheck.setSingleShot(true);
    m_focusCheck.setInterval(settling);
    QObject::connect(&m_focusCheck, &QTimer::timeout, this, [this] {
        if (!isVisible() || isActiveWindow() || QApplication::activePopupWidget())
            return;
        if (stillNamedActive(*this))
            activateX11Window(winId());
        else
            hide();
    });
}

QuickLookupPanel& QuickLookupPanel::shared()
{
    static auto* panel = new QuickLookupPanel;
    return *panel;
}

void QuickLookupPanel::show()
{
    m_focusCheck.stop();
    m_view->reset();
    place(QGuiApplication::screenAt(QCursor::pos()));
    bringForward();
}

void QuickLookupPanel::place(const QScreen* screen)
{
    const QRect area = (screen ? screen : QGuiApplication::primaryScreen())->availableGeometry();
    move(area.x() + (area.width() - width()) / 2, area.y() + qRound(0.28 * area.height()) - QuickLookupView::barHeight);
}

void QuickLookupPanel::toggle()
{
    isVisible() ? hide() : show();
}

bool QuickLookupPanel::event(QEvent* event)
{
    if (event->type() == QEvent::WindowDeactivate && !QApplication::activePopupWidget())
        lostFocus();
    return RoundedWindow::event(event);
}

// The panel closes when another window takes the focus. A window manager that falls back to no window after another
// one closed, such as Openbox on a busy machine, takes the focus away for a moment and still names the panel active:
// the panel then asks for the focus again, once the window manager has had time to name the window that took it.
void QuickLookupPanel::lostFocus()
{
    if (!isVisible())
        return;
    if (stillNamedActive(*this))
        m_focusCheck.start();
    else
        hide();
}

} // namespace pelorin
