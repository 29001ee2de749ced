/*
 * Holds the building blocks that the processor and memory panels share: sections, readings, bars,
 * graphs, process rows and the footer. Most rows go through Reading(), which makes them focusable,
 * gives them a spoken name and attaches a follower for the focus ring. One ring per window is
 * shared by its readings and moved to the one with the focus. Values are functions wherever they
 * can change, and the painting code calls them anew on each paint.
 */
#include "system/views/PanelKit.h"

#include "core/AppState.h"
#include "core/SharedSuite.h"
#include "core/Strings.h"
#include "kit/Kit.h"
#include "kit/ProcessIcon.h"
#include "platform/DesktopApplications.h"
#include "platform/RunningApplication.h"

namespace pelorin {

namespace {

// Turns Qt's show and hide events into one pair of calls, each appear followed by one disappear,
// so that callers can keep a count.
class AppearanceBox : public Box {
public:
    AppearanceBox(Action appear, Action disappear) : m_appear(std::move(appear)), m_disappear(std::move(disappear)) {}
    // Covers a box destroyed while it is shown. By the time the base class is destroyed, hide
    // events no longer reach the overrides here.
    ~AppearanceBox() override { setShown(false); }

private:
    void showEvent(QShowEvent*) override { setShown(true); }
    void hideEvent(QHideEvent*) override { setShown(false); }

    void setShown(bool isShown)
    {
        // Repeated events for the same state change nothing, and hiding a box that was never shown
        // does not call disappear.
        if (std::exchange(m_isShown, isShown) != isShown)
            isShown ? m_appear() : m_disappear();
    }

    Action m_appear;
    Action m_disappear;
    bool m_isShown = false;
};

// The ring of the reading that has the focus, laid over the window a little outside it, so that readings line up
// with the rest of the panel as they would without one.
class ReadingRing : public QWidget {
public:
    static ReadingRing& of(QWidget* window)
    {
        // The cast relies on the object name, which only this class may give to a direct child of
        // the window. A new ring belongs to the window and is deleted with it.
        auto* ring = static_cast<ReadingRing*>(window->findChild<QWidget*>(objectName, Qt::FindDirectChildrenOnly));
        return ring ? *ring : *new ReadingRing(window);
    }

    // Only around the part that shows, where a list scrolls it under its edge.
    void surround(const QWidget* reading)
    {
        constexpr QMargins outset{5, 3, 5, 3};
        const QRect shown = reading->visibleRegion().boundingRect();
        // A reading that has scrolled out of view keeps the focus but has no visible part, so the
        // ring goes too.
        if (shown.isEmpty())
            return hide();
        // The visible part is translated to the window's coordinates and widened: 100 by 20
        // becomes 110 by 26.
        setGeometry(QRect(reading->mapTo(parentWidget(), shown.topLeft()), shown.size()) + outset);
        // Widgets added to the window after the ring would otherwise cover it.
        raise();
        show();
    }

private:
    static constexpr char objectName[] = "readingRing";

    explicit ReadingRing(QWidget* window) : QWidget(window)
    {
        setObjectName(objectName);
        // The ring lies over the reading, so clicks have to pass through it to reach what is
        // below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        preparePainter(painter, *this);
        // Drawn one pixel inside the widget, so that the stroke is not cut off at its edge.
        paintFocusRing(painter, QRectF(rect()).adjusted(1, 1, -1, -1), 5);
    }
};

// Keeps the window's ring around a reading while it has the focus.
class RingFollower : public QObject {
public:
    // The reading is the parent, so the follower goes with it and needs no owner elsewhere.
    explicit RingFollower(QWidget* reading) : QObject(reading) { reading->installEventFilter(this); }

private:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* reading = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::FocusIn: ReadingRing::of(reading->window()).surround(reading); break;
        case QEvent::FocusOut: ReadingRing::of(reading->window()).hide(); break;
        // The reading moves when the rows above it change, and is painted again then.
        case QEvent::Paint:
            if (reading->hasFocus())
                ReadingRing::of(reading->window()).surround(reading);
            break;
        // The ring is shared by the window. Without this test, hiding any reading would remove the
        // ring from the one that has the focus.
        case QEvent::Hide:
            if (reading->hasFocus())
                ReadingRing::of(reading->window()).hide();
            break;
        default: break;
        }
        // The filter only watches; the reading still has to handle the event itself.
        return false;
    }
};

