/*
 * Drives small windows through key presses, clicks and focus calls, then checks which widget has
 * the focus and what its accessibility interface reports. A test builds its views in a Stage,
 * often from QProperty values that the views read and their actions write. Those values, like the
 * lists and counters that actions fill, are declared before the Stage, because the closures hold
 * them by reference and must not outlive them. Where views are replaced or names updated after a
 * change, settle() runs between the change and the check.
 */
#include "kit/Kit.h"
#include "kit/Sheet.h"
#include "kit/Table.h"
#include "support/Stage.h"

#include <QAccessible>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTreeView>

using namespace pelorin;

// Qt would hand the focus of a view that goes to the next control in the window, wrapping round to its first.
TEST(Focus, AReplacedViewHandsTheFocusToWhatReplacesIt)
{
    QProperty<int> step;
    QProperty<QString> host;
    // "Menu" is the first control of the window and "Host" the first of the inner Column, so where
    // the focus lands tells wrapping round the window from going to the nearest enclosing view.
    Stage stage(Column{
        Button{"Menu", [] {}},
        Column{
            TextField{"Host", host},
            Switch{[&] { return step.value(); },
                   [&](int shown) -> View {
                       // The action replaces the very button that is being pressed: step goes from
                       // 0 to 1 while "example.com" has the focus, and "Stop" takes it on to 2,
                       // where no control is left.
                       if (shown == 0)
                           return Button{"example.com", [&] { step = 1; }};
                       if (shown == 1)
                           return Column{Text{"Looking up…"}, Button{"Stop", [&] { step = 2; }}};
                       return Text{"Nothing to focus here"};
                   }},
        },
    });
    button(&stage, "example.com")->setFocus(Qt::TabFocusReason);
    stage.press(Qt::Key_Space);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), button(&stage, "Stop"));
    // Without a control of its own, the first of the nearest enclosing view is next.
    stage.press(Qt::Key_Space);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), field(&stage, "Host"));
}

TEST(Focus, ACopyableValueIsReadWithItsLabel)
{
    Stage stage(KVRows(QList<InfoRow>{{"VPN / Proxy", "Yes"}, {"Class", "C"}}));
    // The button is looked up by its whole label, title and value joined by a colon, so the lookup
    // already depends on the label.
    const auto named = [&](const QString& name) {
        const QAccessibleInterface* value = QAccessible::queryAccessibleInterface(button(&stage, name));
        return std::pair(value->text(QAccessible::Name), value->text(QAccessible::Description));
    };
    EXPECT_EQ(named("VPN / Proxy: Yes"), std::pair(QString("VPN / Proxy: Yes"), QString("Copies Yes")));
    EXPECT_EQ(named("Class: C").first, "Class: C");
}

TEST(Focus, AMenuOfChoicesOpensAtTheCurrentOneAndCtrlFFindsTheFilter)
{
    QProperty<QString> record{"MX"};
    QProperty<QString> filter;
    // "MX" is the second of three so that the start shows: one Down from it reaches "TXT", while a
    // menu opened at "A" would end on "MX".
    const QList<std::pair<QString, Value<QString>>> types{{"A", "A"}, {"MX", "MX"}, {"TXT", "TXT"}};
    Stage stage(Column{Picker(choices(Binding<QString>(record), types)), TextField{"Filter", filter}.findsOnPage()});
    stage.click("MX");
    // The cast gives null when no popup is open or it is not a menu, so the assertion has to come
    // before the first use.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    ASSERT_TRUE(menu->activeAction());
    EXPECT_EQ(menu->activeAction()->text(), "MX");
    stage.press(Qt::Key_Down);
    stage.press(Qt::Key_Return);
    EXPECT_EQ(record.value(), "TXT");

    stage.press(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), field(&stage, "Filter"));
}

TEST(Focus, AResultIsToldEachTimeItComes)
{
    QProperty<std::optional<QString>> result;
    Stage stage(Text{"Ping"});
    announceChanges(&stage, [&] { return result.value(); });
    result = "3 open of 76";
    EXPECT_EQ(stage.notice(), "3 open of 76");
    // A different notice in between keeps the last check honest: without it, "3 open of 76" could
    // simply be left over from the first time.
    announce(&stage, "Copied 22");
    EXPECT_EQ(stage.notice(), "Copied 22");
    // Nothing is said while there is nothing to tell, and the result is told again when it comes again.
    result = std::nullopt;
    EXPECT_EQ(stage.notice(), "Copied 22");
    result = "3 open of 76";
    EXPECT_EQ(stage.notice(), "3 open of 76");
    // The notice stays in the tree for a while, as a toast does on the screen.
    EXPECT_TRUE(stage.shows("3 open of 76"));
}

