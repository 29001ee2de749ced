/*
 * Paints a caption and a value onto a transparent image that is as wide as its text needs.
 */
#include "system/views/StatusValueImage.h"

#include "kit/Font.h"

#include <QPainter>

namespace pelorin {

QImage statusValueImage(const QString& caption, const QString& value, const QColor& ink, double devicePixelRatio)
{
    constexpr double height = 22;
    constexpr double captionGap = 4;
    const QFont captionFont = Font{12}.semibold().tracking(0.3).font();
    const QFont valueFont = Font{13.5}.font();
    const QFontMetricsF captionMetrics(captionFont);
    const QFontMetricsF valueMetrics(valueFont);

    const double valueLeft = caption.isEmpty() ? 0 : std::ceil(captionMetrics.horizontalAdvance(caption)) + captionGap;
    const double width =
        valueLeft + std::ceil(std::max(valueMetrics.horizontalAdvance(value), valueMetrics.horizontalAdvance("88%")));
    // The image is made in pixels and then told its ratio, so the painter below goes on in points:
    // 40 × 22 points at a ratio of 2 become 80 × 44 pixels.
    QImage image((QSizeF(width, height) * devicePixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);

    QPainter painter(&image);
    // Centres the capitals and keeps the baseline on a whole point: a cap height of 10 gives 22 -
    // 6 = 16.
    const double baseline = height - std::round((height - valueMetrics.capHeight()) / 2);
    painter.setPen(ink);
    painter.setFont(valueFont);
    painter.drawText(QPointF(valueLeft, baseline), value);
    // A little lighter than the value, which is what the eye looks for.
    QColor captionInk = ink;
    captionInk.setAlphaF(ink.alphaF() * 0.75);
    painter.setPen(captionInk);
    painter.setFont(captionFont);
    painter.drawText(QPointF(0, baseline), caption);
    return image;
}

} // namespace pelorin
