/*
 * Shows a flat list of rows as a table with selection, copying, menus and disclosure arrows, on
 * top of a QTreeView. New rows reach the view through its setRows, which swaps them in the model
 * and puts selection, current row and expanded marks back by row id. A delegate paints the cells,
 * and the view paints stripes and selection beneath them. Opening a row only calls the toggle
 * handler with its id; the table changes when the caller supplies new rows.
 */
#include "kit/Table.h"

#include "core/Strings.h"
#include "kit/AccessibleTree.h"
#include "kit/CopyToast.h"
#include "kit/Symbol.h"
#include "kit/Text.h"
#include "platform/AccessibilityBus.h"

#include <QAccessible>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QtEvents>

namespace pelorin {

namespace {

using Disclosure = TableRow::Disclosure;

constexpr int cellPadding = 8;
// Both the delegate's painting and the hit test in mousePressEvent use this, so the arrow stays
// where clicks look for it.
constexpr int depthStep = 18;
constexpr int wrappedLineHeight = 17;
// The rows keep clear of the card's trailing edge, while the header's line runs on to it, as a divider's does.
constexpr int trailingRoom = 8;

// The rectangle shrinks from the left as parts are drawn: 23 for a symbol or icon, then each
// text's width and a gap. The detail is drawn only if more than 20 is left after the text.
void paintCell(QPainter& painter, QRect rect, const TableCell& cell, Align align)
{
    if (cell.paint)
        return cell.paint(painter, rect);
    if (!cell.symbol.isEmpty() || !cell.icon.isNull()) {
        const QRect square(rect.x(), rect.center().y() - 7, 16, 16);
        // One of these two draws nothing, as a null icon and an empty symbol name are both
        // skipped.
        cell.icon.paint(&painter, square);
        paintSymbol(painter, cell.symbol, square.adjusted(1, 1, -1, -1), cell.symbolTint.value_or(cell.tint));
        rect.adjust(23, 0, 0, 0);
    }
    const auto draw = [&](const QString& text, Font font, Tint tint) {
        const int flags =
            Qt::AlignVCenter | Qt::TextSingleLine | (align == Align::trailing ? Qt::AlignRight : Qt::AlignLeft);
        painter.setFont(font.font());
        painter.setPen(legibleText(tint).color());
        QRect used;
        painter.drawText(rect, flags, painter.fontMetrics().elidedText(text, Qt::ElideRight, rect.width()), &used);
        // The captured rectangle itself is changed, so the next call starts after this text.
        rect.setLeft(used.right() + 8);
    };
    draw(cell.text, cell.font, cell.tint);
    if (!cell.detail.isEmpty() && rect.width() > 20)
        draw(cell.detail, Font::caption, Tint::secondary);
}

// Measures and paints cells straight from the TableModel. The casts need that model itself behind
// each index, with no proxy between, and a QTreeView as the parent.
struct CellDelegate : QStyledItemDelegate {
    using QStyledItemDelegate::QStyledItemDelegate;

    int rowHeight = 28;

