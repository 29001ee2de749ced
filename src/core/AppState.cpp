/*
 * Holds the state shared across the application and answers questions about it, combining it with
 * the settings and the screens' sleep.
 */
#include "core/AppState.h"

#include "platform/Defaults.h"
#include "platform/PowerState.h"

namespace pelorin {

QString rawValue(StatusItemKind kind)
{
    // Indexed by the enumerator's value, so the order must follow StatusItemKind.
    return std::array{"menuBarNetwork", "menuBarSensors", "menuBarMemory", "menuBarCPU"}[size_t(kind)];
}

bool isEnabled(StatusItemKind kind)
{
    // A machine without a thermometer would show a reading that never comes.
    const bool isOnByDefault =
        kind != StatusItemKind::sensors || AppState::shared().hasTemperatureSensor.value().value_or(false);
    return Setting<bool>{rawValue(kind), isOnByDefault}.value();
}

AppState& AppState::shared()
{
    static AppState state;
    return state;
}

bool hasStatusItem(StatusItemKind kind)
{
    return AppState::shared().statusItems.value().contains(kind);
}

bool isAppWindowVisible()
{
    return !PowerState::shared().screensAsleep && AppState::shared().hasVisibleWindow;
}

void quitApplication()
{
    // Set before terminate(), which may refuse otherwise.
    AppState::shared().quitRequested = true;
    AppState::shared().terminate();
}

bool keyQuits()
{
    // Goes by the settings and not by statusItems, so an item that is switched on but not yet in
    // place already keeps the key from quitting.
    return std::ranges::none_of(allStatusItemKinds, isEnabled);
}

QString itemsPlaceText()
{
    return AppState::shared().hasTray ? "the tray" : "the strip";
}

} // namespace pelorin
