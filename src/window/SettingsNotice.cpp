#include "window/SettingsNotice.h"

#include "core/SharedSuite.h"
#include "kit/Accessibility.h"
#include "kit/Kit.h"
#include "kit/Reveal.h"
#include "platform/Observer.h"

namespace pelorin {

namespace {

// What was shown when the notice was closed: a problem found later opens it again.
QProperty<QString>& closedText()
{
    static QProperty<QString> closed;
    return closed;
}

QString noticeText()
{
    return settingsProblems().join(' ');
}

} // namespace

View SettingsNotice()
{
    const auto isShown = [] {
        const QString text = noticeText();
        return !text.isEmpty() && text != closedText().value();
    };
    const View banner =
        Row{
            Symbol{"exclamationmark.triangle.fill", 16, Tint::orange},
            Text{[] { return noticeText(); }}.fillWidth(),
            Button{
                "", "xmark", [] { closedText() = noticeText(); }, {.style = borderless.style, .tint = Tint::secondary}}
                .accessibilityLabel("Close"),
        }
            .spacing(10)
            .padding(16, 10, 12, 10)
            .glassCard()
            .accessibilityLabel([] { return noticeText(); }, QAccessible::Notification);
    observe(banner.widget(), isShown, [widget = banner.widget()](bool shown) {
        if (shown)
            QMetaObject::invokeMethod(widget, [widget] { announce(widget); }, Qt::QueuedConnection);
    });
    return Reveal(isShown, Column{banner}.padding(20, 14, 20, 0));
}

} // namespace pelorin
