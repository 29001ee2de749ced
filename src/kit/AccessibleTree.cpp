/*
 * Wraps the interface that Qt makes for an item view and passes nearly every question on to it,
 * checking row, column and child numbers on the way. accessibleTree() asks Qt about the view a
 * second time under a flag, and wraps the answer if it has a table. Questions about the table
 * reach the wrapper through interface_cast(), pass isRow() and isColumn(), and go on to m_table,
 * another face of the same Qt object. A cell that fails the check is answered from m_missing,
 * which indexOfChild() has to recognise again.
 */
#include "kit/AccessibleTree.h"

#include "kit/MissingCell.h"

#include <QAbstractItemView>

namespace pelorin {

namespace {

// Qt's own interface of the view, which it makes when no other factory answers, does the work. It stays in Qt's cache
// under an id of its own that nothing is told of, and goes with this one.
class AccessibleTree : public QAccessibleInterface, public QAccessibleTableInterface {
public:
    // Needs an interface that has a table, since the methods below use m_table without a null
    // check; accessibleTree() sees to that. m_table is part of what qt offers and is good for as
    // long as qt is.
    AccessibleTree(QAbstractItemView* view, QAccessibleInterface* qt)
        : m_view(view), m_qt(qt), m_qtId(QAccessible::uniqueId(qt)), m_table(qt->tableInterface())
    {
    }
    // Goes through the cache, by id: a plain delete would leave the cache with an entry for an
    // interface that is gone.
    ~AccessibleTree() override { QAccessible::deleteAccessibleInterface(m_qtId); }

    bool isValid() const override { return m_qt->isValid(); }
    QObject* object() const override { return m_view; }
    QWindow* window() const override { return m_qt->window(); }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        return m_qt->relations(match);
    }
    QAccessibleInterface* focusChild() const override { return m_qt->focusChild(); }
    QAccessibleInterface* childAt(int x, int y) const override { return m_qt->childAt(x, y); }
    QAccessibleInterface* parent() const override { return m_qt->parent(); }
    QAccessibleInterface* child(int index) const override
    {
        // With 3 children, 2 is passed on, while 3 and -1 give null.
        return index >= 0 && index < childCount() ? m_qt->child(index) : nullptr;
    }
    int childCount() const override { return m_qt->childCount(); }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // cellAt() may have handed out the missing cell, which Qt does not count among its
        // children, so it is answered here with -1.
        return child && !m_missing.is(child) ? m_qt->indexOfChild(child) : -1;
    }
    QString text(QAccessible::Text kind) const override { return m_qt->text(kind); }
    void setText(QAccessible::Text kind, const QString& text) override { m_qt->setText(kind, text); }
    QRect rect() const override { return m_qt->rect(); }
    QAccessible::Role role() const override { return m_qt->role(); }
    QAccessible::State state() const override { return m_qt->state(); }
    QColor foregroundColor() const override { return m_qt->foregroundColor(); }
    QColor backgroundColor() const override { return m_qt->backgroundColor(); }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Answering with this object is what brings callers to the checked methods below; Qt's
        // answer would lead them straight to its own table. The cast matters because the result is
        // a bare pointer: the table is the second base, at another address than the first, and the
        // caller takes the pointer for a table as it is.
        return type == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface*>(this)
                                                   : m_qt->interface_cast(type);
    }
    void virtual_hook(int id, void* data) override { m_qt->virtual_hook(id, data); }

    QAccessibleInterface* caption() const override { return m_table->caption(); }
    QAccessibleInterface* summary() const override { return m_table->summary(); }
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        // With 5 rows and 2 columns, (4, 1) is asked of Qt, while (5, 1) and (0, -1) are not.
        QAccessibleInterface* cell = contains(row, column) ? m_table->cellAt(row, column) : nullptr;
        // Null, or an interface that is no table cell, is replaced even for a place within the
        // table.
        return cell && cell->tableCellInterface() ? cell : m_missing.interface();
    }
    int selectedCellCount() const override { return m_table->selectedCellCount(); }
    QList<QAccessibleInterface*> selectedCells() const override { return m_table->selectedCells(); }
    QString columnDescription(int column) const override
    {
        return isColumn(column) ? m_table->columnDescription(column) : QString();
    }
    QString rowDescription(int row) const override { return isRow(row) ? m_table->rowDescription(row) : QString(); }
    int selectedColumnCount() const override { return m_table->selectedColumnCount(); }
    int selectedRowCount() const override { return m_table->selectedRowCount(); }
    int columnCount() const override { return m_table->columnCount(); }
    int rowCount() const override { return m_table->rowCount(); }
    QList<int> selectedColumns() const override { return m_table->selectedColumns(); }
    QList<int> selectedRows() const override { return m_table->selectedRows(); }
    bool isColumnSelected(int column) const override { return isColumn(column) && m_table->isColumnSelected(column); }
    bool isRowSelected(int row) const override { return isRow(row) && m_table->isRowSelected(row); }
    // The check comes first, so a row outside the table changes no selection and is answered with
    // false.
    bool selectRow(int row) override { return isRow(row) && m_table->selectRow(row); }
    bool selectColumn(int column) override { return isColumn(column) && m_table->selectColumn(column); }
    bool unselectRow(int row) override { return isRow(row) && m_table->unselectRow(row); }
    bool unselectColumn(int column) override { return isColumn(column) && m_table->unselectColumn(column); }
    void modelChange(QAccessibleTableModelChangeEvent* event) override { m_table->modelChange(event); }

private:
    // Asks for the count each time, because the model may grow or shrink while the interface
    // lives. An empty table has no valid row.
    bool isRow(int row) const { return row >= 0 && row < rowCount(); }
    bool isColumn(int column) const { return column >= 0 && column < columnCount(); }
    bool contains(int row, int column) const { return isRow(row) && isColumn(column); }

    QAbstractItemView* m_view;
    QAccessibleInterface* m_qt;
    QAccessible::Id m_qtId;
    QAccessibleTableInterface* m_table;
    mutable MissingCell m_missing{this};
};

} // namespace

QAccessibleInterface* accessibleTree(QAbstractItemView* view)
{
    // Asked again from inside, this answers nothing, so that Qt makes its own interface of the view.
    static bool isAsking = false;
    if (isAsking)
        return nullptr;
    isAsking = true;
    QAccessibleInterface* qt = QAccessible::queryAccessibleInterface(view);
    // One flag serves all views: left on, it would have the next view answered with null.
    isAsking = false;
    return qt && qt->tableInterface() ? new AccessibleTree(view, qt) : nullptr;
}

} // namespace pelorin