    QStringList lines(const QModelIndex& index) const
    {
        const auto& model = *static_cast<const TableModel*>(index.model());
        const int width = static_cast<QTreeView*>(parent())->columnWidth(index.column()) - 2 * cellPadding;
        const int limit = model.columns()[index.column()].lineLimit;
        const TableCell& cell = model.cell(index);
        // An empty text still gives one line, so that the loop in paint runs once and draws a
        // symbol or a cell's own painting.
        return limit > 1 && !cell.text.isEmpty() ? wrappedLines(cell.text, cell.font.font(), width, limit)
                                                 : QStringList{cell.text};
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        // The first line takes the full row height and each further one 17: three lines at a row
        // height of 28 need 28 + 2 * 17 = 62. The tree uses the tallest cell of a row. The width
        // of 40 does not matter to the columns, which are fixed or stretched.
        return {40, rowHeight + int(lines(index).size() - 1) * wrappedLineHeight};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto& model = *static_cast<const TableModel*>(index.model());
        const TableRow& row = model.rows()[index.row()];
        QRect rect = option.rect.adjusted(cellPadding, 0, -cellPadding, 0);
        // Only the first line's height, so that its text is centred there and not in the whole
        // grown row; the loop below moves down from it.
        rect.setHeight(rowHeight);
        painter->save();
        preparePainter(*painter, *option.widget);
        if (index.column() == 0)
            rect.adjust(row.depth * depthStep, 0, 0, 0);
        if (index.column() == 0 && row.disclosure != Disclosure::none) {
            paintSymbol(*painter, row.disclosure == Disclosure::expanded ? "chevron.down" : "chevron.right",
                        QRect(rect.x(), rect.center().y() - 4, 10, 10), Tint::secondary);
            // The text starts one step after the arrow. At depth 2 the arrow is at 8 + 2 * 18 = 44
            // and the text at 62.
            rect.adjust(depthStep, 0, 0, 0);
        }
        TableCell cell = model.cell(index);
        for (const QString& line : lines(index)) {
            cell.text = line;
            paintCell(*painter, rect, cell, model.columns()[index.column()].align);
            rect.translate(0, wrappedLineHeight);
        }
        painter->restore();
    }
};

class TableHeader : public QHeaderView {
public:
    TableHeader() : QHeaderView(Qt::Horizontal)
    {
        setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        setViewportMargins(0, 0, trailingRoom, 0);
    }

private:
    // The margin lies outside the viewport, so the header's own painting does not reach it. A
    // paint event that arrives here is for the header widget itself, and that is where the last 8
    // of the line are drawn.
    bool event(QEvent* event) override
    {
        const bool isHandled = QHeaderView::event(event);
        if (event->type() == QEvent::Paint)
            QPainter(this).fillRect(width() - trailingRoom, height() - 1, trailingRoom, 1, Tint::hairline.color());
        return isHandled;
    }
};

// Declared ahead because the view's constructor registers it, while its body needs the complete
// class.
QAccessibleInterface* accessibleTableView(QObject*);

// The widget behind Table. It owns the model and the delegate as their QObject parent, and turns
// mouse and keys into calls of the three handlers, each of which may be empty.
class TableView : public QTreeView {
public:
    explicit TableView(QList<TableColumn> columns) : table(new TableModel(std::move(columns), this))
    {
        // Before the model, whose rows are told of at once.
        addAccessibleKind(accessibleTableView);
        setHeader(new TableHeader);
        setModel(table);
        setItemDelegate(cells);
        setFrameShape(QFrame::NoFrame);
        setRootIsDecorated(false);
        // Rows open and close through the caller, which hands in the rows below.
        setItemsExpandable(false);
        setExpandsOnDoubleClick(false);
        // With uniform heights Qt measures one row for them all, which holds only while no column
        // wraps. There must be at least one column to take the maximum of.
        setUniformRowHeights(std::ranges::max(table->columns(), {}, &TableColumn::lineLimit).lineLimit == 1);
        setAutoScroll(true);
        setVerticalScrollMode(ScrollPerPixel);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        viewport()->setAutoFillBackground(false);
        header()->viewport()->setAutoFillBackground(false);
        verticalScrollBar()->setAttribute(Qt::WA_OpaquePaintEvent, false);
        // Otherwise the last column would be stretched whatever its width says.
        header()->setStretchLastSection(false);
        header()->setSectionsMovable(false);
        // The header has sections only once the model is set, so this has to come after setModel.
        for (int index = 0; const TableColumn& column : table->columns()) {
            header()->setSectionResizeMode(index, column.width > 0 ? QHeaderView::Fixed : QHeaderView::Stretch);
            header()->resizeSection(index++, column.width);
        }
        // A new column width can change where texts wrap, and with that the row heights.
        if (!uniformRowHeights())
            connect(header(), &QHeaderView::sectionResized, this, [this] { scheduleDelayedItemsLayout(); });
    }

    TableModel* table;
    CellDelegate* cells = new CellDelegate(this);
    bool isStriped = true;
    Table::RowAction toggle;
    std::function<void(const QStringList&)> copy;
    std::function<MenuItems(const QStringList&)> menu;

    // The model changes rows by position, so what was selected, current and open is noted by id
    // before the swap and looked up again after it. Ids that are gone drop out of the selection.
    void setRows(QList<TableRow> rows)
    {
        QHash<QString, Disclosure> disclosures;
        for (const TableRow& row : table->rows())
            disclosures.insert(row.id, row.disclosure);
        const QStringList ids = selectedIds();
        const QSet<QString> selected(ids.begin(), ids.end());
        // With no current row the index is -1, for which value() gives a blank row with an empty
        // id.
        const QString current = table->rows().value(currentIndex().row()).id;
        // Making a row current would otherwise scroll to it and disturb the reader's position.
        setAutoScroll(false);
        table->setRows(std::move(rows));
        QItemSelection selection;
        for (int index = 0; index < table->rowCount() && !(selected.isEmpty() && current.isEmpty()); ++index) {
            const QModelIndex first = table->index(index, 0);
            if (selected.contains(table->rows()[index].id)) {
                // Neighbours share a range: Qt compares every range with every other.
                const bool continues = !selection.isEmpty() && selection.last().bottom() == index - 1;
                // For selected rows 3, 4 and 5 the range is 3 to 3, then 3 to 4, then 3 to 5: the
                // last one is taken out and put back a row longer.
                const QModelIndex top = continues ? QModelIndex(selection.takeLast().topLeft()) : first;
                selection.select(top, first.siblingAtColumn(table->columnCount() - 1));
            }
            if (table->rows()[index].id == current)
                selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
        }
        selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
        setAutoScroll(true);
        showDisclosures(disclosures);
    }

