/*
 * Measures and places the children of a widget in a row, a column, an overlay or wrapped lines.
 * Adding, moving or taking a child drops the cached summary through invalidate(); the next
 * question about size builds it again, with the children that take room, their combined widths and
 * the heights found so far. Measuring and placing share arrange(): heightForWidth() passes height
 * 0 and takes the lowest edge, setGeometry() passes the real size. Widths are settled before
 * heights, which depend on them.
 */
#include "kit/StackLayout.h"

#include <QWidget>

#include <numeric>
#include <span>

namespace pelorin {

namespace {

using Items = QList<QLayoutItem*>;

// The limits go into level(), which fills in the size. Where the maximum is below the minimum, the
// minimum wins.
struct Extent {
    int size;
    int minimum;
    int maximum;
};

bool expands(const QLayoutItem* item, Qt::Orientation direction)
{
    return item->expandingDirections() & direction;
}

int widthIn(const QLayoutItem* item, int available)
{
    // An expanding child takes what is available up to its maximum width; others stop at their
    // ideal width.
    const int wanted = expands(item, Qt::Horizontal) ? item->widget()->maximumWidth() : item->sizeHint().width();
    return std::min(wanted, available);
}

int heightAt(const QLayoutItem* item, int width)
{
    if (item->hasHeightForWidth())
        return item->heightForWidth(width);
    // A child that expands downwards starts from its minimum here; alignLine() or level()
    // stretches it afterwards.
    return (expands(item, Qt::Vertical) ? item->minimumSize() : item->sizeHint()).height();
}

int offset(Align align, int spare)
{
    // Fill and baseline fall through to 0, so a child that cannot fill the space sits at the
    // leading edge.
    return align == Align::center ? spare / 2 : align == Align::trailing ? spare : 0;
}

int baselineOf(const QWidget* widget, int height)
{
    if (const auto* text = dynamic_cast<const HasBaseline*>(widget))
        return text->baseline();
    // Looks through wrappers with a single child, adding the top margin of each. Anything else
    // gets a baseline a little below its middle: 15 for a height of 20.
    const QLayout* layout = widget->layout();
    if (!layout || layout->count() != 1)
        return height / 2 + 5;
    const QMargins margins = layout->contentsMargins();
    return margins.top() + baselineOf(layout->itemAt(0)->widget(), height - margins.top() - margins.bottom());
}

// Gives every extent one common size, within its limits, so that together they fill the room.
void level(QList<Extent>& extents, int room)
{
    const auto totalAt = [&](int size) {
        return std::accumulate(extents.begin(), extents.end(), 0, [=](int sum, const Extent& extent) {
            return sum + std::clamp(size, extent.minimum, std::max(extent.minimum, extent.maximum));
        });
    };
    int size = 0;
    // Finds, by halving steps, the largest common size whose total still fits. For a room of 101
    // and maximums of 30, 200 and 200 with no minimums, that is 35, which makes 30 + 35 + 35 =
    // 100. When the minimums alone exceed the room, it stays 0 and each extent gets its minimum.
    for (int step = 1 << 20; step > 0; step /= 2) {
        if (size + step <= room && totalAt(size + step) <= room)
            size += step;
    }
    int spare = room - totalAt(size);
    for (Extent& extent : extents) {
        extent.size = std::clamp(size, extent.minimum, std::max(extent.minimum, extent.maximum));
        // Hands out the pixels lost to rounding, one each from the front: the 101 above ends as
        // 30, 36 and 35. Extents held at a limit are passed over.
        if (extent.size == size && size < extent.maximum && spare-- > 0)
            ++extent.size;
    }
}

QList<Extent> rowWidths(const Items& items, int room)
{
    QList<Extent> widths;
    int wanted = 0;
    for (const QLayoutItem* item : items) {
        const int ideal = item->sizeHint().width();
        const int minimum = item->minimumSize().width();
        widths.append(expands(item, Qt::Horizontal) ? Extent{0, minimum, item->widget()->maximumWidth()}
                                                    : Extent{0, ideal, ideal});
        // An expanding child keeps some room to be read in.
        wanted += expands(item, Qt::Horizontal) ? std::max(minimum, std::min(ideal, 80)) : ideal;
    }
    // When the row is too narrow, fixed children may shrink as well, and expanding ones stop at
    // their ideal width. Ideals of 200 and 50 in a room of 150, with small minimums, become 100
    // and 50: the wide one gives way first.
    for (qsizetype index = 0; wanted > room && index < items.size(); ++index)
        widths[index] = {0, items[index]->minimumSize().width(), items[index]->sizeHint().width()};
    level(widths, room);
    return widths;
}

// Places the frames of one line against each other; returns the line's height.
int alignLine(std::span<QRect> frames, std::span<QLayoutItem* const> items, Align align, int top, int height)
{
    int baseline = 0;
    // The lowest baseline leads, since children can be moved down to it but not up beyond the top.
    for (size_t index = 0; align == Align::baseline && index < frames.size(); ++index)
        baseline = std::max(baseline, baselineOf(items[index]->widget(), frames[index].height()));
    for (const QRect& frame : frames)
        height = std::max(height, frame.height());

    int bottom = height;
    for (size_t index = 0; index < frames.size(); ++index) {
        QRect& frame = frames[index];
        const QWidget* widget = items[index]->widget();
        const bool fills = align == Align::fill || expands(items[index], Qt::Vertical);
        if (fills)
            frame.setHeight(std::min(height, widget->maximumHeight()));
        const int y = align == Align::baseline && !fills ? baseline - baselineOf(widget, frame.height())
                                                         : offset(align, height - frame.height());
        frame.moveTop(top + y);
        // Moving a child down to the baseline can push it below the tallest one. Heights 20 and 18
        // with baselines 15 and 8 put the second at 7, so the line becomes 25 high.
        bottom = std::max(bottom, y + frame.height());
    }
    return bottom;
}

QList<QRect> arrangeRow(const Items& items, QSize size, int spacing, Align align)
{
    const QList<Extent> widths = rowWidths(items, size.width() - spacing * int(items.size() - 1));
    QList<QRect> frames;
    for (int x = 0; const QLayoutItem* item : items) {
        const int width = widths[frames.size()].size;
        frames.append({x, 0, width, heightAt(item, width)});
        x += width + spacing;
    }
    alignLine(frames, items, align, 0, size.height());
    return frames;
}

QList<QRect> arrangeColumn(const Items& items, QSize size, int spacing, Align align)
{
    QList<QRect> frames;
    QList<Extent> heights;
    for (const QLayoutItem* item : items) {
        const int width =
            align == Align::fill ? std::min(size.width(), item->widget()->maximumWidth()) : widthIn(item, size.width());
        const int height = heightAt(item, width);
        frames.append({offset(align, size.width() - width), 0, width, height});
        heights.append({0, height, expands(item, Qt::Vertical) ? item->widget()->maximumHeight() : height});
    }
    // When measuring, the height is 0 and the room not above 0, so each child keeps the height
    // found above and the frames add up to the natural height. With room to spare, only children
    // that expand downwards grow.
    level(heights, size.height() - spacing * int(items.size() - 1));
    for (int index = 0, y = 0; QRect & frame : frames) {
        frame.setRect(frame.x(), y, frame.width(), heights[index++].size);
        y += frame.height() + spacing;
    }
    return frames;
}

QList<QRect> arrangeOverlay(const Items& items, QSize size, Align align)
{
    QList<QRect> frames;
    for (const QLayoutItem* item : items) {
        const int width = align == Align::fill ? size.width() : widthIn(item, size.width());
        frames.append({offset(align, size.width() - width), 0, width, heightAt(item, width)});
    }
    alignLine(frames, items, align, 0, size.height());
    return frames;
}

} // namespace

StackLayout::StackLayout(QWidget* parent, Kind kind) : QLayout(parent)
{
    setContentsMargins({});
    setSpacing(8);
    setKind(kind);
}

StackLayout::~StackLayout()
{
    // The layout owns its items but not their widgets, which belong to the parent widget.
    qDeleteAll(m_items);
}

StackLayout* StackLayout::of(const QWidget* widget)
{
    return dynamic_cast<StackLayout*>(widget->layout());
}

void StackLayout::insert(qsizetype index, QWidget* widget)
{
    // A widget that is already here is moved, not added a second time.
    if (const int existing = indexOf(widget); existing >= 0) {
        m_items.move(existing, index);
        return invalidate();
    }
    if (auto* aware = dynamic_cast<DirectionAware*>(widget))
        aware->setStackDirection(m_kind == Kind::row ? Qt::Horizontal : Qt::Vertical);
    // Read before addWidget(), which can give the widget a new parent and so change its hidden
    // state. A widget hidden on purpose must not be shown below.
    const bool staysHidden = widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide);
    addWidget(widget);
    // addWidget() ends in addItem(), which appends, so the new item is the last one.
    m_items.move(m_items.size() - 1, index);
    if (!staysHidden && parentWidget()->isVisible())
        widget->show();
}

