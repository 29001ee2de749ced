#pragma once

#include "kit/Stacks.h"

#include <QPointer>

namespace pelorin {

// A dialog laid over its window, which takes no input meanwhile. Esc closes it. Subclass it to give it state.
class Sheet : public Box {
public:
    // It closes by itself when the owner is hidden or retired.
    explicit Sheet(QWidget* owner);

    // The body scrolls when the window is too low for it; the buttons stay below it.
    void present(int width, Value<QString> title, View body, const Views& buttons, const Views& leadingButtons = {});
    void dismiss();

private:
    bool eventFilter(QObject*, QEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void mousePressEvent(QMouseEvent*) override {}

    QWidget* m_owner;
    QList<QPointer<QWidget>> m_blocked;
    QPointer<QWidget> m_earlierFocus;
};

// Asks before something is lost.
void confirm(QWidget* owner, const QString& title, const QString& message, const QString& actionTitle, Action);

} // namespace pelorin
