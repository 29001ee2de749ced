#pragma once

#include <QProperty>
#include <QSet>

#include <array>
#include <optional>

namespace pelorin {

enum class StatusItemKind { network, sensors, memory, cpu };

inline constexpr std::array allStatusItemKinds{StatusItemKind::network, StatusItemKind::sensors, StatusItemKind::memory,
                                               StatusItemKind::cpu};

// The key of the setting that switches the item on.
QString rawValue(StatusItemKind);
// Where the setting has not been made, every item is on, but that of the sensors only once a temperature is found.
bool isEnabled(StatusItemKind);

// What lower folders need to know of the application around them. Set from above.
struct AppState {
    static AppState& shared();

    // The items that are in the tray, or in the strip where no tray runs, now.
    QProperty<QSet<StatusItemKind>> statusItems;
    // Whether the desktop runs a tray; without one the items stand in a strip of their own.
    QProperty<bool> hasTray;
    QProperty<bool> hasVisibleWindow;
    // Absent until the sensors have been read. Without one, the sensors item is off unless switched on.
    QProperty<std::optional<bool>> hasTemperatureSensor;
    // Follows the network status engine.
    QProperty<bool> isOnline{true};

    // Asks the application to terminate; it may refuse unless quitRequested is set.
    std::function<void()> terminate = [] {};
    bool quitRequested = false;
    std::function<void()> openSettings = [] {};
    // Ctrl+Q in a window or panel, which quits only while no item of Pelorin is shown (keyQuits()).
    std::function<void()> quitByKey = [] {};
};

bool hasStatusItem(StatusItemKind);
// Whether anybody can see a window or panel of Pelorin.
bool isAppWindowVisible();
// An explicit Quit, which is never refused.
void quitApplication();
// Whether Ctrl+Q quits: only while no item is switched on, for else it leaves them running and closes the windows.
bool keyQuits();
// "the tray", or "the strip" where no tray runs: where the items are.
QString itemsPlaceText();

} // namespace pelorin
