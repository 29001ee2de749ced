/*
 * Builds the centred column that stands in for results: symbol, title and message, then an action
 * button and example buttons where the hint has them. failure() fills the same struct for errors
 * and lets the connection state pick between two such hints, so both uses share one layout.
 */
#include "kit/EmptyHint.h"

#include "core/AppState.h"
#include "kit/Button.h"
#include "kit/Dynamic.h"
#include "kit/Navigator.h"
#include "kit/Symbol.h"
#include "kit/Text.h"

namespace pelorin {

EmptyHint::operator View() const
{
    const Tint tint = tool ? pelorin::tint(*tool) : Tint::secondary;
    Column content{
        Symbol{symbol, 32, tint}.size(72, 72).background(tint.opacity(0.12), capsule).padding(0, 0, 0, 8),
        Text{title, Font::title2.semibold()}.textAlign(Align::center),
        Text{message, Font::body, Tint::secondary}.textAlign(Align::center).maxWidth(440),
    };
    // A title without an action, or an action without a title, gives no button. failure() passes a
    // title each time, so there the button depends on retry alone.
    if (action && !actionTitle.isEmpty())
        content.add(
            Button{actionTitle, action, {ButtonLook::Style::prominent, ButtonLook::Size::large}}.padding(0, 10, 0, 0));
    if (tool && !examples.isEmpty()) {
        Row suggestions{Text{"Try", Font::body, Tint::secondary}};
        for (const QString& example : examples)
            suggestions.add(Button{example, [tool = *tool, example] { openTool(tool, example); }});
        content.add(suggestions.padding(0, 10, 0, 0));
    }
    return Overlay{content.align(Align::center).padding(16)}.fillWidth().minHeight(minHeight);
}

View EmptyHint::failure(const QString& title, const QString& message, Action retry, Cause cause)
{
    // The inner lambda copies the strings it is handed, because When may build a hint after
    // failure() has returned and its references are gone.
    const auto hint = [retry](const QString& symbol, const QString& title, const QString& message) -> ViewBuilder {
        return [=] { return EmptyHint{symbol, title, message, {}, {}, "Try Again", retry}; };
    };
    const ViewBuilder failed = hint("exclamationmark.triangle", title, message);
    if (cause == Cause::local)
        return failed();
    return When{AppState::shared().isOnline, failed,
                hint("wifi.slash", "You're offline", "Connect to Wi-Fi or Ethernet, then try again.")};
}

} // namespace pelorin
