#include "kit/Kit.h"
#include "kit/Theme.h"
#include "support/Stage.h"

using namespace pelorin;

namespace {

struct Named {
    const char* name;
    Tint tint;
};

enum class Mode { light, dark };

QRgb form(Tint tint, Mode mode)
{
    return mode == Mode::light ? tint.light : tint.dark;
}

// The chosen row of the sidebar.
const Tint selectedRow{composed(Tint::accent.opacity(0.17).light, Tint::sidebar.light),
                       composed(Tint::accent.opacity(0.17).dark, Tint::sidebar.dark)};

const Named ground{"ground", Tint::ground}, sidebar{"sidebar", Tint::sidebar}, card{"card", Tint::card},
    control{"control", Tint::control}, textField{"text field", Tint::field}, chosen{"chosen row", selectedRow};

} // namespace

TEST(Contrast, TheFormulaMatchesTheGuidelinesFigures)
{
    EXPECT_DOUBLE_EQ(contrast(0xFF000000, 0xFFFFFFFF), 21);
    EXPECT_DOUBLE_EQ(contrast(0xFFFFFFFF, 0xFFFFFFFF), 1);
    EXPECT_NEAR(contrast(0xFF767676, 0xFFFFFFFF), 4.54, 0.01);
    // Half-transparent black over white is the middle grey.
    EXPECT_NEAR(contrast(0x80000000, 0xFFFFFFFF), contrast(0xFF7F7F7F, 0xFFFFFFFF), 0.02);
}

// Every colour of text against every ground it is drawn on, in both appearances.
TEST(Contrast, EveryTextColourIsLegibleOnItsGrounds)
{
    struct Use {
        Named text;
        QList<Named> grounds;
    };
    const Use uses[] = {
        {{"primary", Tint::primary}, {ground, sidebar, card, control, textField, chosen}},
        {{"secondary", Tint::secondary}, {ground, sidebar, card, control, textField}},
        // Also the placeholder of every field.
        {{"tertiary", Tint::tertiary}, {ground, card, textField}},
        {{"accent", Tint::accent}, {ground, card}},
        // The labels of default buttons.
        {{"white", Tint::white},
         {{"accent", legibleFill(Tint::accent, Tint::white)},
          {"red", legibleFill(Tint::red, Tint::white)},
          {"gray", legibleFill(Tint::gray, Tint::white)},
          {"brand blue", legibleFill(brandBlue, Tint::white)}}},
    };
    for (const auto& [text, grounds] : uses) {
        for (const Named& under : grounds) {
            for (const Mode mode : {Mode::light, Mode::dark}) {
                EXPECT_GE(contrast(form(text.tint, mode), form(under.tint, mode)), 4.5)
                    << text.name << " on " << under.name << (mode == Mode::light ? ", light" : ", dark");
            }
        }
    }
}

// Coloured texts, such as a green "Up" or a red loss, are made legible where they are drawn; the greys need nothing.
TEST(Contrast, ColouredTextIsMadeLegibleAndTheGreysAreLeftAlone)
{
    const Named colours[] = {
        {"red", Tint::red},       {"orange", Tint::orange}, {"yellow", Tint::yellow}, {"green", Tint::green},
        {"mint", Tint::mint},     {"teal", Tint::teal},     {"cyan", Tint::cyan},     {"blue", Tint::blue},
        {"indigo", Tint::indigo}, {"purple", Tint::purple}, {"pink", Tint::pink},     {"brown", Tint::brown},
        {"gray", Tint::gray},     {"accent", Tint::accent},
    };
    for (const Named& colour : colours) {
        for (const Named& under : {ground, card}) {
            for (const Mode mode : {Mode::light, Mode::dark}) {
                EXPECT_GE(contrast(form(legibleText(colour.tint), mode), form(under.tint, mode)), 4.5)
                    << colour.name << " on " << under.name << (mode == Mode::light ? ", light" : ", dark");
            }
        }
    }
    for (const Tint grey : {Tint::primary, Tint::secondary, Tint::tertiary, Tint::white})
        EXPECT_EQ(legibleText(grey), grey);
    // A dimmed text stays dimmed.
    EXPECT_EQ(qAlpha(legibleText(Tint::green.opacity(0.6)).light), qAlpha(Tint::green.opacity(0.6).light));
}

// The nine colours of groups, and the accent, as badges: white on each, as a chip's count of monitors that are down and
// "VPN / Proxy" are, and each on a pale tint of its own, as "Open" is.
TEST(Contrast, BadgesAreLegibleInEveryColourOnTheGroundAndOnCards)
{
    const Named colours[] = {
        {"blue", Tint::blue}, {"indigo", Tint::indigo}, {"purple", Tint::purple}, {"pink", Tint::pink},
        {"red", Tint::red},   {"orange", Tint::orange}, {"yellow", Tint::yellow}, {"green", Tint::green},
        {"gray", Tint::gray}, {"accent", Tint::accent},
    };
    for (const Named& colour : colours) {
        for (const auto& [ink, fill] :
             {std::pair{Tint::white, colour.tint}, {colour.tint, colour.tint.opacity(0.15)}}) {
            const BadgeColours badge = legibleBadge(ink, fill);
            for (const Named& under : {ground, card}) {
                for (const Mode mode : {Mode::light, Mode::dark}) {
                    const QRgb shownFill = composed(form(badge.fill, mode), form(under.tint, mode));
                    EXPECT_GE(contrast(form(legibleText(badge.ink), mode), shownFill), 4.5)
                        << (ink == Tint::white ? "white on " : "on a pale ") << colour.name << ", on " << under.name
                        << (mode == Mode::light ? ", light" : ", dark");
                }
            }
        }
    }
}

