/*
 * Turns process rows and their child connections into the columns, rows and context menus of a
 * table. connectionTableRows lists each process and, when its id is expanded, its connections one
 * level deeper. connectionMenu looks up a given id in the same nested list and picks the menu for
 * its kind. Both go by the row ids, so an id has to be unique across processes and connections.
 */
#include "network-status/views/ConnectionTable.h"

#include "core/Strings.h"
#include "kit/CopyToast.h"
#include "kit/Navigator.h"
#include "kit/ProcessIcon.h"
#include "network-status/RateFormat.h"
#include "platform/DesktopApplications.h"

#include <QPainter>

namespace pelorin {

namespace {

TableCell processCell(const ConnRow& process)
{
    // The pid is shown only above zero, and the help text falls back to the name when no path is
    // known.
    return {
        .text = process.name,
        .font = Font::body.medium(),
        .icon = processIcon(process.pid, process.name, process.path),
        .detail = process.pid > 0 ? QString::number(process.pid) : QString(),
        .help = process.path.value_or(process.name),
    };
}

TableCell connectionCell(const ConnRow& connection)
{
    const QString endpoint = connection.remoteDisplay();
    // The lambda copies both strings because the cell keeps it beyond the life of the row
    // reference.
    const auto paint = [protocol = connection.name, endpoint](QPainter& painter, QRectF rect) {
        painter.setFont(Font::caption.semibold().font());
        painter.setPen(Tint::secondary.color());
        painter.drawText(rect, Qt::AlignVCenter, protocol);
        // The protocol has the first 32 units of the cell; the endpoint is elided to the width
        // that remains.
        rect.adjust(32, 0, 0, 0);
        // Set before the eliding below, because fontMetrics measures with the painter's current
        // font.
        painter.setFont(Font::body.monospaced().font());
        painter.setPen(Tint::primary.color());
        painter.drawText(rect, Qt::AlignVCenter | Qt::TextSingleLine,
                         painter.fontMetrics().elidedText(endpoint, Qt::ElideMiddle, int(rect.width())));
    };
    return {
        .text = connection.name + ' ' + endpoint,
        .help = connection.remote.isEmpty() ? "Listening on " + connection.local
                                            : connection.local + " → " + connection.remote,
        .paint = paint,
    };
}

QList<TableCell> cells(const ConnRow& row)
{
    // An absent rate stays blank, while a known rate of 0 reads "0 B/s".
    const auto rate = [](std::optional<double> value) { return value ? formatRate(*value) : QString(); };
    // Cells match connectionColumns by position alone, so a column added or moved there needs the
    // same change here.
    return {
        row.isProcess ? processCell(row) : connectionCell(row),
        {.text = row.interface, .tint = Tint::secondary, .font = Font::callout, .help = row.interface},
        {row.isProcess ? QString::number(row.children.size()) + " conn." : row.state,
         row.state == u"Established" ? Tint::primary : Tint::secondary, Font::callout},
        {rate(row.rateUp), Tint::primary, Font::callout},
        {rate(row.rateDown), Tint::primary, Font::callout},
        {byteText(row.bytesOut), Tint::secondary, Font::callout},
        {byteText(row.bytesIn), Tint::secondary, Font::callout},
    };
}

MenuItem copyItem(const QString& title, const QString& text)
{
    return {title, [text] { copyWithToast(text); }, "doc.on.doc"};
}

MenuItems menuOfProcess(const ConnRow& process)
{
    MenuItems items;
    if (process.path) {
        items.push_back({"Show in File Manager",
                         [path = *process.path] { DesktopApplications::showInFileManager(path); }, "folder",
                         DesktopApplications::canShowFiles()});
    }
    items.push_back(copyItem("Copy Process Name", process.name));
    return items;
}

MenuItems menuOfConnection(const ConnRow& connection)
{
    const QString host = endpointHost(connection.remote);
    // Without a remote host there is nothing to look up, ping or trace, so the menu offers just
    // the local address.
    if (host.isEmpty())
        return {copyItem("Copy Local Address", connection.local)};
    MenuItems items{copyItem("Copy Remote Address", connection.remote)};
    if (connection.remoteHost)
        items.push_back(copyItem("Copy Host Name", *connection.remoteHost));
    items.push_back(MenuItem::divider());
    // The inner lambda copies tool and host because it runs after the menu has been built. The
    // outer one borrows items and host, which is enough as it is called only within this function.
    const auto addTool = [&](const QString& title, MacTool tool, const QString& symbol) {
        items.push_back({title, [tool, host] { openTool(tool, host); }, symbol});
    };
    addTool("Look Up IP", MacTool::ip, "location.magnifyingglass");
    addTool("Ping", MacTool::ping, "dot.radiowaves.right");
    addTool("Trace Route", MacTool::trace, "point.topleft.down.to.point.bottomright.curvepath");
    return items;
}

} // namespace

QList<TableColumn> connectionColumns()
{
    return {
        {"Process / Connection"},
        {"Interface", 116},
        {"State", 90},
        {"↑ Now", 80, Align::trailing},
        {"↓ Now", 80, Align::trailing},
        {"Sent", 80, Align::trailing},
        {"Received", 80, Align::trailing},
    };
}

QList<TableRow> connectionTableRows(const QList<ConnRow>& processes, const QSet<QString>& expanded)
{
    using Disclosure = TableRow::Disclosure;
    QList<TableRow> rows;
    for (const ConnRow& process : processes) {
        const bool isExpanded = expanded.contains(process.id);
        rows.append({process.id, cells(process), 0, isExpanded ? Disclosure::expanded : Disclosure::collapsed});
        for (qsizetype index = 0; isExpanded && index < process.children.size(); ++index) {
            // The cells of a connection are left to be made when makeCells is called. The lambda
            // keeps its own copy of the connections, so the index stays valid after the monitor
            // has published other rows.
            const auto makeCells = [connections = process.children, index] { return cells(connections[index]); };
            rows.append({.id = process.children[index].id, .depth = 1, .makeCells = makeCells});
        }
    }
    return rows;
}

MenuItems connectionMenu(const QList<ConnRow>& processes, const QString& id)
{
    for (const ConnRow& process : processes) {
        if (process.id == id)
            return menuOfProcess(process);
        // Connections are searched whether or not their process is expanded. An id that is found
        // nowhere, such as that of a connection closed meanwhile, ends in an empty menu.
        if (const auto found = std::ranges::find(process.children, id, &ConnRow::id); found != process.children.end())
            return menuOfConnection(*found);
    }
    return {};
}

// Fractions are cut off, so 1999.9 counts as 1999 bytes. Zero, a negative count and NaN fail the
// test and give an empty text.
QString byteText(double count)
{
    // In thousands, as the rates beside them and the sizes of files are.
    return count > 0 ? byteCountText(rounded(std::trunc(count)), ByteCountStyle::file) : QString();
}

} // namespace pelorin
