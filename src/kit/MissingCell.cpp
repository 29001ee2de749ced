/*
 * Supplies a placeholder accessible cell for a table to return where it has no cell. The
 * placeholder is created and registered with Qt on the first request, and later requests find it
 * again by its id. It points back to the table without owning it, so the table's interface must
 * outlive it.
 */
#include "kit/MissingCell.h"

#include <QAccessibleInterface>

namespace pelorin {

namespace {

class Stand : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    explicit Stand(QAccessibleInterface* table) : m_table(table) {}

    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return m_table; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text) const override { return {}; }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        // Tells assistive technology that there is nothing on the screen here, in line with the
        // empty rect().
        state.invisible = true;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cell interface is the second base, at its own address within the object. The cast
        // has to come before the conversion to void*, or the caller would use the wrong part.
        return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return -1; }
    int rowIndex() const override { return -1; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return m_table; }

private:
    QAccessibleInterface* m_table;
};

} // namespace

MissingCell::~MissingCell()
{
    // An id of 0 means that no cell was ever asked for. Otherwise Qt's cache owns the Stand and
    // deletes it here.
    if (m_id)
        QAccessible::deleteAccessibleInterface(m_id);
}

QAccessibleInterface* MissingCell::interface()
{
    // Registered by hand, as it has no QObject through which Qt could look it up.
    if (!m_id)
        m_id = QAccessible::registerAccessibleInterface(new Stand(m_table));
    return QAccessible::accessibleInterface(m_id);
}

bool MissingCell::is(const QAccessibleInterface* interface) const
{
    // Creates nothing: before the first request no interface can be this cell.
    return m_id && interface == QAccessible::accessibleInterface(m_id);
}

} // namespace pelorin
