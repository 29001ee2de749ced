/*
 * Builds the head card of a domain report: an animated ring around the score, beside the domain
 * and its checks. The lambdas hold the report by reference and read it when they are evaluated, so
 * it must outlive the view. Until allDone() is true the ring's target is 0, a spinner replaces the
 * score and nothing is announced.
 */
#include "lookups/views/ScoreHeader.h"

#include "kit/Kit.h"
#include "lookups/DomainReportText.h"

#include <QVariantAnimation>

#include <numbers>

namespace pelorin {

namespace {

constexpr int ringSize = 110;
constexpr double ringWidth = 10;

// A critically damped spring, over one and a half times its response.
double spring(double progress)
{
    const auto position = [](double time) {
        // One response is a phase of 2π, so one and a half of them end at 3π.
        const double phase = 3 * std::numbers::pi * time;
        return 1 - (1 + phase) * std::exp(-phase);
    };
    // The raw curve ends near 0.9992. Dividing by that makes it end at exactly 1, so the ring
    // stops on its target. Halfway through the time it has covered about 95 percent.
    return position(progress) / position(1);
}

View Ring(Value<double> fraction, Value<Tint> tint)
{
    // Created before the canvas because the paint lambda needs it. It gets the canvas widget as
    // its parent below and is deleted with it.
    auto* fill = new QVariantAnimation;
    const Canvas ring{[fill, tint](QPainter& painter, const QRectF& rect) {
        // A pen is centred on its path, so the circle moves in by half the pen's width: 5 on each
        // side, which makes 110 into 100 and keeps the stroke inside.
        const QRectF circle = rect - QMarginsF(1, 1, 1, 1) * ringWidth / 2;
        painter.setPen(QPen(tint().opacity(0.15).color(), ringWidth));
        painter.drawEllipse(circle);
        painter.setPen(QPen(tint().color(), ringWidth, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arcs in sixteenths of a degree. The arc starts at twelve o'clock, and the
        // negative sweep runs clockwise: 0.75 gives 4320, or 270 degrees. Zero is skipped because
        // the round cap could still leave a dot.
        if (const int sweep = qRound(fill->currentValue().toDouble() * 360 * 16); sweep > 0)
            painter.drawArc(circle, 90 * 16, -sweep);
    }};
    QEasingCurve curve;
    curve.setCustomType(spring);
    fill->setParent(ring.widget());
    fill->setEasingCurve(curve);
    fill->setDuration(1200);
    QObject::connect(fill, &QVariantAnimation::valueChanged, ring.widget(), qOverload<>(&QWidget::update));
    follow(ring.widget(), std::move(fraction), [fill](double target) {
        // Taken before the animation is changed, so a new target continues from what is on screen:
        // at 0.3 with a target of 0.8, it runs from 0.3 to 0.8.
        const double shown = fill->currentValue().toDouble();
        fill->stop();
        // An emptied ring belongs to a new report, which shows nothing of the old one.
        fill->setKeyValues({{0, target > 0 ? shown : 0.0}, {1, target}});
        fill->start();
    });
    return ring.size(ringSize, ringSize);
}

View TintedIconLabel(const QString& title, const Symbol& icon, const QString& iconMeaning)
{
    return Row{icon.accessibilityLabel(iconMeaning, QAccessible::Graphic), Text{title}};
}

View checkRow(const HealthCheck& check)
{
    // The icon's meaning and the reachable text both state the outcome in words, so it does not
    // rest on colour alone.
    const View row = check.pass
                         ? TintedIconLabel(check.label, {"checkmark.circle.fill", 14, Tint::green}, "Passed")
                         : TintedIconLabel(check.label, {"exclamationmark.circle.fill", 14, Tint::orange}, "Failed");
    // Room for the focus ring.
    return row.padding(4, 1).reachable(check.label + (check.pass ? ", passed" : ", failed"));
}

QString scoreText(int score)
{
    return "Score " + QString::number(score) + ", grade " + grade(score);
}

} // namespace

View ScoreHeader(const DomainReportModel& report)
{
    const auto isScored = [&report] { return report.allDone(); };
    const auto tint = [&report] { return scoreTint(report.score()); };
    const auto score = [&report, tint] {
        return Column{
            Text{[&report] { return QString::number(report.score()); }, Font{30}.bold()}.lineLimit(1),
            Text{[&report] { return grade(report.score()); }, Font::headline, tint}.lineLimit(1),
        }
            .spacing(0)
            .align(Align::center)
            .padding(6, 2)
            .reachable([&report] { return scoreText(report.score()); });
    };
    const auto checks = [&report] {
        return ForEach{[&report] { return failedFirst(report.checks()); }, checkRow}.spacing(4);
    };
    const Overlay ring{
        Ring([&report] { return report.allDone() ? report.score() / 100.0 : 0; }, tint),
        When{isScored, score, [] { return Spinner(28); }},
    };
    Column summary{
        Text{report.domain, Font::title.bold()},
        When{isScored, checks, [] { return Text{"Running checks…", Font::body, Tint::secondary}; }},
    };
    const View header = Row{ring, summary.spacing(6), Spacer{}}.spacing(24).align(Align::top).padding(20).glassCard();
    announceChanges(header.widget(), [&report]() -> std::optional<QString> {
        // No text means nothing to read out yet, which keeps partial scores from being announced
        // while checks still run.
        if (!report.allDone())
            return std::nullopt;
        const QList<HealthCheck> checks = report.checks();
        const auto passed = std::ranges::count(checks, true, &HealthCheck::pass);
        return report.domain.value() + ": " + scoreText(report.score()) + ". " +
               QString("%1 of %2 checks passed.").arg(passed).arg(checks.size());
    });
    return header;
}

Tint scoreTint(int score)
{
    // Both limits belong to the better colour: 75 is green, 74 and 50 are orange, 49 is red.
    return score >= 75 ? Tint::green : score >= 50 ? Tint::orange : Tint::red;
}

} // namespace pelorin