TEST(Focus, AFigureIsReachedByTabAndHoldsItsNameWhileItHasTheFocus)
{
    QProperty<int> score{87};
    Stage stage(Column{
        Button{"Check", [] {}},
        Text{[&] { return QString::number(score); }}.reachable([&] { return "Score " + QString::number(score); }),
    });
    // The interface is asked for afresh at each call, and some widget must have the focus by then,
    // as the result is used unchecked.
    const auto focusedName = [] {
        return QAccessible::queryAccessibleInterface(QApplication::focusWidget())->text(QAccessible::Name);
    };
    button(&stage, "Check")->setFocus(Qt::TabFocusReason);
    stage.press(Qt::Key_Tab);
    EXPECT_EQ(focusedName(), "Score 87");
    // The settling gives an update its chance to arrive, so that an unchanged "Score 87" means the
    // name was held and not merely late.
    score = 90;
    settle();
    EXPECT_EQ(focusedName(), "Score 87");
    // Moving to "Check" and back ends the hold, and the name is then read from the current score,
    // 90.
    stage.press(Qt::Key_Backtab);
    stage.press(Qt::Key_Tab);
    EXPECT_EQ(focusedName(), "Score 90");
}

// The order of the events that a screen reader hears, and a name typed straight after Tab, are for the scenarios to
// prove; here the text is still selected.
TEST(Focus, TabSelectsAFieldsTextOnceTheFieldHasTheFocus)
{
    QProperty<QString> host;
    QProperty<QString> port{"443"};
    Stage stage(Column{Button{"Before", [] {}}, TextField{"Host", host}, TextField{"Port", port}});
    button(&stage, "Before")->setFocus(Qt::TabFocusReason);
    stage.press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), field(&stage, "Host"));
    stage.press(Qt::Key_Tab);
    EXPECT_EQ(field(&stage, "Port")->selectedText(), "443");
    // Typing replaces the selection. Had the cursor only stood at the end of "443", the value
    // would now be "4435".
    stage.press(Qt::Key_5);
    EXPECT_EQ(port.value(), "5");
}

TEST(Focus, LeftOnATreeRowInsideAnotherGoesToThatRow)
{
    using Disclosure = TableRow::Disclosure;
    QProperty<bool> isOpen;
    // The closure reads isOpen, so a toggle changes the list itself: "a1", one level deeper,
    // exists only while "a" is expanded.
    Table table{{{"Name"}}, [&] {
                    QList<TableRow> rows{{"a", {{"a"}}, 0, isOpen ? Disclosure::expanded : Disclosure::collapsed}};
                    if (isOpen)
                        rows.append({"a1", {{"a1"}}, 1});
                    rows.append({"b", {{"b"}}, 0, Disclosure::collapsed});
                    return rows;
                }};
    // The id is ignored because only "a" is toggled here; toggling "b" would flip the same flag.
    table.onToggle([&](const QString&) { isOpen = !isOpen.value(); });
    Stage stage(table);
    // The cast is unchecked and relies on Table building its widget as a QTreeView.
    auto* view = static_cast<QTreeView*>(table.widget());
    view->setFocus(Qt::TabFocusReason);
    view->setCurrentIndex(view->model()->index(0, 0));
    const auto current = [&] { return view->currentIndex().data().toString(); };

    // On the collapsed "a", Right calls the toggle handler, which puts "a1" directly below it for
    // the next Down.
    stage.press(Qt::Key_Right);
    EXPECT_TRUE(isOpen.value());
    stage.press(Qt::Key_Down);
    EXPECT_EQ(current(), "a1");
    // Left has two meanings in turn: from "a1" it only moves to the enclosing "a", which stays
    // open, and on the expanded "a" it collapses the row.
    stage.press(Qt::Key_Left);
    EXPECT_EQ(current(), "a");
    EXPECT_TRUE(isOpen.value());
    stage.press(Qt::Key_Left);
    EXPECT_FALSE(isOpen.value());
    // The top rows have nowhere to go.
    stage.press(Qt::Key_Left);
    EXPECT_EQ(current(), "a");
}

