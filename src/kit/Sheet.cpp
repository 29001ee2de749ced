/*
 * Covers a window with a dimmed layer that holds a title, a scrolling body and a row of buttons.
 * present() must run once the sheet is built: it notes the focus, shows the sheet and disables the
 * widgets beside it. dismiss() undoes this and retires the sheet, whether a button, Esc or the
 * hiding of the owner led to it.
 */
#include "kit/Sheet.h"

#include "kit/Button.h"
#include "kit/Text.h"

#include <QKeyEvent>

namespace pelorin {

Sheet::Sheet(QWidget* owner) : Box(StackLayout::Kind::overlay), m_owner(owner)
{
    setParent(owner->window());
    setSurface({Tint::black.opacity(0.35)});
    setFocusPolicy(Qt::ClickFocus);
    m_owner->installEventFilter(this);
}

void Sheet::present(int width, Value<QString> title, View body, const Views& buttons, const Views& leadingButtons)
{
    constexpr int roomAroundBody = 170;
    QWidget* window = parentWidget();
    // Must be read before setFocus() below moves the focus here.
    m_earlierFocus = window->focusWidget();
    View(this).accessibilityLabel(title, QAccessible::Dialog);
    Column content{
        Text{title, Font::title3.semibold()}.padding(20, 18, 20, 0),
        ScrollView{body.padding(20, 2)}.fitContent(window->height() - roomAroundBody),
        Row{leadingButtons + Views{Spacer{}} + buttons}.padding(20, 4, 20, 18),
    };
    stack().append(
        content.spacing(12).background(Surface{Tint::ground, 16, Tint::primary.opacity(0.18)}).width(width).widget());

    setGeometry(window->rect());
    window->installEventFilter(this);
    show();
    raise();
    setFocus();
    for (QWidget* sibling : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (sibling != this && sibling->isEnabled() && !sibling->isWindow() &&
            !sibling->testAttribute(Qt::WA_TransparentForMouseEvents)) {
            // Only widgets disabled here are noted, so one that was already disabled stays so
            // after dismiss(). A sheet opened over another disables that one too, and gives it
            // back.
            sibling->setEnabled(false);
            m_blocked.append(sibling);
        }
    }
}

void Sheet::dismiss()
{
    for (const QPointer<QWidget>& sibling : std::exchange(m_blocked, {})) {
        if (sibling)
            sibling->setEnabled(true);
    }
    // Comes after the siblings are enabled again, as a disabled widget cannot take the focus.
    if (QWidget* earlier = std::exchange(m_earlierFocus, nullptr))
        earlier->setFocus();
    retire(this);
}

bool Sheet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    else if (watched == m_owner && event->type() == QEvent::Hide && !event->spontaneous())
        dismiss();
    return false;
}

void Sheet::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        dismiss();
}

void confirm(QWidget* owner, const QString& title, const QString& message, const QString& actionTitle, Action action)
{
    auto* sheet = new Sheet(owner);
    const auto proceed = [sheet, action] {
        // The window is usable and has its focus back before the action runs.
        sheet->dismiss();
        action();
    };
    sheet->present(400, title, message.isEmpty() ? View() : Text{message, Font::body, Tint::secondary},
                   {Button{"Cancel", [sheet] { sheet->dismiss(); }},
                    Button{actionTitle, proceed, {.style = ButtonLook::Style::prominent, .tint = Tint::red}}});
}

} // namespace pelorin
