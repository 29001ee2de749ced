/*
 * Checks how the kit's views draw, answer to keys and copy, along with its helpers for menus,
 * flags, rows and tools. Views are mostly shown in a Stage and judged by their texts, their
 * accessible descriptions or grabbed pixels, while helpers are called directly against tables of
 * cases. Clipboard, appearance, online state, pending request and the shared toast belong to the
 * whole process, so tests that change the appearance, the online state or the pending request set
 * them back at the end.
 */
#include "kit/Kit.h"
#include "core/AppState.h"
#include "kit/FlagBadge.h"
#include "kit/SelectableText.h"
#include "kit/Sheet.h"
#include "kit/Table.h"
#include "kit/Theme.h"
#include "support/ManualClock.h"
#include "support/Stage.h"

#include <QClipboard>
#include <QHeaderView>
#include <QTextDocument>
#include <QTreeView>

using namespace pelorin;

TEST(Kit, OutsideTextStaysLiteralAndCopies)
{
    // Holds both a tag and an entity, so any step that took it for rich text would visibly change
    // it.
    const QString markup = "<b>x</b> &amp;";
    const View helped = Text{"helped"}.help(markup);
    Stage stage(Column{KVRows(QList<InfoRow>{{"Name", markup}, {"Nothing", noValue}}), helped});
    EXPECT_TRUE(stage.shows(markup));
    // The tooltip is parsed as HTML here, and gives back the original characters only if they were
    // escaped exactly once.
    QTextDocument toolTip;
    toolTip.setHtml(helped.widget()->toolTip());
    EXPECT_EQ(toolTip.toPlainText(), markup);
    stage.click("Name: " + markup);
    // Clicked after the row with a value: the clipboard must still hold the markup, so a row
    // without a value copies nothing.
    stage.click("Nothing: " + noValue);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), markup);
}

TEST(Kit, SelectableTextDrawsWhatWouldHideOrTurnItsCharactersAsDots)
{
    // Each text is drawn in a stage of its own at the same width, which lets whole images be
    // compared.
    const auto drawn = [](const QString& text) {
        Stage stage(SelectableText(text, Font::callout.monospaced(), Tint::primary).width(300));
        settle();
        return stage.grab().toImage();
    };
    // Two dots, because each text below carries two invisible characters: the one under test after
    // "nul" and a closing U+202C at the end.
    const QImage dotted = drawn("nul·evil·");
    // The overrides, embeddings and isolates of direction, and an invisible space.
    for (const char16_t format : {u'\u202E', u'\u202B', u'\u202D', u'\u2067', u'\u2068', u'\u200B'})
        EXPECT_EQ(drawn(QString("nul") + QChar(format) + "evil" + QChar(u'\u202C')), dotted) << int(format);
}

TEST(Kit, AViewGoesBeforeItCanReadWhatIsGoneAndHiddenOnesRest)
{
    QProperty<std::optional<QString>> name{"Ada"};
    int reads = 0;
    // The inner closure calls value() on the optional, which throws when it is empty. The When
    // must therefore drop the Text before the Text reads again.
    Stage stage(When{[&] { return name.value().has_value(); },
                     [&] { return Text{[&] { return ++reads, name.value().value(); }}; }});
    // While hidden, the change to "Grace" causes no reading, and the count stays at 1 from "Ada".
    stage.hide();
    name = "Grace";
    settle();
    EXPECT_EQ(reads, 1);
    stage.show();
    EXPECT_TRUE(stage.shows("Grace"));
    name = std::nullopt;
    EXPECT_FALSE(stage.shows("Grace"));
    // One reading for "Ada" and one for "Grace" after showing again; the view was gone before the
    // empty value could be read.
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
    // "Middle" is created after "Last" but laid out before it, so Tab from "First" shows whether
    // the order follows the layout or the creation.
    hasMiddle = true;
    stage.type("First", "typed");
    stage.press(Qt::Key_Tab);
    stage.press(Qt::Key_Space);
    // The shortcut answers to the Meta key as well as to Ctrl, and adds "Last" to the list.
    stage.press(Qt::Key_K, Qt::MetaModifier);

    confirm(&stage, "Sure?", "It will be gone.", "Delete", [&] { pressed.append("Delete"); });
    // The same shortcut adds nothing while the sheet is open. After Escape the focus is back on
    // "Middle", so Space adds it a second time.
    stage.press(Qt::Key_K, Qt::ControlModifier);
    stage.press(Qt::Key_Escape);
    stage.press(Qt::Key_Space);
    EXPECT_THAT(pressed, testing::ElementsAre("Middle", "Last", "Middle"));
    EXPECT_EQ(text.value(), "typed");
}

