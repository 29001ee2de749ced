/*
 * Presents views laid out as rows to assistive technology as a table with column headers. The
 * readAs functions mark the widgets with roles, and accessibleTablePart later builds the
 * interfaces for tables and cells. Those interfaces keep no copy of the structure: each question
 * about rows, columns or headers searches the widget tree again by role, so the answers follow
 * rows that come, go or move.
 */
#include "kit/AccessibleTable.h"

#include "kit/MissingCell.h"

#include <QAccessibleWidget>

namespace pelorin {

namespace {

QAccessible::Role roleOf(const QWidget* widget)
{
    // The property that setAccessibleRole writes; both places must use the same name.
    const QVariant role = widget->property("accessibleRole");
    return role.isValid() ? QAccessible::Role(role.toInt()) : QAccessible::NoRole;
}

// The views of a row, in the order of its layout.
QList<QWidget*> cellsOf(const QWidget* row, QAccessible::Role role)
{
    QList<QWidget*> cells;
    // A null row gives an empty list, which cellAt and columnCount rely on when there is no such
    // row.
    if (const QLayout* layout = row ? row->layout() : nullptr) {
        for (int index = 0; index < layout->count(); ++index) {
            // Spacers and hidden views take no column number: a cell, a spacer, a hidden cell and
            // a cell make two columns, the last with index 1.
            if (QWidget* cell = layout->itemAt(index)->widget(); cell && roleOf(cell) == role && !cell->isHidden())
                cells.append(cell);
        }
    }
    return cells;
}

QWidget* tableOf(const QWidget* widget)
{
    QWidget* table = widget->parentWidget();
    while (table && roleOf(table) != QAccessible::Table)
        table = table->parentWidget();
    return table;
}

// Rows may lie at any depth below the table. One counts if it shows a cell of the given role,
// which keeps the header row out of the data rows and their numbering.
QList<QWidget*> rowsOf(const QWidget* table, QAccessible::Role cells)
{
    QList<QWidget*> rows;
    for (QWidget* row : table->findChildren<QWidget*>()) {
        if (roleOf(row) == QAccessible::Row && row->isVisibleTo(table) && !cellsOf(row, cells).isEmpty())
            rows.append(row);
    }
    // findChildren answers in the order of the object tree, so the height in the table decides the
    // row numbers.
    std::ranges::sort(rows, {}, [table](const QWidget* row) { return row->mapTo(table, QPoint()).y(); });
    return rows;
}

// If several rows hold headers, the topmost one speaks for the table.
QList<QWidget*> headersOf(const QWidget* table)
{
    const QList<QWidget*> rows = rowsOf(table, QAccessible::ColumnHeader);
    return rows.isEmpty() ? QList<QWidget*>() : cellsOf(rows.first(), QAccessible::ColumnHeader);
}

QAccessibleInterface* interfaceOf(QWidget* widget)
{
    return widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
}

class AccessibleTable : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit AccessibleTable(QWidget* table) : QAccessibleWidget(table, QAccessible::Table) {}

    // The cast to the exact base matters: with two base classes their addresses differ, and the
    // caller gets a bare void pointer.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface*>(this)
                                                   : QAccessibleWidget::interface_cast(type);
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        // QList::value answers null for an index out of range, so a bad row or column passes
        // through both lookups and ends at the missing cell instead of a null interface.
        QAccessibleInterface* cell = interfaceOf(cellsOf(rows().value(row), QAccessible::Cell).value(column));
        return cell && cell->tableCellInterface() ? cell : m_missing.interface();
    }
    // The table offers no selection: counts are zero, lists are empty, and requests to select or
    // unselect answer false.
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override
    {
        const QWidget* header = headersOf(widget()).value(column);
        return header ? spokenText(header) : QString();
    }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override
    {
        const QList<QWidget*> firstRow = rows();
        // With four headers and three cells in the first row this is 4, and cellAt(0, 3) then
        // answers with the missing cell.
        return int(std::max(headersOf(widget()).size(), cellsOf(firstRow.value(0), QAccessible::Cell).size()));
    }
    int rowCount() const override { return int(rows().size()); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    QList<QWidget*> rows() const { return rowsOf(widget(), QAccessible::Cell); }

    mutable MissingCell m_missing{const_cast<AccessibleTable*>(this)};
};

class AccessibleCell : public QAccessibleWidget, public QAccessibleTableCellInterface {
public:
    explicit AccessibleCell(QWidget* cell) : QAccessibleWidget(cell, QAccessible::Cell) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this)
                                                       : QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name ? spokenText(widget()) : QAccessibleWidget::text(kind);
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override
    {
        // Header and cell are matched by position, so both rows must show their views in the same
        // columns. A hidden cell has index -1, which finds no header.
        const QWidget* table = tableOf(widget());
        QAccessibleInterface* header = table ? interfaceOf(headersOf(table).value(columnIndex())) : nullptr;
        return header ? QList{header} : QList<QAccessibleInterface*>();
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override
    {
        return int(cellsOf(widget()->parentWidget(), QAccessible::Cell).indexOf(widget()));
    }
    int rowIndex() const override
    {
        const QWidget* table = tableOf(widget());
        // The cell's direct parent has to be the row; a cell wrapped in a further view would get
        // -1.
        return table ? int(rowsOf(table, QAccessible::Cell).indexOf(widget()->parentWidget())) : -1;
    }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return interfaceOf(tableOf(widget())); }
};

// Roles go to the views in the layout at the time of the call, so a row must be filled before it
// is marked. A role that a view had before is replaced.
void setCellRoles(const View& row, QAccessible::Role role)
{
    setAccessibleRole(row.widget(), QAccessible::Row);
    const QLayout* layout = row.widget()->layout();
    for (int index = 0; layout && index < layout->count(); ++index) {
        if (QWidget* cell = layout->itemAt(index)->widget())
            setAccessibleRole(cell, role);
    }
}

} // namespace

View readAsTable(View table, Value<QString> name)
{
    return table.accessibilityLabel(std::move(name), QAccessible::Table);
}

View readAsHeader(View row)
{
    setCellRoles(row, QAccessible::ColumnHeader);
    return row;
}

View readAsRow(View row)
{
    setCellRoles(row, QAccessible::Cell);
    return row;
}

// Called by the factory in installAccessibility. Null sends rows and column headers on to the
// general AccessibleView, which reports the role they were given.
QAccessibleInterface* accessibleTablePart(QWidget* widget, QAccessible::Role role)
{
    if (role == QAccessible::Table)
        return new AccessibleTable(widget);
    return role == QAccessible::Cell ? new AccessibleCell(widget) : nullptr;
}

} // namespace pelorin
