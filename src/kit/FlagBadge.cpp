/*
 * Paints a flag emoji as a small picture, trying three sources in turn: an SVG resource, the emoji
 * glyph of a font, and the letters of the country code. draw() asks boostedImage() for a raster of
 * exactly the device pixels it will cover, which in turn takes the parsed SVG from image().
 * isoCode() links them all, since its letters name the resource, key both caches and give the
 * country name. The caches are static and unlocked, so drawing has to stay on one thread.
 */
#include "kit/FlagBadge.h"

#include "core/IPDetails.h"
#include "kit/Canvas.h"
#include "kit/Font.h"
#include "kit/Symbol.h"

#include <QFile>
#include <QLocale>
#include <QPainterPath>
#include <QSvgRenderer>
#include <QTextLayout>

namespace pelorin {

namespace {

// Makes a pixel brighter and more saturated. With saturation and value both 0.5, it gets 0.5 *
// 1.25 + 0.08 = 0.705 saturation and 0.5 + 0.42 * 0.5 = 0.71 value. Whites, greys and clear pixels
// are returned as they are, or the added saturation would tint them.
QRgb boosted(QRgb pixel)
{
    const QColor color = QColor::fromRgba(pixel).toHsv();
    if (color.alpha() == 0 || color.hsvSaturationF() <= 0.15)
        return pixel;
    // Hues from 216 to 270 degrees all become 225, so that a blue does not lean towards violet
    // once it is brightened.
    const float hue = color.hsvHueF() > 0.6F && color.hsvHueF() < 0.75F ? 0.625F : color.hsvHueF();
    return QColor::fromHsvF(hue, std::min(color.hsvSaturationF() * 1.25F + 0.08F, 1.0F),
                            std::lerp(color.valueF(), 1.0F, 0.42F), color.alphaF())
        .rgba();
}

// Without a font that holds the regional indicators, Qt would draw two empty boxes.
bool fontsCanDraw(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    // Glyph index 0 is the one a font draws for a character it lacks. Laying the text out first
    // lets Qt try its fallback fonts too.
    return std::ranges::none_of(layout.glyphRuns(),
                                [](const QGlyphRun& run) { return run.glyphIndexes().contains(0); });
}

// The letters of the country code, as a desktop without flag glyphs would show them.
void drawLetters(QPainter& painter, const QString& code, const QRectF& rect)
{
    painter.fillRect(rect, Tint::secondary.opacity(0.18).color());
    painter.setFont(Font{std::max(0.5 * rect.height(), 6.0)}.semibold().font());
    painter.setPen(Tint::secondary.color());
    painter.drawText(rect, Qt::AlignCenter, code.toUpper());
}

// Draws the emoji so large that it spills over the rect, and leaves the painter moved and scaled.
// The caller must therefore have set a clip and must restore the painter, as draw() does.
void drawEmoji(QPainter& painter, const QString& flag, const QRectF& rect)
{
    if (const QString code = FlagBadge::isoCode(flag); !code.isEmpty() && !fontsCanDraw(flag, Font{64}.font()))
        return drawLetters(painter, code, rect);
    painter.setFont(Font{64}.font());
    const QSizeF size = QFontMetricsF(painter.font()).size(Qt::TextSingleLine, flag).expandedTo({1, 1});
    // The larger of the two ratios wins, so the glyph covers the rect in both directions. Only
    // 0.78 of the line height is counted as picture, and 1.18 pushes the glyph's own margins past
    // the clip.
    const double scale = 1.18 * std::max(rect.width() / size.width(), rect.height() / (0.78 * size.height()));
    painter.translate(rect.center());
    painter.scale(scale, scale);
    painter.setPen(Tint::secondary.color());
    painter.drawText(QRectF(QPointF(-size.width() / 2, -0.46 * size.height()), size), flag);
}

void paintBadge(QPainter& painter, const QString& flag, const QRectF& rect)
{
    if (flag.isEmpty() || flag == globeEmoji) {
        // The globe gets a height of 0.6 of the width: a rect of 30 by 20 has an inset of (20 -
        // 18) / 2 = 1 at top and bottom.
        const double inset = (rect.height() - 0.6 * rect.width()) / 2;
        return paintSymbol(painter, "globe", rect.adjusted(0, inset, 0, -inset), Tint::secondary);
    }
    const double radius = std::max(0.1 * rect.width(), 2.0);
    FlagBadge::draw(painter, flag, rect, radius);
    painter.setPen(QPen(Tint::primary.opacity(0.15).color(), 0.5));
    // A pen of 0.5 straddles its path, so moving the path in by 0.25 keeps the whole line inside
    // the flag.
    painter.drawRoundedRect(rect.adjusted(0.25, 0.25, -0.25, -0.25), radius, radius);
}

} // namespace

// The flag is read inside the callbacks, when the badge is painted or its label is asked for, and
// not once here. A width of 32 gives a height of 21.
FlagBadge::FlagBadge(Value<QString> flag, int width)
    : View(Canvas{[flag](QPainter& painter, const QRectF& rect) { paintBadge(painter, flag(), rect); }}
               .size(width, qRound(2.0 * width / 3))
               .accessibilityLabel([flag] { return countryName(flag()); }, QAccessible::Graphic))
{
}

QString FlagBadge::countryName(const QString& flag)
{
    // A flag without indicators, such as the globe, has an empty code and so an empty name.
    const QString code = isoCode(flag);
    const QLocale::Territory territory = code.size() == 2 ? QLocale::codeToTerritory(code) : QLocale::AnyTerritory;
    return territory == QLocale::AnyTerritory ? code.toUpper() : QLocale::territoryToString(territory);
}

QString FlagBadge::isoCode(const QString& flag)
{
    constexpr uint firstIndicator = 0x1F1E6;
    QString code;
    // The indicators lie beyond 16 bits, so the text is walked by code point and not by QChar.
    // 0x1F1E9 and 0x1F1EA are 3 and 4 past the first, which gives "de". Other characters are
    // skipped.
    for (const uint scalar : flag.toUcs4()) {
        if (scalar >= firstIndicator && scalar < firstIndicator + 26)
            code += QChar('a' + scalar - firstIndicator);
    }
    return code;
}

// The cache owns the renderer and drops none, so the pointer stays valid for later calls. Null
// means that the code is not two letters, or that its file is absent or does not decode.
QSvgRenderer* FlagBadge::image(const QString& flag)
{
    static std::map<QString, std::unique_ptr<QSvgRenderer>> imageCache;
    const QString code = isoCode(flag);
    if (code.size() != 2)
        return nullptr;
    if (const auto cached = imageCache.find(code); cached != imageCache.end())
        return cached->second.get();
    const QString path = ":/Flags/" + code + ".svg";
    if (!QFile::exists(path))
        return nullptr;
    // Only a flag that decodes is kept; a broken one is read again next time.
    auto image = std::make_unique<QSvgRenderer>(path);
    if (!image->isValid())
        return nullptr;
    return imageCache.emplace(code, std::move(image)).first->second.get();
}

QImage FlagBadge::boostedImage(const QString& flag, double pixelWidth, double pixelHeight)
{
    static QHash<QString, QImage> boostedCache;
    const QSize size = QSizeF(pixelWidth, pixelHeight).toSize().expandedTo({1, 1});
    // Each size has its own entry, such as "de-32x21", so a badge moved to a screen of another
    // density gets a new raster. A missing image is not cached.
    const QString key = QString("%1-%2x%3").arg(isoCode(flag)).arg(size.width()).arg(size.height());
    if (boostedCache.contains(key))
        return boostedCache[key];
    QSvgRenderer* source = image(flag);
    if (!source)
        return {};

    QImage raster(size, QImage::Format_ARGB32);
    raster.fill(Qt::transparent);
    // The flag keeps its proportions and loses what sticks out. A square source in a raster of 30
    // by 20 is drawn 30 by 30, and 5 rows are cut at the top and at the bottom.
    QRectF cover({}, QSizeF(source->defaultSize()).scaled(size, Qt::KeepAspectRatioByExpanding));
    cover.moveCenter(QRectF(raster.rect()).center());
    QPainter painter(&raster);
    source->render(&painter, cover);
    painter.end();
    auto* pixels = reinterpret_cast<QRgb*>(raster.bits());
    // boosted() needs colours that are not multiplied by alpha, hence ARGB32 until here and the
    // conversion after it. Pixels of 32 bits leave no padding between rows, so the raster is one
    // run.
    std::transform(pixels, pixels + qsizetype(size.width()) * size.height(), pixels, boosted);
    return boostedCache[key] = raster.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void FlagBadge::draw(QPainter& painter, const QString& flag, const QRectF& rect, double cornerRadius)
{
    // The device transform includes the screen's pixel ratio: at 2x, a rect of 30 by 20 asks for
    // 60 by 40 pixels. The brush below scales them back by 0.5.
    const QSizeF pixels = painter.deviceTransform().mapRect(rect).size();
    const QImage raster = boostedImage(flag, pixels.width(), pixels.height());
    QPainterPath outline;
    outline.addRoundedRect(rect, cornerRadius, cornerRadius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (raster.isNull()) {
        painter.setClipPath(outline, Qt::IntersectClip);
        drawEmoji(painter, flag, rect);
    } else {
        // A brush, because a clip's corners are not antialiased.
        QBrush picture(raster);
        picture.setTransform(QTransform::fromTranslate(rect.x(), rect.y())
                                 .scale(rect.width() / raster.width(), rect.height() / raster.height()));
        painter.fillPath(outline, picture);
    }
    painter.restore();
}

} // namespace pelorin