TEST(Kit, KeysAreWrittenAsTheDesktopWritesThem)
{
    // Modifiers are written in a fixed order, whatever order they were combined in: Shift with
    // Ctrl still gives "Ctrl+Shift+K". A shortcut without keys gives an empty text.
    const std::pair<Shortcut, const char*> cases[] = {
        {command(Qt::Key_R), "Ctrl+R"},
        {command(Qt::Key_Return), "Ctrl+Return"},
        {command(Qt::Key_Period), "Ctrl+."},
        {command(Qt::Key_Comma), "Ctrl+,"},
        {{QKeyCombination(Qt::MetaModifier | Qt::AltModifier, Qt::Key_L)}, "Super+Alt+L"},
        {{QKeyCombination(Qt::ShiftModifier | Qt::ControlModifier, Qt::Key_K)}, "Ctrl+Shift+K"},
        {{Qt::Key_F10}, "F10"},
        {{}, ""},
    };
    for (const auto& [keys, text] : cases)
        EXPECT_EQ(keysText(keys), text) << text;
}

TEST(Kit, TheRunButtonAnswersToTheKeysItNames)
{
    QProperty<bool> running;
    int stops = 0;
    const View button = RunButton(running, [&] { running = true; }, [&] { running = false, ++stops; });
    Stage stage(button);
    // Settles first, since the description is updated after the state changes and would otherwise
    // be read too early.
    const auto help = [&] { return settle(), button.widget()->accessibleDescription(); };
    EXPECT_EQ(help(), "Start (Ctrl+Return)");
    stage.press(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(help(), "Stop (Ctrl+.)");
    // The key that starts must not stop a running action, so running stays true and stops is not
    // counted up until the period key.
    stage.press(Qt::Key_Return, Qt::MetaModifier);
    EXPECT_TRUE(running.value());
    stage.press(Qt::Key_Period, Qt::ControlModifier);
    EXPECT_FALSE(running.value());
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(help(), "Start (Ctrl+Return)");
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
    // "b" moves from the second place to the first. A selection kept by position would now be on
    // "c".
    ids = QStringList{"b", "c", "a"};
    settle();
    // With nothing selected, value(0) gives an invalid index with no data, so the check fails
    // without reading out of range.
    EXPECT_EQ(view->selectionModel()->selectedRows().value(0).data(), "b");
}

TEST(Kit, ATablesHeaderLineRunsToTheCardsEdgeAsADividerDoes)
{
    const Table table{{{"Name"}, {"Note", 80}}, QList<TableRow>{{"a", {{"a"}, {"b"}}}}};
    const View card = Card({"Card"}, {table.padding(8, 0, 0, 0), KVRows(QList<InfoRow>{{"A", "1"}, {"B", "2"}})});
    Stage stage(card.width(400));
    auto* view = static_cast<QTreeView*>(table.widget());
    view->setCurrentIndex(view->model()->index(0, 0));
    const QImage image = card.widget()->grab().toImage();
    // Reads the lowest pixel row of a widget at a distance from the card's left edge. Grabbed
    // images are in device pixels, so both coordinates are scaled by the pixel ratio.
    const auto ink = [&](QWidget* line, int x) {
        const QPoint at = line->mapTo(card.widget(), QPoint(0, line->height() - 1));
        return image.pixelColor(x * image.devicePixelRatio(), at.y() * image.devicePixelRatio());
    };
    QWidget* header = view->header();
    const QList<QWidget*> children = card.widget()->findChildren<QWidget*>();
    QWidget* divider =
        *std::ranges::find_if(children, [](QWidget* child) { return child->property("spansOnly").toBool(); });
    // Taken just below the card's top edge as the bare background, for comparison with the lines.
    const QColor ground = image.pixelColor(image.width() / 2, 2 * image.devicePixelRatio());
    const QColor line = ink(divider, 200);
    // If line and background had the same colour, the comparisons below would prove nothing.
    ASSERT_NE(line, ground);
    for (QWidget* drawn : {header, divider}) {
        // On both lines, 15 is still background and 16 is drawn, and 396 of the 400 wide card is
        // drawn as well.
        for (const int x : {15, 16, 200, 396})
            EXPECT_EQ(ink(drawn, x), x < 16 ? ground : line) << drawn->metaObject()->className() << " at " << x;
    }
    // The selected row stops short of the edge, like the text of a row.
    const int row = view->viewport()->mapTo(card.widget(), view->visualRect(view->currentIndex()).center()).y();
    const auto band = [&](int x) {
        return image.pixelColor(x * image.devicePixelRatio(), row * image.devicePixelRatio());
    };
    // The band of the selected row still covers 390 but has ended by 394, short of where the
    // header line runs.
    EXPECT_NE(band(390), ground);
    EXPECT_EQ(band(394), ground);
}

TEST(Kit, ADisabledDefaultButtonLooksLikeAnyDisabledButtonInEitherAppearance)
{
    QProperty<bool> isEnabled{true};
    const View prominentButton = Button{"Wake", [] {}, prominent}.enabled(isEnabled);
    const View standardButton = Button{"Wake", [] {}}.enabled(isEnabled);
    Stage stage(Row{prominentButton, standardButton});
    const auto looksAlike = [&] {
        settle();
        return prominentButton.widget()->grab().toImage() == standardButton.widget()->grab().toImage();
    };
    // The enabled pair must differ in each appearance; otherwise the match of the disabled pair
    // could come from two buttons that look alike anyway.
    for (const auto appearance : {AppearanceMode::light, AppearanceMode::dark}) {
        Theme::setAppearance(appearance);
        isEnabled = false;
        EXPECT_TRUE(looksAlike());
        isEnabled = true;
        EXPECT_FALSE(looksAlike());
    }
    Theme::setAppearance(AppearanceMode::system);
}

TEST(Kit, AFailureBecomesTheOfflineHint)
{
    Stage stage(EmptyHint::failure("Can't ping", "No route", [] {}));
    EXPECT_TRUE(stage.shows("Can't ping"));
    // The hint is already built and showing the failure, so it has to follow the change of state
    // by itself.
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
    // Replaces the text and also clears the symbol, as none is given this time.
    toast.show("two");
    // Now 2.3 after the first showing but only 1.3 after the second, so the first one's end must
    // not take away "two". At 1.4 it is gone.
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
        // A copy of the blank image, so that any painted pixel makes the two differ; a name that
        // draws nothing fails.
        QImage drawn = blank.copy();
        QPainter painter(&drawn);
        paintSymbol(painter, name, drawn.rect(), Tint::black);
        painter.end();
        EXPECT_NE(drawn, blank) << name;
    }
    const QImage france = FlagBadge::boostedImage(flagEmoji("fr"), 44, 30);
    // The hue runs from 0 to 1, so 0.625 is a blue of 225 degrees in the left stripe; x 22 lies in
    // the middle one.
    EXPECT_NEAR(france.pixelColor(3, 15).hsvHueF(), 0.625, 0.01);
    EXPECT_EQ(france.pixelColor(22, 15), Qt::white);
    EXPECT_TRUE(FlagBadge::boostedImage("FR", 44, 30).isNull());
}

