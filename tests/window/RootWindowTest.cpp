#include "window/RootWindow.h"
#include "kit/Navigator.h"
#include "support/Stage.h"

using namespace pelorin;

namespace {

struct Opened {
    MacTool tool;
    QString title;
    bool operator==(const Opened&) const = default;
};

// Shows a main window as the application does, and tells what it opened at.
Opened openedWindow()
{
    RootWindow window;
    window.show();
    settle();
    return {window.selectedTool(), window.windowTitle()};
}

} // namespace

TEST(RootWindow, OpensTheNewestRequestThenTheLaunchDefaultsThenItsSelection)
{
    const ScopedSetting saved("selectedTool", "trace");
    const ScopedSetting startTool("startTool", "subnet");
    const ScopedSetting query("q", "10.0.0.0/8");

    // Both written before a window reacts: only the newer one opens, and it wins over the launch defaults.
    Navigator::shared().pending = Navigator::Request{MacTool::whois, "example.org"};
    Navigator::shared().pending = Navigator::Request{MacTool::dns, "example.org"};
    EXPECT_EQ(openedWindow(), (Opened{MacTool::dns, "DNS Lookup"}));
    EXPECT_EQ(Navigator::shared().pending.value(), std::nullopt);

    // The launch defaults are never cleared, so they apply to every window shown.
    EXPECT_EQ(openedWindow(), (Opened{MacTool::subnet, "Subnet Calculator"}));
    EXPECT_EQ(openedWindow(), (Opened{MacTool::subnet, "Subnet Calculator"}));

    const ScopedSetting unknownStart("startTool", "Ping");
    Defaults::standard().set("selectedTool", "ports");
    EXPECT_EQ(openedWindow(), (Opened{MacTool::ports, "Port Scanner"}));
    Defaults::standard().set("selectedTool", "nothing");
    EXPECT_EQ(openedWindow(), (Opened{MacTool::overview, "Overview"}));
}
