/*
 * Draws the images for the items in the menu bar: a value, a pair of rates or a network icon, with
 * an optional flag and badge. Each drawing starts from a transparent image whose size is given in
 * points and whose pixel ratio is set, so the painting code works in points at any scale. The
 * colour is chosen while drawing, so an image has to be made again when the theme changes.
 */
#include "app/menu-bar/LabelImage.h"

#include "kit/FlagBadge.h"
#include "kit/Font.h"
#include "kit/Symbol.h"
#include "kit/Theme.h"
#include "system/views/StatusValueImage.h"

namespace pelorin {

namespace {

constexpr Font rateFont = Font{9}.semibold();
constexpr int flagGap = 4;
constexpr QSize flagSize{22, 16};
constexpr int dotDiameter = 6;

Tint ink()
{
    return menuBarIsDark() ? Tint::white : Tint::black;
}

// Room of that width with the flag after it.
QImage imageWithFlag(int width, const QString& flag, double scale)
{
    // Without a flag the gap is left out as well. An icon of width 18 stays at 18 points, and with
    // a flag it becomes 18 + 4 + 22 = 44.
    if (flag.isEmpty())
        return blankImage(QSize(width, labelHeight), scale);
    QImage image = blankImage(QSize(width + flagGap + flagSize.width(), labelHeight), scale);
    QPainter painter(&image);
    FlagBadge::draw(painter, flag, QRect({width + flagGap, (labelHeight - flagSize.height()) / 2}, flagSize), 2);
    return image;
}

} // namespace

bool menuBarIsDark()
{
    return Theme::isDark();
}

QImage statusImage(const StatusLabel& label, double scale)
{
    // The value form returns at once, so flag and badge have no effect on it. The other two forms
    // share the badge step at the end.
    if (label.form == StatusLabel::Form::value)
        return statusValueImage(label.first, label.second, ink().color(), scale);
    const QImage image = label.form == StatusLabel::Form::rates
                             ? labelImage(label.flag, label.first, label.second, scale)
                             : networkStatusIcon(label.flag, scale);
    return label.isBadged ? badgedIconImage(image) : image;
}

int labelWidth()
{
    // Measured once, from two sample rates. The fixed width keeps the item from changing size with
    // each new rate. Fonts need the application object, so the first call has to come after it is
    // made.
    static const int width = [] {
        const QFontMetricsF metrics(rateFont.font());
        return qCeil(std::max(metrics.horizontalAdvance("888 KB/s"), metrics.horizontalAdvance("8.8 MB/s")));
    }();
    return width;
}

QImage labelImage(const QString& flag, const QString& upload, const QString& download, double scale)
{
    constexpr double linePitch = 9.5;
    QImage image = imageWithFlag(labelWidth(), flag, scale);
    QPainter painter(&image);
    painter.setFont(rateFont.font());
    painter.setPen(ink().color());
    const QFontMetricsF metrics(painter.font());
    // The baseline of the lower line, rounded to half points, which are whole pixels at a scale of
    // 2. With a cap height of 6.4 the sum is 10.5 - (6.4 + 9.5) / 2 = 2.55, rounded to 2.5, so the
    // lower line sits 2.5 points above the bottom edge and the upper one 9.5 points higher.
    const double lower = labelHeight - std::round(2 * (10.5 - (metrics.capHeight() + linePitch) / 2)) / 2;
    // Both lines end at labelWidth(): the start is moved left by the width of the text. The flag,
    // if there is one, lies to the right of that edge.
    painter.drawText(QPointF(labelWidth() - metrics.horizontalAdvance(upload), lower - linePitch), upload);
    painter.drawText(QPointF(labelWidth() - metrics.horizontalAdvance(download), lower), download);
    return image;
}

QImage badgedIconImage(const QImage& plain)
{
    // Four more points on the right make room for the dot. An icon 18 wide becomes 22, and the dot
    // spans 16 to 22, overlapping the old image by two points.
    const double width = plain.deviceIndependentSize().width() + 4;
    QImage image = blankImage({width, labelHeight}, plain.devicePixelRatio());
    QPainter painter(&image);
    painter.drawImage(0, 0, plain);
    paintDownDot(painter, {width - dotDiameter, 2});
    return image;
}

QImage networkStatusIcon(const QString& flag, double scale)
{
    constexpr int width = 18;
    QImage image = imageWithFlag(width, flag, scale);
    QPainter painter(&image);
    paintSymbol(painter, networkSymbol, QRect(0, 0, width, labelHeight), ink());
    return image;
}

QImage blankImage(QSizeF points, double scale)
{
    // The image has as many pixels as points times scale, so 18 points at a scale of 2 are 36
    // pixels. A new QImage holds undefined pixels, which is why it is filled before anyone paints
    // on it.
    QImage image((points * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    return image;
}

void paintDownDot(QPainter& painter, QPointF topLeft)
{
    const QRectF dot(topLeft, QSize(dotDiameter, dotDiameter));
    // A clear ring sets the dot off from a red flag.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    // In this mode only the alpha of the shape counts: it erases what lies below, in a circle one
    // point larger on each side. The mode has to be set back before the red dot, which would
    // otherwise erase as well.
    Surface{Tint::black, capsule}.paint(painter, dot.adjusted(-1, -1, 1, 1));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    Surface{Tint::red, capsule}.paint(painter, dot);
}

} // namespace pelorin
