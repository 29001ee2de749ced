/*
 * Shows a tiled map around one place, with a chip, zoom buttons and the tile credits laid over it.
 * The view's state is a centre, in fractions of the world's side, and an optional zoom; input ends
 * in pan() or zoomBy(), which change that state and ask for a repaint. Painting then builds a
 * fresh image from the tile layer, adds the place's dot or marker, and fills a rounded rectangle
 * with it. A change of the coordinate puts the centre back on the place and drops the user's zoom.
 */
#include "kit/MapView.h"

#include "core/AppState.h"
#include "kit/Button.h"
#include "kit/MapLayer.h"
#include "kit/MapPin.h"
#include "kit/Stacks.h"
#include "kit/Text.h"

namespace pelorin {

namespace {

using Interaction = MapLook::Interaction;

const Tint plate = Tint::card.opacity(0.88);

class Map : public Box {
public:
    Map(Value<MapCoordinate> coordinate, const MapLook& look) : m_look(look)
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        stack().setAlign(Align::fill);
        stack().append(furniture().widget());
        follow(this, std::move(coordinate), [this](MapCoordinate value) {
            m_coordinate = value;
            m_centre = mapPosition(value);
            // Without this, a zoom chosen at the old place would carry over to the new one in
            // place of the look's span.
            m_zoom.reset();
            update();
        });
        // Runs whichever way the connection changes, as the new value is ignored.
        onChange(this, [] { return AppState::shared().isOnline.value(); }, [this](bool) { m_layer.retry(); });
    }

protected:
    // Until m_zoom is set, this is worked out afresh from the current size, so a resize can change
    // it.
    int zoom() const { return m_zoom.value_or(mapZoom(m_coordinate, m_look.span, std::min(width(), height()))); }
    QPointF middle() const { return QRectF(rect()).center(); }

    void pan(QPointF points)
    {
        // Points become fractions of the world at the current zoom: with a world 2000 points wide,
        // 48 points are 0.024.
        m_centre += points / worldSide();
        // The centre can't leave the world at the top or bottom. Sideways it may run past 0 or 1,
        // which picture() allows for when it places the marker.
        m_centre.setY(std::clamp(m_centre.y(), 0.0, 1.0));
        update();
    }

    // What lies under the anchor stays there.
    void zoomBy(int levels, QPointF anchor)
    {
        constexpr int widestZoom = 2;
        // Centres on the anchor, zooms, then pans back by the same points at the new scale. For an
        // anchor 100 points right of the middle and a world growing from 1000 to 2000 points, the
        // centre moves by +0.1 and then -0.05, so the anchor's spot is again 100 points from the
        // middle. At a zoom limit the two moves cancel out, unless pan() has to clamp.
        m_centre += (anchor - middle()) / worldSide();
        m_zoom = std::clamp(zoom() + levels, widestZoom, MapTile::deepestZoom);
        pan(middle() - anchor);
    }

private:
    // The world's width in points, doubling with each level: at zoom 3 it is 8 tile sides. It
    // depends on zoom(), so read it again after a zoom.
    double worldSide() const { return std::ldexp(MapTile::side, zoom()); }

    View furniture()
    {
        const auto step = [this](const char* symbol, const char* name, int levels) {
            // Takes levels by copy, because the click comes long after step has returned.
            return Button{
                "", symbol, [=, this] { zoomBy(levels, middle()); }, {.style = borderless.style, .tint = Tint::primary}}
                .help(name);
        };
        const int inset = m_look.interaction == Interaction::none ? 4 : 8;
        return Column{
            Row{
                m_look.chip.isEmpty()
                    ? View()
                    : Text{m_look.chip, Font::caption2.medium()}.lineLimit(1).padding(8, 4).background(plate, capsule),
                Spacer{},
                m_look.interaction != Interaction::panAndZoomWithStepper
                    ? View()
                    : Column{step("plus", "Zoom In", 1), step("minus", "Zoom Out", -1)}
                          .spacing(0)
                          .padding(2)
                          .background(Surface{plate, 9, Tint::hairline}),
            }
                .align(Align::top),
            Spacer{},
            // Beside the attribution, clear of the place's marker in the middle.
            Row{
                Text{[] { return mapFailureText(AppState::shared().isOnline); }, Font::caption2.medium()}
                    .lineLimit(1)
                    .padding(8, 2)
                    .background(plate, capsule)
                    .visible(m_layer.hasFailed),
                Spacer{},
                Text{"© OpenStreetMap contributors", Font{9}, Tint::secondary}
                    .lineLimit(1)
                    .padding(5, 1)
                    .background(plate.opacity(0.85), capsule)
                    .visible([this] { return m_layer.hasTiles || m_layer.hasFailed; }),
            }
                .spacing(6)
                .align(Align::center),
        }
            .spacing(0)
            .align(Align::trailing)
            .padding(inset, inset, inset, inset / 2 + 2)
            .fillHeight();
    }

