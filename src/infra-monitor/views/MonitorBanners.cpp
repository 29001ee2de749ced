/*
 * Builds the page's banners: the current notice, the alerts that can't be shown, and being
 * offline. Each reads its state through a closure and appears or vanishes as that state changes.
 * The alert banner gets its sentence from missedAlerts(), where an empty result means no banner.
 */
#include "infra-monitor/views/MonitorBanners.h"

#include "infra-monitor/InfraMonitor.h"
#include "infra-monitor/views/MonitorNotices.h"
#include "kit/Kit.h"
#include "kit/Reveal.h"
#include "platform/DesktopApplications.h"

namespace pelorin {

namespace {

// Until the notification service has answered, nothing is known to be missed.
std::optional<QString> missedAlerts(const InfraMonitor& engine)
{
    if (engine.notificationStatus.value() != NotificationStatus::denied)
        return std::nullopt;
    const QList<MonitorConfig>& monitors = engine.monitors.value();
    QStringList names;
    bool hasWebhook = false;
    for (const MonitorGroup& group : engine.groups.value()) {
        // A group counts only if it wants notifications and has at least one monitor; nothing can
        // be missed from an empty one.
        if (!group.notify || std::ranges::find(monitors, group.id, &MonitorConfig::groupID) == monitors.end())
            continue;
        names.append(group.name);
        // One address among the groups named is enough for the sentence on webhooks.
        hasWebhook |= !group.webhookURL.isEmpty();
    }
    if (names.isEmpty())
        return std::nullopt;
    // The list stands in an English sentence.
    const QString list = QLocale(QLocale::English).createSeparatedList(names);
    // Groups called Home and Lab give "when a monitor in Home and Lab goes down."
    return "You won't be alerted when a monitor in " + list + " goes down." +
           (hasWebhook ? " Webhooks still work." : "");
}

} // namespace

View NoticeBanner(MonitorNotices& notices)
{
    using Kind = MonitorNotices::Kind;
    // Read anew by the closures below, since the same row stays in place while its notice goes
    // from under way to done or failed.
    const auto kind = [&notices] { return notices.notice.value().kind; };
    const View banner =
        Row{
            Spinner().visible([=] { return kind() == Kind::underWay; }),
            Symbol{[=] { return kind() == Kind::failed ? "exclamationmark.triangle.fill" : "checkmark.circle.fill"; },
                   16, [=] { return kind() == Kind::failed ? Tint::orange : Tint::green; }}
                .visible([=] { return kind() != Kind::underWay; }),
            Text{[&notices] { return notices.notice.value().text; }}.fillWidth(),
            Button{"", "xmark", [&notices] { notices.close(); }, {.style = borderless.style, .tint = Tint::secondary}}
                .accessibilityLabel("Close"),
        }
            .spacing(10)
            .padding(16, 10, 12, 10)
            .glassCard()
            .accessibilityLabel([&notices] { return notices.notice.value().text; }, QAccessible::Notification);
    // Also a notice that replaces one still shown is read out, once its texts have followed it.
    onChange(
        banner.widget(), [&notices] { return notices.isShown ? std::optional(notices.notice.value()) : std::nullopt; },
        [widget = banner.widget()](const std::optional<MonitorNotices::Notice>& shown) {
            // Hiding turns the value into nullopt, so nothing is read out then, and the same
            // notice shown again counts as a change. The call is queued behind the updates now
            // running, and Qt drops it if the widget is destroyed first.
            if (shown)
                QMetaObject::invokeMethod(widget, [widget] { announce(widget); }, Qt::QueuedConnection);
        });
    return Reveal(notices.isShown, banner);
}

View NotificationBanner(InfraMonitor& engine)
{
    const auto banner = [](const std::optional<QString>& missed) {
        if (!missed)
            return View();
        return Row{
            Symbol{"bell.slash.fill", 18, Tint::orange},
            Column{Text{noNotificationServiceText, Font::headline}, Text{*missed, Font::callout, Tint::secondary}}
                .spacing(2)
                .fillWidth(),
            NotificationSettingsButton(prominent),
        }
            .spacing(12)
            .align(Align::top)
            .padding(16, 14)
            .background(Tint::orange.opacity(0.08), 18)
            .glassCard();
    };
    return Switch{[&engine] { return missedAlerts(engine); }, banner};
}

View OfflineBanner(InfraMonitor& engine)
{
    const Text text{"This computer is offline. Checks are paused and resume automatically once you're back online, so "
                    "there are no false alerts.",
                    Font::callout, Tint::secondary};
    // The text is fixed, so the row is built once and only its visibility follows the engine.
    return Row{Symbol{"wifi.slash", 16, Tint::secondary}, text.fillWidth()}
        .spacing(10)
        .padding(16, 14)
        .glassCard()
        .visible([&engine] { return !engine.online; });
}

View NotificationSettingsButton(const ButtonLook& look)
{
    // Looked up once, as the button is made; without a result the caller gets an empty view in its
    // row.
    const auto settings = DesktopApplications::find(DesktopTarget::notificationSettings);
    if (!settings)
        return View();
    return Button{"Open " + settings->name, [] { DesktopApplications::open(DesktopTarget::notificationSettings); },
                  look};
}

} // namespace pelorin
