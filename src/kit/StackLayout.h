#pragma once

#include <QHash>
#include <QLayout>

namespace pelorin {

// Where children sit across the stack's direction.
enum class Align { leading, center, trailing, fill, baseline, top = leading, bottom = trailing };

// A widget whose size depends on the direction of the stack that holds it.
struct DirectionAware {
    virtual void setStackDirection(Qt::Orientation) = 0;
};

// A widget with a line of text, for Align::baseline.
struct HasBaseline {
    virtual int baseline() const = 0;
};

// The one layout. Children get their ideal size; those that expand share what is left in equal parts; in a row that is
// too narrow, the widest shrink first. Heights follow from widths.
class StackLayout : public QLayout {
public:
    enum class Kind { row, column, overlay, flow, grid };

    StackLayout(QWidget* parent, Kind);
    ~StackLayout() override;

    // The layout of a widget, when it is a StackLayout.
    static StackLayout* of(const QWidget*);

    void insert(qsizetype index, QWidget*);
    void append(QWidget* widget) { insert(count(), widget); }
    void setKind(Kind);
    void setAlign(Align);
    void setLineSpacing(int);
    // A grid has as many equal columns of at least this width as fit, up to the most.
    void setColumns(int minimumWidth, int most);
    // Makes the widget take no room, and no spacing, while it has nothing to show.
    void collapseWhenEmpty() { m_collapses = true; }

    void addItem(QLayoutItem*) override;
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override;
    int count() const override { return int(m_items.size()); }
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect&) override;
    void invalidate() override;

private:
    struct Summary {
        QList<QLayoutItem*> present;
        int idealWidth = 0;
        int minimumWidth = 0;
        Qt::Orientations expanding;
        QHash<int, int> heights;
    };

    Summary& summary() const;
    QList<QRect> arrange(QSize) const;
    QList<QRect> arrangeLines(int width) const;

    QList<QLayoutItem*> m_items;
    Kind m_kind;
    Align m_align;
    int m_lineSpacing = 8;
    int m_columnWidth = 1;
    int m_mostColumns = 2;
    bool m_collapses = false;
    mutable std::optional<Summary> m_summary;
};

} // namespace pelorin
