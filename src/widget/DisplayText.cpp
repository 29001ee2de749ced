/*
 * Draws single lines of text that can shrink to fit, supplies the seven-segment font and puts a
 * glow around a view. DisplayText measures the text once, and its paint function then scales the
 * drawing to the width it is given.
 */
#include "widget/DisplayText.h"

#include "kit/Canvas.h"

#include <QFontDatabase>
#include <QGraphicsDropShadowEffect>

namespace pelorin {

View DisplayText(const QString& text, const QFont& font, Tint tint, double smallestScale)
{
    // Measured at full size; the paint function captures the results by value, since it runs long
    // after this call has returned.
    const QFontMetricsF metrics(font);
    // A seven-segment 1 lies at the far side of its cell and would look indented.
    const double indent = text.isEmpty() ? 0 : std::max(metrics.leftBearing(text.front()) - 1, 0.0);
    // Rounded up so that the last pixel column is not lost.
    const QSize ideal(qCeil(metrics.horizontalAdvance(text) - indent), qCeil(metrics.height()));
    const auto paint = [=](QPainter& painter, const QRectF& rect) {
        // With an ideal width of 200, a width of 120 gives 0.6. A width of 60 would give 0.3 and
        // is held at a smallestScale of 0.4, so the text is elided instead. The max avoids
        // dividing by zero for an empty text.
        const double scale = std::clamp(rect.width() / std::max(ideal.width(), 1), smallestScale, 1.0);
        // Centres the smaller line: at 0.6 in a height of 40 it moves down by 8.
        painter.translate(0, rect.height() * (1 - scale) / 2);
        painter.scale(scale, scale);
        painter.setFont(font);
        painter.setPen(tint.color());
        // The painter is scaled, so the room is divided by the scale to get text units. The extra
        // 1 keeps rounding from eliding a text that fits.
        painter.drawText(QPointF(-indent, metrics.ascent()),
                         metrics.elidedText(text, Qt::ElideRight, rect.width() / scale + indent + 1));
    };
    const View line = Canvas{paint}.height(ideal.height()).accessibilityLabel(text, QAccessible::StaticText);
    // A line that may shrink leaves its width to the layout; one that may not is fixed at its
    // ideal width.
    return smallestScale < 1 ? line : line.width(ideal.width());
}

// The font file is registered at the first call, which needs a running QGuiApplication. If it
// cannot be loaded, the family list is empty and Qt chooses a font.
QFont sevenSegmentFont(int size)
{
    static const QStringList families =
        QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(":/fonts/DSEG7Classic-Regular.ttf"));
    QFont font(families);
    font.setPixelSize(size);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    return font;
}

View glowing(View view, Tint tint, double radius)
{
    // The widget takes ownership of the effect and deletes the one it had, so a view can carry one
    // glow at a time.
    auto* glow = new QGraphicsDropShadowEffect;
    glow->setOffset(0);
    glow->setColor(tint.color());
    // Qt's radius is the whole reach of the blur.
    glow->setBlurRadius(3 * radius);
    view.widget()->setGraphicsEffect(glow);
    return view;
}

} // namespace pelorin