TEST(Kit, ToolsAreKnownByTheirExactNamesOnly)
{
    // Neither capitals nor a trailing space are forgiven, and an empty name gives no tool.
    const std::pair<const char*, std::optional<MacTool>> cases[] = {
        {"ping", MacTool::ping}, {"Ping", std::nullopt},        {"ping ", std::nullopt},
        {"", std::nullopt},      {"monitor", MacTool::monitor}, {"overview", MacTool::overview},
    };
    for (const auto& [text, tool] : cases)
        EXPECT_EQ(macTool(text), tool) << text;
    EXPECT_EQ(allTools().size(), 17);
    EXPECT_EQ(allTools().last(), MacTool::monitor);
    EXPECT_EQ(title(MacTool::ip), "IP Checker");
}

TEST(Kit, EveryNewRequestIsDeliveredAndTheSameOneIsNot)
{
    Navigator& navigator = Navigator::shared();
    int deliveries = 0;
    // The notifier has to stay in scope, because its destruction ends the notifications.
    const QPropertyNotifier notifier = navigator.pending.addNotifier([&] { ++deliveries; });
    const Navigator::Request request{MacTool::ping, "192.0.2.7"};
    navigator.pending = request;
    navigator.pending = request;
    EXPECT_EQ(deliveries, 1);
    // The fields are the same as before, yet a newly made request counts as different from the
    // first, so asking for the same thing again is delivered again.
    navigator.pending = Navigator::Request{MacTool::ping, "192.0.2.7"};
    EXPECT_EQ(deliveries, 2);
    navigator.pending = std::nullopt;
}