void StackLayout::setKind(Kind kind)
{
    m_kind = kind;
    // This replaces the alignment, so setAlign() has to come after setKind() to last.
    setAlign(kind == Kind::column ? Align::leading : kind == Kind::grid ? Align::fill : Align::center);
}

void StackLayout::setAlign(Align align)
{
    m_align = align;
    invalidate();
}

void StackLayout::setLineSpacing(int spacing)
{
    m_lineSpacing = spacing;
    invalidate();
}

void StackLayout::setColumns(int minimumWidth, int most)
{
    // At least 1, because arrangeLines() divides by this width plus the gap.
    m_columnWidth = std::max(1, minimumWidth);
    m_mostColumns = most;
    invalidate();
}

void StackLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
    invalidate();
}

QLayoutItem* StackLayout::takeAt(int index)
{
    if (index < 0 || index >= count())
        return nullptr;
    // The caller owns the item from here on.
    QLayoutItem* item = m_items.takeAt(index);
    invalidate();
    return item;
}

void StackLayout::invalidate()
{
    const bool wasKnown = m_summary.has_value();
    m_summary.reset();
    QLayout::invalidate();
    // Tells the outer layouts only if someone has measured since the last change. A run of changes
    // is thus passed on once, and the constructor's own calls not at all.
    if (wasKnown)
        parentWidget()->updateGeometry();
}

