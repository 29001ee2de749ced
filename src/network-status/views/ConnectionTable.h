#pragma once

#include "kit/Menu.h"
#include "kit/TableModel.h"
#include "network-status/ConnRow.h"

// What the table of processes and connections shows.
namespace pelorin {

QList<TableColumn> connectionColumns();
QList<TableRow> connectionTableRows(const QList<ConnRow>& processes, const QSet<QString>& expanded);
MenuItems connectionMenu(const QList<ConnRow>& processes, const QString& id);

// Sent and received totals; empty for none.
QString byteText(double count);

} // namespace pelorin