TEST(Kit, InfoRowsLeaveOutBlankValuesAndKeepTheOthersAsGiven)
{
    // Spaces, tabs and no-break spaces alone count as blank, but a lone line break is kept, and "
    // word " keeps its outer spaces.
    const QList<InfoRow> rows =
        infoRows({{"None", std::nullopt}, {"Spaces", "  "}, {"Tab", "\t\u00a0"}, {"Word", " word "}, {"Break", "\n"}});
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].title, "Word");
    EXPECT_EQ(rows[0].value, " word ");
    EXPECT_EQ(rows[1].value, "\n");
}

TEST(Kit, TheAddressMenuOffersWhatTheRecordHolds)
{
    const auto titles = [](const MenuItems& items) {
        QStringList result;
        for (const MenuItem& item : items)
            result.append(item.title);
        return result;
    };
    // A latitude without a longitude is no position, so neither the coordinates nor the map link
    // is offered. The empty title stands between the groups.
    IPDetails details{.query = "192.0.2.7", .lat = 48.85837};
    EXPECT_EQ(titles(IPCopyMenu(details)), QStringList({"Copy IP Address", "", "Copy All Details"}));

    details.lon = 2.294481;
    details.city = "Paris";
    const MenuItems items = IPCopyMenu(details);
    EXPECT_EQ(titles(items), QStringList({"Copy IP Address", "Copy Location", "Copy Coordinates",
                                          "Copy OpenStreetMap Link", "", "Copy All Details"}));
    // What lands on the pasteboard, and what the toast says.
    const auto choose = [&](qsizetype index) {
        items[index].action();
        return QGuiApplication::clipboard()->text() + " | " + CopyToast::shared().value.value().value_or("");
    };
    // The coordinates are rounded to four decimals, 48.85837 to 48.8584, while the link below
    // keeps all the digits.
    EXPECT_EQ(choose(2), "48.8584, 2.2945 | 48.8584, 2.2945");
    EXPECT_TRUE(
        choose(3).startsWith("https://www.openstreetmap.org/?mlat=48.85837&mlon=2.294481#map=16/48.85837/2.294481 | "))
        << choose(3);
    EXPECT_EQ(choose(5), "IP: 192.0.2.7\nLocation: Paris\nCoordinates: 48.8584, 2.2945 | All details");
}

TEST(Kit, FlagsAreFoundByTheirCountryCode)
{
    // A regional indicator takes two UTF-16 units, so left(2) keeps only the "f" of "fr" and the
    // second case reads "def". Plain letters and the globe give no code.
    const std::pair<QString, QString> codes[] = {
        {flagEmoji("de"), "de"},
        {flagEmoji("de") + flagEmoji("fr").left(2), "def"},
        {"DE", ""},
        {globeEmoji, ""},
    };
    for (const auto& [flag, code] : codes)
        EXPECT_EQ(FlagBadge::isoCode(flag), code) << code;
    EXPECT_FALSE(FlagBadge::boostedImage(flagEmoji("de"), 44, 30).isNull());
    // Sizes below one pixel are raised to 1 by 1 instead of giving an empty image.
    EXPECT_EQ(FlagBadge::boostedImage(flagEmoji("de"), 0.2, 0.4).size(), QSize(1, 1));
    EXPECT_EQ(FlagBadge::image(codes[1].first), nullptr);
    // A flag that the test brings along, drawn from the resources.
    EXPECT_NE(FlagBadge::image(flagEmoji("xa")), nullptr);
    EXPECT_EQ(FlagBadge::boostedImage(flagEmoji("xa"), 30, 20).pixelColor(15, 10).name(), "#e40000");

    // Kosovo has no flag among the resources, and no font here draws the regional indicators.
    QImage badge(30, 20, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, and the count of bare ones needs a transparent start.
    badge.fill(Qt::transparent);
    QPainter painter(&badge);
    FlagBadge::draw(painter, flagEmoji("xk"), badge.rect(), 3);
    painter.end();
    // Filled within its rounded corners, not two outlined boxes.
    qsizetype bare = 0;
    // Leaves out a margin of 3, the corner radius, where transparent pixels are expected.
    for (int y = 3; y < badge.height() - 3; ++y) {
        for (int x = 3; x < badge.width() - 3; ++x)
            bare += badge.pixelColor(x, y).alpha() == 0;
    }
    EXPECT_EQ(bare, 0);
}
