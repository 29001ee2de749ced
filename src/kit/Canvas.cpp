/*
 * Paints small indicators by hand: dots, progress bars, a sliding bar and a spinner. Canvas runs a
 * paint function under an observer, so that a change in what it read causes the next repaint. The
 * two animated widgets repaint on a timer instead and take their position from the clock.
 */
#include "kit/Canvas.h"

#include "core/Strings.h"
#include "platform/Clock.h"

#include <QBasicTimer>

namespace pelorin {

namespace {

class CanvasWidget : public QWidget {
public:
    explicit CanvasWidget(std::function<void(QPainter&, const QRectF&)> paint) : m_paint(std::move(paint))
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }

private:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        preparePainter(painter, *this);
        // Values have to be read inside this call to be observed. One that was read earlier, when
        // the view was built, would not bring a repaint.
        m_observer.track([&] { m_paint(painter, rect()); });
    }

    std::function<void(QPainter&, const QRectF&)> m_paint;
    Observer m_observer{this, [this](Observer&) { update(); }};
};

class AnimatedWidget : public QWidget {
    // Every 40 ms, so 25 frames a second, and no timer runs while the widget is hidden.
    void showEvent(QShowEvent*) override { m_frames.start(40, this); }
    void hideEvent(QHideEvent*) override { m_frames.stop(); }
    void timerEvent(QTimerEvent*) override { update(); }

    QBasicTimer m_frames;
};

class SlidingBarWidget : public AnimatedWidget {
    void paintEvent(QPaintEvent*) override
    {
        const double length = width() * 0.3;
        // The cosine turns time into a smooth way from 0 to 1 and back. In a width of 200 the bar
        // is 60 long and its left edge moves between 0 and 140, there and back in about 2.6
        // seconds.
        const double left = (width() - length) * (1 - std::cos(monotonicSeconds() * 2.4)) / 2;
        QPainter painter(this);
        preparePainter(painter, *this);
        Surface{Tint::quaternary, capsule}.paint(painter, rect());
        Surface{Tint::accent, capsule}.paint(painter, QRectF(left, 0, length, height()));
    }
};

class SpinnerWidget : public AnimatedWidget {
    void paintEvent(QPaintEvent*) override
    {
        const double thickness = std::max(1.6, width() / 10.0);
        // Half of the pen lies outside the ellipse, so the ring is moved inwards to keep its edge
        // from being cut off.
        const QRectF ring = QRectF(rect()).adjusted(thickness, thickness, -thickness, -thickness);
        QPainter painter(this);
        preparePainter(painter, *this);
        painter.setPen(QPen(Tint::quaternary.color(), thickness));
        painter.drawEllipse(ring);
        painter.setPen(QPen(Tint::secondary.color(), thickness, Qt::SolidLine, Qt::RoundCap));
        // Qt counts angles in sixteenths of a degree, anticlockwise, so the minus turns the arc
        // clockwise, once a second.
        painter.drawArc(ring, int(std::fmod(monotonicSeconds(), 1) * -360 * 16), 100 * 16);
    }
};

} // namespace

Canvas::Canvas(std::function<void(QPainter&, const QRectF&)> paint) : View(new CanvasWidget(std::move(paint))) {}

View Dot(Value<Tint> tint, int diameter)
{
    return Canvas{[tint](QPainter& painter, const QRectF& rect) { Surface{tint(), capsule}.paint(painter, rect); }}
        .size(diameter, diameter);
}

View ProgressBar(Value<double> fraction, Value<Tint> tint, int height)
{
    // Keeps the share within 0 to 1; a fraction that is not a number fails the comparison and
    // counts as 0.
    const auto share = [fraction] { return fraction() > 0 ? std::min(fraction(), 1.0) : 0; };
    const auto paint = [share, tint](QPainter& painter, QRectF rect) {
        Surface{Tint::quaternary, capsule}.paint(painter, rect);
        // At least as wide as high, so that the ends stay round: 1% of a bar of 100 by 6 is drawn
        // 6 wide, not 1. For this reason a share of 0 has to be left out below.
        rect.setWidth(std::max(rect.height(), rect.width() * share()));
        if (share() > 0)
            Surface{tint(), capsule}.paint(painter, rect);
    };
    return Canvas{paint}.height(height).accessibilityLabel([share] { return fixed(share() * 100, 0) + '%'; },
                                                           QAccessible::ProgressBar);
}

View IndeterminateBar()
{
    return View(new SlidingBarWidget).fillWidth().height(6).accessibilityLabel("In progress", QAccessible::ProgressBar);
}

View Spinner(int size)
{
    return View(new SpinnerWidget).size(size, size).accessibilityLabel("In progress", QAccessible::Animation);
}

} // namespace pelorin