void markAsReading(QWidget* widget, Value<QString> name)
{
    widget->setProperty(readingProperty, true);
    new RingFollower(widget);
    holdNameWhileFocused(widget, std::move(name));
}

View ProcessRow(int pid, const QString& name, Value<QString> figure)
{
    // Demo identifiers are invented and could belong to some unrelated running program, so they
    // are not looked up.
    const auto application = isDemoMode() ? std::nullopt : runningApplication(pid);
    // The icon is fetched once, when the row is made, and kept in the closure for later paints.
    const auto paintIcon = [icon = processIcon(pid, name)](QPainter& painter, const QRectF& rect) {
        icon.paint(&painter, rect.toRect());
    };
    const QString shownName = application ? application->name : name;
    return Reading(
        Row{
            Canvas{paintIcon}.size(16, 16),
            Text{shownName, Font::callout}.lineLimit(1).fillWidth(),
            Text{figure, Font::callout}.lineLimit(1),
        },
        readingName(shownName, figure));
}

ButtonLook FooterButtonStyle()
{
    // Read once per process; a later change of the setting has no effect on the buttons.
    static const bool isSnapshot = Defaults::standard().get<QString>("snapshot").has_value();
    return {.size = isSnapshot ? ButtonLook::Size::large : ButtonLook::Size::regular};
}

} // namespace

View SystemPanel(const Views& sections)
{
    Column column;
    for (const View& section : sections)
        column.add(section);
    return column.add(PanelFooter()).spacing(0).align(Align::fill).width(systemPanelWidth);
}

View WhileShown(Action appear, Action disappear, View content)
{
    auto* box = new AppearanceBox(std::move(appear), std::move(disappear));
    box->stack().append(content.widget());
    return box;
}

View PanelHeader(const QString& title)
{
    return Text{title, Font::caption.semibold().tracking(0.6), Tint::secondary}.lineLimit(1).fillWidth();
}

// The inner column spaces and pads the title and content, while the outer one has no spacing, so
// the divider reaches both edges of the panel.
Section::Section(const QString& title, const Views& content)
    : View(Column{Column{Views{PanelHeader(title)} + content}.spacing(7).align(Align::fill).padding(14, 11), Divider{}}
               .spacing(0)
               .align(Align::fill))
{
}

View Reading(View content, Value<QString> name)
{
    auto* box = new Box;
    box->stack().setAlign(Align::fill);
    box->stack().append(content.widget());
    // Takes the focus by Tab, but not by a click.
    box->setFocusPolicy(Qt::TabFocus);
    setAccessibleRole(box, QAccessible::StaticText);
    markAsReading(box, std::move(name));
    return View(box);
}

// "App memory, 6.84 GB".
Value<QString> readingName(Value<QString> label, Value<QString> value)
{
    // Two constants are joined once. Otherwise the result is a function that evaluates both parts
    // on each call, so the name never lags behind the value.
    if (label.isConstant() && value.isConstant())
        return label() + ", " + value();
    return [label, value] { return label() + ", " + value(); };
}

View CopyableReading(View content, Value<QString> copied, Value<QString> name)
{
    const View reading = content.copyOnClick(std::move(copied));
    // The cast requires copyOnClick() to return a Pressable. Its own ring is turned off, because
    // markAsReading() brings the shared one and two would show.
    static_cast<Pressable*>(reading.widget())->paintsFocusRing = false;
    markAsReading(reading.widget(), std::move(name));
    return reading;
}

View PanelNote(Value<QString> text)
{
    return Text{std::move(text), panelFont, Tint::secondary};
}

View ReadingNote(Value<QString> text)
{
    return Reading(PanelNote(text), text);
}

View PanelRow(Value<QString> title, Value<QString> value, Font valueFont, Value<QString> name)
{
    // A name that is a function counts as given even if it yields an empty text now; only a
    // constant empty one falls back to title and value.
    const bool isNamed = !name.isConstant() || !name().isEmpty();
    return Reading(
        Row{
            Text{title, panelFont, Tint::secondary}.lineLimit(1).fillWidth(),
            Text{value, valueFont}.lineLimit(1),
        },
        isNamed ? std::move(name) : readingName(title, value));
}

