#pragma once

#include "kit/Accessibility.h"
#include "kit/Box.h"
#include "kit/Menu.h"
#include "kit/Value.h"

namespace pelorin {

// A widget on its way into a layout. Views are built once and then follow their Values; the stack that a view is put
// in owns it. A default View is nothing and is skipped.
//
// Modifiers read from the inside out: Text{"a"}.padding(8).background(...) paints behind the padding. Those of a
// subclass come first, since these return a plain View.
class View {
public:
    View() = default;
    View(QWidget* widget) : m_widget(widget) {}

    QWidget* widget() const { return m_widget; }

    View padding(int all) const { return padding(all, all); }
    View padding(int horizontal, int vertical) const { return padding(horizontal, vertical, horizontal, vertical); }
    View padding(int left, int top, int right, int bottom) const;

    View width(int) const;
    View height(int) const;
    View size(int width, int height) const { return this->width(width).height(height); }
    View minWidth(int) const;
    View minHeight(int) const;
    View maxWidth(int) const;
    // Takes a share of the free room.
    View fillWidth() const;
    View fillHeight() const;
    // Takes the free width and sits in it as told.
    View aligned(Align) const;

    View background(Value<Surface>) const;
    View background(Value<Tint> fill, double radius = 0) const;
    View glassCard(double radius = 18) const { return background(Surface::card(radius)); }

    View visible(Value<bool>) const;
    View enabled(Value<bool>) const;
    View help(Value<QString>) const;
    View accessibilityLabel(Value<QString>, QAccessible::Role = QAccessible::NoRole) const;

    // The whole view becomes a button, with this highlight under the pointer.
    View onTap(Action, Surface hover = {}) const;
    // A click copies the text, unless that is empty or "—". A value that is read beside a label, as in a row, is
    // named for assistive technology with the label, so that it is not read alone.
    View copyOnClick(Value<QString>, Value<QString> label = QString()) const;
    View contextMenu(MenuSource) const;
    // Tab reaches the view and a screen reader reads it by this name, although it does nothing: for a figure or a
    // finding that matters, such as a score or the state of a row, read with its label ("Score 87, grade B").
    View reachable(Value<QString> name) const;

protected:
    template <typename Widget>
    Widget& as() const
    {
        return *static_cast<Widget*>(m_widget);
    }

private:
    Box* wrapped() const;

    QWidget* m_widget = nullptr;
};

// Names the widget for assistive technology. While it has the focus the name holds still, so that a live figure is
// not read out at every change; the focus that comes back reads the newest.
void holdNameWhileFocused(QWidget*, Value<QString> name);

// How a value beside its label is named: "VPN / Proxy: Yes", or nothing without a label.
QString labelledValue(const QString& label, const QString& value);

// Reads out the text each time the function changes to one, once (see announce()). The function gives no text while
// there is nothing to tell, so that a tool is heard when it finishes or its state changes, not at every sample.
template <std::invocable Read>
void announceChanges(QWidget* owner, Read read)
{
    onChange(owner, std::move(read), [owner](const std::optional<QString>& text) {
        if (text)
            announce(owner, *text);
    });
}

} // namespace pelorin
