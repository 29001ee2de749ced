#include "kit/AccessibleField.h"

#include <QAccessibleWidget>
#include <QLineEdit>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>

namespace pelorin {

namespace {

// Where the pieces of a text begin, in order from 0, followed by its length. A word begins where the field's Ctrl+Left
// stops, so that a screen reader reads the words that the caret moves by ("192", ".", "168"); the spaces after a word
// belong to it, as a word is counted from one start to the next. A field holds one line.
QList<int> pieceStarts(const QString& text, QAccessible::TextBoundaryType boundary)
{
    QList<int> starts;
    const auto findAll = [&](QTextBoundaryFinder::BoundaryType type) {
        QTextBoundaryFinder finder(type, text);
        for (int position = 0; position >= 0 && position < text.size(); position = int(finder.toNextBoundary()))
            starts.append(position);
    };
    switch (boundary) {
    case QAccessible::CharBoundary: findAll(QTextBoundaryFinder::Grapheme); break;
    case QAccessible::SentenceBoundary: findAll(QTextBoundaryFinder::Sentence); break;
    case QAccessible::WordBoundary: {
        const QTextLayout layout(text);
        for (int position = int(text.size()); position > 0;) {
            const int previous = layout.previousCursorPosition(position, QTextLayout::SkipWords);
            position = previous < position ? previous : 0;
            starts.prepend(position);
        }
        break;
    }
    default:
        if (!text.isEmpty())
            starts.append(0);
    }
    starts.append(int(text.size()));
    return starts;
}

// The piece at an offset, or the one `step` pieces before or after it. The offset at the end of the text lies in its
// last piece, except for characters, where none follows it. Past either end the answer is empty, at that end.
QString pieceAt(const QString& text, int offset, QAccessible::TextBoundaryType boundary, int step, int* startOffset,
                int* endOffset)
{
    if (offset < 0 || offset > text.size()) {
        *startOffset = *endOffset = -1;
        return {};
    }
    const QList<int> starts = pieceStarts(text, boundary);
    const int pieces = int(starts.size()) - 1;
    int index = int(std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin()) - 1;
    if (offset == text.size() && boundary != QAccessible::CharBoundary)
        index = pieces - 1;
    index += step;
    if (index < 0 || index >= pieces) {
        *startOffset = *endOffset = index < 0 ? 0 : int(text.size());
        return {};
    }
    *startOffset = starts[index];
    *endOffset = starts[index + 1];
    return text.mid(*startOffset, *endOffset - *startOffset);
}

// Offsets count the characters shown, so that a password is read as its bullets.
class AccessibleField : public QAccessibleWidget,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface {
public:
    explicit AccessibleField(QLineEdit* field) : QAccessibleWidget(field, QAccessible::EditableText)
    {
        addControllingSignal("textChanged(const QString&)");
        addControllingSignal("returnPressed()");
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        QString text = kind == QAccessible::Value ? shown() : QString();
        if (text.isEmpty())
            text = QAccessibleWidget::text(kind);
        // The placeholder says what to type, as a description does.
        if (text.isEmpty() && kind == QAccessible::Description)
            text = field()->placeholderText();
        return text;
    }

    void setText(QAccessible::Text kind, const QString& text) override
    {
        if (kind != QAccessible::Value)
            return QAccessibleWidget::setText(kind, text);
        edit(text);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = field()->isReadOnly();
        state.editable = !state.readOnly;
        state.passwordEdit = field()->echoMode() != QLineEdit::Normal;
        state.selectableText = true;
        return state;
    }

    // Text

    QString text(int startOffset, int endOffset) const override
    {
        return startOffset <= endOffset ? shown().mid(startOffset, endOffset - startOffset) : QString();
    }
    int characterCount() const override { return int(shown().size()); }

    // Qt's own answers never return at the end of the text, and split words otherwise than the caret moves.
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override
    {
        return pieceAt(shown(), offset, boundary, 0, startOffset, endOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override
    {
        return pieceAt(shown(), offset, boundary, -1, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override
    {
        return pieceAt(shown(), offset, boundary, 1, startOffset, endOffset);
    }

    // The field has no attributes of its own, so one run without any covers its text.
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        const int count = characterCount();
        const bool inText = offset >= 0 && offset <= count;
        *startOffset = inText ? 0 : offset;
        *endOffset = inText ? count : offset;
        return {};
    }

    int cursorPosition() const override { return field()->cursorPosition(); }
    void setCursorPosition(int position) override { field()->setCursorPosition(position); }

    int selectionCount() const override { return field()->hasSelectedText() ? 1 : 0; }
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        const bool isSelection = selectionIndex == 0 && field()->hasSelectedText();
        *startOffset = isSelection ? field()->selectionStart() : 0;
        *endOffset = isSelection ? field()->selectionEnd() : 0;
    }
    // A line edit holds one selection at most.
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex == 0)
            field()->setSelection(startOffset, endOffset - startOffset);
    }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            field()->deselect();
    }

    // The caret's rectangle is where the field draws its text, past the margins and scrolled; a character lies as far
    // from the caret as the text between them is wide.
    QRect characterRect(int offset) const override
    {
        const QString text = shown();
        if (offset < 0 || offset >= text.size())
            return {};
        const QFontMetrics metrics(field()->font());
        const QRect caret = field()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int left = caret.center().x() + metrics.horizontalAdvance(text, offset) -
                         metrics.horizontalAdvance(text, field()->cursorPosition());
        const QRect rect(left, caret.center().y() - metrics.height() / 2, metrics.horizontalAdvance(text.at(offset)),
                         metrics.height());
        return rect.translated(field()->mapToGlobal(QPoint()));
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return field()->cursorPositionAt(field()->mapFromGlobal(point));
    }
    // Moving the caret to either end scrolls the field to show the text between.
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        field()->setCursorPosition(endIndex);
        field()->setCursorPosition(startIndex);
    }

    // Editable text

    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, {}); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        if (startOffset <= endOffset)
            edit(field()->text().replace(startOffset, endOffset - startOffset, text));
    }

private:
    QLineEdit* field() const { return static_cast<QLineEdit*>(widget()); }
    QString shown() const { return field()->displayText(); }

    void edit(const QString& text)
    {
        if (!field()->isReadOnly())
            field()->setText(text);
    }
};

} // namespace

QAccessibleInterface* accessibleField(QLineEdit* field)
{
    return new AccessibleField(field);
}

} // namespace pelorin