    QSize minimumSizeHint() const override { return {120, 120}; }

protected:
    // Qt tells of the tree after the row that it makes current on Tab, and of no row where one already was, so that a
    // screen reader would hear the tree's name alone. The current row is told once the tree has been.
    void focusInEvent(QFocusEvent* event) override
    {
        QTreeView::focusInEvent(event);
        // Focus or rows may have changed by the time this runs, so both are checked then. Passing
        // the same index twice announces it without moving anything.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (hasFocus() && currentIndex().isValid())
                    QTreeView::currentChanged(currentIndex(), currentIndex());
            },
            Qt::QueuedConnection);
    }

public:
    QSize sizeHint() const override
    {
        // Room for the header and at most four rows of one line: 4 * 28 = 112 below the header by
        // default.
        return {400, header()->sizeHint().height() + std::min(table->rowCount(), 4) * cells->rowHeight};
    }

private:
    // What assistive technology reads as expanded. A row that was there before and opened or closed says so, as the
    // rows of a tree do.
    void showDisclosures(const QHash<QString, Disclosure>& before)
    {
        QList<int> changed;
        for (int index = 0; index < table->rowCount(); ++index) {
            const QModelIndex first = table->index(index, 0);
            const TableRow& row = table->rows()[index];
            // The model reports no rows below any row, so expanding one here changes its state but
            // shows nothing more.
            if (const bool isExpanded = row.disclosure == Disclosure::expanded;
                QTreeView::isExpanded(first) != isExpanded)
                setExpanded(first, isExpanded);
            // Rows that are new, or that had or have no arrow, are left out: only a change between
            // collapsed and expanded is told.
            if (const Disclosure earlier = before.value(row.id, Disclosure::none);
                earlier != Disclosure::none && row.disclosure != Disclosure::none && earlier != row.disclosure)
                changed.append(index);
        }
        tellExpanded(changed);
    }

    void tellExpanded(const QList<int>& rows)
    {
        // Without assistive technology running, or without changes, no accessible objects are
        // made.
        QAccessibleInterface* tree =
            QAccessible::isActive() && !rows.isEmpty() ? QAccessible::queryAccessibleInterface(this) : nullptr;
        if (!tree || !tree->tableInterface())
            return;
        // The tree finds its cells among the rows that it has laid out.
        executeDelayedItemsLayout();
        for (const int row : rows) {
            QAccessible::State state;
            // This marks which state changed, not its new value; the call below passes the value
            // itself.
            state.expanded = true;
            QAccessibleInterface* cell = tree->tableInterface()->cellAt(row, 0);
            if (!cell)
                continue;
            QAccessibleStateChangeEvent event(cell, state);
            QAccessible::updateAccessibility(&event);
            // Qt 6.4's bridge does not pass this change on to the accessibility bus, where screen readers listen.
            sendAccessibleStateChange(QAccessible::uniqueId(cell), "expanded",
                                      QTreeView::isExpanded(table->index(row, 0)));
        }
    }

    // The row above that this one belongs to, or -1.
    int parentRow(int row) const
    {
        // The nearest row above with a smaller depth. With depths 0, 1, 2, 1, the last row passes
        // over rows 2 and 1 and finds row 0. A row of -1 reads as depth 0 and gives -1.
        const int depth = table->rows().value(row).depth;
        for (int above = row - 1; depth > 0 && above >= 0; --above) {
            if (table->rows()[above].depth < depth)
                return above;
        }
        return -1;
    }

    QList<int> selectedRows() const
    {
        QList<int> rows;
        for (const QModelIndex& index : selectionModel()->selectedRows())
            rows.append(index.row());
        // The selection model lists rows by range, not from top to bottom, and copied lines should
        // follow the table.
        std::ranges::sort(rows);
        return rows;
    }

    QStringList selectedIds() const
    {
        QStringList ids;
        for (const int row : selectedRows())
            ids.append(table->rows()[row].id);
        return ids;
    }

    void perform(const Table::RowAction& action, const QModelIndex& index) const
    {
        if (action && index.isValid())
            action(table->rows()[index.row()].id);
    }