TEST(Focus, AMenuOpensAtItsFirstItemWhoseKeysAreItsKeyBinding)
{
    QStringList chosen;
    // The title is captured by copy, since the parameter it refers to is gone by the time the
    // action runs; the list is captured by reference so that the test sees what was chosen.
    const auto item = [&](const QString& title, const QString& keys, bool isEnabled = true) {
        return MenuItem{
            .title = title, .action = [&, title] { chosen.append(title); }, .isEnabled = isEnabled, .keysText = keys};
    };
    Stage stage(MenuButton("Menu", {}, [&] {
        // The first item is disabled, so opening at the first usable item differs from opening at
        // the first entry.
        return MenuItems{item("Unavailable", {}, false), item("Trace Again", "Ctrl+R"),
                         item("Quick Lookup…", "Super+Alt+L")};
    }));
    stage.click("Menu");
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    ASSERT_TRUE(menu->activeAction());
    EXPECT_EQ(menu->activeAction()->text(), "Trace Again");
    // Children count from zero and include the disabled item, which makes "Trace Again" number 1.
    QAccessibleInterface* again = QAccessible::queryAccessibleInterface(menu)->child(1);
    EXPECT_EQ(again->text(QAccessible::Name), "Trace Again");
    EXPECT_EQ(again->text(QAccessible::Accelerator), "Ctrl+R");
    stage.press(Qt::Key_Return);
    EXPECT_EQ(chosen, QStringList{"Trace Again"});
}

TEST(Focus, AButtonReachedByTabTakesReturnAgainWhenASheetGivesTheFocusBack)
{
    int presses = 0;
    QProperty<QString> note;
    Stage stage(Column{Button{"First", [] {}}, Button{"Actions", [&] { ++presses; }}, TextField{"Note", note}});
    QAbstractButton* actions = button(&stage, "Actions");
    button(&stage, "First")->setFocus(Qt::TabFocusReason);
    stage.press(Qt::Key_Tab);
    stage.press(Qt::Key_Return);
    // The sheet takes the focus and Escape closes it without running "Delete". The focus it
    // returns still counts as the keyboard's, so the next Return makes the second press.
    confirm(&stage, "Sure?", {}, "Delete", [] {});
    stage.press(Qt::Key_Escape);
    ASSERT_EQ(QApplication::focusWidget(), actions);
    stage.press(Qt::Key_Return);
    EXPECT_EQ(presses, 2);

    // After a click elsewhere, focus that the program gives it is not the keyboard's.
    QTest::mouseClick(field(&stage, "Note"), Qt::LeftButton);
    // Without an argument, setFocus gives the reason as "other" rather than Tab. Return then
    // leaves the count at 2, although the same button has the focus.
    actions->setFocus();
    stage.press(Qt::Key_Return);
    EXPECT_EQ(presses, 2);
}

TEST(Focus, ReturnOpensTheMenuOfAButtonThatTheProgramOrAScreenReaderFocused)
{
    QProperty<QString> note;
    Stage stage(Column{TextField{"Note", note}, MenuButton("Wake on LAN", {}, [] {
                           return MenuItems{{.title = "Wake by MAC Address…", .action = [] {}}};
                       })});
    // Here too the focus comes without a keyboard reason, yet Return must work: a menu button
    // differs in this from the plain button in the test before.
    button(&stage, "Wake on LAN")->setFocus();
    stage.press(Qt::Key_Return);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    menu->close();
}

// Orca joins the runs of attributes it is given and reads the text of the joined run: runs that stop short of the end
// lose the last character, as "server.tes".
TEST(Focus, AFieldsTextIsReadToItsLastCharacter)
{
    QProperty<QString> host{"server.test"};
    Stage stage(Column{Button{"Before", [] {}}, TextField{"Host or IP address", host}});
    QLineEdit* editor = field(&stage, "Host or IP address");
    button(&stage, "Before")->setFocus(Qt::TabFocusReason);
    stage.press(Qt::Key_Tab);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(editor);
    QAccessibleTextInterface* text = accessible->textInterface();
    ASSERT_TRUE(text);
    // Returns the start and end offsets of the run around a character, and checks on the way that
    // the run carries no attributes.
    const auto run = [&](int offset) {
        std::pair<int, int> run;
        EXPECT_EQ(text->attributes(offset, &run.first, &run.second), "");
        return run;
    };
    // The end is exclusive: "server.test" has 11 characters, so the first (0) and the last (10)
    // must both report the run from 0 to 11.
    EXPECT_EQ(run(0), std::pair(0, 11));
    EXPECT_EQ(run(10), std::pair(0, 11));
    EXPECT_EQ(text->text(0, text->characterCount()), "server.test");
    std::pair<int, int> selected;
    text->selection(0, &selected.first, &selected.second);
    EXPECT_EQ(selected, std::pair(0, 11));
    EXPECT_EQ(text->cursorPosition(), 11);
    // Still read as the field it is.
    EXPECT_EQ(accessible->role(), QAccessible::EditableText);
    EXPECT_EQ(accessible->text(QAccessible::Description), "Host or IP address");
    EXPECT_TRUE(accessible->state().editable && accessible->state().focused && accessible->state().selectableText);
    ASSERT_TRUE(accessible->editableTextInterface());

    // With no text the run must be empty, not reach past the end.
    host = "";
    settle();
    EXPECT_EQ(run(0), std::pair(0, 0));
}

