#include "kit/Navigator.h"
#include "lookups/views/QuickLookupPanel.h"
#include "lookups/views/QuickLookupView.h"
#include "support/Stage.h"

#include <QLineEdit>
#include <QScreen>
#include <QTest>

namespace pelorin {
namespace {

const QString prompt = "IP address or hostname";

TEST(QuickLookupPanel, FloatsCentredWithTheBottomOfItsFieldOverAQuarterDownAndComesBackEmpty)
{
    QuickLookupPanel& panel = QuickLookupPanel::shared();
    panel.show();
    QLineEdit* field = pelorin::field(&panel, prompt);
    ASSERT_TRUE(waitUntil([&] { return panel.isActiveWindow() && field->hasFocus(); }));
    const QRect area = panel.screen()->availableGeometry();
    EXPECT_NEAR(panel.geometry().center().x(), area.center().x(), 1);
    EXPECT_NEAR(panel.y() + QuickLookupView::barHeight - area.y(), 0.28 * area.height(), 1);

    QTest::keyClicks(field, "example.com");
    panel.toggle();
    EXPECT_FALSE(panel.isVisible());
    panel.show();
    EXPECT_TRUE(waitUntil([&] { return field->text().isEmpty(); })) << field->text().toStdString();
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
    const QList<Case> cases{
        {" HTTPS://WWW.Example.com/path ", Qt::Key_Return, {}, {{MacTool::domain, "www.example.com"}}},
        {"https://203.0.113.10/status", Qt::Key_Return, {}, {{MacTool::ip, "203.0.113.10"}}},
        {"203.0.113.10", Qt::Key_4, Qt::ControlModifier, {{MacTool::ports, "203.0.113.10"}}},
        {"203.0.113.10", Qt::Key_5, Qt::ControlModifier, std::nullopt},
        {"example.com", Qt::Key_6, Qt::MetaModifier, {{MacTool::trace, "example.com"}}},
        {"localhost", Qt::Key_Return, {}, std::nullopt},
    };
    for (const auto& [typed, key, modifiers, opened] : cases) {
        Navigator::shared().pending = std::nullopt;
        bool isClosed = false;
        Stage stage(new QuickLookupView([&isClosed] { isClosed = true; }));
        stage.type(prompt, typed);
        stage.press(key, modifiers);

        const auto request = Navigator::shared().pending.value();
        EXPECT_EQ(request ? std::optional(std::pair(request->tool, *request->query)) : std::nullopt, opened) << typed;
        EXPECT_EQ(isClosed, opened.has_value()) << typed;
    }
}

} // namespace
} // namespace pelorin
