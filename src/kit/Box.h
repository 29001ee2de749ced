#pragma once

#include "kit/StackLayout.h"
#include "kit/Surface.h"

#include <QAbstractButton>
#include <QProperty>

namespace pelorin {

// A widget that stacks its children on a surface.
class Box : public QWidget {
public:
    explicit Box(StackLayout::Kind kind = StackLayout::Kind::column) { new StackLayout(this, kind); }

    StackLayout& stack() const { return *static_cast<StackLayout*>(layout()); }
    const Surface& surface() const { return m_surface; }
    void setSurface(const Surface&);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Surface m_surface;
};

// Makes its content a button for the mouse, the keyboard and assistive technology.
class Pressable : public QAbstractButton {
public:
    Pressable();

    StackLayout& stack() const { return *static_cast<StackLayout*>(layout()); }
    void setSurface(const Surface&);

    // Laid over the surface under the pointer, and twice while pressed.
    Tint hoverFill;
    QProperty<bool> isHovered;
    // Follows isEnabled(), which a look cannot observe: a parent may disable the button as well.
    QProperty<bool> isAvailable{true};
    // Off where another widget draws the ring around the button.
    bool paintsFocusRing = true;

protected:
    bool event(QEvent*) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent*) override;
    void paintEvent(QPaintEvent*) override;
    // Whoever owns the state sets the check mark.
    void nextCheckState() override {}
    bool showsFocus() const { return hasFocus() && m_isKeyboardFocus; }

private:
    Surface m_surface;
    // A click gives a button no focus, so the first focus that it gets comes from the keyboard, a screen reader or the
    // page, and Return presses it, as a screen reader that names it a push button promises. A click elsewhere ends
    // the keyboard's turn.
    bool m_isKeyboardFocus = true;
};

// Return or Enter, without a modifier other than the keypad's.
bool isReturn(const QKeyEvent&);

// A painter for a widget's paint event: antialiased, and faint while the widget is disabled.
void preparePainter(QPainter&, const QWidget&);

} // namespace pelorin
