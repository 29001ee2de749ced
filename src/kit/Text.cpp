/*
 * Draws plain text with its own wrapping, cutting and shrinking, and builds small labelled views
 * from it. A Text feeds font, text and tint into its widget; font and text lead to a new
 * measurement, which stores the unwrapped size and marks the wrapped lines stale. Layout and
 * painting then ask for lines at a width and wrap again when it differs from the last one. Fields
 * that measuring reads must therefore be set before it runs.
 */
#include "kit/Text.h"

#include "kit/Stacks.h"
#include "kit/Symbol.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTextLayout>

namespace pelorin {

namespace {

QString flat(QString text)
{
    return text.replace(QChar::LineSeparator, ' ');
}

class TextWidget : public QWidget, public HasBaseline {
public:
    TextWidget() { setAccessibleRole(this, QAccessible::StaticText); }

    Tint tint;
    int lineLimit = std::numeric_limits<int>::max();
    double smallestScale = 1;
    Qt::TextElideMode elision = Qt::ElideRight;
    Align align = Align::leading;

    void setText(const QString& text)
    {
        setAccessibleName(text);
        // CRLF goes first, or its carriage return would stay in the text. From here on a paragraph
        // break is a single LineSeparator, which the counting, splitting and wrapping look for;
        // the accessible name keeps the text as given.
        m_text = QString(text).replace("\r\n", "\n").replace('\n', QChar::LineSeparator);
        measure();
    }

    void setStyle(Font style)
    {
        m_style = style;
        m_font = style.font();
        measure();
    }

    void measure()
    {
        const QFontMetricsF metrics(m_font);
        double width = 0;
        // Under a limit of one, the paragraphs are joined by spaces and measured as a whole;
        // otherwise the widest paragraph counts.
        for (const QString& line : lineLimit == 1 ? QStringList{flat(m_text)} : m_text.split(QChar::LineSeparator))
            width = std::max(width, metrics.horizontalAdvance(line));
        const int lineCount = int(std::min<qsizetype>(m_text.count(QChar::LineSeparator) + 1, lineLimit));
        const QSize ideal(qCeil(std::min(width, 30000.0)), lineCount * lineHeight());
        const bool wasWrapped = m_lines.size() > 1;
        // No real width equals -1, so the next call of lines() wraps again.
        m_linesWidth = -1;
        // The exchange stands first so that the new size is stored in either case. Wrapped text
        // needs a new layout even at the same ideal size, since its height at a narrow width may
        // have changed.
        if (std::exchange(m_ideal, ideal) != ideal || wasWrapped)
            updateGeometry();
        update();
    }

    QSize sizeHint() const override { return m_ideal; }
    QSize minimumSizeHint() const override { return {std::min(m_ideal.width(), 20), 0}; }
    bool hasHeightForWidth() const override { return lineLimit > 1; }
    int heightForWidth(int width) const override
    {
        return width >= m_ideal.width() ? m_ideal.height() : int(lines(width).size()) * lineHeight();
    }
    // At size 13 the line is round(17.16) = 17 high and the baseline lies at round(8.5 + 4.68) =
    // 13.
    int baseline() const override { return qRound(lineHeight() / 2.0 + m_style.size * 0.36); }

private:
    int lineHeight() const { return qRound(m_style.size * (m_style.size > 16 ? 1.22 : 1.32)); }

    const QStringList& lines(int width) const
    {
        // From the ideal width on, a far larger width is used, so that rounding cannot wrap text
        // that fits.
        if (std::exchange(m_linesWidth, width) != width)
            m_lines = wrappedLines(m_text, m_font, width >= m_ideal.width() ? QWIDGETSIZE_MAX / 4 : width, lineLimit);
        return m_lines;
    }

