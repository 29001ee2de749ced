/*
 * Builds the cards for the Wi-Fi link and for the list of interfaces. Both look up the monitor's
 * properties inside lambdas, so values are read at each evaluation instead of being fixed when the
 * card is built. The monitor is captured by reference and has to outlive the cards. Signal
 * readings are bound text by text, while the Wi-Fi footer and the interface grid are built anew
 * from a value handed to a Switch.
 */
#include "network-status/views/LinkCards.h"

#include "kit/Kit.h"

namespace pelorin {

namespace {

// An absent value gives noValue without the unit.
QString numberText(std::optional<int> value, const QString& unit = {})
{
    return value ? QString::number(*value) + unit : noValue;
}

View WiFiStat(const QString& title, Value<QString> value, Value<QString> note, Value<Tint> tint = Tint::secondary)
{
    // The note is shown only while its text is not empty, as it is when no signal-to-noise ratio
    // is known.
    return Column{
        Text{title, Font::caption, Tint::secondary}.lineLimit(1),
        Text{value, Font::title3.semibold()}.lineLimit(1),
        Text{note, Font::caption, tint}.lineLimit(1).visible([note] { return !note().isEmpty(); }),
    }
        .spacing(2)
        .fillWidth();
}

View WiFiStats(std::function<WiFiDetails()> wifi)
{
    // A missing ratio has to give an empty text and not noValue, because WiFiStat goes by
    // emptiness to hide the note.
    const auto ratio = [wifi] {
        return wifi().signalToNoise() ? "SNR " + numberText(wifi().signalToNoise(), " dB") : QString();
    };
    const auto rate = [wifi] { return wifi().txRate ? fixed(*wifi().txRate, 0) + " Mbps" : noValue; };
    // The lambdas hold copies of the wifi function, since the views call it after this function
    // has returned.
    return Row{
        WiFiStat(
            "Signal", [wifi] { return numberText(wifi().rssi, " dBm"); },
            [wifi] { return wifi().signalQuality().label; }, [wifi] { return tint(wifi().signalQuality()); }),
        WiFiStat(
            "Noise", [wifi] { return numberText(wifi().noise, " dBm"); }, ratio),
        WiFiStat(
            "Channel", [wifi] { return numberText(wifi().channel); },
            [wifi] { return joinPresent({wifi().band, wifi().width}, " · "); }),
        WiFiStat("Link rate", rate, "Current transmit rate"),
    }
        .align(Align::top)
        .padding(16, 4, 16, 12);
}

View WiFiFooter(const WiFiDetails& wifi)
{
    Row footer;
    if (wifi.standard)
        footer.add(Label(*wifi.standard, "antenna.radiowaves.left.and.right", Font::callout, Tint::secondary));
    // The open lock hangs on the text "None (open)" from wifiDetails, so a new wording there needs
    // a change here. "Enhanced Open" gets the closed lock.
    if (const auto& security = wifi.security)
        footer.add(
            Label(*security, security->startsWith("None") ? "lock.open" : "lock", Font::callout, Tint::secondary));
    // Covers an absent code as well as an empty one, so the dereference below has a value to read.
    if (!wifi.countryCode.value_or("").isEmpty())
        footer.add(Text{"Region " + *wifi.countryCode, Font::callout, Tint::secondary});
    return footer.add(Spacer{}).spacing(20).padding(16, 10, 16, 6);
}

View InterfaceRow(const NetService& service, const std::optional<QString>& primaryInterface)
{
    const bool isPrimary = service.isPrimary(primaryInterface);
    // The dot and the name's color go by connected, the badge by isPrimary. The help text tests
    // isPrimary first, so a primary service reads "Primary connection" whatever its connected flag
    // says.
    return Row{
        Dot(service.connected ? Tint::green : Tint::secondary.opacity(0.35), 7),
        Symbol{symbol(service.kind), 14, Tint::secondary}.width(18),
        Text{service.name, Font::body, service.connected ? Tint::primary : Tint::secondary}.lineLimit(1),
        service.bsdName ? Text{*service.bsdName, Font::caption, Tint::tertiary}.lineLimit(1) : View(),
        Spacer{4},
        isPrimary ? Text{"Primary", Font::caption.semibold(), Tint::green}.lineLimit(1) : View(),
    }
        .height(28)
        .help(isPrimary           ? "Primary connection"
              : service.connected ? "Connected"
                                  : "Not connected");
}

} // namespace

Tint tint(const WiFiDetails::SignalQuality& quality)
{
    // The absent verdict is tested first, since *quality.good may be read only when there is one.
    // A fair signal and an unknown ratio both come out orange.
    return !quality.good ? Tint::orange : *quality.good ? Tint::green : Tint::red;
}

View WiFiCard(const NetworkMonitor& monitor)
{
    // Without Wi-Fi this gives empty details, so the readers below need no test for a missing
    // link.
    const auto wifi = [&monitor] { return monitor.wifi.value().value_or(WiFiDetails()); };
    const auto title = [&monitor] { return joinPresent({"Wi-Fi", monitor.wifiSSID.value()}, " · "); };
    // Carries only what the footer shows. WiFiDetails compares all its fields, so with rssi or
    // txRate included the value would differ at each new reading, though the footer stayed the
    // same.
    const auto lastingFacts = [wifi] {
        return WiFiDetails{.standard = wifi().standard, .security = wifi().security, .countryCode = wifi().countryCode};
    };
    return Card({title, "wifi", Tint::blue}, {WiFiStats(wifi), Divider{}, Switch{lastingFacts, WiFiFooter}});
}

QList<NetService> interfaceOrder(QList<NetService> services, const std::optional<QString>& primaryInterface)
{
    // The primary flag is compared before connected, and greater puts true ahead of false. The
    // stable sort keeps the given order among equals: A idle, B connected, C primary, D connected
    // becomes C, B, D, A.
    std::ranges::stable_sort(services, std::greater(), [&](const NetService& service) {
        return std::pair(service.isPrimary(primaryInterface), service.connected);
    });
    return services;
}

View InterfacesCard(const NetworkMonitor& monitor)
{
    const auto title = [&monitor] {
        // One copy feeds both numbers, so they describe the same list.
        const QList<NetService> services = monitor.services;
        return QString("Interfaces (%1 of %2 connected)")
            .arg(std::ranges::count_if(services, &NetService::connected))
            .arg(services.size());
    };
    // Both values are needed: a change of the primary interface alone moves the badge and the
    // order of the rows.
    const auto links = [&monitor] { return std::pair(monitor.services.value(), monitor.primaryInterface.value()); };
    const auto grid = [](const auto& links) {
        Grid rows;
        for (const NetService& service : interfaceOrder(links.first, links.second))
            rows.add(InterfaceRow(service, links.second));
        return rows.columns(2).spacing(24).lineSpacing(2).padding(16, 0, 16, 6);
    };
    return Card({title, "network", Tint::indigo}, {Switch{links, grid}});
}

} // namespace pelorin
