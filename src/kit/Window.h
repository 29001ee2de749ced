#pragma once

#include "kit/View.h"

namespace pelorin {

// Only under X11, or Xwayland, may windows place themselves. Before the QApplication is made.
void preferX11();

// The base of every top-level window: the ground colour, and a tab order that follows the layout.
class Window : public Box {
public:
    explicit Window(Qt::WindowFlags = Qt::Window);

    void setContent(View);
    // Gives the window this width and keeps it as high as its content.
    void fitToContent(int width);
    // Shows the window, restores it if it is minimised, and asks for the focus.
    void bringForward();

protected:
    bool event(QEvent*) override;
    bool focusNextPrevChild(bool next) override;

private:
    bool m_fitsContent = false;
    bool m_wantsFocus = false;
};

} // namespace pelorin
