/*
 * Builds the result tiles and the info columns of the speed test. Text, samples and activity
 * arrive as values that are read again when they change, so a tile is built once and then updates
 * itself. Parts without content are hidden rather than left blank, which also frees their spacing.
 */
#include "diagnostics/views/SpeedTiles.h"

#include "kit/Chart.h"
#include "kit/FlagBadge.h"
#include "kit/Kit.h"

namespace pelorin {

namespace {

// Returns a Row rather than a View so that SpeedResultTile can still add its spacer and spinner.
Row headerRow(const SpeedHeading& heading)
{
    Row row{IconTile(heading.symbol, heading.tint, 20),
            Text{heading.title, Font::subheadline.semibold(), Tint::secondary}.lineLimit(1)};
    row.spacing(7);
    return row;
}

ChartData sparkline(const QList<double>& samples, Tint tint)
{
    // One sample makes no line, and std::ranges::max below must not be given an empty list.
    if (samples.size() < 2)
        return {};
    ChartData::Series line{.tint = tint, .lineWidth = 1.5};
    for (const double sample : samples)
        line.points.append({double(line.points.size()), sample});
    // Leaves a tenth of room above the peak: samples of 10, 20 and 40 give an x range of 0 to 2
    // and a y range of 0 to 44.
    return {.x = {0, double(samples.size() - 1)}, .y = {0, std::ranges::max(samples) * 1.1}, .series = {line}};
}

} // namespace

View SpeedResultTile(const SpeedHeading& heading, Value<std::optional<QString>> value, const QString& unit,
                     Value<QList<double>> samples, Value<bool> active)
{
    const Tint tint = heading.tint;
    // Without a value the tile shows a pale dash and no unit. The sparkline does not depend on
    // this, so it can already be drawn.
    const auto hasValue = [value] { return value().has_value(); };
    return Column{
        headerRow(heading).add(Spacer{}).add(Spinner(12).visible(active)),
        Row{
            Text{[value] { return value().value_or("–"); }, Font::largeTitle.semibold(),
                 [hasValue] { return hasValue() ? Tint::primary : Tint::tertiary; }}
                .lineLimit(1),
            Text{unit, Font::callout, Tint::secondary}.lineLimit(1).visible(hasValue),
        }
            .spacing(4)
            .align(Align::baseline),
        Chart([samples, tint] { return sparkline(samples(), tint); }).height(28),
    }
        .spacing(6)
        .padding(14)
        .background([active, tint] { return Surface{Tint::card, 18, active() ? tint.opacity(0.7) : Tint::hairline}; })
        .fillWidth();
}

View SpeedInfoColumn(const SpeedHeading& heading, Value<QString> primary, Value<std::optional<QString>> flag,
                     Value<QString> secondary, Value<QString> detail, Align alignment)
{
    // The flag and the place hide separately, and their row goes when both are absent, so the
    // column keeps no empty gap.
    const auto hasFlag = [flag] { return flag().has_value(); };
    const auto hasPlace = [secondary] { return !secondary().isEmpty(); };
    return Column{
        headerRow(heading),
        Text{primary, Font::title3.semibold()}.lineLimit(3).textAlign(alignment),
        Row{
            FlagBadge{[flag] { return flag().value_or(""); }, 18}.visible(hasFlag),
            Text{secondary, Font::body, Tint::secondary}.lineLimit(2).textAlign(alignment).visible(hasPlace),
        }
            .spacing(6)
            .visible([=] { return hasFlag() || hasPlace(); }),
        Text{detail, Font::caption, Tint::tertiary}.lineLimit(1).copyOnClick(detail).visible(
            [detail] { return !detail().isEmpty(); }),
    }
        .spacing(6)
        .align(alignment)
        .padding(10, 0)
        .fillWidth();
}

} // namespace pelorin
