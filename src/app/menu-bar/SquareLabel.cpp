#include "app/menu-bar/SquareLabel.h"

#include "app/menu-bar/LabelImage.h"
#include "kit/FlagBadge.h"
#include "kit/Font.h"
#include "kit/Symbol.h"

namespace pelorin {

namespace {

constexpr int side = labelHeight;
constexpr QRect square{0, 0, side, side};
constexpr Tint tile = Tint::fixed(0xF023262D);
constexpr Tint captionInk = Tint::fixed(0xFFB4BCCB);
constexpr Tint uploadInk = Tint::fixed(0xFFFFB3AB);
constexpr Tint downloadInk = Tint::fixed(0xFFA8D4FF);

// A line that is too wide is narrowed, since a smaller size could not be read.
void paintLine(QPainter& painter, const QString& text, Font font, Tint ink, int baseline)
{
    constexpr double widest = side - 2;
    painter.save();
    painter.setFont(font.font());
    painter.setPen(ink.color());
    const double width = QFontMetricsF(painter.font()).horizontalAdvance(text);
    painter.translate((side - std::min(width, widest)) / 2, baseline);
    if (width > widest)
        painter.scale(widest / width, 1);
    painter.drawText(QPointF(), text);
    painter.restore();
}

} // namespace

QImage squareImage(const StatusLabel& label, double scale)
{
    QImage image = blankImage(square.size(), scale);
    QPainter painter(&image);
    Surface{tile, 4}.paint(painter, square);
    switch (label.form) {
    case StatusLabel::Form::value:
        // Capitals 8 pixels high, the least that can be read.
        paintLine(painter, label.first, Font{11}.semibold(), captionInk, 9);
        // The tile has no room for the space before a unit: "48°C" is narrowed less than "48 °C".
        paintLine(painter, QString(label.second).replace(" °C", "°C"), Font{11}.medium(), Tint::white, 20);
        break;
    case StatusLabel::Form::rates:
        paintLine(painter, shortRate(label.first), Font{9}.semibold(), uploadInk, 10);
        paintLine(painter, shortRate(label.second), Font{9}.semibold(), downloadInk, 19);
        break;
    case StatusLabel::Form::symbol: paintSymbol(painter, networkSymbol, square.adjusted(3, 3, -3, -3), Tint::white);
    }
    if (label.isBadged)
        paintDownDot(painter, {side - 6, 0});
    return image;
}

QImage squareFlagImage(const QString& flag, double scale)
{
    if (flag.isEmpty())
        return {};
    QImage image = blankImage(square.size(), scale);
    QPainter painter(&image);
    FlagBadge::draw(painter, flag, square.adjusted(0, 3, 0, -3), 2);
    return image;
}

QString shortRate(const QString& rate)
{
    return rate.section(' ', 0, 0) + rate.section(' ', 1).left(1);
}

} // namespace pelorin