StackLayout::Summary& StackLayout::summary() const
{
    if (m_summary)
        return *m_summary;
    Summary result;
    for (QLayoutItem* item : m_items) {
        const StackLayout* inner = of(item->widget());
        // Hidden children take no room. Neither does a collapsing stack whose own children all
        // take none, however deep they are nested.
        if (item->isEmpty() || (inner && inner->m_collapses && inner->summary().present.isEmpty()))
            continue;
        const int gap = result.present.isEmpty() ? 0 : spacing();
        const auto add = [gap](int& total, int width, bool isSideBySide) {
            total = isSideBySide ? total + gap + width : std::max(total, width);
        };
        // Children 60 and 40 wide with a gap of 8 make an ideal width of 108 side by side, but 60
        // in a column. A flow counts as side by side only here: it can wrap, so its minimum is
        // that of its widest child.
        add(result.idealWidth, item->sizeHint().width(), m_kind == Kind::row || m_kind == Kind::flow);
        add(result.minimumWidth, item->minimumSize().width(), m_kind == Kind::row);
        // A divider spans its stack without making it any larger.
        if (!item->widget()->property("spansOnly").toBool())
            result.expanding |= item->expandingDirections();
        result.present.append(item);
    }
    if (m_kind == Kind::grid)
        result.expanding = Qt::Horizontal;
    return m_summary.emplace(std::move(result));
}

QSize StackLayout::sizeHint() const
{
    const int width = QSize(summary().idealWidth, 0).grownBy(contentsMargins()).width();
    return {width, heightForWidth(width)};
}

QSize StackLayout::minimumSize() const
{
    // Names no minimum height beyond the margins, as the height follows from the width.
    return QSize(summary().minimumWidth, 0).grownBy(contentsMargins());
}

Qt::Orientations StackLayout::expandingDirections() const
{
    return summary().expanding;
}

int StackLayout::heightForWidth(int width) const
{
    // Nested stacks ask for the same width repeatedly. The known heights live in the summary, so
    // invalidate() drops them with it.
    if (const auto known = summary().heights.constFind(width); known != summary().heights.cend())
        return *known;
    const QMargins margins = contentsMargins();
    int height = 0;
    for (const QRect& frame : arrange({width - margins.left() - margins.right(), 0}))
        height = std::max(height, frame.y() + frame.height());
    return summary().heights[width] = height + margins.top() + margins.bottom();
}

void StackLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QRect area = rect.marginsRemoved(contentsMargins());
    const Items present = summary().present;
    const QList<QRect> frames = arrange(area.size());
    // Both lists are copies, so the loop holds even if placing a child leads to invalidate() and
    // resets the summary.
    for (qsizetype next = 0; QLayoutItem * item : Items(m_items)) {
        if (next < present.size() && present[next] == item)
            item->widget()->setGeometry(frames[next++].translated(area.topLeft()));
        else if (!item->isEmpty())
            item->widget()->setGeometry(-32000, -32000, 0, 0);
    }
}

QList<QRect> StackLayout::arrange(QSize size) const
{
    // Margins larger than the widget would otherwise give a negative size.
    size = size.expandedTo({0, 0});
    const Items items = summary().present;
    switch (m_kind) {
    case Kind::row: return arrangeRow(items, size, spacing(), m_align);
    case Kind::column: return arrangeColumn(items, size, spacing(), m_align);
    case Kind::overlay: return arrangeOverlay(items, size, m_align);
    case Kind::flow:
    case Kind::grid: return arrangeLines(size.width());
    }
    Q_UNREACHABLE();
}

QList<QRect> StackLayout::arrangeLines(int width) const
{
    const Items items = summary().present;
    const int gap = spacing();
    // A width of 300 with a column width of 90 and a gap of 8 gives 308 / 98 = 3 columns. Each is
    // then 308 / 3 - 8 = 94 wide. The gap is added to the width because the last column has none
    // after it.
    const int columns = std::clamp((width + gap) / (m_columnWidth + gap), 1, m_mostColumns);
    QList<QRect> frames;
    size_t lineStart = 0;
    int x = 0;
    int y = 0;
    const auto endLine = [&] {
        // Starts from height 0, so a line is as high as its children need. The spacing added after
        // the last line does not count, since the height is read from the frames.
        y += alignLine(std::span(frames).subspan(lineStart), std::span(items).subspan(lineStart), m_align, y, 0);
        y += m_lineSpacing;
        x = 0;
        lineStart = size_t(frames.size());
    };
    for (const QLayoutItem* item : items) {
        const int own =
            m_kind == Kind::grid ? (width + gap) / columns - gap : std::min(item->sizeHint().width(), width);
        // The test of x keeps a child as wide as the whole line from ending a line that is still
        // empty.
        if (x > 0 && x + own > width)
            endLine();
        frames.append({x, 0, own, heightAt(item, own)});
        x += own + gap;
    }
    endLine();
    return frames;
}

} // namespace pelorin
