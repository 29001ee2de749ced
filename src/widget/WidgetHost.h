#pragma once

#include "kit/Window.h"
#include "widget/TimelineRunner.h"

namespace pelorin {

// The frameless window that keeps the widget on the desktop. A click opens Pelorin, a drag moves it, and its context
// menu has the sizes. It remembers its size and place.
class WidgetHost : public Window {
public:
    WidgetHost();

private:
    void resizeTo(QSize);
    void place(QPoint topLeft);
    void keepOnScreen(QPoint topLeft);
    void rememberPlace() const;
    MenuItems menu();

    void showEvent(QShowEvent*) override;
    void moveEvent(QMoveEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

    TimelineRunner m_timeline;
    // Where the window was gripped, in its own coordinates.
    QPoint m_grip;
    bool m_isDragging = false;
    // The place last asked for, on the screen.
    QPoint m_place;
    bool m_hasAskedAgain = false;
};

} // namespace pelorin
