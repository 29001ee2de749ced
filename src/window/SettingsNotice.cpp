#include "window/SettingsNotice.h"

#include "core/SharedSuite.h"
#include "kit/Accessibility.h"
#include "kit/Kit.h"
#include "kit/Reveal.h"

namespace pelorin {

namespace {

QProperty<bool>& isClosed()
{
    static QProperty<bool> closed;
    return closed;
}

} // namespace

View SettingsNotice()
{
    const QString text = settingsProblems().join(' ');
    if (text.isEmpty() || isClosed())
        return View();
    const View banner =
        Row{
            Symbol{"exclamationmark.triangle.fill", 16, Tint::orange},
            Text{text}.fillWidth(),
            Button{"", "xmark", [] { isClosed() = true; }, {.style = borderless.style, .tint = Tint::secondary}}
                .accessibilityLabel("Close"),
        }
            .spacing(10)
            .padding(16, 10, 12, 10)
            .glassCard()
            .accessibilityLabel(text, QAccessible::Notification);
    QMetaObject::invokeMethod(banner.widget(), [widget = banner.widget()] { announce(widget); }, Qt::QueuedConnection);
    return Reveal([] { return !isClosed().value(); }, Column{banner}.padding(20, 14, 20, 0));
}

} // namespace pelorin
