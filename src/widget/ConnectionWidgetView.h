#pragma once

#include "kit/View.h"
#include "widget/ConnectionProvider.h"
#include "widget/ConnectionWidget.h"

namespace pelorin {

// What the widget shows for one entry in one size. It converts to its view.
struct ConnectionWidgetView {
    WidgetFamily family = WidgetFamily::medium;
    WidgetRenderingMode renderingMode = WidgetRenderingMode::fullColor;
    ConnectionEntry entry;

    operator View() const;

private:
    bool isSmall() const { return family == WidgetFamily::small; }
    // Empty unless the entry is live.
    IPDetails details() const { return entry.isLive() ? *entry.details : IPDetails(); }
    Tint color(Tint fullColor, Tint accented) const;
    Tint strong() const { return color(Tint::white, Tint::primary); }
    Tint soft() const { return color(Tint::white.opacity(0.68), Tint::secondary); }

    QString location() const;

    View header() const;
    View address(int size) const;
    View locationLine() const;
    View providerLine() const;
    View footnote(const QString&) const;
    View time() const;
    View detailsCard() const;
};

} // namespace pelorin