View StackedBar(const QList<BarSegment>& segments)
{
    const auto paint = [segments](QPainter& painter, const QRectF& rect) {
        Surface{Tint::primary.opacity(0.1), capsule}.paint(painter, rect);
        double left = 0;
        for (const BarSegment& segment : segments) {
            const double fraction = segment.fraction();
            // Both edges are rounded from the running sum, so neighbours meet without a gap. At a
            // width of 272, shares of 0.1 and 0.2 end at 27.2 and 81.6, which are drawn as 0 to 27
            // and 27 to 82. A negative share or NaN fails the comparison and takes no width.
            const double right = left + (fraction > 0 ? std::min(fraction, 1.0) : 0) * rect.width();
            // A piece of the whole capsule, since a round clip would not be antialiased.
            painter.setClipRect(QRect(qRound(left), 0, qRound(right) - qRound(left), qCeil(rect.height())));
            Surface{segment.color(), capsule}.paint(painter, rect);
            left = right;
        }
    };
    return Canvas{paint}.height(10);
}

View Legend(Tint color, const QString& title, Value<QString> value)
{
    return Reading(
        Row{
            Canvas{[color](QPainter& painter, const QRectF& rect) { Surface{color, 2}.paint(painter, rect); }}.size(9,
                                                                                                                    9),
            Text{title, panelFont}.lineLimit(1).fillWidth(),
            Text{value, panelFont}.lineLimit(1),
        }
            .spacing(7),
        readingName(title, value));
}

Tint remainderTint()
{
    return Tint::primary.opacity(0.15);
}

View UsageGraph(Value<QList<double>> values, int capacity, Tint color)
{
    return Canvas{[=](QPainter& painter, const QRectF& rect) {
        const QList<double> fractions = values();
        if (fractions.isEmpty())
            return;
        // A capacity of n points has n - 1 gaps; the lower bound of 1 avoids a division by zero
        // for a single point.
        const double step = rect.width() / std::max(capacity - 1, 1);
        QPolygonF line;
        // A short history starts further right: 3 values of 90 take places 87 to 89, and place 89
        // is the right edge.
        for (qsizetype place = capacity - fractions.size(); const double fraction : fractions) {
            // Leaves 4 pixels at the top, so that the line's stroke is not cut off at full load.
            const double height = (fraction > 0 ? std::min(fraction, 1.0) : 0) * (rect.height() - 4);
            line.append({double(place++) * step, rect.bottom() - height});
        }

        QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
        gradient.setStops({{0, color.opacity(0.45).color()}, {1, color.opacity(0.03).color()}});
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient);
        // Two corners on the bottom edge close the area under the line. It is filled without a
        // pen, and the line is then stroked alone, so the sides and the bottom get no outline.
        painter.drawPolygon(line + QPolygonF{{line.last().x(), rect.bottom()}, {line.first().x(), rect.bottom()}});
        painter.setPen(QPen(color.color(), 1.4, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        painter.drawPolyline(line);
    }};
}

View ProcessRows(Value<QList<ProcessUsage>> rows, std::function<QString(double)> format)
{
    // The identities leave out the figures, so a list in which only the load has changed compares
    // equal to the one before.
    const auto processes = [rows] {
        QList<std::pair<int, QString>> identities;
        for (const ProcessUsage& row : rows())
            identities.append({row.pid, row.name});
        return identities;
    };
    const auto figure = [rows, format](int pid) {
        const QList<ProcessUsage> all = rows();
        const auto row = std::ranges::find(all, pid, &ProcessUsage::pid);
        // The process may have left the list since the row was made, and the figure is then empty.
        return row == all.end() ? QString() : format(row->value);
    };
    const auto row = [figure](const std::pair<int, QString>& process) {
        return ProcessRow(process.first, process.second, [figure, pid = process.first] { return figure(pid); });
    };
    return ForEach{processes, row}.spacing(7).align(Align::fill);
}

View PanelFooter()
{
    const ButtonLook look = FooterButtonStyle();
    // Looked up once, when the footer is built. Without an installed system monitor the button
    // keeps a general title and is disabled.
    const auto systemMonitor = DesktopApplications::find(DesktopTarget::activityMonitor);
    const auto openSystemMonitor = [] { DesktopApplications::open(DesktopTarget::activityMonitor); };
    return Row{
        Button{systemMonitor ? systemMonitor->name : "System Monitor", "waveform.path.ecg.rectangle", openSystemMonitor,
               look}
            .fillWidth()
            .enabled(systemMonitor.has_value()),
        Button{"", "gearshape.fill", [] { AppState::shared().openSettings(); }, look}.help("Pelorin Settings"),
        Button{"", "power", quitApplication, look}.help("Quit Pelorin"),
    }
        .padding(12);
}

QString percentText(double fraction)
{
    return QString::number(rounded(fraction * 100)) + '%';
}

} // namespace pelorin
