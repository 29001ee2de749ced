/*
 * Lays out forms from titled rows on a card. FormSection puts the rows into a SectionBox, which
 * paints the hairlines itself, and sets the header and footer around it. FormToggle is a FormRow
 * with a switch in it, so both align alike.
 */
#include "kit/Form.h"

#include "kit/Controls.h"
#include "kit/Text.h"

#include <QPainter>

namespace pelorin {

namespace {

class SectionBox : public Box {
    void paintEvent(QPaintEvent* event) override
    {
        Box::paintEvent(event);
        QPainter painter(this);
        for (int index = 0; index < stack().count(); ++index) {
            const QWidget* row = stack().itemAt(index)->widget();
            // Lines are worked out at each paint from where the rows are now. Hidden rows get
            // none, nor does a row at the very top.
            if (row->isVisible() && row->y() > 0)
                painter.fillRect(14, row->y() - 1, width() - 28, 1, Tint::hairline.color());
        }
    }
};

} // namespace

View FormSection(const QString& header, const Views& rows, View footer)
{
    auto* box = new SectionBox;
    box->setSurface(Surface::card(12));
    // This pixel between rows is where paintEvent draws the hairline.
    box->stack().setSpacing(1);
    box->stack().setAlign(Align::fill);
    for (const View& row : rows) {
        if (row.widget())
            box->stack().append(row.widget());
    }
    const View title = header.isEmpty() ? View() : Text{header, Font::headline}.padding(14, 0);
    return Column{title, View(box).fillWidth(), footer}.spacing(7);
}

View FormRow(Value<QString> title, View control)
{
    if (control.widget()->inherits("QLineEdit"))
        control.accessibilityLabel(title);
    // A control that expands takes the spare width, and the title keeps at least 120. Otherwise
    // the title stretches and pushes the control to the trailing edge.
    const bool controlFills = control.widget()->sizePolicy().expandingDirections() & Qt::Horizontal;
    const Text label{std::move(title)};
    return Row{controlFills ? label.minWidth(120) : label.fillWidth(), control}.spacing(12).padding(14, 6).minHeight(
        42);
}

View FormToggle(Value<QString> title, Binding<bool> isOn)
{
    return FormRow(title, Toggle(title, std::move(isOn)));
}

View FormNote(Value<QString> text, Value<Tint> tint)
{
    return Text{std::move(text), Font::caption, std::move(tint)}.fillWidth().padding(14, 8);
}

} // namespace pelorin
