#pragma once

#include "kit/TableModel.h"
#include "kit/View.h"

namespace pelorin {

// Rows of plain values, of which only the visible ones are painted. Selection and scrolling survive updates. It takes
// the free room unless it fits its rows. Sorting and expanding are the caller's: it hands in the rows to show.
struct Table : View {
    struct Sort {
        int column = 0;
        Qt::SortOrder order = Qt::AscendingOrder;

        bool operator==(const Sort&) const = default;
    };
    using RowAction = std::function<void(const QString& id)>;

    Table(QList<TableColumn>, Value<QList<TableRow>>);

    Table& rowHeight(int);
    // As high as its rows, up to that many; beyond them it scrolls.
    Table& fitRows(int most = 1000);
    Table& unstriped();
    // Without stripes and without a scroll bar.
    Table& plain();
    Table& sortedBy(Binding<Sort>);
    Table& multipleSelection();
    Table& onSelectionChange(std::function<void(const QStringList& ids)>);
    // A double click or Return.
    Table& onActivate(RowAction);
    // A click on the disclosure arrow, or the left or right key.
    Table& onToggle(RowAction);
    // ⌘C copies the selected rows' texts unless this says otherwise.
    Table& onCopy(std::function<void(const QStringList& ids)>);
    // The context menu of the selected rows.
    Table& rowMenu(std::function<MenuItems(const QStringList& ids)>);
};

} // namespace pelorin