    void copySelection() const
    {
        // A handler takes over entirely and is called even with nothing selected. Otherwise cells
        // are joined by tabs and rows by line breaks, and an empty selection leaves the clipboard
        // alone.
        if (copy)
            return copy(selectedIds());
        QStringList lines;
        for (const int row : selectedRows()) {
            QStringList texts;
            for (const TableCell& cell : table->cells(row))
                texts.append(cell.text);
            lines.append(texts.join('\t'));
        }
        if (!lines.isEmpty())
            copyWithToast(lines.join('\n'));
    }

    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // One band across all columns, painted before the cells so that they lie on top of it.
        const QRect band(0, option.rect.y(), viewport()->width() - trailingRoom, option.rect.height());
        if (selectionModel()->isRowSelected(index.row()))
            Surface{Tint::accent.opacity(hasFocus() ? 0.22 : 0.14), 6}.paint(*painter, band);
        else if (isStriped && index.row() % 2)
            Surface{Tint::primary.opacity(0.03), 6}.paint(*painter, band);
        QTreeView::drawRow(painter, option, index);
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        const QModelIndex index = indexAt(event->pos());
        const TableRow row = table->rows().value(index.row());
        // Everything left of the text counts as the arrow, indentation included: at depth 1, any x
        // below 8 + 2 * 18 = 44. Such a press does not reach QTreeView, so it leaves the selection
        // as it is.
        const bool isOnArrow = event->pos().x() < cellPadding + (row.depth + 1) * depthStep;
        if (row.disclosure != Disclosure::none && isOnArrow && event->button() == Qt::LeftButton)
            perform(toggle, index);
        else
            QTreeView::mousePressEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // A copy, so it outlasts any change of rows that the base class's handling sets off. A
        // click with a modifier, or with several rows selected, is about selecting and copies
        // nothing.
        const TableCell cell = table->cell(indexAt(event->pos()));
        const bool isPlainClick =
            event->button() == Qt::LeftButton && !event->modifiers() && selectedRows().size() <= 1;
        QTreeView::mouseReleaseEvent(event);
        if (isPlainClick && cell.copiesOnClick && !cell.text.isEmpty() && cell.text != noValue)
            copyWithToast(cell.text);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        const Disclosure disclosure = table->rows().value(currentIndex().row()).disclosure;
        const int key = event->key();
        // The order matters for the left key: an expanded row is closed first, and only one that
        // is not expanded passes the selection to its parent. A row without a parent leaves the
        // key to QTreeView.
        if (key == Qt::Key_C && event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
            copySelection();
        else if ((key == Qt::Key_Right && disclosure == Disclosure::collapsed) ||
                 (key == Qt::Key_Left && disclosure == Disclosure::expanded))
            perform(toggle, currentIndex());
        else if (const int parent = parentRow(currentIndex().row()); key == Qt::Key_Left && parent >= 0)
            selectionModel()->setCurrentIndex(table->index(parent, 0),
                                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        else
            QTreeView::keyPressEvent(event);
    }

    void contextMenuEvent(QContextMenuEvent* event) override
    {
        // Ignored, the event goes on to the parent widget.
        if (!menu || selectedIds().isEmpty())
            return event->ignore();
        popUpMenu(this, menu(selectedIds()), event->globalPos());
    }
};

QAccessibleInterface* accessibleTableView(QObject* object)
{
    auto* view = dynamic_cast<TableView*>(object);
    return view ? accessibleTree(view) : nullptr;
}

} // namespace

Table::Table(QList<TableColumn> columns, Value<QList<TableRow>> rows) : View(new TableView(std::move(columns)))
{
    follow(widget(), std::move(rows),
           [view = &as<TableView>()](const QList<TableRow>& value) { view->setRows(value); });
}

// Only stores the number for the delegate. It asks for no new layout, so rows already measured
// keep their height until the next one.
Table& Table::rowHeight(int height)
{
    as<TableView>().cells->rowHeight = height;
    return *this;
}

Table& Table::unstriped()
{
    as<TableView>().isStriped = false;
    return *this;
}

Table& Table::plain()
{
    as<TableView>().setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return unstriped();
}

Table& Table::multipleSelection()
{
    // QTreeView starts with single selection; this lets Ctrl, Shift and dragging select more.
    as<TableView>().setSelectionMode(QAbstractItemView::ExtendedSelection);
    return *this;
}

Table& Table::onToggle(RowAction action)
{
    as<TableView>().toggle = std::move(action);
    return *this;
}

Table& Table::onCopy(std::function<void(const QStringList&)> handler)
{
    as<TableView>().copy = std::move(handler);
    return *this;
}

Table& Table::rowMenu(std::function<MenuItems(const QStringList&)> source)
{
    as<TableView>().menu = std::move(source);
    return *this;
}

} // namespace pelorin
