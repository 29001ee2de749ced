/*
 * Draws SVG symbols in one colour and offers them as painter calls, icons and views. Painting a
 * symbol works out its size in device pixels, takes a tinted pixmap from Qt's pixmap cache or
 * renders it, and places it on the pixel grid. Icons and views keep only a name and a tint and
 * come back to that path at each paint.
 */
#include "kit/Symbol.h"

#include "kit/Canvas.h"
#include "platform/Files.h"

#include <QIconEngine>
#include <QPixmapCache>
#include <QSvgRenderer>

namespace pelorin {

namespace {

QPixmap renderSymbol(const QString& name, int pixels, const QColor& color)
{
    // Size and colour are part of the key, as the pixmap is already tinted and is not scaled
    // afterwards.
    const QString key = QString("%1 %2 %3").arg(name).arg(pixels).arg(color.rgba());
    QPixmap picture;
    if (QPixmapCache::find(key, &picture))
        return picture;

    auto source = readFile(":/symbols/" + name);
    if (!source) {
        qWarning("There is no symbol named \"%s\".", qPrintable(name));
        return {};
    }
    // A thin outline gives the icons the weight of the text beside them.
    source->replace("viewBox=\"0 0 16 16\"",
                    R"(viewBox="-.25 -.25 16.5 16.5" stroke="#000" stroke-width=".3" stroke-linejoin="round")");
    picture = QPixmap(pixels, pixels);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    QSvgRenderer(*source).render(&painter);
    // SourceIn keeps the drawing's coverage and replaces its colour, so the colours inside the SVG
    // do not show.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(picture.rect(), color);
    // Painting has to end before the cache and the caller share the pixmap.
    painter.end();
    QPixmapCache::insert(key, picture);
    return picture;
}

// An icon engine that calls a function at whatever size is asked for, so the sizes it lists are no
// limit.
class PaintedIcon : public QIconEngine {
public:
    using Paint = std::function<void(QPainter&, const QRect&, QIcon::Mode)>;
    explicit PaintedIcon(Paint paint) : m_paint(std::move(paint)) {}

    QIconEngine* clone() const override { return new PaintedIcon(m_paint); }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        m_paint(*painter, rect, mode);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {{32, 32}, {64, 64}, {128, 128}}; }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        QPixmap picture(size);
        // A new QPixmap holds undefined pixels until it is filled.
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        m_paint(painter, picture.rect(), mode);
        return picture;
    }

private:
    Paint m_paint;
};

QRectF centredSquare(const QRectF& rect, double side)
{
    return {rect.center() - QPointF(side, side) / 2, QSizeF(side, side)};
}

} // namespace

void paintSymbol(QPainter& painter, const QString& name, const QRectF& rect, Tint tint)
{
    const double scale = painter.device()->devicePixelRatioF();
    const int pixels = qRound(std::min(rect.width(), rect.height()) * scale);
    if (name.isEmpty() || pixels <= 0)
        return;
    const QPixmap picture = renderSymbol(name, pixels, tint.color());
    QRectF target = centredSquare(rect, pixels / scale);
    // Snapped to whole device pixels, or the pixmap would be resampled and blur. At a scale of
    // 1.5, a left edge of 10.5 is pixel 15.75, which becomes 16, or 10.67.
    target.moveTo(QPointF((target.topLeft() * scale).toPoint()) / scale);
    painter.drawPixmap(target, picture, picture.rect());
}

void paintIconTile(QPainter& painter, const QString& name, const QRectF& rect, Tint tint)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setStops({{0, tint.color().lighter(114)}, {1, tint.color().darker(106)}});
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRoundedRect(rect, rect.width() * 0.27, rect.width() * 0.27);
    painter.restore();
    // Twice a rounded number is even, so an even tile keeps whole, equal margins: for 22, 6.6
    // rounds to 7, and the symbol is 14 with 4 on each side.
    paintSymbol(painter, name, centredSquare(rect, 2 * std::round(rect.width() * 0.3)), Tint::white);
}

QIcon symbolIcon(const QString& name, Tint tint)
{
    return QIcon(new PaintedIcon([name, tint](QPainter& painter, const QRect& rect, QIcon::Mode mode) {
        paintSymbol(painter, name, rect,
                    mode == QIcon::Selected   ? Tint::white
                    : mode == QIcon::Disabled ? Tint::tertiary
                                              : tint);
    }));
}

QIcon applicationIcon()
{
    return QIcon(new PaintedIcon([](QPainter& painter, const QRect& rect, QIcon::Mode) {
        // Static, so the file is parsed once, at the first paint.
        static QSvgRenderer icon(QString(":/icon.svg"));
        icon.render(&painter, rect);
    }));
}

// The frame is rounded up to whole units while the symbol keeps its exact size: 13.5 is centred in
// 14.
Symbol::Symbol(Value<QString> name, double size, Value<Tint> tint)
    : View(Canvas{[=](QPainter& painter, const QRectF& rect) {
               paintSymbol(painter, name(), centredSquare(rect, size), tint());
           }}.size(qCeil(size), qCeil(size)))
{
}

View IconTile(Value<QString> symbol, Value<Tint> tint, int size)
{
    return Canvas{[=](QPainter& painter, const QRectF& rect) { paintIconTile(painter, symbol(), rect, tint()); }}.size(
        size, size);
}

View AppIcon(int size)
{
    return Canvas{[](QPainter& painter, const QRectF& rect) { applicationIcon().paint(&painter, rect.toRect()); }}.size(
        size, size);
}

} // namespace pelorin
