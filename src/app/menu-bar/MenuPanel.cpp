#include "app/menu-bar/MenuPanel.h"

#include "core/AppState.h"
#include "kit/Button.h"
#include "kit/CopyToast.h"
#include "system/views/PanelKit.h"

#include <QScreen>

namespace pelorin {

namespace {

constexpr int gap = 6;

} // namespace

QPoint panelPosition(QRect anchor, QSize size, QRect availableArea)
{
    const QRect area = availableArea.adjusted(gap, gap, -gap, -gap);
    const int highest = area.top();
    const int lowest = area.bottom() + 1 - size.height();
    const int middle = anchor.center().y();
    // The edge of a bar that keeps its room is known exactly; the item's place in it may be a guess.
    const int y = middle < availableArea.top()      ? highest
                  : middle > availableArea.bottom() ? lowest
                  : middle < area.center().y()      ? anchor.bottom() + 1 + gap
                                                    : anchor.top() - gap - size.height();
    return {std::min(std::max(anchor.left(), area.left()), area.right() + 1 - size.width()),
            std::max(std::min(y, lowest), highest)};
}

MenuPanel::MenuPanel(View content, QRect anchor, std::function<void(Dismissal)> dismiss)
    : RoundedWindow(Qt::Tool, 16),
      m_anchor(anchor),
      m_scroll(content, Qt::ScrollBarAlwaysOff),
      m_dismiss(std::move(dismiss))
{
    const QWidget* view = content.widget();
    const int width = std::clamp(view->sizeHint().width(), view->minimumWidth(), view->maximumWidth());
    setWindowTitle("Pelorin Panel");
    setContent(m_scroll.fitContent(highestContent()));
    installCopyToastHost(this, Qt::TopEdge);
    addShortcut(this, cancelAction, [this] { m_dismiss(Dismissal::byKey); });
    addShortcut(this, command(Qt::Key_Comma), [] { AppState::shared().openSettings(); });
    addShortcut(this, command(Qt::Key_W), [this] { m_dismiss(Dismissal::byKey); });
    addShortcut(this, Shortcut{Qt::Key_Down}, [this] { moveFocus(true); });
    addShortcut(this, Shortcut{Qt::Key_Up}, [this] { moveFocus(false); });
    addShortcut(this, command(Qt::Key_Q), [] { AppState::shared().quitByKey(); });
    fitToContent(width);
    positionPanel();
}

void MenuPanel::focusFirstReading()
{
    m_focusesFirstReading = true;
    if (isActiveWindow())
        QTimer::singleShot(0, this, &MenuPanel::takeFocus);
}

// The buttons above the first reading come after it, Shift+Tab away.
void MenuPanel::takeFocus()
{
    if (!std::exchange(m_focusesFirstReading, false))
        return;
    for (int stops = 0; stops < 10; ++stops) {
        moveFocus(true);
        if (focusWidget() && focusWidget()->property(readingProperty).toBool())
            return;
    }
    if (QWidget* focus = focusWidget())
        focus->clearFocus();
    moveFocus(true);
}

// As the Tab key does, so that a list that scrolls brings the reading into sight.
void MenuPanel::moveFocus(bool forward)
{
    QWidget* focus = focusWidget() ? focusWidget() : this;
    QKeyEvent tab(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                  forward ? Qt::NoModifier : Qt::ShiftModifier);
    QCoreApplication::sendEvent(focus, &tab);
}

bool MenuPanel::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && m_focusesFirstReading)
        QTimer::singleShot(0, this, &MenuPanel::takeFocus);
    if (event->type() == QEvent::Close)
        m_dismiss(Dismissal::other);
    else if (event->type() == QEvent::Resize)
        positionPanel();
    else if (event->type() == QEvent::WindowDeactivate)
        QTimer::singleShot(0, this, &MenuPanel::checkFocus);
    return RoundedWindow::event(event);
}

QRect MenuPanel::availableArea() const
{
    const QScreen* screen = QGuiApplication::screenAt(m_anchor.center());
    return (screen ? screen : QGuiApplication::primaryScreen())->availableGeometry();
}

void MenuPanel::follow(QRect anchor)
{
    m_anchor = anchor;
    m_scroll.fitContent(highestContent());
    positionPanel();
}

int MenuPanel::highestContent() const
{
    const QRect area = availableArea();
    return area.height() - m_anchor.intersected(area).height() - 2 * gap;
}

void MenuPanel::positionPanel()
{
    move(panelPosition(m_anchor, size(), availableArea()));
}

void MenuPanel::checkClick()
{
    const QPoint pointer = QCursor::pos();
    if (!isVisible() || geometry().contains(pointer) || QApplication::activePopupWidget())
        return;
    const QWidget* target = QApplication::topLevelAt(pointer);
    if (!target || !target->property("isStatusBar").toBool())
        m_dismiss(Dismissal::outsideClick);
}

// A menu of the panel's own keeps it the active window.
void MenuPanel::checkFocus()
{
    if (!isVisible() || isActiveWindow() || QApplication::activePopupWidget())
        return;
    // Without a view of every click, the press on a tray's item that took the focus is known only by this.
    m_dismiss(m_clicks.seesEveryClick() ? Dismissal::focusMoved : Dismissal::outsideClick);
}

// The panel would stay behind on the workspace that was left.
void MenuPanel::checkWorkspace()
{
    if (isVisible())
        m_dismiss(Dismissal::workspaceChanged);
}

} // namespace pelorin
