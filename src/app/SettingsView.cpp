/*
 * Builds the settings window: a row of tabs above a form that is put together for the chosen tab.
 * Most controls are bound straight to stored settings, and the texts and notes given as functions
 * follow the state they read. The login item is different, because its truth lies with LoginItem:
 * the window keeps a copy in a property and reads it again after each attempt to change it. The
 * chosen tab is a public property, so code outside the window can switch forms too.
 */
#include "app/SettingsView.h"

#include "core/AppState.h"
#include "core/AppearanceMode.h"
#include "core/Endpoint.h"
#include "kit/Form.h"
#include "kit/Kit.h"
#include "lookups/QuickLookupHotKey.h"
#include "lookups/views/HotKeyRecorder.h"
#include "platform/Bundle.h"
#include "platform/DesktopApplications.h"
#include "platform/Error.h"
#include "platform/LoginItem.h"

namespace pelorin {

namespace {

// The second value is the default, so a key that was never stored reads as true. Its users are
// options that are on until someone switches them off.
Setting<bool> switchedOn(const QString& key)
{
    return {key, true};
}

// Shows what the item does where its setting has not been made.
View itemToggle(const QString& title, StatusItemKind kind)
{
    // Reading goes through isEnabled() and writing goes to the stored setting. Bound to
    // switchedOn() alone, the toggle would show the temperature item as on where nothing is
    // stored, although that item is off by default on a computer without a sensor.
    return FormToggle(title, Binding<bool>([kind] { return isEnabled(kind); },
                                           [kind](bool isOn) { switchedOn(rawValue(kind)).setValue(isOn); }));
}

View menuBarForm()
{
    // An option of the network item, set in by 16 points and shown only while that item is
    // enabled. Hiding it leaves its stored value alone, so the choice is back when the item is
    // switched on again.
    const auto networkOption = [](const QString& title, const QString& key) {
        return FormToggle(title, switchedOn(key)).padding(16, 0, 0, 0).visible([] {
            return isEnabled(StatusItemKind::network);
        });
    };
    // Shown only if both ways to reach the application are off: no item is enabled and the window
    // doesn't open at launch. With the CPU item alone switched on, the notice stays away.
    const View hiddenNotice =
        Text{[] {
                 return "Pelorin has no item in " + itemsPlaceText() +
                        " and opens no window at launch. Open it again from the applications menu.";
             },
             Font::callout, Tint::orange}
            .padding(14, 0)
            .visible([] { return std::ranges::none_of(allStatusItemKinds, isEnabled) && !showInDock.value(); });
    // The sensor note compares its optional value with false on purpose: a plain negation would
    // also show the note while the search for sensors has no answer yet.
    return Column{
        FormSection("",
                    {
                        itemToggle("Network", StatusItemKind::network),
                        networkOption("Upload and download speeds", "menuBarShowSpeeds"),
                        networkOption("Country flag of your public IP", "menuBarShowFlag"),
                        itemToggle("CPU usage", StatusItemKind::cpu),
                        itemToggle("Memory usage", StatusItemKind::memory),
                        itemToggle("Temperature and sensors", StatusItemKind::sensors),
                        FormNote("No temperature sensor was found on this computer, so this item is off unless you "
                                 "switch it on.",
                                 Tint::secondary)
                            .visible([] { return AppState::shared().hasTemperatureSensor.value() == false; }),
                    },
                    hiddenNotice),
        FormSection("", {Row{Text{[] {
                                      // The text asks keyQuits() as it is evaluated, because the
                                      // same keys either end the process or merely close the
                                      // windows. The button beside it quits in both cases.
                                      const QString keys = keysText(command(Qt::Key_Q));
                                      return keyQuits() ? keys + " in a window quits Pelorin."
                                                        : keys + " in a window closes the windows; the items in " +
                                                              itemsPlaceText() + " keep running.";
                                  },
                                  Font::callout, Tint::secondary}
                                 .fillWidth(),
                             Button{"Quit Pelorin", quitApplication}}
                             .padding(14, 8)}),
    }
        .spacing(18);
}

// Named after where its items are.
QString itemsTabTitle()
{
    return AppState::shared().hasTray ? "Tray" : "Strip";
}

View LinkRow(const QString& title, const QUrl& url)
{
    // The host is shown in its encoded ASCII form. A path of a lone slash is dropped, so a link to
    // the root shows just the host, while the privacy link shows the host followed by "/privacy".
    const QString place = url.host(QUrl::FullyEncoded) + (url.path() == "/" ? "" : url.path());
    return Row{Text{title}, Spacer{}, Text{place, Font::body, Tint::secondary}.lineLimit(1),
               Symbol{"arrow.up.right", 11, Tint::tertiary}}
        .padding(14, 0)
        .height(42)
        .onTap([url] { DesktopApplications::openURL(url); }, {Tint::primary.opacity(0.04), 12})
        .help(url.toString());
}

View aboutForm(Action checkForUpdates)
{
    // Has no slash at the end, since each link below adds its own path, "/" or "/privacy".
    const QString website = "https://" + host(Endpoint::website);
    return Column{
        FormSection("",
                    {
                        FormToggle("Automatically check for updates", switchedOn("autoCheckUpdates")),
                        FormRow("Version " + versionText(), Button{"Check Now", std::move(checkForUpdates)}),
                    }),
        FormSection("", {LinkRow("Website", website + '/'), LinkRow("Privacy Policy", website + "/privacy")}),
    }
        .spacing(18);
}

} // namespace

// The toggle for opening at login starts from what LoginItem reports, not from a setting of this
// application.
SettingsView::SettingsView(Action checkForUpdates) : m_launchAtLogin(LoginItem::isEnabled())
{
    // The inner functions copy the tab value and hold the window by pointer, because they run long
    // after this constructor has returned.
    const auto choice = [this](Tab value, const QString& title, const QString& symbol) {
        return Choice{title, [=, this] { return tab == value; }, [=, this] { tab = value; }, symbol};
    };
    // Holds its own copy of checkForUpdates and hands a further copy to aboutForm(), which moves
    // that one into its button. The action therefore still works when the About tab is opened a
    // second time.
    const auto form = [=, this](Tab shown) {
        return shown == Tab::general   ? generalForm()
               : shown == Tab::menuBar ? menuBarForm()
                                       : aboutForm(checkForUpdates);
    };
    // Switch calls form with the current tab, so a form is built for the tab being shown and the
    // choices above only have to set the property.
    setContent(Column{
        Segmented({choice(Tab::general, "General", "gearshape"),
                   choice(Tab::menuBar, itemsTabTitle(), "menubar.rectangle"),
                   choice(Tab::about, "About", "info.circle")})
            .aligned(Align::center),
        Switch{[this] { return tab.value(); }, form},
    }
                   .spacing(18)
                   .padding(20, 16, 20, 20));
    setWindowTitle("Settings");
    fitToContent(480);
    addShortcut(this, cancelAction, [this] { close(); });
    // It opens at its first control, which a screen reader then reads out.
    if (QWidget* first = firstFocusStop(this))
        first->setFocus();
}

View SettingsView::generalForm()
{
    // Writing doesn't touch the property directly but goes through setLaunchAtLogin(), which may
    // fail and then leaves the reported state in place.
    const Binding<bool> launchAtLogin{[this] { return m_launchAtLogin.value(); },
                                      [this](bool isOn) { setLaunchAtLogin(isOn); }};
    QList<std::pair<QString, Value<QString>>> appearances;
    // Pairs the stored value with its title, which is the same word with a capital: "system"
    // becomes "System". first(1) and sliced(1) need a raw value that isn't empty.
    for (const AppearanceMode mode : allAppearanceModes)
        appearances.append({rawValue(mode), rawValue(mode).first(1).toUpper() + rawValue(mode).sliced(1)});
    // A stored value that names no known mode is shown as "system", so one segment is selected in
    // any case. The stored value itself stays as it is until the user makes a choice.
    const Binding<QString> knownAppearance{
        [] { return appearanceMode(appearance.value()) ? appearance.value() : "system"; },
        [](const QString& value) { appearance.setValue(value); }};
    return Column{
        FormSection("",
                    {
                        FormToggle("Open at login", launchAtLogin),
                        FormNote(m_loginError, Tint::red).visible([this] { return !m_loginError.value().isEmpty(); }),
                        FormToggle("Open the window at launch", showInDock),
                        FormNote([] {
                            return "Pelorin starts in " + itemsPlaceText() +
                                   " alone. Open its window from the applications menu.";
                        }).visible([] { return !showInDock.value(); }),
                        FormRow("Appearance", Segmented(choices(knownAppearance, appearances))
                                                  .accessibilityLabel("Appearance", QAccessible::Grouping)),
                    }),
        FormSection("Quick Lookup",
                    {
                        FormToggle("Global shortcut to look up an IP or hostname", quickLookupEnabled),
                        FormRow("Shortcut", new HotKeyRecorder).visible(isQuickLookupEnabled),
                    }),
    }
        .spacing(18);
}

// Tries the change, keeps the reason if it fails, and then takes over the real state. A success
// empties the earlier error, which also hides the red note in generalForm(), as that is visible
// only while the text isn't empty.
void SettingsView::setLaunchAtLogin(bool isOn)
{
    try {
        LoginItem::setEnabled(isOn);
        m_loginError = QString();
    } catch (const Error& error) {
        // The reason is a phrase that follows the sentence's start: "the folder “autostart” can't be made".
        const QString why = error.errorDescription();
        // left() and mid() accept an empty reason, where first() and sliced() would not. The full
        // stop is added here, so the reason is expected to come without one.
        m_loginError = QString(isOn ? "Couldn't save the entry that opens Pelorin at login: "
                                    : "Couldn't remove the entry that opens Pelorin at login: ") +
                       why.left(1).toLower() + why.mid(1) + '.';
    }
    // Read back after success and failure alike, so that the property holds what is in force and
    // not what was asked for. If switching on fails and no entry exists, it is false again.
    m_launchAtLogin = LoginItem::isEnabled();
}

QString versionText()
{
    return Bundle::shortVersion() + " (" + Bundle::buildNumber() + ')';
}

} // namespace pelorin