    void paintEvent(QPaintEvent* event) override
    {
        QFont font = m_font;
        if (smallestScale < 1 && m_ideal.width() > width()) {
            // Only the painted font shrinks; ideal size, line height and baseline stay those of
            // the full style. Size 13 in 150 of 200 pixels, with a smallest scale of 0.5, gives
            // 0.75 and floor(9.75) = 9.
            const double scale = std::max(smallestScale, double(width()) / m_ideal.width());
            font = Font{std::floor(m_style.size * scale), m_style.weight, m_style.isMonospaced}.font();
        }
        const QFontMetricsF metrics(font);
        const QStringList shown = lineLimit == 1 ? QStringList{flat(m_text)} : lines(width());
        QPainter painter(this);
        preparePainter(painter, *this);
        painter.setFont(font);
        painter.setPen(tint.color());

        int top = std::max(0, height() - int(shown.size()) * lineHeight()) / 2;
        for (qsizetype index = 0; index < shown.size() && top <= event->rect().bottom(); ++index, top += lineHeight()) {
            if (top + lineHeight() < event->rect().top())
                continue;
            // The last allowed line holds the whole rest of its paragraph, so it is elided here to
            // the width.
            const bool isCut = index + 1 == lineLimit && m_ideal.width() > width();
            const QString line = isCut ? metrics.elidedText(shown[index], elision, width()) : shown[index];
            const double spare = align == Align::leading ? 0 : width() - metrics.horizontalAdvance(line);
            painter.drawText(QPointF(align == Align::center ? spare / 2 : spare, top + baseline()), line);
        }
    }

    QString m_text;
    Font m_style;
    QFont m_font;
    QSize m_ideal;
    mutable QStringList m_lines;
    mutable int m_linesWidth = -1;
};

} // namespace

QStringList wrappedLines(const QString& text, const QFont& font, int width, int lineLimit)
{
    QStringList lines;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QTextLayout layout(text, font);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line; lines.size() < lineLimit && (line = layout.createLine()).isValid();) {
        line.setLineWidth(width);
        if (lines.size() + 1 == lineLimit) {
            const QString rest = text.sliced(line.textStart());
            const qsizetype end = rest.indexOf(QChar::LineSeparator);
            // The ellipsis is added by hand when paragraphs follow, as the rest alone may fit the
            // width: "one" and "two" under a limit of 1 give "one…".
            lines.append(end < 0 ? rest : rest.first(end) + "…");
        } else {
            lines.append(flat(text.sliced(line.textStart(), line.textLength())));
            // A separator at the end has become a space in flat(), so one chop removes either it
            // or the space at which the line broke.
            if (lines.last().endsWith(' '))
                lines.last().chop(1);
        }
    }
    layout.endLayout();
    return lines;
}

Text::Text(Value<QString> text, Value<Font> font, Value<Tint> tint) : View(new TextWidget)
{
    auto* label = &as<TextWidget>();
    follow(label, std::move(font), [label](Font value) { label->setStyle(value); });
    follow(label, std::move(text), [label](const QString& value) { label->setText(value); });
    follow(label, std::move(tint), [label](Tint value) {
        label->tint = legibleText(value);
        label->update();
    });
}

Text& Text::lineLimit(int lines, Qt::TextElideMode elision)
{
    as<TextWidget>().lineLimit = lines;
    as<TextWidget>().elision = elision;
    as<TextWidget>().measure();
    return *this;
}

Text& Text::shrinksTo(double fraction, Qt::TextElideMode elision)
{
    as<TextWidget>().smallestScale = fraction;
    return lineLimit(1, elision);
}

Text& Text::textAlign(Align align)
{
    as<TextWidget>().align = align;
    return *this;
}

View Label(Value<QString> text, Value<QString> symbol, Font font, Value<Tint> tint)
{
    return Row{Symbol{std::move(symbol), font.size, tint}, Text{std::move(text), font, tint}.lineLimit(1)}.spacing(6);
}

View Badge(Value<QString> text, Value<Tint> ink, Value<Tint> fill, Font font, int horizontalPadding,
           int verticalPadding)
{
    // Each colour depends on both values, so text and background each get a copy of this function
    // and follow a change of either.
    const auto colours = [ink = std::move(ink), fill = std::move(fill)] { return legibleBadge(ink(), fill()); };
    return Text{std::move(text), font, [colours] { return colours().ink; }}
        .lineLimit(1)
        .padding(horizontalPadding, verticalPadding)
        .background([colours] { return colours().fill; }, capsule);
}

} // namespace pelorin
