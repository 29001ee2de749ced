/*
 * Builds the column of tools: a title row, a scrolling list and a Settings row. The list is one
 * widget that takes the keyboard focus, and its rows are checkable buttons that refuse it. Clicks
 * and keys alike just write the selection binding; an observer on each row reads the binding back
 * and updates the row's look, so there is one path however the choice was made. The order that the
 * arrow keys follow is recorded while the rows are built.
 */
#include "window/Sidebar.h"

#include "core/AppState.h"
#include "kit/Kit.h"

#include <QKeyEvent>
#include <QTimer>

namespace pelorin {

namespace {

struct Section {
    QString header;
    QList<MacTool> tools;
};

using enum MacTool;
const Section sections[] = {
    {"", {overview, monitor}},
    {"Network", {network, lan, speed}},
    {"Lookup", {ip, domain, whois, dns}},
    {"Diagnostics", {ping, trace, ports, subnet, socket}},
    {"This Computer", {device, location, security}},
};

constexpr Surface rowHover{{0x0D1B2540, 0x0DFFFFFF}, 8};

// One stop of the Tab key, inside which the arrow keys choose.
class ToolList : public Box {
public:
    explicit ToolList(Binding<MacTool> selection) : m_selection(std::move(selection))
    {
        setFocusPolicy(Qt::StrongFocus);
        View(this).accessibilityLabel("Tools", QAccessible::List);
        stack().setSpacing(1);
        for (const Section& section : sections) {
            if (!section.header.isEmpty())
                stack().append(
                    Text{section.header, Font::caption.semibold(), Tint::secondary}.padding(8, 12, 8, 3).widget());
            for (const MacTool tool : section.tools)
                stack().append(row(tool));
        }
    }

private:
    QWidget* row(MacTool tool)
    {
        // Filled as the constructor walks the sections, so it matches the order on screen and is
        // never empty, which first() and last() in keyPressEvent rely on.
        m_order.append(tool);
        const View content = SidebarRow(title(tool), symbol(tool), tint(tool)).padding(8, 4);
        // The cast is unchecked: it relies on onTap() giving a view whose widget is a Pressable.
        auto* button =
            static_cast<Pressable*>(content.onTap([this, tool] { m_selection.set(tool); }, rowHover).widget());
        button->setFocusPolicy(Qt::NoFocus);
        button->setCheckable(true);
        setAccessibleRole(button, QAccessible::ListItem);
        m_rows.append(button);
        // The look depends on both the selection and the way the focus arrived, so one observed
        // state reads both.
        const auto state = [this, tool] { return std::pair(m_selection.get() == tool, m_showsFocus.value()); };
        observe(button, state, [this, button](std::pair<bool, bool> state) {
            const auto [isSelected, showsFocus] = state;
            // Compared before setChecked(), after which the two would always agree. A change of
            // the focus border alone is thus not announced as a selection.
            const bool changes = button->isChecked() != isSelected;
            button->setChecked(isSelected);
            if (changes)
                announceSelection(button);
            button->setSurface(isSelected
                                   ? Surface{Tint::accent.opacity(0.17), 8, showsFocus ? Tint::accent : Tint::clear}
                                   : Surface{.radius = 8});
        });
        return button;
    }

    // The list keeps the keyboard focus, and tells assistive technology that its chosen row has it, as a list box does.
    void announceSelection(QWidget* row)
    {
        // The event names the state that changed, not its new value, so a row that loses the
        // selection sends the same one.
        QAccessible::State selected;
        selected.selected = true;
        QAccessibleStateChangeEvent change(row, selected);
        QAccessible::updateAccessibility(&change);
        // The row losing the selection comes through here too; without this test it could claim
        // the focus after the new row has.
        if (hasFocus() && static_cast<QAbstractButton*>(row)->isChecked()) {
            QAccessibleEvent focus(row, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        }
    }

    void focusInEvent(QFocusEvent* event) override
    {
        // The border is for keyboard users: a click, or the window becoming active again, gives
        // the focus without it.
        m_showsFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
        // Qt reports the list's own focus after this event; the chosen row follows it.
        QTimer::singleShot(0, this, [this] {
            for (QWidget* row : std::as_const(m_rows)) {
                if (hasFocus() && static_cast<QAbstractButton*>(row)->isChecked())
                    announceSelection(row);
            }
        });
    }
    void focusOutEvent(QFocusEvent*) override { m_showsFocus = false; }

    void keyPressEvent(QKeyEvent* event) override
    {
        // The ends don't wrap. With 17 tools, Down at index 16 asks for 17, which is out of range
        // and falls back to the last; Up at 0 asks for -1 and falls back to the first. A selection
        // missing from the list gives -1, and either arrow then leads to the first tool.
        const qsizetype current = m_order.indexOf(m_selection.get());
        switch (event->key()) {
        case Qt::Key_Up: return m_selection.set(m_order.value(current - 1, m_order.first()));
        case Qt::Key_Down: return m_selection.set(m_order.value(current + 1, m_order.last()));
        case Qt::Key_Home: return m_selection.set(m_order.first());
        case Qt::Key_End: return m_selection.set(m_order.last());
        // An ignored key goes on to the parent widget, so the list keeps to itself just the four
        // keys above.
        default: event->ignore();
        }
    }

    Binding<MacTool> m_selection;
    QList<MacTool> m_order;
    QList<QWidget*> m_rows;
    // A property rather than a plain bool, since the rows' observers read it to draw the border.
    QProperty<bool> m_showsFocus;
};

} // namespace

// The selection goes to the list alone. The Settings row has no selected state and opens its
// window through AppState.
View Sidebar(Binding<MacTool> selection, View menuButton)
{
    return Column{
        Row{AppIcon(26), Text{"Pelorin", Font::title3.semibold()}, Spacer{}, menuButton}
            .spacing(7)
            .padding(16, 0, 12, 0)
            .height(54),
        ScrollView{View(new ToolList(std::move(selection))).padding(10, 0), Qt::ScrollBarAlwaysOff},
        SidebarRow("Settings", "gearshape.fill", Tint::gray)
            .padding(8, 4)
            .onTap([] { AppState::shared().openSettings(); }, rowHover)
            .help("Settings (" + keysText(command(Qt::Key_Comma)) + ')')
            .padding(10, 6, 10, 10),
    }
        .spacing(0)
        .background(Tint::sidebar);
}

} // namespace pelorin
