#include "window/GlanceTile.h"

#include "kit/Chart.h"
#include "kit/Kit.h"

namespace pelorin {

namespace {

View Sparkline(Value<QList<double>> history, Value<Tint> tint)
{
    const auto data = [=] {
        const QList<double> values = history();
        ChartData::Series series{.tint = tint(), .lineWidth = 1.4};
        for (const double value : values.last(std::min<qsizetype>(values.size(), 60)))
            series.points.append({double(series.points.size()), value});
        return ChartData{.x = {0, double(series.points.size() - 1)}, .series = {series}};
    };
    return Chart(data).size(70, 26).visible([history] { return history().size() >= 2; });
}

} // namespace

GlanceTile::operator View() const
{
    const auto value = [glance = glance] { return glance().value; };
    const auto valueTint = [glance = glance] { return glance().valueTint; };
    const auto detail = [glance = glance] { return glance().detail; };

    auto* tile = new Pressable;
    tile->setSurface(Surface::card());
    tile->hoverFill = Tint::primary.opacity(0.04);
    tile->stack().setAlign(Align::fill);
    QObject::connect(tile, &QAbstractButton::clicked, tile, open);

    const View content =
        Column{
            Row{
                IconTile(symbol, tint, 20),
                Text{title, Font::subheadline.semibold(), Tint::secondary}.lineLimit(1).fillWidth(),
                Symbol{"chevron.right", 10, [tile] { return tile->isHovered ? Tint::tertiary : Tint::clear; }},
            }
                .spacing(7),
            Row{Text{value, Font::largeTitle.semibold(), valueTint}.shrinksTo(0.6).fillWidth(),
                Sparkline(history, tint)}
                .spacing(6),
            Text{detail, Font::caption, Tint::secondary}.lineLimit(1).fillWidth(),
        }
            .spacing(6)
            .padding(14);
    tile->stack().append(content.widget());
    return View(tile).fillWidth().accessibilityLabel(
        [=, title = title] { return title + ": " + value() + ", " + detail(); });
}

} // namespace pelorin
