#include "kit/Kit.h"
#include "core/AppState.h"
#include "kit/FlagBadge.h"
#include "kit/Sheet.h"
#include "kit/Table.h"
#include "support/ManualClock.h"
#include "support/Stage.h"

#include <QClipboard>
#include <QTextDocument>
#include <QTreeView>

using namespace pelorin;

TEST(Kit, OutsideTextStaysLiteralAndCopies)
{
    const QString markup = "<b>x</b> &amp;";
    const View helped = Text{"helped"}.help(markup);
    Stage stage(Column{KVRows(QList<InfoRow>{{"Name", markup}, {"Nothing", noValue}}), helped});
    EXPECT_TRUE(stage.shows(markup));
    QTextDocument toolTip;
    toolTip.setHtml(helped.widget()->toolTip());
    EXPECT_EQ(toolTip.toPlainText(), markup);
    stage.click(markup);
    stage.click(noValue);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), markup);
}

TEST(Kit, AViewGoesBeforeItCanReadWhatIsGoneAndHiddenOnesRest)
{
    QProperty<std::optional<QString>> name{"Ada"};
    int reads = 0;
    Stage stage(When{[&] { return name.value().has_value(); },
                     [&] { return Text{[&] { return ++reads, name.value().value(); }}; }});
    stage.hide();
    name = "Grace";
    settle();
    EXPECT_EQ(reads, 1);
    stage.show();
    EXPECT_TRUE(stage.shows("Grace"));
    name = std::nullopt;
    EXPECT_FALSE(stage.shows("Grace"));
    EXPECT_EQ(reads, 2);
}

TEST(Kit, TabFollowsTheLayoutAndASheetKeepsTheKeyboard)
{
    QProperty<bool> hasMiddle;
    QProperty<QString> text;
    QStringList pressed;
    const auto named = [&](const QString& title) { return Button{title, [&, title] { pressed.append(title); }}; };
    Stage stage(Column{TextField{"First", text}, When{hasMiddle, [&] { return named("Middle"); }},
                       named("Last").shortcut(command(Qt::Key_K))});
    hasMiddle = true;
    stage.type("First", "typed");
    stage.press(Qt::Key_Tab);
    stage.press(Qt::Key_Space);
    stage.press(Qt::Key_K, Qt::MetaModifier);

    confirm(&stage, "Sure?", "It will be gone.", "Delete", [&] { pressed.append("Delete"); });
    stage.press(Qt::Key_K, Qt::ControlModifier);
    stage.press(Qt::Key_Escape);
    stage.press(Qt::Key_Space);
    EXPECT_THAT(pressed, testing::ElementsAre("Middle", "Last", "Middle"));
    EXPECT_EQ(text.value(), "typed");
}

TEST(Kit, ATablesSelectionFollowsItsRow)
{
    QProperty<QStringList> ids{QStringList{"a", "b"}};
    const Table table{{{"Name"}}, [&] {
                          QList<TableRow> rows;
                          for (const QString& id : ids.value())
                              rows.append({id, {{id}}});
                          return rows;
                      }};
    Stage stage(table);
    auto* view = static_cast<QTreeView*>(table.widget());
    view->setCurrentIndex(view->model()->index(1, 0));
    ids = QStringList{"b", "c", "a"};
    settle();
    EXPECT_EQ(view->selectionModel()->selectedRows().value(0).data(), "b");
}

TEST(Kit, AFailureBecomesTheOfflineHint)
{
    Stage stage(EmptyHint::failure("Can't ping", "No route", [] {}));
    EXPECT_TRUE(stage.shows("Can't ping"));
    AppState::shared().isOnline = false;
    EXPECT_THAT(stage.texts(), testing::IsSupersetOf<QString>({"You're offline", "Try Again"}));
    AppState::shared().isOnline = true;
}

TEST(Kit, TheToastStaysUntilAfterTheLatestCopy)
{
    ManualClock clock;
    CopyToast toast(clock);
    toast.show("one", "power");
    clock.advance(1);
    toast.show("two");
    clock.advance(1.3);
    EXPECT_EQ(toast.value.value(), "two");
    EXPECT_EQ(toast.symbol.value(), std::nullopt);
    clock.advance(0.1);
    EXPECT_EQ(toast.value.value(), std::nullopt);
}

TEST(Kit, EverySymbolDrawsAndFlagsAreBoosted)
{
    QStringList names = QDir(":/symbols").entryList();
    for (const MacTool tool : allTools())
        names.append(symbol(tool));
    for (const QString& name : names) {
        QImage blank(16, 16, QImage::Format_ARGB32_Premultiplied);
        blank.fill(Qt::transparent);
        QImage drawn = blank.copy();
        QPainter painter(&drawn);
        paintSymbol(painter, name, drawn.rect(), Tint::black);
        painter.end();
        EXPECT_NE(drawn, blank) << name;
    }
    const QImage france = FlagBadge::boostedImage(flagEmoji("fr"), 44, 30);
    EXPECT_NEAR(france.pixelColor(3, 15).hsvHueF(), 0.625, 0.01);
    EXPECT_EQ(france.pixelColor(22, 15), Qt::white);
    EXPECT_TRUE(FlagBadge::boostedImage("FR", 44, 30).isNull());
}
