#pragma once

#include "kit/TableModel.h"
#include "kit/View.h"

namespace pelorin {

// Rows of plain values, of which only the visible ones are painted. Selection and scrolling survive updates. It takes
// the free room. Expanding is the caller's: it hands in the rows to show.
struct Table : View {
    using RowAction = std::function<void(const QString& id)>;

    Table(QList<TableColumn>, Value<QList<TableRow>>);

    Table& rowHeight(int);
    Table& unstriped();
    // Without stripes and without a scroll bar.
    Table& plain();
    Table& multipleSelection();
    // A click on the disclosure arrow, or the left or right key.
    Table& onToggle(RowAction);
    // Ctrl+C copies the selected rows' texts unless this says otherwise.
    Table& onCopy(std::function<void(const QStringList& ids)>);
    // The context menu of the selected rows.
    Table& rowMenu(std::function<MenuItems(const QStringList& ids)>);
};

} // namespace pelorin
