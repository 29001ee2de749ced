/*
 * Draws a small gauge: a ring filled clockwise from the top, the percentage and an optional symbol
 * inside it, and title and detail below. The values are functions that the painting, the texts,
 * the tooltip and the accessibility label each evaluate for themselves.
 */
#include "this-mac/views/MacMeter.h"

#include "kit/Kit.h"

namespace pelorin {

namespace {

constexpr int ringDiameter = 58;
constexpr int ringWidth = 7;

void paintRing(QPainter& painter, const QRectF& rect, double fraction, Tint tint)
{
    QRectF ring(0, 0, ringDiameter, ringDiameter);
    ring.moveCenter(rect.center());
    painter.setPen(QPen(Tint::primary.opacity(0.08).color(), ringWidth));
    painter.drawEllipse(ring);

    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setStops({{0, tint.mixed(Tint::white, 0.2).color()}, {1, tint.color()}});
    painter.setPen(QPen(gradient, ringWidth, Qt::SolidLine, Qt::RoundCap));
    // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock, hence the
    // start at 90 and the minus sign: 0.25 gives -1440, a quarter turn. The lower limit leaves a
    // dot at zero.
    painter.drawArc(ring, 90 * 16, qRound(std::clamp(fraction, 0.01, 1.0) * -360 * 16));
}

} // namespace

View MacMeter(const QString& title, Value<double> fraction, Value<QString> detail, Value<Tint> tint,
              Value<QString> symbol)
{
    // The pen straddles the ring's line, half its width on either side, so the ring takes up 58 +
    // 7 units, and one is to spare.
    constexpr int side = ringDiameter + ringWidth + 1;
    const auto percent = [fraction] { return QString::number(rounded(fraction() * 100)); };
    // Three digits beside a symbol would touch the ring.
    const auto percentFont = [=] { return Font{percent().size() > 2 && !symbol().isEmpty() ? 11.0 : 14.0}.semibold(); };
    const View ring = Overlay{
        Canvas{[=](QPainter& painter, const QRectF& rect) { paintRing(painter, rect, fraction(), tint()); }}.size(side,
                                                                                                                  side),
        Row{
            When{[symbol] { return !symbol().isEmpty(); }, [=] { return Symbol{symbol, 9, tint}; }},
            Text{[percent] { return percent() + '%'; }, percentFont}.lineLimit(1),
        }
            .spacing(1),
    };
    return Column{
        ring,
        Text{title, Font::caption.semibold()}.lineLimit(1),
        Text{detail, Font::caption2, Tint::secondary}.lineLimit(1),
    }
        .spacing(6)
        .align(Align::center)
        .minWidth(86)
        .help([=] { return title + ": " + detail(); })
        .accessibilityLabel([=] { return title + ' ' + percent() + " percent, " + detail(); }, QAccessible::Indicator);
}

} // namespace pelorin
