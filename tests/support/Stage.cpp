/*
 * Puts one view in a window, finds its controls by their accessible names and sends them input.
 * Reading and finding both rely on what assistive technology is given, so tests depend on the
 * names that a view gives its controls. The input helpers settle after acting, so that the next
 * check sees the result.
 */
#include "support/Stage.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

namespace pelorin {

namespace {

void collectCells(const QAbstractItemModel& model, QStringList& texts)
{
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int column = 0; column < model.columnCount(); ++column)
            texts.append(model.index(row, column).data(Qt::AccessibleTextRole).toString());
    }
}

// Goes depth first, a parent's name before those of its children. A hidden widget takes its whole
// subtree out, while an element without a widget is not checked for visibility.
void collect(QAccessibleInterface* element, QStringList& texts)
{
    const auto* widget = element ? qobject_cast<QWidget*>(element->object()) : nullptr;
    if (!element || (widget && !widget->isVisible()))
        return;
    if (const QString name = element->text(QAccessible::Name); !name.isEmpty())
        texts.append(name);
    // Without a screen reader attached, Qt does not keep the accessible cells of a table up to date.
    if (const auto* table = qobject_cast<const QAbstractItemView*>(widget))
        return collectCells(*table->model(), texts);
    for (int index = 0; index < element->childCount(); ++index)
        collect(element->child(index), texts);
}

template <typename Widget>
Widget* find(QWidget* root, const QString& name)
{
    settle();
    // A sheet's controls come before the disabled ones beneath it.
    QList<Widget*> candidates = root->findChildren<Widget*>();
    // The stable partition keeps the order of the tree among the enabled ones. Disabled controls
    // remain candidates, so a test can still look one up to check that it is disabled.
    std::ranges::stable_partition(candidates, &QWidget::isEnabled);
    for (Widget* widget : candidates) {
        if (widget->isVisible() && QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name) == name)
            return widget;
    }
    throw std::runtime_error(("There is no “" + name + "” among: " + shownTexts(root).join(" | ")).toStdString());
}

} // namespace

QStringList shownTexts(QWidget* widget)
{
    settle();
    QStringList texts;
    collect(QAccessible::queryAccessibleInterface(widget), texts);
    return texts;
}

QStringList Stage::notices()
{
    settle();
    QStringList texts;
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QAccessibleInterface* element = QAccessible::queryAccessibleInterface(child);
        if (child->isVisible() && element->role() == QAccessible::Notification)
            texts.append(element->text(QAccessible::Name));
    }
    return texts;
}

QAbstractButton* button(QWidget* root, const QString& name)
{
    return find<QAbstractButton>(root, name);
}

QLineEdit* field(QWidget* root, const QString& name)
{
    return find<QLineEdit>(root, name);
}

Stage::Stage(View content, QSize size)
{
    setContent(content);
    resize(size);
    bringForward();
    // Key presses need an active window, so a stage that does not become active within 30 seconds
    // fails the test here.
    EXPECT_TRUE(QTest::qWaitForWindowActive(this, 30000));
    settle();
}

bool Stage::waitForText(const QString& text, double timeout)
{
    if (waitUntil([&] { return shows(text); }, timeout))
        return true;
    std::cout << "Shown instead: " << texts().join(" | ") << '\n';
    return false;
}

void Stage::click(const QString& buttonName)
{
    QTest::mouseClick(button(this, buttonName), Qt::LeftButton);
    settle();
}

void Stage::type(const QString& fieldName, const QString& text)
{
    QLineEdit* editor = field(this, fieldName);
    editor->setFocus();
    // With everything selected, the insertion takes the place of the old text.
    editor->selectAll();
    editor->insert(text);
    settle();
}

void Stage::press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // Sent to the window rather than to a widget, so the key goes to whatever has the focus.
    QTest::keyClick(windowHandle(), key, modifiers);
    settle();
}

void Stage::choose(const QString& itemTitle)
{
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu) << "No menu is open.";
    const QList<QAction*> items = menu->findChildren<QAction*>();
    const auto item = std::ranges::find(items, itemTitle, &QAction::iconText);
    // Closes before the check, so that a missing title leaves no popup open for later steps.
    menu->close();
    ASSERT_NE(item, items.end()) << "The menu has no " << itemTitle;
    (*item)->trigger();
    settle();
}

} // namespace pelorin