// What the badge and the segmented control paint, on a card: white on the badge's fill, and the grey of an unselected
// segment on the control's track.
TEST(Contrast, BadgesAndUnselectedSegmentsPaintLegibleGrounds)
{
    const Tint fills[] = {Tint::blue,   Tint::indigo, Tint::purple, Tint::pink, Tint::red,
                          Tint::orange, Tint::yellow, Tint::green,  Tint::gray, Tint::accent};
    Row badges;
    for (const Tint fill : fills)
        badges.add(Badge("VPN / Proxy", Tint::white, fill, Font::caption.bold()));
    const View segments = Segmented({{"Records", true, [] {}}, {"Propagation", false, [] {}}});
    const View card = Column{badges.spacing(6), segments}.spacing(12).padding(20).glassCard();
    Stage stage(Column{card}.padding(20));
    // The colour at a point of a view, as painted over all that lies below it.
    const auto seen = [&stage](QWidget* widget, QPoint point) {
        return stage.grab().toImage().pixel(widget->mapTo(&stage, point));
    };
    // Left of the text, in the middle of the capsule's round end.
    const auto insideLeft = [](QWidget* widget) { return QPoint(4, widget->height() / 2); };
    QWidget* unselected = pelorin::button(&stage, "Propagation");
    const auto shownBadges = badges.widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(shownBadges.size(), std::ssize(fills));
    for (const Mode mode : {Mode::light, Mode::dark}) {
        Theme::setAppearance(mode == Mode::light ? AppearanceMode::light : AppearanceMode::dark);
        settle();
        const char* appearance = mode == Mode::light ? "light" : "dark";
        for (QWidget* badge : shownBadges)
            EXPECT_GE(contrast(0xFFFFFFFF, seen(badge, insideLeft(badge))), 4.5) << appearance;
        EXPECT_GE(contrast(form(Tint::secondary, mode), seen(unselected, insideLeft(unselected))), 4.5) << appearance;
    }
    Theme::setAppearance(AppearanceMode::system);
}

// The ring stands out from the control's fill and from the ground around the control.
TEST(Contrast, TheFocusRingStandsOutFromEveryFillAndGround)
{
    const Named fills[] = {
        {"standard button", Tint::control},
        {"borderless button", Tint::clear},
        {"field", Tint::field},
        {"default button", legibleFill(Tint::accent, Tint::white)},
        {"Stop button", legibleFill(Tint::red, Tint::white)},
        {"speed test button", legibleFill(brandBlue, Tint::white)},
        {"busy button", legibleFill(Tint::gray, Tint::white)},
        {"chosen row", selectedRow},
    };
    for (const Named& fill : fills) {
        for (const Named& around : {ground, sidebar, card}) {
            for (const Mode mode : {Mode::light, Mode::dark}) {
                const QRgb ring = form(focusRing(fill.tint), mode);
                const QRgb under = form(around.tint, mode);
                const char* appearance = mode == Mode::light ? ", light" : ", dark";
                EXPECT_GE(contrast(ring, composed(form(fill.tint, mode), under)), 3)
                    << fill.name << " on " << around.name << appearance;
                EXPECT_GE(contrast(ring, under), 3) << fill.name << " on " << around.name << appearance;
            }
        }
    }
}

TEST(Contrast, AFocusedDefaultButtonLooksFocused)
{
    const View button = Button{"Start", [] {}, prominent};
    Stage stage(Row{Button{"Before", [] {}}, button}.padding(20));
    for (const auto appearance : {AppearanceMode::light, AppearanceMode::dark}) {
        Theme::setAppearance(appearance);
        stage.activateWindow();
        QWidget* before = pelorin::button(&stage, "Before");
        before->setFocus(Qt::TabFocusReason);
        settle();
        const QImage unfocused = button.widget()->grab().toImage();
        stage.press(Qt::Key_Tab);
        ASSERT_TRUE(button.widget()->hasFocus());
        settle();
        const QImage focused = button.widget()->grab().toImage();
        // The ring's colour, at the middle of the button's top edge.
        const QColor edge = focused.pixelColor(focused.width() / 2, 0);
        EXPECT_GE(contrast(edge.rgba(), unfocused.pixelColor(unfocused.width() / 2, 0).rgba()), 3);
    }
    Theme::setAppearance(AppearanceMode::system);
}
