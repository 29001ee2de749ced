/*
 * Keeps three bindable properties in step with what D-Bus services announce. start() subscribes to
 * the power profile, to logind and to the screen savers, and the callbacks then write the
 * properties; only the power profile is also read once at the start.
 */
#include "platform/PowerState.h"

#include "platform/Bus.h"

namespace pelorin {

namespace {

const BusObject profiles{QDBusConnection::SystemBus, "net.hadess.PowerProfiles", "/net/hadess/PowerProfiles",
                         "net.hadess.PowerProfiles"};
const BusObject logind{QDBusConnection::SystemBus, "org.freedesktop.login1", "/org/freedesktop/login1",
                       "org.freedesktop.login1.Manager"};

} // namespace

PowerState& PowerState::shared()
{
    static PowerState state;
    return state;
}

void PowerState::start()
{
    profiles.listenToProperties(this, [this](const QVariantMap&) { readProfile(); });
    // Reading after subscribing means that a change in between still brings a new reading.
    readProfile();
    logind.listen(this, "PrepareForSleep",
                  [this](const QVariantList& start) { isSuspended = start.value(0).toBool(); });
    for (const char* desktop : {"freedesktop", "gnome", "cinnamon", "mate", "xfce"}) {
        // All five interfaces write the same property, so the latest signal decides.
        const BusObject saver{QDBusConnection::SessionBus, {}, {}, QString("org.%1.ScreenSaver").arg(desktop)};
        saver.listen(this, "ActiveChanged", [this](const QVariantList& on) { screensAsleep = on.value(0).toBool(); });
    }
}

Task<> PowerState::readProfile()
{
    isLowPowerMode = (co_await profiles.property("ActiveProfile")).toString() == "power-saver";
}

} // namespace pelorin
