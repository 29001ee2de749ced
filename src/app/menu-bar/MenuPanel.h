#pragma once

#include "kit/RoundedWindow.h"
#include "platform/ClickMonitor.h"

namespace pelorin {

// The top left corner of a panel that hangs from its item, or stands on it when that is in the lower half.
QPoint panelPosition(QRect anchor, QSize, QRect availableArea);

// The window of a drop-down panel. It asks to be closed; its owner does so.
class MenuPanel : public RoundedWindow {
public:
    enum class Dismissal { outsideClick, other };

    MenuPanel(View content, QRect anchor, std::function<void(Dismissal)> dismiss);

private:
    bool event(QEvent*) override;
    QRect availableArea() const;
    void positionPanel();
    void checkClick();
    void checkFocus();

    QRect m_anchor;
    std::function<void(Dismissal)> m_dismiss;
    ClickMonitor m_clicks{[this] { checkClick(); }};
};

} // namespace pelorin
