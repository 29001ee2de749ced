#include "kit/TextField.h"

#include "kit/AccessibleField.h"
#include "kit/Button.h"
#include "kit/Symbol.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>

namespace pelorin {

namespace {

class Field : public QLineEdit {
public:
    QString symbol;
    Action submit;
    Action escape;
    bool isPlain = false;

    QSize sizeHint() const override { return {180, 30}; }
    QSize minimumSizeHint() const override { return {60, 30}; }

private:
    bool m_selectsAll = false;

    void keyPressEvent(QKeyEvent* event) override
    {
        selectAsFocused();
        if (submit && isReturn(*event))
            submit();
        else if (escape && event->key() == Qt::Key_Escape && !text().isEmpty())
            escape();
        else
            QLineEdit::keyPressEvent(event);
        // A Return that is already waiting must find the default button enabled or disabled for this text.
        Observer::flush();
    }

    void inputMethodEvent(QInputMethodEvent* event) override
    {
        selectAsFocused();
        QLineEdit::inputMethodEvent(event);
    }

    // Qt tells assistive technology of the focus only after this handler, whose selecting of the text on Tab sends
    // the selection and the caret first. A screen reader then hears of a field that it is not in, and says nothing of
    // an empty one. So the text is selected after the focus has been told, and before any key that was already on its
    // way, which replaces the text as it would have.
    void focusInEvent(QFocusEvent* event) override
    {
        const Qt::FocusReason reason = event->reason();
        if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason && reason != Qt::ShortcutFocusReason)
            return QLineEdit::focusInEvent(event);
        QFocusEvent quiet(event->type(), Qt::OtherFocusReason);
        QLineEdit::focusInEvent(&quiet);
        m_selectsAll = !text().isEmpty();
        QMetaObject::invokeMethod(this, [this] { selectAsFocused(); }, Qt::QueuedConnection);
    }

    void focusOutEvent(QFocusEvent* event) override
    {
        m_selectsAll = false;
        QLineEdit::focusOutEvent(event);
    }

    void selectAsFocused()
    {
        if (std::exchange(m_selectsAll, false) && hasFocus() && !hasSelectedText())
            selectAll();
    }

    void paintEvent(QPaintEvent* event) override
    {
        if (isPlain)
            return QLineEdit::paintEvent(event);
        QPainter painter(this);
        preparePainter(painter, *this);
        Surface{Tint::field, 8, Tint::primary.opacity(0.16)}.paint(painter, rect());
        if (hasFocus())
            paintFocusRing(painter, rect(), 8);
        paintSymbol(painter, symbol, QRectF(10, height() / 2.0 - 6.5, 13, 13), Tint::secondary);
        painter.end();
        QLineEdit::paintEvent(event);
    }
};

QAccessibleInterface* accessibleEditor(QObject* object)
{
    auto* field = dynamic_cast<Field*>(object);
    return field ? accessibleField(field) : nullptr;
}

} // namespace

TextField::TextField(Value<QString> prompt, Binding<QString> text, Font font) : View(new Field)
{
    addAccessibleKind(accessibleEditor);
    QLineEdit* field = &editor();
    field->setFrame(false);
    field->setFont(font.font());
    field->setTextMargins(7, 0, 7, 0);
    follow(field, std::move(prompt), [field](const QString& value) {
        if (field->accessibleName() == field->placeholderText())
            field->setAccessibleName(value);
        field->setPlaceholderText(value);
    });
    // Compared with the field, not with the last value, which the user's typing may have overtaken.
    (new Observer(field, [field, get = text.get](Observer& observer) {
        QString value;
        observer.track([&] { value = get(); });
        if (field->text() != value) {
            const QSignalBlocker quiet(field);
            field->setText(value);
        }
    }))->react();
    QObject::connect(field, &QLineEdit::textChanged, field, text.set);
}

TextField& TextField::symbol(const QString& name)
{
    as<Field>().symbol = name;
    editor().setTextMargins(27, 0, 7, 0);
    return *this;
}

TextField& TextField::plain()
{
    as<Field>().isPlain = true;
    return *this;
}

TextField& TextField::onSubmit(Action action)
{
    as<Field>().submit = std::move(action);
    return *this;
}

TextField& TextField::focused()
{
    QTimer::singleShot(0, widget(), [field = widget()] { field->setFocus(); });
    return *this;
}

TextField& TextField::findsOnPage()
{
    addShortcut(widget(), command(Qt::Key_F), [field = &editor()] {
        field->setFocus(Qt::ShortcutFocusReason);
        field->selectAll();
    });
    return *this;
}

QLineEdit& TextField::editor() const
{
    return as<Field>();
}

View SearchField(Value<QString> prompt, Binding<QString> text, Action submit)
{
    TextField search{std::move(prompt), text};
    auto* field = static_cast<Field*>(search.widget());
    field->escape = [text] { text.set({}); };
    return search.findsOnPage().symbol("magnifyingglass").onSubmit(std::move(submit)).width(270);
}

} // namespace pelorin
