/*
 * Shows where the computer is, on a map and as rows of text, or else an invitation, a spinner or
 * an error. state() derives the page's state from the model, and the Switch has stateView() build
 * the view for it, so no state is stored here. Buttons and the page's refresh only call the
 * model's request().
 */
#include "this-mac/views/MyLocationView.h"

#include "core/MapLinks.h"
#include "core/SharedSuite.h"
#include "kit/Kit.h"
#include "kit/MapView.h"
#include "network-status/NetworkMonitor.h"
#include "platform/DesktopApplications.h"

namespace pelorin {

namespace {

View Attribution(const QString& text)
{
    return Text{text, Font::caption, Tint::secondary};
}

// What stands in for the map until there is one.
View Centred(const Views& content)
{
    return Overlay{Column{content}.align(Align::center)}.fillWidth().minHeight(380);
}

} // namespace

MyLocationView::MyLocationView(Clock& clock, Geocoder& geocoder)
    : Page(MacTool::location), model(clock, geocoder, [] { NetworkMonitor::shared().refreshTopology(); })
{
    // Many desktops put no question of their own, so "Show My Location" is the user's consent.
    pageRefresh = {"Refresh Location", [this] {
                       // Refreshing does nothing in the idle state, or it would get round the
                       // consent that the button asks for.
                       if (state() != State::idle)
                           model.request();
                   }};
    // Consent given earlier, or demo mode, makes the request start at once. Otherwise the page
    // waits in the idle state for the button.
    if (model.status == AuthorizationStatus::authorizedAlways || isDemoMode())
        model.request();
    setBody(ToolPage(standardPageWidth,
                     {Switch{[this] { return state(); }, [this](State shown) { return stateView(shown); }}}));
}

MyLocationView::State MyLocationView::state() const
{
    // The order decides: a location wins over an error, and both win over loading. A request made
    // while the model still holds a location therefore leaves the map on screen instead of the
    // spinner.
    if (model.location.value())
        return State::located;
    if (model.error.value())
        return State::failed;
    return model.isLoading ? State::loading : State::idle;
}

View MyLocationView::stateView(State shown)
{
    switch (shown) {
    case State::located: return located();
    case State::failed: return failure();
    case State::loading: return Centred({Spinner(28), Text{"Finding your location…", Font::body, Tint::secondary}});
    case State::idle: return invitation();
    }
    Q_UNREACHABLE();
}

View MyLocationView::located()
{
    // Dereferences without a check, so it may run only while there is a location. That is why
    // located() belongs to State::located alone.
    const auto here = [this] { return *model.location.value(); };
    const MapLook look{.span = 1500,
                       .interaction = MapLook::Interaction::panAndZoomWithStepper,
                       .marker = MapMarker{"This Computer", "laptopcomputer", Tint::orange}};
    return Column{
        MapView([here] { return MapCoordinate{here().latitude, here().longitude}; }, look).height(300),
        Card({"Your Location", "mappin.and.ellipse", Tint::orange},
             {KVRows([=, this] { return locationRows(here(), model.placemark); })}),
        Row{
            Button{"Open in " + mapsProgramName(), [here] { openInMaps({here().latitude, here().longitude}); }}.enabled(
                canOpenInMaps()),
            Button{"Copy Coordinates", [here] { copyToPasteboard(coordinatesText(here())); }},
            Spacer{},
            Attribution("Address © OpenStreetMap contributors").visible([this] {
                // The credit is for the address, so it appears only once there is one.
                return model.placemark.value().has_value();
            }),
        },
    }
        .spacing(16);
}

View MyLocationView::failure()
{
    const auto hint = [](const QString& message) {
        return EmptyHint{
            .symbol = "location.slash", .title = "Location unavailable", .message = message, .minHeight = 0};
    };
    // A desktop without a place for location settings gets no button: the message says what to change instead.
    const auto settings = DesktopApplications::find(DesktopTarget::locationSettings);
    // The hint follows the model's error text, while the button shows only when access was denied,
    // since the settings can't help with other errors. Without a settings program an empty view
    // takes the button's place.
    return Centred({
        Switch{[this] { return model.error.value().value_or(""); }, hint},
        settings ? Button{"Open " + settings->name, [] { DesktopApplications::open(DesktopTarget::locationSettings); }}
                       .visible([this] { return model.status == AuthorizationStatus::denied; })
                 : View(),
    });
}

View MyLocationView::invitation()
{
    // The note about what is sent, and to whom, belongs beside the button: it must be readable
    // before the click that counts as consent.
    return Centred({
        EmptyHint{.symbol = "location",
                  .title = "Where is this computer?",
                  .message = "Shows your coordinates and street address.",
                  .minHeight = 0},
        Button{"Show My Location", [this] { model.request(); }, {prominent.style, ButtonLook::Size::large}},
        Attribution("To draw the map and name the address, the coordinates are sent to OpenStreetMap.")
            .padding(0, 6, 0, 0),
    });
}

} // namespace pelorin
