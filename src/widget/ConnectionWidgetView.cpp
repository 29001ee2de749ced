/*
 * Builds the widget's view from one entry, for a given size and rendering mode. The conversion
 * operator chooses the layout and stacks parts that the other methods make. The parts read the
 * answer through details(), which is empty unless the entry is live, so an offline entry runs
 * through the same code and ends in the fallback texts. Colours go through color(), which picks
 * between the branded tint and the accented one.
 */
#include "widget/ConnectionWidgetView.h"

#include "core/Strings.h"
#include "kit/Canvas.h"
#include "kit/FlagBadge.h"
#include "kit/Stacks.h"
#include "kit/Symbol.h"
#include "kit/Text.h"
#include "widget/DisplayText.h"
#include "widget/WidgetBrandBackground.h"

#include <QLocale>

namespace pelorin {

namespace {

// The tracking is in pixels added after each letter, not a share of the font size.
View TrackedText(const QString& text, Font style, double tracking, Tint tint)
{
    QFont font = style.font();
    font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    return DisplayText(text, font, tint);
}

} // namespace

// Small leaves out the time, and large alone has the details card. The number given to address()
// is the font size in pixels for the seven-segment digits, from which the other address fonts are
// derived.
ConnectionWidgetView::operator View() const
{
    switch (family) {
    case WidgetFamily::small:
        return Column{header(), Spacer{}, address(21), locationLine().padding(0, 4, 0, 0), providerLine()}.spacing(4);
    case WidgetFamily::medium:
        return Column{
            header(), Spacer{},       address(34),
            Spacer{}, locationLine(), Row{providerLine(), Spacer{8}, time()}.spacing(0).align(Align::baseline),
        }
            .spacing(4);
    case WidgetFamily::large:
        return Column{
            header(),
            Spacer{},
            address(40),
            locationLine().padding(0, 4, 0, 0),
            providerLine(),
            Spacer{},
            detailsCard(),
            Spacer{},
            Row{Spacer{8}, footnote("Updated"), time()}.spacing(4),
        }
            .spacing(6);
    }
    // Each family returns above, so a new one needs its own case before it can be used.
    Q_UNREACHABLE();
}

// Both tints are worked out before the call; the mode only selects one.
Tint ConnectionWidgetView::color(Tint fullColor, Tint accented) const
{
    return renderingMode == WidgetRenderingMode::fullColor ? fullColor : accented;
}

QString ConnectionWidgetView::location() const
{
    const QString unknown = "Unknown location";
    if (!entry.isLive())
        return "Waiting for network…";
    // The small size has room for one name: the city, or the country if the answer has no city.
    if (isSmall())
        return details().city.value_or(details().country.value_or(unknown));
    return details().place().isEmpty() ? unknown : details().place();
}

// The dot glows and the label reads PUBLIC IP only while the entry is live. In accented mode the
// glow is clear, so just the dot is seen.
View ConnectionWidgetView::header() const
{
    Row row{
        entry.isLive() ? glowing(Dot(brandGreen, 7), color(brandGreen.opacity(0.8), Tint::clear), 3)
                       : Dot(Tint::gray, 7),
        TrackedText(entry.isLive() ? "PUBLIC IP" : "OFFLINE", Font{10}.bold(), 0.8, soft()),
        Spacer{4},
    };
    // An absent proxy value compares unequal to true, so the badge needs a definite yes. The small
    // size leaves it out for want of width.
    if (details().proxy == true && !isSmall()) {
        // Green on its own tint over the blue would keep a contrast of only 3.2 to 3.9.
        row.add(TrackedText("VPN", Font{9, QFont::ExtraBold}, 0.5, color(brandMint, Tint::primary))
                    .padding(6, 2)
                    .background(color(brandGreen.opacity(0.22), Tint::secondary.opacity(0.2)), capsule));
    }
    // The globe is what stands for no particular country, so it gets no badge.
    if (details().flag() != globeEmoji)
        row.add(FlagBadge{details().flag(), isSmall() ? 22 : 26});
    return row.spacing(6);
}

// Shows the address with a glow, or a struck-out symbol and a notice when the entry is not live.
View ConnectionWidgetView::address(int size) const
{
    if (!entry.isLive()) {
        // The notice is words, not digits, and takes 0.62 of the size: about 21 for the medium
        // widget's 34.
        const Font font = Font{0.62 * size}.semibold();
        return Row{Symbol{"wifi.slash", font.size, strong()}, Text{"No connection", font, strong()}.shrinksTo(0.6)};
    }
    const QString text = details().query.value_or("");
    // A colon marks an IPv6 address, which is long and has letters, so it gets a monospaced font
    // at half the size: 17 for 34. An IPv4 address gets the seven-segment digits. Either may
    // shrink to 0.4 of its size before it is cut short.
    const QFont font = text.contains(':') ? Font{size / 2.0}.semibold().monospaced().font() : sevenSegmentFont(size);
    return glowing(DisplayText(text, font, color(brandMint, Tint::primary), 0.4),
                   color(brandGreen.opacity(0.45), Tint::clear), 7);
}

View ConnectionWidgetView::locationLine() const
{
    return Text{location(), Font{isSmall() ? 13.0 : 15.0}.semibold(), entry.isLive() ? strong() : soft()}.lineLimit(1);
}

// The provider's name comes first, then the organisation. With neither, as when offline, the line
// holds a single space.
View ConnectionWidgetView::providerLine() const
{
    return Text{details().isp.value_or(details().org.value_or(" ")), Font{11}.medium(), soft()}.lineLimit(1);
}

View ConnectionWidgetView::footnote(const QString& text) const
{
    return Text{text, Font{10}.medium(), color(Tint::white.opacity(0.45), Tint::secondary.opacity(0.7))}.lineLimit(1);
}

View ConnectionWidgetView::time() const
{
    // The short form of the C locale has seconds.
    const QString format = QLocale().timeFormat(QLocale::ShortFormat).remove(":ss");
    // The date is when the lookup ended, so a failed one shows its time too. A format of HH:mm:ss
    // loses its seconds here, and 14:05:09 reads 14:05.
    return footnote(QLocale().toString(entry.date.toLocalTime().time(), format));
}

View ConnectionWidgetView::detailsCard() const
{
    // Takes an optional so that a value missing from the answer, or from an offline entry, shows
    // as noValue.
    const auto row = [this](const QString& symbol, const QString& label, const std::optional<QString>& value) {
        const Font font = Font{12}.medium();
        return Row{
            Symbol{symbol, 12, color(brandGreen, Tint::secondary)}.width(16),
            Text{label, font, soft()}.lineLimit(1),
            Spacer{12},
            Text{value.value_or(noValue), font, strong()}.lineLimit(1),
        }
            .padding(0, 9);
    };
    const auto divider = [this] {
        return Row{Spacer{}}.height(1).background(color(Tint::white.opacity(0.1), Tint::hairline));
    };
    // details() returns a copy at each call; one copy serves all the rows.
    const IPDetails answer = details();
    return Column{
        row("map", "Region", answer.regionName),
        divider(),
        row("clock", "Timezone", answer.timezone),
        divider(),
        row("point.3.connected.trianglepath.dotted", "Network", answer.as),
        divider(),
        row("lock.shield", "VPN / Proxy",
            !entry.isLive()        ? noValue
            : answer.proxy == true ? "Yes"
                                   : "No"),
    }
        .spacing(0)
        .padding(12, 0)
        .background(color(Tint::white.opacity(0.08), Tint::secondary.opacity(0.1)), 14);
}

} // namespace pelorin