// A text wider than its field is scrolled; a screen reader that shows where a character is must find it there.
TEST(Focus, AScrolledFieldPlacesItsCharactersWhereTheyAreDrawn)
{
    QProperty<QString> host{"a-host-name-longer-than-its-field.example.com"};
    Stage stage(Row{TextField{"Host", host}.width(80), Spacer()});
    QLineEdit* editor = field(&stage, "Host");
    editor->setFocus(Qt::TabFocusReason);
    // Moves the cursor to the end without selecting, which scrolls the last character into sight
    // and the first ones out of it.
    editor->end(false);
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(editor)->textInterface();
    const int last = text->characterCount() - 1;
    // The rectangle is in screen coordinates, hence the mapping of the editor's own area before
    // the two are compared.
    const QRect rect = text->characterRect(last);
    EXPECT_TRUE(QRect(editor->mapToGlobal(QPoint()), editor->size()).contains(rect.center()));
    // One pixel inside the left edge keeps the point off the border with the character before, so
    // the way back must give the same offset.
    EXPECT_EQ(text->offsetAtPoint(QPoint(rect.left() + 1, rect.center().y())), last);
}

// Return presses the button that shows the focus; in a field it is the default button's. A button that is busy for a
// moment after its press keeps the focus.
TEST(Focus, ReturnPressesTheFocusedButtonOfASheetAndTheDefaultOneElsewhere)
{
    QStringList pressed;
    QProperty<QString> name{"office"};
    QProperty<bool> isTesting;
    Stage stage(Button{"Open", [] {}});
    auto* sheet = new Sheet(&stage);
    // "Test" disables itself through isTesting as soon as it is pressed, and "Add" is the default
    // button through its shortcut.
    sheet->present(400, "New", TextField{"Name", name},
                   {Button{"Cancel", [&] { pressed.append("Cancel"); }},
                    Button{"Test",
                           [&] {
                               pressed.append("Test");
                               isTesting = true;
                           }}
                        .enabled([&] { return !isTesting.value(); }),
                    Button{"Add", [&] { pressed.append("Add"); }, prominent}.shortcut(defaultAction)});
    settle();
    QLineEdit* editor = field(&stage, "Name");
    editor->setFocus(Qt::TabFocusReason);
    stage.press(Qt::Key_Return);
    EXPECT_EQ(pressed, QStringList{"Add"});

    const struct {
        Qt::Key key;
        const char* button;
    } presses[] = {{Qt::Key_Return, "Cancel"},
                   {Qt::Key_Enter, "Cancel"},
                   {Qt::Key_Space, "Cancel"},
                   {Qt::Key_Return, "Test"},
                   {Qt::Key_Space, "Test"}};
    // Inside the loop, name is the title of the button to press and hides the property of the same
    // name.
    for (const auto& [key, name] : presses) {
        SCOPED_TRACE(name);
        pressed.clear();
        // The round before may have left "Test" disabled. Tab passes over disabled buttons, so
        // without the reset and the settling the walk below would never reach it and never end.
        isTesting = false;
        settle();
        editor->setFocus(Qt::TabFocusReason);
        while (QApplication::focusWidget() != button(&stage, name))
            stage.press(Qt::Key_Tab);
        stage.press(key);
        settle();
        // Exactly one entry is expected: the focused button is pressed, and "Add" is not pressed
        // along with it.
        EXPECT_EQ(pressed, QStringList{name});
        EXPECT_EQ(QApplication::focusWidget(), button(&stage, name));
    }
    // Busy, the button still holds the focus, and Tab goes on from it.
    EXPECT_FALSE(button(&stage, "Test")->isEnabled());
    stage.press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), button(&stage, "Add"));
}
