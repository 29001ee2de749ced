#pragma once

#include "kit/Font.h"
#include "kit/StackLayout.h"
#include "kit/Tint.h"

#include <QAbstractTableModel>
#include <QIcon>

#include <map>

namespace pelorin {

struct TableColumn {
    QString title;
    // 0 shares the free width with the other such columns.
    int width = 0;
    Align align = Align::leading;
    // Above 1, texts wrap and their rows grow. Every row is then measured, so it is for short tables.
    int lineLimit = 1;
};

struct TableCell {
    QString text;
    Tint tint = Tint::primary;
    Font font = Font::body;
    // Before the text, one or the other.
    QString symbol;
    std::optional<Tint> symbolTint;
    QIcon icon;
    // After the text, smaller and fainter.
    QString detail;
    QString help;
    // A click copies the text, unless that is empty or "—".
    bool copiesOnClick = false;
    // Paints the cell instead. The text then only speaks for it.
    std::function<void(QPainter&, const QRectF&)> paint;
};

struct TableRow {
    enum class Disclosure { none, collapsed, expanded };

    // Selection follows it when rows move.
    QString id;
    QList<TableCell> cells;
    int depth = 0;
    Disclosure disclosure = Disclosure::none;
    // For long tables, in place of the cells: it is called when the row is first looked at.
    std::function<QList<TableCell>()> makeCells;
};

class TableModel : public QAbstractTableModel {
public:
    TableModel(QList<TableColumn> columns, QObject* parent) : QAbstractTableModel(parent), m_columns(std::move(columns))
    {
    }

    const QList<TableColumn>& columns() const { return m_columns; }
    const QList<TableRow>& rows() const { return m_rows; }
    const QList<TableCell>& cells(int row) const;
    const TableCell& cell(const QModelIndex&) const;
    // Changes the rows in place, so that scrolling is not disturbed.
    void setRows(QList<TableRow>);

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_columns.size());
    }
    // A row with a disclosure arrow has children for assistive technology, which then reads it as expandable. They are
    // the rows below it, so the view itself shows none.
    bool hasChildren(const QModelIndex& parent = {}) const override;
    Qt::ItemFlags flags(const QModelIndex&) const override;
    QVariant data(const QModelIndex&, int role) const override;
    QVariant headerData(int section, Qt::Orientation, int role) const override;

private:
    QList<TableColumn> m_columns;
    QList<TableRow> m_rows;
    mutable std::map<int, QList<TableCell>> m_madeCells;
};

} // namespace pelorin
