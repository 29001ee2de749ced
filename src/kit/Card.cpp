/*
 * Composes cards, rows of titles with values, figures and sidebar entries from stacks and texts.
 * Values are passed on as functions where they can change, so a row shows a new value without
 * being built again. KVRows() builds on KVRow() and keeps the identity of a row apart from its
 * value.
 */
#include "kit/Card.h"

#include "kit/CopyToast.h"
#include "kit/Dynamic.h"
#include "kit/Symbol.h"
#include "kit/Text.h"

namespace pelorin {

View Card(const CardHeader& header, const Views& content)
{
    // Decided once, when the card is built: a computed symbol gets its tile even if it is empty at
    // that moment.
    const bool hasSymbol = !header.symbol.isConstant() || !header.symbol().isEmpty();
    const View title = Text{header.title, Font::headline}.lineLimit(1);
    const View top =
        Row{
            hasSymbol ? IconTile(header.symbol, header.tint) : View(),
            header.copyableTitle ? title.copyOnClick(header.title) : title,
            Spacer{},
            header.accessory,
        }
            .padding(16, 14, 16, 8);
    return Column{Views{top} + content}.spacing(0).padding(0, 0, 0, 6).glassCard().fillWidth();
}

View KVRow(Value<QString> title, Value<QString> value, ValueLook look)
{
    Text text{value, look.mono ? Font::body.monospaced() : Font::body};
    if (look.singleLine)
        text.shrinksTo(0.75, Qt::ElideMiddle);
    const auto menu = [=] {
        // Both texts are fixed as the menu is made, so an entry copies what it names even if the
        // value changes while the menu is open.
        const QString line = title() + ": " + value();
        return MenuItems{{"Copy " + title(), [copied = value()] { copyToPasteboard(copied); }},
                         {"Copy “" + line + "”", [line] { copyToPasteboard(line); }}};
    };
    return Row{Text{title, Font::body, Tint::secondary}.width(150), text.fillWidth().copyOnClick(value, title)}
        .spacing(16)
        .align(Align::baseline)
        .padding(16, 6)
        .contextMenu(menu);
}

View KVRows(Value<QList<InfoRow>> rows, ValueLook look)
{
    using Place = std::pair<qsizetype, QString>;
    // The value is left out on purpose: with it, each new value would make another place and so
    // another row. The position tells apart two rows of the same title.
    const auto places = [rows] {
        QList<Place> result;
        for (const InfoRow& row : rows())
            result.append({result.size(), row.title});
        return result;
    };
    return ForEach{places, [=](const Place& place) {
                       // Looks the row up by position at each reading. value() gives an empty row
                       // past the end, which matters if the list has become shorter while this row
                       // still exists.
                       const auto value = [rows, index = place.first] { return rows().value(index).value; };
                       return Column{place.first > 0 ? Divider{16} : View(), KVRow(place.second, value, look)}.spacing(
                           0);
                   }};
}

View Stat(Value<QString> title, Value<QString> value, Value<Tint> tint)
{
    return Column{
        Text{std::move(title), Font::subheadline, Tint::secondary}.lineLimit(1),
        Text{std::move(value), Font::largeTitle.semibold(), std::move(tint)}.shrinksTo(0.6),
    }
        .spacing(4)
        .fillWidth();
}

View StatRow(const Views& stats)
{
    return Row{stats}.spacing(16).align(Align::top).padding(18).glassCard();
}

View SidebarRow(const QString& title, const QString& symbol, Tint tint)
{
    return Row{IconTile(symbol, tint), Text{title}.lineLimit(1)}.spacing(9).fillWidth();
}

} // namespace pelorin
