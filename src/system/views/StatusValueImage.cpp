#include "system/views/StatusValueImage.h"

#include "kit/Font.h"

#include <QPainter>

namespace pelorin {

QImage statusValueImage(const QString& caption, const QString& value, const QColor& ink, double devicePixelRatio)
{
    constexpr double height = 22;
    constexpr double captionWidth = 7;
    constexpr double valueLeft = captionWidth + 3;
    constexpr double letterPitch = 6;
    QFont captionFont = Font{7}.semibold().font();
    // Hinting would stretch the letters until they touch.
    captionFont.setHintingPreference(QFont::PreferNoHinting);
    const QFont valueFont = Font{13.5}.font();
    const QFontMetricsF captionMetrics(captionFont);
    const QFontMetricsF valueMetrics(valueFont);

    const double width =
        valueLeft + std::ceil(std::max(valueMetrics.horizontalAdvance(value), valueMetrics.horizontalAdvance("88%")));
    QImage image((QSizeF(width, height) * devicePixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);

    QPainter painter(&image);
    painter.setPen(ink);
    painter.setFont(valueFont);
    const double baseline = height - std::round((height - valueMetrics.capHeight()) / 2);
    painter.drawText(QPointF(valueLeft, baseline), value);

    painter.setFont(captionFont);
    const double middle = baseline - valueMetrics.capHeight() / 2;
    double y = middle - double(caption.size() - 1) / 2 * letterPitch + captionMetrics.capHeight() / 2;
    for (const QChar letter : caption) {
        painter.drawText(QPointF((captionWidth - captionMetrics.horizontalAdvance(letter)) / 2, y), letter);
        y += letterPitch;
    }
    return image;
}

} // namespace pelorin
