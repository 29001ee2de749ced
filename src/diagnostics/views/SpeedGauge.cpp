/*
 * Shows a speed inside a dial, or the two figures of a finished test, and animates the change
 * between them. setReading stores the reading and gives the springs their targets, and a timer
 * then advances the springs and repaints until they rest. Painting reads the current spring
 * values, so an unfinished change simply turns towards a newer target. The last result is kept
 * apart from the reading, since it is still drawn after a reading without one arrives.
 */
#include "diagnostics/views/SpeedGauge.h"

#include "diagnostics/views/SpeedDial.h"
#include "kit/Spring.h"
#include "kit/Symbol.h"
#include "kit/Text.h"
#include "platform/Clock.h"

#include <QBasicTimer>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace pelorin {

namespace {

constexpr Font resultFont = Font{44}.semibold();
constexpr Font resultUnitFont = Font::callout.medium();
constexpr double resultArrow = 18;
constexpr double resultGap = 6;
constexpr double resultRowHeight = 52;
constexpr double downloadBaseline = 6;

double widthOf(const QString& text, Font font)
{
    return QFontMetricsF(font.font()).horizontalAdvance(text);
}

void drawText(QPainter& painter, const QString& text, QPointF baselineStart, Font font, Tint tint)
{
    painter.setFont(font.font());
    painter.setPen(tint.color());
    painter.drawText(baselineStart, text);
}

void drawCentered(QPainter& painter, const QString& text, double baseline, Font font, Tint tint)
{
    drawText(painter, text, {-widthOf(text, font) / 2, baseline}, font, tint);
}

class GaugeWidget : public QWidget {
public:
    void setReading(const GaugeReading& reading)
    {
        // The roll restarts from 0 while its target stays 1, so a changed number fades in and
        // rises into place. A live reading skips this, or the digits would hardly ever be fully
        // visible.
        if (!reading.live && reading.valueText != m_reading.valueText)
            m_roll.value = 0;
        m_reading = reading;
        m_position.target = gaugePosition(reading.mbps);
        m_resultShare.target = reading.result ? 1 : 0;
        // A reading without a result leaves the old one in place, as paintResult needs its texts
        // until the fade ends.
        if (reading.result)
            m_result = *reading.result;
        // A hidden gauge has no motion to show, so its springs settle without the timer.
        if (!isVisible()) {
            for (Spring* spring : springs())
                spring->settle();
        } else if (!m_frames.isActive()) {
            // The clock is read again before the timer starts. Otherwise the first step would span
            // all the time since the timer last stopped, and the springs would jump.
            m_lastFrame = monotonicSeconds();
            m_frames.start(25, this);
        }
    }

private:
    std::array<Spring*, 3> springs() { return {&m_position, &m_resultShare, &m_roll}; }

