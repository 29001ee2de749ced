#include "kit/AccessibleTable.h"
#include "kit/Kit.h"
#include "kit/Table.h"
#include "support/Stage.h"

#include <QAccessible>

using namespace pelorin;

namespace {

// What Qt's bridge reads of the cell that a table gives for a place, which it never checks for null: its extents and
// whether it is selected, or nothing where the cell has no interface of a cell.
std::optional<std::tuple<int, int, bool>> cellAnswer(QWidget* table, int row, int column)
{
    QAccessibleTableInterface* cells = QAccessible::queryAccessibleInterface(table)->tableInterface();
    QAccessibleInterface* cell = cells ? cells->cellAt(row, column) : nullptr;
    if (!cell || !cell->tableCellInterface())
        return std::nullopt;
    const QAccessibleTableCellInterface* asCell = cell->tableCellInterface();
    return std::tuple(asCell->rowExtent(), asCell->columnExtent(), asCell->isSelected());
}

struct Place {
    int row;
    int column;
};

// Inside, at the last cell, one past either end, before either start.
const Place places[] = {{0, 0}, {1, 1}, {2, 0}, {0, 2}, {-1, 0}, {0, -1}, {INT_MAX, INT_MAX}};

} // namespace

TEST(TableCells, EveryPlaceOfATableViewAndATreeHasACellThatSpansOneAndIsNotSelected)
{
    const auto row = [](const QString& first, const QString& second) {
        return readAsRow(Row{Text{first}, Text{second}});
    };
    const View table = readAsTable(
        Column{readAsHeader(Row{Text{"#"}, Text{"Host"}}), row("1", "router1.test"), row("2", "server.test")}, "Hops");
    const Table tree{{{"Name"}, {"Address"}},
                     QList<TableRow>{{"a", {{"a"}, {"192.0.2.1"}}}, {"b", {{"b"}, {"b.test"}}}}};
    Stage stage(Column{table, tree});
    settle();
    for (QWidget* widget : {table.widget(), tree.widget()}) {
        for (const auto [row, column] : places) {
            EXPECT_EQ(cellAnswer(widget, row, column), std::tuple(1, 1, false)) << row << ", " << column;
        }
    }
    // A cell that is there is itself.
    for (QWidget* widget : {table.widget(), tree.widget()}) {
        QAccessibleInterface* cell = QAccessible::queryAccessibleInterface(widget)->tableInterface()->cellAt(1, 1);
        EXPECT_THAT(cell->text(QAccessible::Name), testing::AnyOf("server.test", "b.test"));
        EXPECT_EQ(cell->tableCellInterface()->rowIndex(), 1);
    }
}
