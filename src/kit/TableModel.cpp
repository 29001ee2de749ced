/*
 * Serves rows and columns to the view as a flat table model. Cells are either stored in their row
 * or made on first use and kept until the rows are replaced.
 */
#include "kit/TableModel.h"

#include "core/Strings.h"
#include "kit/Accessibility.h"

namespace pelorin {

const QList<TableCell>& TableModel::cells(int row) const
{
    if (!m_rows[row].makeCells)
        return m_rows[row].cells;
    // References handed out stay valid while other rows are made, as a std::map does not move its
    // entries, but not beyond setRows.
    if (!m_madeCells.contains(row))
        m_madeCells[row] = m_rows[row].makeCells();
    return m_madeCells[row];
}

const TableCell& TableModel::cell(const QModelIndex& index) const
{
    static const TableCell blank;
    // A row may have fewer cells than there are columns; the rest read as blank.
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= cells(index.row()).size())
        return blank;
    return cells(index.row())[index.column()];
}

void TableModel::setRows(QList<TableRow> rows)
{
    // Only the difference in length is told, at the end: going from 5 rows to 8 inserts 5 to 7,
    // then reports 0 to 7 as changed. The kept cells are cleared before views are told, or they
    // would read old ones.
    const int before = rowCount();
    const int after = int(rows.size());
    if (after > before)
        beginInsertRows({}, before, after - 1);
    else if (after < before)
        beginRemoveRows({}, after, before - 1);
    m_rows = std::move(rows);
    m_madeCells.clear();
    if (after > before)
        endInsertRows();
    else if (after < before)
        endRemoveRows();
    if (after > 0)
        Q_EMIT dataChanged(index(0, 0), index(after - 1, columnCount() - 1));
}

bool TableModel::hasChildren(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return !m_rows.isEmpty() && !m_columns.isEmpty();
    return parent.column() == 0 && m_rows.value(parent.row()).disclosure != TableRow::Disclosure::none;
}

Qt::ItemFlags TableModel::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // QAbstractTableModel marks its cells as never having children, and QTreeView does not expand
    // an index so marked.
    return hasChildren(index) ? flags & ~Qt::ItemNeverHasChildren : flags;
}

QVariant TableModel::data(const QModelIndex& index, int role) const
{
    const TableCell& shown = cell(index);
    switch (role) {
    case Qt::DisplayRole: return shown.text;
    case Qt::AccessibleTextRole: return joinPresent({shown.text, shown.detail}, ", ");
    case Qt::AccessibleDescriptionRole: return shown.help;
    case Qt::ToolTipRole: return plainToolTip(shown.help);
    default: return {};
    }
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return {};
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignVCenter | (m_columns[section].align == Align::trailing ? Qt::AlignRight : Qt::AlignLeft));
    return role == Qt::DisplayRole ? m_columns[section].title : QVariant();
}

} // namespace pelorin