    void timerEvent(QTimerEvent*) override
    {
        const double now = monotonicSeconds();
        for (Spring* spring : springs())
            spring->advance(now - m_lastFrame);
        m_lastFrame = now;
        // The update below still runs after the stop, so the resting state gets painted too.
        if (std::ranges::none_of(springs(), &Spring::isMoving))
            m_frames.stop();
        update();
    }

    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip || !m_reading.result)
            return QWidget::event(event);
        const auto& help = *static_cast<QHelpEvent*>(event);
        // Undoes the centring and scaling of the painter, so that the point is in the coordinates
        // in which paintResult lays out its rows.
        const QPointF point = QPointF(help.pos() - rect().center()) / resultScale();
        // The border between the rows lies at 6 + 10 = 16, and a row is 52 high. A point at -10
        // gives -0.5, the download row, and one at 42 gives 0.5, the upload row.
        const double rowsDown = (point.y() - downloadBaseline - 10) / resultRowHeight;
        const bool isOnRow = std::abs(point.x()) < resultWidth() / 2 && std::abs(rowsDown) < 1;
        QToolTip::showText(help.globalPos(), !isOnRow ? "" : rowsDown < 0 ? "Download" : "Upload", this);
        return true;
    }

    SpeedDial dial() const
    {
        // The radius comes from the width alone, so the widget has to be square: 360 wide gives
        // 180 - 10 = 170. The upload arc takes its position from m_result, so it too survives
        // until the fade ends.
        return {
            .radius = width() / 2.0 - gaugeMargin,
            .position = m_position.value,
            .tint = m_reading.tint,
            .upPosition = gaugePosition(m_result.up),
            .upTint = m_reading.upTint,
            .resultShare = m_resultShare.value,
        };
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        preparePainter(painter, *this);
        painter.translate(QRectF(rect()).center());
        dial().paint(painter);
        // Both are drawn during a change: at a share of 0.25 the number has an opacity of 0.75 and
        // the result 0.25. The result comes last because it scales the painter and does not
        // restore it.
        if (m_resultShare.value < 1)
            paintNumber(painter, 1 - m_resultShare.value);
        if (m_resultShare.value > 0)
            paintResult(painter, m_resultShare.value);
    }

    void paintNumber(QPainter& painter, double opacity) const
    {
        const double side = 2 * dial().radius;
        painter.setOpacity(opacity);
        // A small dial has the same two lines for a message.
        const Font labelFont = m_reading.failed && side < 400 ? Font::caption.semibold() : Font::headline;
        const QStringList lines = wrappedLines(m_reading.label, labelFont.font(), int(0.55 * side), 2);
        // One line sits at -44, two at -52 and -36, so the block grows both ways. The loop leaves
        // the baseline one line further down, and the unit and number follow from there: at 46 and
        // 18 after one line, at 54 and 26 after two.
        double baseline = -44 - 8.0 * double(lines.size() - 1);
        for (const QString& line : lines) {
            drawCentered(painter, line, baseline, labelFont, m_reading.failed ? Tint::red : Tint::secondary);
            baseline += 16;
        }
        drawCentered(painter, "Mbps", baseline + 74, Font::title3.medium(), Tint::secondary);

        Font numberFont = Font{64}.semibold();
        // Keeps the number within half the dial's diameter, but never below half its size. With a
        // side of 340, a text 200 wide is scaled by 170 / 200 = 0.85.
        numberFont.size *= std::clamp(0.5 * side / widthOf(m_reading.valueText, numberFont), 0.5, 1.0);
        painter.setOpacity(opacity * m_roll.value);
        drawCentered(painter, m_reading.valueText, baseline + 46 + 12 * (1 - m_roll.value), numberFont, Tint::primary);
    }

    double figureWidth() const
    {
        // Both rows use the wider figure, which puts their units in one column.
        return std::max(widthOf(m_result.downText, resultFont), widthOf(m_result.upText, resultFont));
    }
    double resultWidth() const { return resultArrow + figureWidth() + 2 * resultGap + widthOf("Mbps", resultUnitFont); }
    // Keeps the summary clear of the scale.
    double resultScale() const { return std::clamp((1.66 * dial().labelRadius() - 26) / resultWidth(), 0.6, 1.0); }

    void paintResult(QPainter& painter, double opacity) const
    {
        // The summary grows slightly as it fades in, from 96% to its full size.
        const double scale = resultScale() * (0.96 + 0.04 * opacity);
        const Font headingFont = Font::subheadline.semibold();
        const double headingLeft = -(widthOf("Complete", headingFont) + 18) / 2;
        painter.setOpacity(opacity);
        // The heading is drawn before the painter is scaled, so its text keeps its size. Its
        // height must therefore be multiplied by the scale here to stay next to the rows.
        paintSymbol(painter, "checkmark.circle.fill", {headingLeft, -46 * scale - 11, 13, 13}, Tint::green);
        drawText(painter, "Complete", {headingLeft + 18, -46 * scale}, headingFont, Tint::green);

        painter.scale(scale, scale);
        const double left = -resultWidth() / 2;
        // Figures end at this edge and units start one gap after it. Arrow, figure, unit and the
        // two gaps add up to resultWidth, so a change to this layout has to be made there as well.
        const double figureRight = left + resultArrow + resultGap + figureWidth();
        const auto paintRow = [&](const QString& symbol, Tint tint, const QString& figure, double baseline) {
            paintSymbol(painter, symbol, {left, baseline - resultArrow, resultArrow, resultArrow}, tint);
            drawText(painter, figure, {figureRight - widthOf(figure, resultFont), baseline}, resultFont, Tint::primary);
            drawText(painter, "Mbps", {figureRight + resultGap, baseline}, resultUnitFont, Tint::secondary);
        };
        paintRow("arrow.down", m_reading.tint, m_result.downText, downloadBaseline);
        paintRow("arrow.up", m_reading.upTint, m_result.upText, downloadBaseline + resultRowHeight);
    }

    GaugeReading m_reading;
    // The last one, which stays while it fades out.
    GaugeReading::Result m_result;
    Spring m_position{.response = 0.7};
    Spring m_resultShare{.response = 0.6};
    Spring m_roll{.response = 0.5, .target = 1};
    QBasicTimer m_frames;
    double m_lastFrame = 0;
};

} // namespace

QString GaugeReading::spokenText() const
{
    return (result ? "Complete. Download " + result->downText + ", upload " + result->upText
                   : label + ": " + valueText) +
           " megabits per second";
}

View SpeedGauge(Value<GaugeReading> reading)
{
    auto* gauge = new GaugeWidget;
    follow(gauge, reading, [gauge](const GaugeReading& value) { gauge->setReading(value); });
    return View(gauge).fillWidth().fillHeight().accessibilityLabel([reading] { return reading().spokenText(); },
                                                                   QAccessible::StaticText);
}

} // namespace pelorin
