/*
 * Turns the current readings into what a status item shows and what assistive technology reads out
 * for it. statusLabel() picks the form and texts by kind, and accessibilityLabel() borrows its
 * second text for all kinds but the network's, so picture and description give the same figure.
 * The network item has its own sentence, which tells the rates even when the picture hides them.
 * Nothing is kept between calls.
 */
#include "app/menu-bar/StatusLabel.h"

#include "core/Strings.h"
#include "network-status/RateFormat.h"
#include "system/views/PanelKit.h"

namespace pelorin {

namespace {

StatusLabel networkLabel(const StatusSources& sources)
{
    const NetworkMonitor& network = sources.network;
    // The label starts as a bare symbol, so with the speeds switched off both texts stay empty.
    StatusLabel label{.form = StatusLabel::Form::symbol, .isBadged = !sources.downMonitors().isEmpty()};
    // Without a public address, or with the globe for a flag, the flag stays empty, which stands
    // for no country.
    if (const auto& details = network.publicIP.value(); details && details->flag() != globeEmoji && menuBarShowsFlag())
        label.flag = details->flag();
    if (Setting<bool>{"menuBarShowSpeeds", true}.value()) {
        label.form = StatusLabel::Form::rates;
        label.first = formatRate(network.upRate, RateStyle::compact);
        label.second = formatRate(network.downRate, RateStyle::compact);
    }
    return label;
}

QString networkDescription(const StatusSources& sources)
{
    const QString rates =
        "Pelorin: upload " + formatRate(sources.network.upRate) + ", download " + formatRate(sources.network.downRate);
    const qsizetype down = sources.downMonitors().size();
    // With 1 down this adds ", 1 monitor down", with 2 ", 2 monitors down".
    return down == 0 ? rates : rates + QString(", %1 monitor%2 down").arg(down).arg(down == 1 ? "" : "s");
}

} // namespace

StatusLabel statusLabel(StatusItemKind kind, const StatusSources& sources)
{
    switch (kind) {
    case StatusItemKind::network: return networkLabel(sources);
    case StatusItemKind::sensors: return {.first = "SEN", .second = celsiusText(sources.sensors.cpuAverage())};
    case StatusItemKind::memory: return {.first = "MEM", .second = percentText(sources.system.memFraction())};
    case StatusItemKind::cpu: return {.first = "CPU", .second = percentText(sources.system.cpuTotal)};
    }
    // A new kind needs a case above, since reaching this is undefined behaviour.
    Q_UNREACHABLE();
}

QString accessibilityLabel(StatusItemKind kind, const StatusSources& sources)
{
    switch (kind) {
    case StatusItemKind::network: return networkDescription(sources);
    case StatusItemKind::sensors: return "CPU temperature " + statusLabel(kind, sources).second;
    case StatusItemKind::memory: return "Memory " + statusLabel(kind, sources).second + " used";
    case StatusItemKind::cpu: return "CPU " + statusLabel(kind, sources).second;
    }
    Q_UNREACHABLE();
}

bool menuBarShowsFlag()
{
    return Setting<bool>{"menuBarShowFlag", true}.value();
}

} // namespace pelorin
