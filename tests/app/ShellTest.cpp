/*
 * Checks what surrounds the tools' pages, mostly by handing plain values to one function and
 * comparing the result. One test drives a real RootWindow instead, through the shared Navigator,
 * and has to call settle() between a request and the check of what it did. The migration test
 * keeps its settings in a temporary folder, apart from the user's own.
 */
#include "app/AppDelegate.h"
#include "app/CommandLine.h"
#include "app/DeepLink.h"
#include "lookups/HotKeyCombo.h"
#include "support/Stage.h"

#include <QTemporaryDir>

using namespace pelorin;

TEST(Shell, ReadsLinks)
{
    const auto describe = [](const char* link) {
        const auto request = parseDeepLink(link);
        return request ? rawValue(request->tool) + ':' + request->query.value_or("none") : "ignored";
    };
    // The second link shows the order of reading: the query is split at & before %26 is decoded,
    // the first q wins, the plus sign stays and the fragment is dropped. An empty q is a query,
    // while a q without = is none. The tool's name must match exactly, in case and without percent
    // signs.
    const std::pair<const char*, const char*> cases[] = {
        {"pelorin://overview", "overview:none"},
        {"pelorin://ping/?x=1&q=a%26b+c&q=d#e", "ping:a&b+c"},
        {"pelorin://speed?q=", "speed:"},
        {"pelorin://speed?q", "speed:none"},
        {"pelorin://Ping", "ignored"},
        {"pelorin://%70ing", "ignored"},
        {"pelorin:ping", "ignored"},
        {"https://ping", "ignored"},
    };
    for (const auto& [link, expected] : cases)
        EXPECT_EQ(describe(link), expected) << link;
}

// The manual page is written at build time from a table that cannot read the catalogue.
TEST(Shell, HelpNamesEveryToolThatALinkOpens)
{
    const auto& sections = pelorinManual().sections;
    const auto tools = std::ranges::find(sections, "Tools", &Manual::Section::title);
    ASSERT_NE(tools, sections.end());
    // The tools' names follow the first colon and space of the section's text, with single spaces
    // between them.
    QStringList named = tools->text.section(": ", 1).split(' ');
    QStringList known;
    for (const MacTool tool : allTools())
        known.append(rawValue(tool));
    // Sorting leaves the manual free to choose its order, while a missing, extra or repeated name
    // still fails.
    named.sort();
    known.sort();
    EXPECT_EQ(named, known);
}

TEST(Shell, PlacesTheMainWindow)
{
    // The window is centred within the given area, whose own offset counts: (1440 - 1152) / 2 is
    // 144, and 25 + (876 - 800) / 2 is 63.
    EXPECT_EQ(defaultPlacement({0, 25, 1440, 876}), QRect(144, 63, 1152, 800));
    EXPECT_EQ(defaultPlacement({0, 0, 2560, 1415}).size(), QSize(1320, 920));
    EXPECT_EQ(defaultPlacement({0, 0, 1280, 720}).size(), QSize(1024, 720));
}

TEST(Shell, RebuildsAPageOnlyForAnotherToolOrAQuery)
{
    // Set before the window exists: the window has to pick up a waiting request by itself and
    // clear it.
    Navigator::shared().pending = Navigator::Request{MacTool::subnet, "10.0.0.0/8"};
    RootWindow window;
    window.show();
    EXPECT_EQ(Navigator::shared().pending.value(), std::nullopt);
    EXPECT_TRUE(shownTexts(&window).contains("10.255.255.255"));

    // A QPointer turns null when its object is deleted, which tells a page that was kept from one
    // that was rebuilt. An empty query for the tool on show keeps the page; a real query replaces
    // it, even one equal to the first.
    const QPointer<Page> first = window.page();
    openTool(MacTool::subnet, "");
    settle();
    EXPECT_TRUE(first);
    openTool(MacTool::subnet, "10.0.0.0/8");
    settle();
    EXPECT_FALSE(first);

    // Leaving for another tool and coming back gives a fresh page, without the result of the
    // earlier query.
    button(&window, "WHOIS")->click();
    button(&window, "Subnet Calculator")->click();
    EXPECT_FALSE(shownTexts(&window).contains("10.255.255.255"));
}

TEST(Shell, MigratesOnlyAFullyHiddenNetworkItem)
{
    const QTemporaryDir folder;
    Defaults defaults(folder.filePath("defaults.json"));
    // With the speeds hidden and nothing stored for the flag, the item still has something to
    // show, so nothing is migrated. Once both are off, the whole item is turned off and the flag
    // goes back to true.
    defaults.set("menuBarShowSpeeds", false);
    migrateMenuBarSettings(defaults);
    EXPECT_FALSE(defaults.contains("menuBarNetwork"));
    defaults.set("menuBarShowFlag", false);
    migrateMenuBarSettings(defaults);
    EXPECT_EQ(defaults.get<bool>("menuBarNetwork"), false);
    EXPECT_EQ(defaults.get<bool>("menuBarShowFlag"), true);
}

TEST(Shell, ReadsAndNamesStoredShortcuts)
{
    EXPECT_EQ(HotKeyCombo().toJson(), R"({"keyCode":37,"modifiers":2304})");
    // The modifiers are bits: 0x1B00 is 0x1000 + 0x800 + 0x200 + 0x100, for Ctrl, Alt, Shift and
    // Super. The default 2304 is 0x900, so Super and Alt. A key code without a name shows as a
    // question mark.
    const QList<std::pair<HotKeyCombo, QString>> texts{{{}, "Super+Alt+L"},
                                                       {{49, 0x1B00}, "Super+Ctrl+Alt+Shift+Space"},
                                                       {{36, 0x800}, "Alt+Return"},
                                                       {{53, 0x1000}, "Ctrl+Esc"},
                                                       {{70000, 0x1000}, "Ctrl+?"}};
    for (const auto& [combo, text] : texts)
        EXPECT_EQ(combo.displayText(), text);
    // Empty text, a missing member and a negative key code each give no shortcut, rather than the
    // default one.
    for (const char* stored : {"", R"({"keyCode":1})", R"({"keyCode":-1,"modifiers":256})"})
        EXPECT_FALSE(HotKeyCombo::fromJson(stored)) << stored;
}