    QImage picture()
    {
        const double ratio = devicePixelRatioF();
        // The image is in device pixels: a 300 by 200 map at ratio 2 gets 600 by 400.
        QImage image(size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.fill(Tint::quaternary.color());
        // The region is measured in points, so the ratio changes its sharpness and not its extent.
        // A map 500 points wide in a world of 2000 covers 0.25 of it.
        QRectF region({}, QSizeF(size()) / worldSide());
        region.moveCenter(m_centre);
        // Denser screens take deeper tiles: ratio 2 adds one level, 1.5 also rounds to one (0.58),
        // and 1.25 adds none (0.32).
        m_layer.paint(image, region, std::min(zoom() + qRound(std::log2(ratio)), MapTile::deepestZoom));
        // Set after the layer has painted in pixels, so that the painter below works in points.
        image.setDevicePixelRatio(ratio);

        QPointF offset = mapPosition(m_coordinate) - m_centre;
        // Takes off whole worlds to reach the nearest copy of the place. With the centre at x 0.99
        // and the place at 0.01, -0.98 becomes 0.02, just to the right instead of almost a world
        // to the left.
        offset.rx() -= std::round(offset.x());
        const QPointF place = middle() + offset * worldSide();
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // The margin keeps a marker whose place is just outside the map but whose balloon or title
        // may still reach into it. It is wider at the sides, where a title extends.
        if (!QRectF(rect()).adjusted(-200, -50, 200, 50).contains(place))
            return image;
        if (m_look.marker)
            paintMapMarker(painter, place, *m_look.marker);
        else
            paintMapDot(painter, place, m_look.pinDiameter);
        return image;
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        preparePainter(painter, *this);
        painter.setPen(Qt::NoPen);
        // A brush, because a clip's corners are not antialiased.
        m_observer.track([&] { painter.setBrush(picture()); });
        painter.drawRoundedRect(rect(), m_look.cornerRadius, m_look.cornerRadius);
        Surface{Tint::clear, m_look.cornerRadius, Tint::hairline}.paint(painter, rect());
        // The ring appears when focus last moved by keyboard, not after a click.
        if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange))
            paintFocusRing(painter, rect(), m_look.cornerRadius);
    }

    MapLook m_look;
    MapCoordinate m_coordinate;
    // In the unit of mapPosition(), fractions of the world's side, and so independent of the zoom.
    QPointF m_centre;
    // Follows the size until the user zooms.
    std::optional<int> m_zoom;
    MapLayer m_layer;
    Observer m_observer{this, [this](Observer&) { update(); }};
};

// Adds focus and input to the map; a still map is a plain Map, which has none of these handlers.
class InteractiveMap : public Map {
public:
    InteractiveMap(Value<MapCoordinate> coordinate, const MapLook& look) : Map(std::move(coordinate), look)
    {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::OpenHandCursor);
    }

private:
    void mousePressEvent(QMouseEvent* event) override { m_grip = event->position(); }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        // The old grip minus the new position: a drag from x 100 to 130 pans by -30, so the centre
        // moves left and the map follows the hand.
        if (event->buttons() & Qt::LeftButton)
            pan(std::exchange(m_grip, event->position()) - event->position());
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            zoomBy(1, event->position());
    }

    void wheelEvent(QWheelEvent* event) override
    {
        // Adds up small deltas until they make a whole step of 120. Three of 50 zoom one level and
        // leave 30; the remainder keeps its sign, so -150 zooms out once and leaves -30.
        m_wheel += event->angleDelta().y();
        if (const int levels = m_wheel / QWheelEvent::DefaultDeltasPerStep)
            zoomBy(levels, event->position());
        m_wheel %= QWheelEvent::DefaultDeltasPerStep;
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        constexpr double stride = 48;
        switch (event->key()) {
        case Qt::Key_Left: return pan({-stride, 0});
        case Qt::Key_Right: return pan({stride, 0});
        case Qt::Key_Up: return pan({0, -stride});
        case Qt::Key_Down: return pan({0, stride});
        case Qt::Key_Plus:
        // The plus sign shares this key on many keyboards, so it works without Shift.
        case Qt::Key_Equal: return zoomBy(1, middle());
        case Qt::Key_Minus: return zoomBy(-1, middle());
        default: Map::keyPressEvent(event);
        }
    }

    QPointF m_grip;
    int m_wheel = 0;
};

} // namespace

View MapView(Value<MapCoordinate> coordinate, const MapLook& look)
{
    Map* map = look.interaction == Interaction::none ? new Map(coordinate, look) : new InteractiveMap(coordinate, look);
    const View view = View(map).accessibilityLabel("Map", QAccessible::Graphic);
    // The accessible label is the same for all maps; the marker's title tells which place this one
    // shows.
    map->setAccessibleDescription(look.marker ? look.marker->title : QString());
    // Padding and backgrounds must go around the map, not into it.
    map->setProperty("hasSurface", true);
    return view;
}

QString mapFailureText(bool isOnline)
{
    return isOnline ? "The map couldn't be loaded" : "Map unavailable offline";
}

View StaticMap(Value<MapCoordinate> coordinate, double span, double cornerRadius)
{
    // No marker is set, so the place is drawn as a dot.
    return MapView(std::move(coordinate),
                   {.span = span, .cornerRadius = cornerRadius, .interaction = Interaction::none, .pinDiameter = 12});
}

} // namespace pelorin
