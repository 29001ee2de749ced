/*
 * Paints and measures menus, tooltips, scroll bars, table headers and framed line edits in the
 * kit's tints, and passes the rest on to the base style. Qt hands each override a style option
 * with the widget's state, so nothing is remembered between calls. Sizes and painting must agree:
 * sizeFromContents reserves the symbol column that drawMenuItem skips, and drawComplexControl
 * takes the knob from subControlRect, which Qt also asks when it places a click.
 */
#include "kit/ControlStyle.h"

#include "kit/Font.h"
#include "kit/Surface.h"
#include "kit/Symbol.h"

#include <QPainter>
#include <QStyleOption>

namespace pelorin {

namespace {

constexpr int menuSymbolColumn = 22;

// Both fields describe the whole menu, not this item, so the titles line up even in rows without a
// symbol of their own.
bool hasSymbolColumn(const QStyleOptionMenuItem& item)
{
    return item.menuHasCheckableItems || item.maxIconWidth > 0;
}

void drawMenuItem(const QStyleOptionMenuItem& item, QPainter& painter)
{
    // In the 9 px row that sizeFromContents gives, center() is top + 4, which leaves 4 px above
    // and below the line.
    if (item.menuItemType == QStyleOptionMenuItem::Separator) {
        painter.fillRect(item.rect.x() + 8, item.rect.center().y(), item.rect.width() - 16, 1, Tint::hairline.color());
        return;
    }
    const bool isEnabled = item.state & QStyle::State_Enabled;
    // A disabled item under the pointer gets no highlight, so its ink must not turn white either.
    const bool isActive = isEnabled && item.state & QStyle::State_Selected;
    const Tint ink = isActive ? Tint::white : isEnabled ? Tint::primary : Tint::tertiary;
    if (isActive)
        Surface{Tint::accent, 6}.paint(painter, item.rect);

    QRect rest = item.rect.adjusted(9, 0, -9, 0);
    const QRect symbol(rest.x(), rest.center().y() - 6, 14, 14);
    // The checkmark takes the place of the item's icon, as both share one 14 px square.
    if (item.checked)
        paintSymbol(painter, "checkmark", symbol, ink);
    else
        item.icon.paint(&painter, symbol, Qt::AlignCenter,
                        isActive    ? QIcon::Selected
                        : isEnabled ? QIcon::Normal
                                    : QIcon::Disabled);
    // The column of 22 px is the 14 px symbol and a gap of 8.
    rest.adjust(hasSymbolColumn(item) ? menuSymbolColumn : 0, 0, 0, 0);

    painter.setPen(ink.color());
    // A menu's text carries its shortcut after a tab: "Copy\tCtrl+C" gives "Copy" here and
    // "Ctrl+C" at the right edge below. Without a tab the second part is empty.
    painter.drawText(rest, Qt::AlignVCenter | Qt::TextHideMnemonic | Qt::TextSingleLine, item.text.section('\t', 0, 0));
    painter.setPen((isActive ? ink : Tint::tertiary).color());
    painter.drawText(rest, Qt::AlignVCenter | Qt::AlignRight, item.text.section('\t', 1));
    if (item.menuItemType == QStyleOptionMenuItem::SubMenu)
        paintSymbol(painter, "chevron.right", QRect(rest.right() - 9, rest.center().y() - 4, 10, 10), ink);
}

void drawHeader(const QStyleOptionHeader& header, QPainter& painter)
{
    // The line starts under the first title, where a divider between rows starts.
    const bool isFirst =
        header.position == QStyleOptionHeader::Beginning || header.position == QStyleOptionHeader::OnlyOneSection;
    // QRect::bottom() is top + height - 1, so the line falls on the last pixel row inside the
    // section.
    const QRect line(header.rect.x(), header.rect.bottom(), header.rect.width(), 1);
    painter.fillRect(line.adjusted(isFirst ? 8 : 0, 0, 0, 0), Tint::hairline.color());
    const QRect area = header.rect.adjusted(8, 0, -8, 0);
    // The font must be set before the text is elided, since fontMetrics() measures the painter's
    // current font.
    painter.setFont(Font::caption.semibold().font());
    painter.setPen(Tint::secondary.color());
    painter.drawText(area, int(header.textAlignment),
                     painter.fontMetrics().elidedText(header.text, Qt::ElideRight, area.width()));
}

} // namespace

void ControlStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const
{
    switch (element) {
    case PE_PanelMenu:
    case PE_PanelTipLabel:
        painter->fillRect(option->rect, Tint::card.color());
        Surface{.border = Tint::primary.opacity(0.2)}.paint(*painter, option->rect);
        break;
    case PE_PanelLineEdit:
        // A line edit without a frame reports a line width of 0 and gets no panel.
        if (const auto* field = qstyleoption_cast<const QStyleOptionFrame*>(option); field && field->lineWidth > 0)
            Surface{Tint::card, 4, Tint::primary.opacity(0.25)}.paint(*painter, option->rect);
        break;
    // These stay empty: the menu's border already comes with PE_PanelMenu, and passing the others
    // on would bring back the base style's drawing.
    case PE_FrameMenu:
    case PE_FrameFocusRect:
    case PE_PanelItemViewRow:
    case PE_PanelScrollAreaCorner: break;
    default: QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

void ControlStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const
{
    // The helpers change the pen and font and leave them so; save and restore keep that from
    // whatever is drawn next with this painter.
    painter->save();
    // The cast alone does not settle it, as Qt uses the same option types for other elements, such
    // as CE_HeaderLabel. The two empty areas match no branch and stay unpainted.
    if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option); item && element == CE_MenuItem)
        drawMenuItem(*item, *painter);
    else if (const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option); header && element == CE_Header)
        drawHeader(*header, *painter);
    else if (element != CE_MenuEmptyArea && element != CE_HeaderEmptyArea)
        QProxyStyle::drawControl(element, option, painter, widget);
    painter->restore();
}

void ControlStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                      const QWidget* widget) const
{
    if (control != CC_ScrollBar)
        return QProxyStyle::drawComplexControl(control, option, painter, widget);
    // The inset affects the drawing alone: in a 10 px bar the knob looks 6 px wide, while its full
    // width still takes the mouse.
    const QRect knob = subControlRect(control, option, SC_ScrollBarSlider, widget).adjusted(2, 2, -2, -2);
    Surface{Tint::primary.opacity(option->state & State_MouseOver ? 0.4 : 0.22), capsule}.paint(*painter, knob);
}

QRect ControlStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                                   const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar)
        return QProxyStyle::subControlRect(control, option, part, widget);

    // A scroll bar without arrows.
    const bool isVertical = bar->orientation == Qt::Vertical;
    const int length = isVertical ? bar->rect.height() : bar->rect.width();
    // Doubles keep a huge range from overflowing, and the floor of 1 avoids a division by zero
    // when range and page are both 0.
    const double content = std::max(1.0, double(bar->maximum) - bar->minimum + bar->pageStep);
    // The knob takes the page's share of the content, at least 28 px unless the bar itself is
    // shorter. With length 400, range 0 to 1600 and page 400 it is 400 * 400 / 2000 = 80. Position
    // 800 then starts it at 160, half of the 320 px left to travel.
    const int knob = std::min(length, std::max(28, int(length * (bar->pageStep / content))));
    const int start = sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition, length - knob);
    const auto span = [&](int from, int size) {
        return isVertical ? QRect(0, from, bar->rect.width(), size) : QRect(from, 0, size, bar->rect.height());
    };
    // The parts meet without gaps, in that example at 0 to 160, 160 to 240 and 240 to 400. Arrows
    // get an empty rectangle, so no click lands on them.
    switch (part) {
    case SC_ScrollBarGroove: return span(0, length);
    case SC_ScrollBarSlider: return span(start, knob);
    case SC_ScrollBarSubPage: return span(0, start);
    case SC_ScrollBarAddPage: return span(start + knob, length - start - knob);
    default: return {};
    }
}

QSize ControlStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                     const QWidget* widget) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (type == CT_MenuItem && item) {
        if (item->menuItemType == QStyleOptionMenuItem::Separator)
            return {size.width(), 9};
        // Of the 48 px, 18 are the side insets of drawMenuItem; the other 30 leave room beyond the
        // title. A 100 px title takes 170 with the symbol column and 148 without.
        return {size.width() + 48 + (hasSymbolColumn(*item) ? menuSymbolColumn : 0), 27};
    }
    const QSize standard = QProxyStyle::sizeFromContents(type, option, size, widget);
    return type == CT_HeaderSection ? QSize(standard.width(), 28) : standard;
}

int ControlStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_ScrollBarExtent: return 10;
    case PM_MenuHMargin:
    case PM_MenuVMargin:
    case PM_ToolTipLabelFrameWidth: return 5;
    default: return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int ControlStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* data) const
{
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
        return 0;
    // Lets a menu taller than the screen scroll instead of breaking into columns.
    return hint == SH_Menu_Scrollable ? 1 : QProxyStyle::styleHint(hint, option, widget, data);
}

} // namespace pelorin
