#pragma once

#include "kit/Window.h"

namespace pelorin {

// A frameless window above all others that belongs to a panel, so it stays out of the task bar and the pager. Its
// corners are smooth under a compositor and cut out without one.
class RoundedWindow : public Window {
public:
    // With an overhang, the outline starts that far above the window, which then seems to hang from the screen's edge.
    RoundedWindow(Qt::WindowType, double radius, int overhang = 0);

protected:
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;

private:
    QRectF outline() const { return rect().adjusted(0, -m_overhang, 0, 0); }
    void paintRim(QPainter&) const;

    double m_radius;
    int m_overhang;
    QWidget* m_rim;
};

} // namespace pelorin
