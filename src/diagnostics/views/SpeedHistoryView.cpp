/*
 * Lists stored speed tests with a trend line and a chart, or says that there are none. The records
 * are read once, when the view is made, and their order matters: the end of the list counts as the
 * newest. The body and the Clear button both depend on whether m_records is empty, so emptying it
 * after the store is cleared swaps in the empty state and hides the button.
 */
#include "diagnostics/views/SpeedHistoryView.h"

#include "diagnostics/SpeedTestModel.h"
#include "diagnostics/SpeedTexts.h"
#include "kit/Chart.h"
#include "kit/Kit.h"

#include <QLocale>
#include <QRegularExpression>

namespace pelorin {

namespace {

using Records = QList<SpeedHistory::Record>;

Records newest(const Records& records, qsizetype count)
{
    // QList::last must not be asked for more than the list holds, so 5 records with a count of 8
    // give all 5.
    return records.last(std::min(records.size(), count));
}

QString dateText(const QDateTime& date)
{
    // Cuts a time format such as "HH:mm:ss t" down to "HH:mm".
    static const QRegularExpression secondsAndZone("[:.]ss|\\st");
    const QLocale locale;
    // The order of day and month follows the locale: "dd/MM/yyyy" starts with a day and gives "3
    // Feb, ", while "M/d/yy" gives "Feb 3, ".
    const QString day = locale.dateFormat(QLocale::ShortFormat).startsWith('d') ? "d MMM, " : "MMM d, ";
    return locale.toString(date, day + locale.timeFormat(QLocale::ShortFormat).remove(secondsAndZone));
}

ChartData chart(const Records& records)
{
    ChartData::Series down{.tint = Tint::blue, .areaOpacity = 0, .dotDiameter = 5};
    ChartData::Series up{.tint = Tint::purple, .areaOpacity = 0, .dotDiameter = 5};
    double fastest = 0;
    for (const SpeedHistory::Record& record : records) {
        // The position is the record's index, not its date, so tests are evenly spaced however far
        // apart they were.
        const auto x = double(down.points.size());
        down.points.append({x, record.down / 1e6});
        up.points.append({x, record.up / 1e6});
        fastest = std::max({fastest, record.down, record.up});
    }
    // The dots at both ends need a little room.
    const double last = std::max(1.0, double(records.size() - 1));
    return {.x = {-0.01 * last, 1.01 * last}, .y = {0, 1.15 * fastest / 1e6}, .series = {down, up}, .yAxis = "Mbps"};
}

View row(const SpeedHistory::Record& record)
{
    const auto speed = [](double bitsPerSecond, const QString& symbol, Tint tint) {
        return Label(mbpsText(bitsPerSecond) + " Mbps", symbol, Font::callout, tint).aligned(Align::leading).width(92);
    };
    return Row{
        Text{dateText(record.date), Font::callout, Tint::secondary}.lineLimit(1).width(120),
        speed(record.down, "arrow.down", Tint::blue),
        speed(record.up, "arrow.up", Tint::purple),
        Spacer{},
        Text{record.latency ? fixed(*record.latency, 0) + " ms" : "", Font::callout, Tint::secondary}.lineLimit(1),
    }
        .padding(0, 5)
        .help(joinPresent({record.provider, record.server ? "Server " + *record.server : ""}, " · "));
}

View results(const Records& records)
{
    Column list;
    const Records listed = newest(records, 8);
    // Runs backwards to put the newest on top, with a divider below every row but the last.
    for (qsizetype index = listed.size() - 1; index >= 0; --index)
        list.add(row(listed[index])).add(index > 0 ? Divider{} : View());
    // The trend is worked out from all records, not just those in the chart or the list.
    const auto trend = trendText(records);
    return Column{
        trend ? Text{*trend, Font::callout, Tint::secondary} : View(),
        Chart(chart(newest(records, 20)))
            .height(130)
            .accessibilityLabel("Download and upload of each test, in Mbps", QAccessible::Chart),
        list.spacing(0),
    }
        .spacing(14);
}

View emptyState()
{
    return Column{
        Symbol{"clock.arrow.circlepath", 24, Tint::tertiary},
        Text{"No results yet", Font::callout.medium()},
        Text{"Each finished test is saved here, on this computer only.", Font::caption, Tint::secondary},
    }
        .spacing(6)
        .align(Align::center)
        .padding(0, 24)
        .fillWidth();
}

} // namespace

SpeedHistoryView::SpeedHistoryView()
{
    const auto hasRecords = [this] { return !m_records.value().isEmpty(); };
    const ButtonLook quiet{.style = ButtonLook::Style::borderless, .tint = Tint::secondary};
    Column content{
        Row{
            Text{"Speed Test History", Font::headline},
            Spacer{},
            Button{"Clear", [this] { clearHistory(); }, quiet}.visible(hasRecords),
        }
            .height(24),
        When{hasRecords, [this] { return results(m_records); }, emptyState},
    };
    stack().setAlign(Align::fill);
    stack().append(content.spacing(14).align(Align::fill).padding(18).widget());
    setFixedWidth(400);
}

void SpeedHistoryView::clearHistory()
{
    // The button is about to go, and Esc must still reach the panel.
    setFocus();
    // m_records is a separate copy loaded at the start, so the store and the copy are emptied one
    // after the other.
    SpeedHistory::clear();
    m_records.setValue({});
}

} // namespace pelorin
