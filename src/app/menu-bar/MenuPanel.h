#pragma once

#include "kit/RoundedWindow.h"
#include "kit/Stacks.h"
#include "platform/ClickMonitor.h"
#include "platform/WorkspaceMonitor.h"

namespace pelorin {

// The top left corner of a panel that hangs from its item, or stands on it when that is in the lower half.
QPoint panelPosition(QRect anchor, QSize, QRect availableArea);

// The window of a drop-down panel. It asks to be closed, as a menu closes; its owner does so. Tab and the arrow keys go
// from reading to reading.
class MenuPanel : public RoundedWindow {
public:
    // byKey: Esc or Ctrl+W, after which the focus goes back where it was.
    enum class Dismissal { outsideClick, byKey, focusMoved, workspaceChanged, other };

    MenuPanel(View content, QRect anchor, std::function<void(Dismissal)> dismiss);

    // Once it is the active window, the first reading has the focus, as after the Tab key.
    void focusFirstReading();
    // Hangs from its item again, where that has moved, and fits the screen that the item is on now.
    void follow(QRect anchor);

private:
    bool event(QEvent*) override;
    void takeFocus();
    void moveFocus(bool forward);
    QRect availableArea() const;
    // The content scrolls where it would reach beyond the screen.
    int highestContent() const;
    void positionPanel();
    void checkClick();
    void checkFocus();
    void checkWorkspace();

    QRect m_anchor;
    ScrollView m_scroll;
    bool m_focusesFirstReading = false;
    std::function<void(Dismissal)> m_dismiss;
    ClickMonitor m_clicks{[this] { checkClick(); }};
    WorkspaceMonitor m_workspaces{[this] { checkWorkspace(); }};
};

} // namespace pelorin
