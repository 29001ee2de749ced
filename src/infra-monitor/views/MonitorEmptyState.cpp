/*
 * Lays out a card with an introduction, a grid of features and buttons to begin with. Nothing is
 * stored here: the buttons call the page, which is held by reference and so must outlive the view.
 * The starter buttons come from one table, and runStarter turns the chosen entry into either an
 * edit with the kind filled in or the internet check.
 */
#include "infra-monitor/views/MonitorEmptyState.h"

#include "infra-monitor/views/InfraMonitorView.h"
#include "kit/Kit.h"

namespace pelorin {

namespace {

// One starter button: an entry with a kind leads to an edit, one without adds a monitor directly.
// Plain C strings let the table be constexpr.
struct Starter {
    const char* name;
    const char* symbol;
    const char* help;
    // None for the internet check.
    std::optional<MonitorKind> kind;
};

constexpr Starter starters[] = {
    {"Internet",
     "network",
     "Alerts when the network is connected but the internet isn't (also catches login pages)",
     {}},
    {"Website", "safari", "A site or API over HTTPS", MonitorKind::http},
    {"Server", "server.rack", "Ping a host", MonitorKind::ping},
    {"Port", "powerplug", "Check a TCP port is open, e.g. a database or SSH", MonitorKind::tcp},
    {"DNS", "point.3.connected.trianglepath.dotted", "Make sure a domain still resolves", MonitorKind::dns},
};

void runStarter(InfraMonitorView& page, const Starter& starter)
{
    // value(0) gives a default-made group when there are none, where indexing would read past the
    // end.
    const QUuid groupID = page.engine.groups.value().value(0).id;
    // Only the group and the kind are set; the other fields keep their defaults. The internet
    // check is added without an edit, and a click does nothing when there is one already.
    if (starter.kind)
        page.edit(MonitorConfig{.groupID = groupID, .kind = *starter.kind});
    else if (!page.hasInternetCheck())
        page.addInternetCheck(groupID);
}

View hero()
{
    return Column{
        IconTile("server.rack", Tint::indigo, 56).padding(0, 0, 0, 6),
        Text{"Know the moment something goes down", Font::title2.bold()}.textAlign(Align::center),
        Text{"Pelorin watches your websites, APIs, servers and DNS from this computer, and tells you when one "
             "stops answering, and when it's back.",
             Font::body, Tint::secondary}
            .textAlign(Align::center)
            .maxWidth(560),
    }
        .align(Align::center);
}

View feature(const QString& symbol, Tint tint, const QString& title, const QString& text)
{
    return Row{IconTile(symbol, tint, 26),
               Column{Text{title, Font::headline}, Text{text, Font::callout, Tint::secondary}}.spacing(3).fillWidth()}
        .spacing(10)
        .align(Align::top)
        .padding(12)
        .background(Tint::primary.opacity(0.04), 12);
}

View features()
{
    // Six tiles in three columns make two rows; a seventh would begin a third.
    return Grid{
        feature("globe.americas.fill", Tint::blue, "Websites & APIs",
                "Status codes, response time and text on the page."),
        feature("server.rack", Tint::indigo, "Servers & ports", "Ping a host, check a TCP port or a DNS answer."),
        feature("square.stack.3d.up.fill", Tint::purple, "Groups",
                "Production, home lab, each client. Alerts and pause per group."),
        feature("bell.badge.fill", Tint::red, "Alerts that reach you",
                "A notification, or Slack, Discord, Google Chat, ntfy or any webhook."),
        feature("checkmark.shield.fill", Tint::green, "No false alarms",
                "Pauses while offline or asleep; failures only count when the internet works."),
        feature("leaf.fill", Tint::mint, "Light and private",
                "Checks are batched to save power. No account or cloud: your list stays on this computer."),
    }
        .columns(3)
        .spacing(12)
        .maxWidth(960);
}

View actions(InfraMonitorView& page)
{
    Row starterButtons;
    // Each button holds its own copy of the entry, beside the reference to the page.
    for (const Starter& starter : starters)
        starterButtons.add(
            Button{starter.name, starter.symbol, [&page, starter] { runStarter(page, starter); }}.help(starter.help));
    // Both upper buttons get this size; the first takes just the style from the prominent look.
    constexpr auto large = ButtonLook::Size::large;
    return Column{
        Row{Button{"Add Monitor", [&page] { page.openNewMonitor(); }, {prominent.style, large}},
            Button{"Import…", [&page] { page.importMonitors(); }, {.size = large}}},
        Text{"or start with", Font::caption, Tint::secondary},
        starterButtons,
    }
        .spacing(12)
        .align(Align::center);
}

} // namespace

View MonitorEmptyState(InfraMonitorView& page)
{
    const View card =
        Column{hero(), features(), actions(page)}.spacing(22).align(Align::center).padding(24, 30).glassCard();
    // fillHeight is on the overlay, not on the card: it is the overlay that claims the spare
    // height.
    return Overlay{card.fillWidth()}.fillHeight();
}

} // namespace pelorin
