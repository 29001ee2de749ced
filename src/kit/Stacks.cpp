/*
 * Wraps StackLayout in chainable views and adds the spacer, the divider and two scrolling areas.
 * Each Stack call changes the layout at once, so of two calls that set the same thing the later
 * one holds. Spacer and divider learn their direction from the stack when they are inserted and
 * set their size policy by it. The scrolling areas listen for layout requests from their content
 * to pass its new size on.
 */
#include "kit/Stacks.h"

#include <QCoreApplication>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace pelorin {

namespace {

class SpacerWidget : public QWidget, public DirectionAware {
public:
    explicit SpacerWidget(int minimum) : m_minimum(minimum) { setAttribute(Qt::WA_TransparentForMouseEvents); }

    void setStackDirection(Qt::Orientation direction) override
    {
        const QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Expands along the stack and not across it, so a spacer pushes its neighbours apart
        // without making a row taller. The minimum below applies to the same direction.
        setSizePolicy(direction == Qt::Horizontal ? policy : policy.transposed());
        setMinimumSize(direction == Qt::Horizontal ? QSize(m_minimum, 0) : QSize(0, m_minimum));
    }

private:
    int m_minimum;
};

class DividerWidget : public QWidget, public DirectionAware {
public:
    // StackLayout::summary() reads this property and leaves the divider out when it works out
    // whether the stack itself expands.
    explicit DividerWidget(int inset) : m_inset(inset) { setProperty("spansOnly", true); }

    QSize sizeHint() const override { return {1, 1}; }
    void setStackDirection(Qt::Orientation direction) override
    {
        // The reverse of the spacer: one pixel along the stack, and as long as the stack is across
        // it.
        const QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        setSizePolicy(direction == Qt::Horizontal ? policy : policy.transposed());
    }

private:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect().adjusted(m_inset, 0, 0, 0), Tint::hairline.color());
    }

    int m_inset;
};

class ScrollArea : public QScrollArea {
public:
    std::optional<int> fittedHeightLimit;

    QSize minimumSizeHint() const override { return {0, 0}; }
    bool hasHeightForWidth() const override { return fittedHeightLimit.has_value(); }
    int heightForWidth(int width) const override
    {
        // Needs the limit to be set, which hasHeightForWidth() reports; layouts ask that first.
        return std::min(widget()->heightForWidth(width), *fittedHeightLimit);
    }

private:
    bool viewportEvent(QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest && fittedHeightLimit)
            updateGeometry();
        return QScrollArea::viewportEvent(event);
    }
};

class StripArea : public QScrollArea {
public:
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }
    QSize sizeHint() const override { return {0, widget() ? widget()->sizeHint().height() : 0}; }

private:
    bool viewportEvent(QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest) {
            // This area does not resize its content by itself, so the content is brought to its
            // ideal size here before the new height is reported.
            widget()->adjustSize();
            updateGeometry();
        }
        return QScrollArea::viewportEvent(event);
    }

    // Most mice have only the one wheel.
    void wheelEvent(QWheelEvent* event) override { QCoreApplication::sendEvent(horizontalScrollBar(), event); }
};

} // namespace

Stack::Stack(StackLayout::Kind kind, const Views& children) : View(new Box(kind))
{
    for (const View& child : children)
        add(child);
}

Stack& Stack::spacing(int spacing)
{
    stack().setSpacing(spacing);
    // Sets the space between lines too, so a different lineSpacing() must be called after this.
    return lineSpacing(spacing);
}

Stack& Stack::align(Align align)
{
    stack().setAlign(align);
    return *this;
}

Stack& Stack::lineSpacing(int spacing)
{
    stack().setLineSpacing(spacing);
    return *this;
}

Stack& Stack::columns(int count)
{
    // With a minimum width of 1, the count is what limits the columns: columns(3) gives 3 at a
    // width of 300 and a gap of 8, where 34 would fit.
    return adaptiveColumns(1, count);
}

Stack& Stack::adaptiveColumns(int minimumWidth, int most)
{
    // Changing the kind sets the alignment to fill, so align() has to be called after this to have
    // an effect.
    stack().setKind(StackLayout::Kind::grid);
    stack().setColumns(minimumWidth, most);
    return *this;
}

Stack& Stack::add(View child)
{
    // A View without a widget adds nothing, which lets callers pass an empty one.
    if (child.widget())
        stack().append(child.widget());
    return *this;
}

Spacer::Spacer(int minimum) : View(new SpacerWidget(minimum)) {}

Divider::Divider(int leadingInset) : View(new DividerWidget(leadingInset)) {}

View ScrollingStrip(View content)
{
    auto* area = new StripArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);
    area->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(content.widget());
    // Has to follow setWidget(), which turns the filling of the background on.
    area->widget()->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    return area;
}

ScrollView::ScrollView(View content, Qt::ScrollBarPolicy bar) : View(new ScrollArea)
{
    auto& area = as<ScrollArea>();
    area.setFrameShape(QFrame::NoFrame);
    area.setWidgetResizable(true);
    area.setFocusPolicy(Qt::ClickFocus);
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area.setVerticalScrollBarPolicy(bar);
    area.verticalScrollBar()->setAttribute(Qt::WA_OpaquePaintEvent, false);
    // The column gives the content the full width and a height that follows from it, which
    // ScrollArea::heightForWidth() relies on.
    area.setWidget(Column{content}.align(Align::fill).widget());
    area.widget()->setAutoFillBackground(false);
    area.viewport()->setAutoFillBackground(false);
}

ScrollView& ScrollView::fitContent(int maximumHeight)
{
    // Setting the limit is what makes the area report a height for its width. The policy below
    // stops it from expanding downwards, so it is as high as its content up to the limit and
    // scrolls beyond that.
    as<ScrollArea>().fittedHeightLimit = maximumHeight;
    widget()->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    widget()->updateGeometry();
    return *this;
}

} // namespace pelorin
