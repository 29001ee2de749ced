/*
 * Tests the quick lookup from its floating panel to the tool it opens, and the recorder for its
 * shortcut. The view hands its request to the shared Navigator and calls back to be closed, which
 * lets the tests check both outcomes without opening a tool. Panel, Navigator and shortcut are
 * shared objects that outlive a test, so each test sets or restores the state it relies on.
 */
#include "kit/Navigator.h"
#include "lookups/QuickLookupHotKey.h"
#include "lookups/views/HotKeyRecorder.h"
#include "lookups/views/QuickLookupPanel.h"
#include "lookups/views/QuickLookupView.h"
#include "support/Stage.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

namespace pelorin {
namespace {

using testing::IsSupersetOf;

const QString prompt = "IP address or hostname";

// The signs of another system's modifier keys.
bool hasKeySigns(const QStringList& texts)
{
    return texts.join(' ').contains(QRegularExpression("[⌘⌥⌃⇧↩⎋]"));
}

TEST(QuickLookupPanel, FloatsCentredWithTheBottomOfItsFieldOverAQuarterDownAndComesBackEmpty)
{
    QuickLookupPanel& panel = QuickLookupPanel::shared();
    panel.show();
    QLineEdit* field = pelorin::field(&panel, prompt);
    // The window system grants focus later, and keys typed before that could miss the field.
    ASSERT_TRUE(waitUntil([&] { return panel.isActiveWindow() && field->hasFocus(); }));
    const QRect area = panel.screen()->availableGeometry();
    EXPECT_NEAR(panel.geometry().center().x(), area.center().x(), 1);
    // The field's lower edge lies 28% down the usable area: with a height of 1000 that is 280
    // below its top, give or take 1 for rounding.
    EXPECT_NEAR(panel.y() + QuickLookupView::barHeight - area.y(), 0.28 * area.height(), 1);

    QTest::keyClicks(field, "example.com");
    // The six tools of a host name fit without shortening their names or keys.
    EXPECT_LE(panel.findChild<QuickLookupView*>()->sizeHint().width(), panel.width());
    panel.toggle();
    EXPECT_FALSE(panel.isVisible());
    panel.show();
    // The panel is the same object as before, so the text typed earlier has to be cleared when it
    // is shown again.
    EXPECT_TRUE(waitUntil([&] { return field->text().isEmpty(); })) << field->text().toStdString();
    // Hides the shared panel so that it does not keep the focus in later tests.
    panel.toggle();
}

TEST(QuickLookupView, SendsTheNormalisedTextToTheChosenToolAndClosesOnlyThen)
{
    struct Case {
        QString typed;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::optional<std::pair<MacTool, QString>> opened;
    };
    // An address has four tools, so 4 opens one and 5 does nothing. The Meta key works as well as
    // Ctrl, and a name without a dot such as localhost opens nothing on Return.
    const QList<Case> cases{
        {" HTTPS://WWW.Example.com/path ", Qt::Key_Return, {}, {{MacTool::domain, "www.example.com"}}},
        {"https://203.0.113.10/status", Qt::Key_Return, {}, {{MacTool::ip, "203.0.113.10"}}},
        {"203.0.113.10", Qt::Key_4, Qt::ControlModifier, {{MacTool::ports, "203.0.113.10"}}},
        {"203.0.113.10", Qt::Key_5, Qt::ControlModifier, std::nullopt},
        {"example.com", Qt::Key_6, Qt::MetaModifier, {{MacTool::trace, "example.com"}}},
        {"localhost", Qt::Key_Return, {}, std::nullopt},
    };
    for (const auto& [typed, key, modifiers, opened] : cases) {
        // Cleared for each case; a request left from the previous one would pass for an answer to
        // this one.
        Navigator::shared().pending = std::nullopt;
        bool isClosed = false;
        Stage stage(new QuickLookupView([&isClosed] { isClosed = true; }));
        stage.type(prompt, typed);
        stage.press(key, modifiers);

        const auto request = Navigator::shared().pending.value();
        EXPECT_EQ(request ? std::optional(std::pair(request->tool, *request->query)) : std::nullopt, opened) << typed;
        // The view must close exactly when a tool was opened, so that refused text stays there to
        // be corrected.
        EXPECT_EQ(isClosed, opened.has_value()) << typed;
    }
}

TEST(QuickLookupView, NamesItsKeysAsTheDesktopWritesThem)
{
    Stage stage(new QuickLookupView([] {}));
    stage.type(prompt, "example.com");
    EXPECT_THAT(stage.texts(), IsSupersetOf({"Ctrl+1", "Ctrl+6", "Return opens Domain Checker  ·",
                                             "Ctrl+M Watch in Infra Monitor", "·  Esc to close"}));
    stage.type(prompt, "203.0.113.10");
    EXPECT_THAT(stage.texts(), IsSupersetOf({"Ctrl+4", "Return opens IP Checker  ·"}));
    EXPECT_FALSE(stage.shows("Ctrl+5") || hasKeySigns(stage.texts())) << stage.texts().join(' ').toStdString();
}

TEST(HotKeyRecorder, ShowsTheStoredShortcutInWordsAndOffersAResetOnlyForAnother)
{
    // A null value stands for no stored shortcut, which makes the recorder start from the default
    // whatever was saved before.
    const ScopedSetting stored("quickLookupHotKey", QJsonValue());
    Stage stage(new HotKeyRecorder);
    EXPECT_TRUE(stage.shows("Super+Alt+L") && !stage.shows("Reset"));
    EXPECT_FALSE(hasKeySigns({button(&stage, "Super+Alt+L")->toolTip()}));

    QuickLookupHotKey::shared().save({40, HotKeyCombo::control | HotKeyCombo::shift});
    // The recorder is already open when the shortcut is saved elsewhere, so it has to follow the
    // change by itself.
    ASSERT_TRUE(stage.waitForText("Ctrl+Shift+K"));
    EXPECT_FALSE(hasKeySigns(stage.texts()));
    stage.click("Reset");
    EXPECT_TRUE(stage.waitForText("Super+Alt+L"));
    // Checks the stored value as well as the label: a reset really brings back the default
    // combination.
    EXPECT_EQ(storedHotKeyCombo(), HotKeyCombo());
    EXPECT_FALSE(stage.shows("Reset"));
}

} // namespace
} // namespace pelorin
