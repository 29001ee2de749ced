/*
 * Shows or hides content by animating one fraction from 0 to 1, which sets both its opacity and
 * the share of its height that the widget asks for. Each step tells the surrounding layout, which
 * resizes the widget; the resize then positions the content within it. Changes of the watched
 * value start a slide, while the initial state applies at once.
 */
#include "kit/Reveal.h"

#include "kit/Stacks.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>

namespace pelorin {

namespace {

class RevealWidget : public QWidget {
public:
    RevealWidget(View content, bool isShown) : m_content(Column{content}.align(Align::fill).widget())
    {
        View(this).fillWidth();
        m_content->setParent(this);
        m_content->setGraphicsEffect(m_fade);
        m_slide.setDuration(350);
        m_slide.setEasingCurve(QEasingCurve::OutCubic);
        connect(&m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            // Setting the start and end values can emit this signal while the animation is
            // stopped; following it then would make the content jump.
            if (m_slide.state() == QAbstractAnimation::Running)
                setFraction(value.toDouble());
        });
        setFraction(isShown);
    }

    void slideTo(double fraction)
    {
        m_slide.stop();
        // Starts from the present fraction, so a reversal halfway carries on from where it is.
        m_slide.setStartValue(m_fraction);
        m_slide.setEndValue(fraction);
        m_slide.start();
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return qRound(m_content->heightForWidth(width) * m_fraction); }

private:
    void setFraction(double fraction)
    {
        m_fraction = fraction;
        m_fade->setOpacity(fraction);
        // At full opacity the effect is switched off, which spares drawing the content through an
        // offscreen image.
        m_fade->setEnabled(fraction < 1);
        // Showing a widget that has no parent yet would open it as a window of its own. Hiding is
        // always allowed.
        if (fraction == 0 || parentWidget())
            setVisible(fraction > 0);
        updateGeometry();
    }

    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            updateGeometry();
        if (event->type() == QEvent::Resize) {
            // The content keeps its full height with its bottom at the widget's bottom. At a
            // fraction of 0.25, content 200 high gets a widget of 50 and sits at y -150, so its
            // lowest quarter shows.
            const int whole = m_content->heightForWidth(width());
            m_content->setGeometry(0, height() - whole, width(), whole);
        }
        return QWidget::event(event);
    }

    QWidget* m_content;
    QGraphicsOpacityEffect* m_fade = new QGraphicsOpacityEffect;
    QVariantAnimation m_slide;
    double m_fraction = 0;
};

} // namespace

View Reveal(Value<bool> isShown, View content)
{
    // Read here, before the next line moves the value away.
    auto* widget = new RevealWidget(content, isShown());
    onChange(widget, std::move(isShown), [widget](bool value) { widget->slideTo(value); });
    return widget;
}

} // namespace pelorin
