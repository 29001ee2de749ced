#pragma once

#include "kit/View.h"

#include <QPointer>

namespace pelorin {

// A small panel that points at a view from below. Esc and a click outside close it, and it goes with its anchor.
class Popover : public QWidget {
public:
    Popover(QWidget* anchor, const QString& name, View content);

    void dismiss();

private:
    void place();
    bool event(QEvent*) override;
    bool eventFilter(QObject*, QEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void paintEvent(QPaintEvent*) override;

    QPointer<QWidget> m_anchor;
    QWidget* m_content;
    QPointer<QWidget> m_earlierFocus;
    int m_arrowX = 0;
};

} // namespace pelorin
