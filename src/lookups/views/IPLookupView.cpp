/*
 * Builds the page for one IP address or domain. The toolbar field is bound to the model's own
 * query, and submitting runs its lookUp(). A result becomes a map above the location, network and
 * connection cards, while outcome() covers loading and failure.
 */
#include "lookups/views/IPLookupView.h"

#include "infra-monitor/views/AddToMonitorButton.h"
#include "kit/FlagBadge.h"
#include "kit/Kit.h"
#include "kit/MapView.h"

namespace pelorin {

namespace {

QString addressTitle(const IPDetails& details)
{
    return details.query.value_or("IP");
}

View map(const IPDetails& details)
{
    // Tests whether the coordinates are present, not their value, so a latitude of 0 still gets a
    // map. If either is missing, an empty view takes its place.
    if (!details.lat || !details.lon)
        return {};
    const MapLook look{.span = 60'000, .marker = MapMarker{addressTitle(details), "network", brandBlue}};
    // The menu is built after this function has returned, so it needs its own copy of the details.
    return MapView(MapCoordinate{*details.lat, *details.lon}, look).height(240).contextMenu([details] {
        return IPCopyMenu(details);
    });
}

View result(const IPDetails& details)
{
    // The title can be copied only when it is a real query, not the fallback "IP".
    const View location = Card({.title = addressTitle(details),
                                .symbol = "location.magnifyingglass",
                                .tint = brandBlue,
                                .accessory = FlagBadge{details.flag(), 42},
                                .copyableTitle = details.query.has_value()},
                               {KVRows(locationRows(details))});
    Column provider{
        Card({"Network", "antenna.radiowaves.left.and.right", Tint::indigo}, {KVRows(networkRows(details))}),
        Card({"Connection Type", "shield.lefthalf.filled", Tint::purple}, {KVRows(connectionRows(details))}),
    };
    return Column{map(details), Row{location, provider.spacing(16)}.spacing(16).align(Align::fill)}.spacing(16);
}

} // namespace

IPLookupView::IPLookupView(const std::optional<QString>& initialQuery) : LookupPage(MacTool::ip)
{
    const auto target = [this] { return m_model.monitorTarget(); };
    setSearch({.prompt = "IP address or domain (empty = you)",
               .refreshTitle = "Look Up Again",
               .query = m_model.query,
               .submit = [this] { m_model.lookUp(); },
               .accessory = When{[target] { return !target().isEmpty(); },
                                 [target] { return AddToMonitorButton(MonitorKind::ping, target); }}},
              initialQuery);
    // Must follow setSearch(), which has already stored and submitted an initial query. If the
    // query is still empty, the page looks up the user's own address, as the prompt says.
    if (m_model.query.value().isEmpty())
        m_model.lookUp();
    // Line breaks become sentence ends for the spoken text: "a\nb" is read as "a. b".
    setBody(ToolPage(standardPageWidth,
                     {outcome(m_model, {.loading = "Looking up…", .failureTitle = "Lookup failed"}, result,
                              [](const IPDetails& details) { return details.summaryText().replace('\n', ". "); })}));
}

} // namespace pelorin
