/*
 * Draws read-only text row by row and keeps the selection as two positions in that text. New text
 * or another width in columns makes wrap() work out again where the rows begin; height, mouse
 * positions and painting read that one list. A row is shaped in layOut() when it is painted or
 * pointed at, after printable() has replaced its characters one for one, so that a position in the
 * shaped row is also one in the text.
 */
#include "kit/SelectableText.h"

#include "core/OutsideText.h"
#include "kit/CopyToast.h"

#include <QRegularExpression>
#include <QTextLayout>

namespace pelorin {

namespace {

// The most columns that a character may take: other scripts come from fonts with other widths.
int columnsOf(QChar character)
{
    // The halves of a surrogate pair are not letters, so each counts as one column and the pair as
    // two.
    return character.unicode() >= 0x590 && character.isLetter() ? 2 : 1;
}

// Where each row begins, and last the end of the text. Rows break after a line feed, else after a space where they can.
QList<qsizetype> wrap(QStringView text, int columns)
{
    QList<qsizetype> starts{0};
    // With 4 columns, "ab cd" gives 0, 3, 5: the d does not fit, so the row goes back to just
    // after the space. Empty text gives only the 0, and a line feed at the very end starts no
    // further row.
    for (qsizetype start = 0; start < text.size(); starts.append(start)) {
        qsizetype end = start;
        qsizetype afterSpace = 0;
        for (int used = 0; end < text.size() && text[end] != '\n' && (used += columnsOf(text[end])) <= columns; ++end) {
            if (text[end] == ' ')
                afterSpace = end + 1;
        }
        // A break here would part the two halves of one character, so the whole pair moves to the
        // next row. The caller passes at least 4 columns, which leaves something in the row after
        // this step back.
        if (end < text.size() && text[end].isLowSurrogate())
            --end;
        if (end < text.size() && text[end] == '\n')
            start = end + 1;
        else
            start = end < text.size() && afterSpace > 0 ? afterSpace : end;
    }
    return starts;
}

enum class Content { text, binary };

// Text that was cut in the middle of a character has a few replacement characters too.
Content contentOf(const QString& text)
{
    const qsizetype replaced = text.count(QChar::ReplacementCharacter);
    // In 100 characters, 11 replaced ones mean binary and 10 still mean text. The fixed 6 keeps
    // short texts from being judged by one or two.
    return replaced > 6 && replaced > text.size() / 10 ? Content::binary : Content::text;
}

// Control and format characters would move the pen, hide or reorder the row, and the stray letters of binary data would
// have Qt search every installed font. Both are drawn as dots.
QString printable(QString text, Content content)
{
    for (QChar& character : text) {
        const bool isControl = isConcealing(character.unicode());
        const bool isStray = content == Content::binary && character.unicode() > 0xFF && character != u'⏎' &&
                             character != QChar::ReplacementCharacter;
        // Each replacement is one character for one. Dropping or expanding any would shift the
        // selection and the mouse positions against the text.
        if (character == '\t' || character == '\n')
            character = ' ';
        else if (isControl || isStray)
            character = u'·';
    }
    return text;
}

class SelectableWidget : public QWidget {
public:
    SelectableWidget(Font style, Tint tint) : m_style(style), m_tint(tint)
    {
        setFont(style.font());
        setCursor(Qt::IBeamCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleRole(this, QAccessible::StaticText);
        // The text is taken when the menu's items are made, so Copy yields what was selected at
        // that moment.
        setContextMenu(this, [this] { return MenuItems{{"Copy", [text = textToCopy()] { copyToPasteboard(text); }}}; });
    }

    void setText(const QString& text)
    {
        m_text = text;
        m_content = contentOf(text);
        // rowStarts() never works with fewer than 4 columns, so 0 matches no width and forces a
        // new wrap. The old selection goes too, as its positions may lie beyond the new text.
        m_columns = 0;
        setAccessibleName(text);
        select(0, 0);
        updateGeometry();
    }

    QSize sizeHint() const override { return {200, rowHeight()}; }
    bool hasHeightForWidth() const override { return true; }
    // The list has one entry more than there are rows. Empty text has no rows but still takes the
    // height of one.
    int heightForWidth(int width) const override { return std::max(int(rowStarts(width).size()) - 1, 1) * rowHeight(); }

private:
    int rowHeight() const { return qRound(m_style.size * 1.32); }

    const QList<qsizetype>& rowStarts(int width) const
    {
        const int columns = std::max(int(width / QFontMetricsF(font()).horizontalAdvance('0')), 4);
        // Rows are kept for one number of columns, so a resize that leaves that number alone costs
        // no wrapping. The returned reference is to this shared list, which a call with another
        // width overwrites.
        if (std::exchange(m_columns, columns) != columns)
            m_rowStarts = wrap(m_text, columns);
        return m_rowStarts;
    }

    QTextLine layOut(QTextLayout& layout, qsizetype row) const
    {
        const QList<qsizetype>& starts = rowStarts(width());
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        option.setTextDirection(Qt::LeftToRight);
        layout.setText(printable(m_text.sliced(starts[row], starts[row + 1] - starts[row]), m_content));
        layout.setFont(font());
        layout.setTextOption(option);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        // The line refers to data inside the layout, which is why the caller owns the layout and
        // must keep it for as long as it uses the line.
        return line;
    }

    qsizetype positionAt(QPoint point) const
    {
        const qsizetype row = point.y() / rowHeight();
        // The sign of y is tested by itself because the division rounds towards zero: a point just
        // above the text would also give row 0. Points above go to the start of the text, points
        // below the last row to its end.
        if (point.y() < 0 || row + 1 >= rowStarts(width()).size())
            return point.y() < 0 ? 0 : m_text.size();
        QTextLayout layout;
        return rowStarts(width())[row] + layOut(layout, row).xToCursor(point.x());
    }

    void select(qsizetype anchor, qsizetype cursor)
    {
        m_anchor = anchor;
        m_cursor = cursor;
        update();
    }

    // The selection, or without one the whole text.
    QString textToCopy() const
    {
        return m_anchor == m_cursor ? m_text : m_text.sliced(std::min(m_anchor, m_cursor), qAbs(m_cursor - m_anchor));
    }

    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        preparePainter(painter, *this);
        painter.setPen(m_tint.color());
        const QList<qsizetype>& starts = rowStarts(width());
        // The last entry is the end of the text, hence the 2. Empty text gives -1, and nothing is
        // drawn.
        const int last = std::min(event->rect().bottom() / rowHeight(), int(starts.size()) - 2);
        for (int row = event->rect().top() / rowHeight(); row <= last; ++row) {
            QTextLayout layout;
            const QTextLine line = layOut(layout, row);
            const auto x = [&](qsizetype position) {
                // Limits a position to this row. For a row from 10 to 20 and a selection from 15
                // to 40, the ends become 5 and 10; a row outside the selection gets two equal ends
                // and so no width.
                return line.cursorToX(int(std::clamp(position, starts[row], starts[row + 1]) - starts[row]));
            };
            const double top = row * rowHeight();
            painter.fillRect(QRectF(QPointF(x(m_anchor), top), QPointF(x(m_cursor), top + rowHeight())).normalized(),
                             Tint::accent.opacity(0.28).color());
            // Sets the baseline from the row's height, not from the font's own line height. At
            // size 13 a row is 17 high and its baseline lies 13 below its top.
            line.draw(&painter, {0, top + qRound(rowHeight() / 2.0 + m_style.size * 0.36) - line.ascent()});
        }
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            select(positionAt(event->pos()), positionAt(event->pos()));
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (event->buttons() & Qt::LeftButton)
            select(m_anchor, positionAt(event->pos()));
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        const qsizetype position = positionAt(event->pos());
        static const QRegularExpression gap("[ \n]");
        const qsizetype end = m_text.indexOf(gap, position);
        // In "one two", a double click at position 5 selects 4 to 7. With no gap before the
        // position, -1 + 1 gives the start of the text.
        select(m_text.first(position).lastIndexOf(gap) + 1, end < 0 ? m_text.size() : end);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        const bool isCommand = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
        if (isCommand && event->key() == Qt::Key_C)
            copyToPasteboard(textToCopy());
        else if (isCommand && event->key() == Qt::Key_A)
            select(0, m_text.size());
        else
            event->ignore();
    }

    void focusInEvent(QFocusEvent* event) override
    {
        // Focus by mouse is left out, since mousePressEvent() sets the selection then.
        if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
            select(0, m_text.size());
    }

    void focusOutEvent(QFocusEvent* event) override
    {
        // Opening a menu or changing windows keeps the selection, so that it is still there to
        // copy.
        if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
            select(0, 0);
    }

    Font m_style;
    Tint m_tint;
    QString m_text;
    Content m_content = Content::text;
    qsizetype m_anchor = 0;
    qsizetype m_cursor = 0;
    mutable int m_columns = 0;
    mutable QList<qsizetype> m_rowStarts;
};

} // namespace

View SelectableText(Value<QString> text, Font font, Tint tint)
{
    auto* widget = new SelectableWidget(font, tint);
    follow(widget, std::move(text), [widget](const QString& value) { widget->setText(value); });
    return View(widget).fillWidth();
}

} // namespace pelorin
